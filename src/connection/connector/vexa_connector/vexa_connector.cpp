#include "connection/connector/vexa_connector/vexa_connector.h"

#include <map>
#include <utility>

#include "controller/sdk_obj.h"
#include "kvlog/log_fmt.h"
#include "utils/log_tag.h"
#include "vexa/base/config.h"

namespace connection {

using utils::kLogTag;

namespace {
// The facade refused the connect (an earlier one still runs); retryable.
constexpr int kConnectRefused = -11;
}  // namespace

VexaConnector::VexaConnector(std::weak_ptr<SdkObj> sdk_obj, IpInfo info, QObject* parent)
    : QObject(parent), IConnector(kStepConnect), ip_info(std::move(info)), sdk(std::move(sdk_obj)) {
  InitConnection();
}

VexaConnector::VexaConnector(std::weak_ptr<SdkObj> sdk_obj, std::string connect_code, QObject* parent)
    : QObject(parent), IConnector(kStepConnect), code(std::move(connect_code)), sdk(std::move(sdk_obj)) {
  InitConnection();
}

VexaConnector::~VexaConnector() {
  // No outcome may start arriving while the members go.
  QObject::disconnect(outcome_connection_);
  std::lock_guard<std::mutex> lock(mutex);
  done = true;
  done_cond.notify_one();
}

void VexaConnector::InitConnection() {
  auto obj = sdk.lock();
  if (!obj) return;
  outcome_connection_ = connect(
      obj.get(), &SdkObj::Connected, this,
      [this](int error_code) {
        std::lock_guard<std::mutex> lock(mutex);
        error = error_code;
        done = true;
        done_cond.notify_one();
      },
      Qt::DirectConnection);
}

int VexaConnector::SyncConnect() {
  {
    // Held only while starting: the SDK object may go while this waits.
    std::shared_ptr<SdkObj> obj = sdk.lock();
    if (!obj) return 2;
    {
      std::lock_guard<std::mutex> lock(mutex);
      error = 0;
      waiting = true;
      done = false;
    }
    const std::map<std::string, std::string> settings = config;
    const auto bind = settings.find(kConfigVexaBindIpKey);
    if (bind != settings.end() && !bind->second.empty()) {
      KVLOGI(kLogTag, "dynamic vexa bind ip = {}.", bind->second);
      vexa::v1::Config::SetBindIp(bind->second);
    } else {
      vexa::v1::Config::SetBindIp("");
    }
    if (!ip_info.ip.empty()) {
      KVLOGI(kLogTag, "start vexa conector {} {}", ip_info.ip, ip_info.port);
      obj->SetSafeModeEnabled(true);
      obj->Connect(ip_info.ip, ip_info.port);
    } else {
      // The code becomes the session's key: never logged.
      KVLOGI(kLogTag, "start vexa conector {}", "***");
      obj->SetSafeModeEnabled(true);
      if (!obj->Connect(code)) {
        // No outcome will come for this call: waiting would take another
        // attempt's outcome, or never end.
        KVLOGW(kLogTag, "vexa connect refused, an earlier connect still runs");
        std::lock_guard<std::mutex> lock(mutex);
        waiting = false;
        done = true;
        error = kConnectRefused;
      }
    }
  }
  int result = 0;
  {
    std::unique_lock<std::mutex> lock(mutex);
    done_cond.wait(lock, [this] { return done; });
    waiting = false;
    result = error;
  }
  KVLOGI(kLogTag, "start vexa cancel {}, error {}", cancelled.load(), result);
  if (cancelled) return 1;
  return RunHook(result) ? 0 : 1;
}

void VexaConnector::Cancel() {
  bool was_waiting = false;
  {
    std::lock_guard<std::mutex> lock(mutex);
    // Always ends a wait, also when the SDK object is gone and no outcome can come.
    cancelled = true;
    done = true;
    was_waiting = waiting.exchange(false);
    if (was_waiting) done_cond.notify_one();
  }
  if (!was_waiting) return;
  // Outside the lock: the SDK may report the cancelled connect's outcome on
  // the way, and that report takes the lock.
  if (auto obj = sdk.lock()) obj->Cancel();
  if (next) next->Cancel();
}

std::vector<std::string> VexaConnector::GetSupportDynamicKeys() { return {kConfigGatewayIpKey, kConfigVexaBindIpKey}; }

}  // namespace connection
