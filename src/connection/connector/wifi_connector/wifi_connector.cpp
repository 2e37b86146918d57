#include "connection/connector/wifi_connector/wifi_connector.h"

#include <QMutexLocker>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

#include "connection/discover/wifi_resource_policy/wifi_resource_policy.h"
#include "kvlog/log_fmt.h"
#include "mac/wlan.h"
#include "utils/log_tag.h"

namespace connection {

using utils::kLogTag;

QWaitCondition WifiConnector::wait_cond_;
QMutex WifiConnector::wait_mutex_;
std::atomic<uint64_t> WifiConnector::wake_generation_{0};
std::atomic<bool> WifiConnector::atomic_end_{false};
std::mutex WifiConnector::previous_mutex_;
std::shared_future<void> WifiConnector::previous_join_;

namespace {

// "A0:B1:C2:D3:E4:F5"
std::string FormatBssid(const std::vector<uint16_t>& octets) {
  std::string out;
  for (size_t i = 0; i < octets.size(); ++i) {
    char part[8];
    std::snprintf(part, sizeof(part), "%02X", static_cast<unsigned>(octets[i] & 0xFF));
    if (i != 0) out += ':';
    out += part;
  }
  return out;
}

std::string UpperWifiText(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}

// What a join's callback hands to its waiter; it may arrive after the
// waiter gave up.
struct JoinState {
  std::mutex mutex;
  long long result = 0;
  std::string text;
  bool forced = true;
};

struct ScanState {
  std::mutex mutex;
  long long result = -201;
  wlan::ApInfo found;
  bool answered = false;
};

}  // namespace

WifiConnector::WifiConnector(const WifiInfo& info) : IConnector(kStepWifi), wifi_info(info) {}

int WifiConnector::SyncConnect() {
  if ((wifi_info.ssid.empty() && wifi_info.bssid.empty()) || wifi_info.password.empty()) return 2;
  KVLOGI(kLogTag, "start wifi conector {},{}", wifi_info.ssid, wifi_info.bssid);
  cancelled = false;
  const auto start = std::chrono::system_clock::now();
  QString text;
  long long r = 0;
  if (!wifi_info.ssid.empty()) {
    r = ConnectWifi(wifi_info.ssid, wifi_info.password, wifi_info.channel, wifi_info.channel_flags, cancelled, text);
  } else {
    wlan::ApInfo found;
    r = ScanWifi(wifi_info.bssid, wifi_info.channel, cancelled, text, found);
    if (r == 0) r = ConnectWifi(found.ssid, wifi_info.password, found.channel, found.channel_flags, cancelled, text);
  }
  const auto elapsed =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now() - start).count();
  report.ConnectWifiRet(static_cast<int>(r), static_cast<int>(elapsed), text.toUtf8().toStdString());
  if (cancelled) return 1;
  if (!RunHook(static_cast<int>(r))) return 1;
  if (!next) return 1;
  return next->SyncConnect();
}

void WifiConnector::Cancel() {
  KVLOGI(kLogTag, "cancel connect");
  cancelled = true;
  if (next) next->Cancel();
}

