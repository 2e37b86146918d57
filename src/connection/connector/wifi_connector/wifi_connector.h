// Joins the receiver's own hotspot (found by BSSID when its name is
// missing), then hands over to the next connector. One join at a time in the
// process: a join that begins pre-empts one still waiting for its result and
// waits until that one has completed.
#pragma once

#include <QMutex>
#include <QString>
#include <QWaitCondition>
#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <string>

#include "connection/connector/iconnector.h"
#include "connection/device_info.h"
#include "event_report/near_device_event_report.h"
#include "mac/wlan_info.h"

namespace connection {

class WifiConnector : public IConnector {
 public:
  explicit WifiConnector(const WifiInfo& wifi_info);

  int SyncConnect() override;
  // Only sets the flag: a scan pass or a join already waiting runs to its end.
  void Cancel() override;
  long long ConnectWifi(const std::string& ssid, const std::string& password, int channel, int channel_flags,
                        std::atomic<bool>& cancel, QString& error_text);
  long long ScanWifi(const std::string& bssid, int channel, const std::atomic<bool>& cancel, QString& error_text,
                     wlan::ApInfo& found);

  // How long scan passes repeat, and the pause after each.
  std::chrono::milliseconds scan_window{5000};
  std::chrono::milliseconds scan_pause{100};

 private:
  std::mutex mutex;
  event::NearDeviceEventReport report;
  WifiInfo wifi_info;

  // Shared by every Wi-Fi connector of the process.
  static QWaitCondition wait_cond_;
  static QMutex wait_mutex_;  // the lock of every wait on wait_cond_
  // Counts wakes of all waiters; changed under wait_mutex_ (atomic as well,
  // since a thread sanitizer cannot see Qt's lock).
  static std::atomic<uint64_t> wake_generation_;
  static std::atomic<bool> atomic_end_;
  static std::mutex previous_mutex_;
  static std::shared_future<void> previous_join_;  // under previous_mutex_
};

}  // namespace connection