long long WifiConnector::ConnectWifi(const std::string& ssid, const std::string& password, int channel,
                                     int channel_flags, std::atomic<bool>& cancel, QString& error_text) {
  KVLOGE(kLogTag, "start connect wifi");
  {
    std::lock_guard<std::mutex> lock(mutex);
    {
      // A join of any connector still waiting for its result stops waiting.
      QMutexLocker wait_lock(&wait_mutex_);
      atomic_end_ = false;
      ++wake_generation_;
      wait_cond_.wakeAll();
    }
    std::shared_future<void> previous;
    {
      std::lock_guard<std::mutex> previous_lock(previous_mutex_);
      previous = previous_join_;
    }
    if (previous.valid()) {
      KVLOGE(kLogTag, "wait get");
      previous.wait();
      KVLOGE(kLogTag, "wait get end");
    }
  }
  atomic_end_ = true;
  cancel = false;

  std::promise<void> completion;
  {
    std::lock_guard<std::mutex> previous_lock(previous_mutex_);
    previous_join_ = completion.get_future().share();
  }
  auto state = std::make_shared<JoinState>();
  if (!cancel) {
    KVLOGI(kLogTag, "start wifi connect");
    QMutexLocker wait_lock(&wait_mutex_);
    GlobalWifiObj().ConnectWlan(ssid, password, channel, channel_flags,
                                [state](long long code, const std::string& message) {
                                  KVLOGI(kLogTag, "wifi connect {}", code);
                                  {
                                    std::lock_guard<std::mutex> lock(state->mutex);
                                    state->result = code;
                                    state->text = message;
                                  }
                                  QMutexLocker lock(&wait_mutex_);
                                  atomic_end_ = false;
                                  {
                                    std::lock_guard<std::mutex> state_lock(state->mutex);
                                    state->forced = false;
                                  }
                                  ++wake_generation_;
                                  wait_cond_.wakeAll();
                                });
    KVLOGI(kLogTag, "wait start");
    while (atomic_end_) wait_cond_.wait(&wait_mutex_);
    KVLOGI(kLogTag, "wait end");
  }
  long long result = 0;
  bool forced = true;
  {
    std::lock_guard<std::mutex> lock(state->mutex);
    forced = state->forced;
    result = forced ? -1 : state->result;
    error_text = QString::fromStdString(state->text);
  }
  KVLOGE(kLogTag, "end connect wifi error {}, force {}", result, forced);
  completion.set_value();
  return result;
}

long long WifiConnector::ScanWifi(const std::string& bssid, int channel, const std::atomic<bool>& cancel,
                                  QString& error_text, wlan::ApInfo& found) {
  long long result = -201;
  KVLOGI(kLogTag, "start scan wifi, bssid = {}, channel = {}", bssid, channel);
  const auto start = std::chrono::steady_clock::now();
  const std::string wanted = UpperWifiText(bssid);
  while (result != 0 && !cancel) {
    auto state = std::make_shared<ScanState>();
    {
      QMutexLocker wait_lock(&wait_mutex_);
      const uint64_t generation = wake_generation_;
      GlobalWifiObj().ScanWlan(
          [state, wanted](std::vector<wlan::ApInfo> list) {
            long long taken = -201;
            wlan::ApInfo match;
            for (const auto& ap : list) {
              const std::string formatted = FormatBssid(ap.bssid);
              KVLOGD(kLogTag, "ssid: {}, bssid:{}, rssi: {}, channel: {}", ap.ssid, formatted, ap.rssi, ap.channel);
              if (taken == 0 || ap.ssid.empty() || formatted.empty()) continue;
              if (formatted.find(wanted) != std::string::npos || wanted.find(formatted) != std::string::npos) {
                taken = 0;
                match = ap;
              }
            }
            {
              std::lock_guard<std::mutex> lock(state->mutex);
              state->result = taken;
              state->found = match;
            }
            QMutexLocker lock(&wait_mutex_);
            {
              std::lock_guard<std::mutex> state_lock(state->mutex);
              state->answered = true;
            }
            ++wake_generation_;
            wait_cond_.wakeAll();
          },
          channel);
      // Any wake ends the pass: this scan's answer, or another join's start.
      while (generation == wake_generation_) wait_cond_.wait(&wait_mutex_);
    }
    {
      std::lock_guard<std::mutex> lock(state->mutex);
      if (state->answered && state->result == 0) {
        result = 0;
        found = state->found;
      }
    }
    std::this_thread::sleep_for(scan_pause);
    if (std::chrono::steady_clock::now() - start >= scan_window) break;
  }
  KVLOGI(kLogTag, "end scan wifi, bssid = {}, channel = {}, error_code = {}", bssid, channel, result);
  if (cancel) {
    result = -1;
    error_text = "cancel";
  } else if (result == -201) {
    error_text = "scan bssid failed";
  }
  return result;
}

}  // namespace connection
