// Sends each socket-traffic report to the async handler of its op id, or to
// the sync handler.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <unordered_map>

namespace usb {

class UsbReceiverDispatch {
 public:
  using SyncCallback = std::function<void(unsigned, uint8_t*, unsigned, uint8_t)>;
  using AsyncCallback = std::function<void(uint8_t*, unsigned, uint8_t)>;

  void SetSyncReportCallback(SyncCallback callback);
  void RegistorAsyncReportCallback(unsigned op_id, AsyncCallback callback);
  void OnReport(unsigned op_id, uint8_t* payload, unsigned total, uint8_t last);

 private:
  std::mutex mutex_;
  SyncCallback sync_;
  std::unordered_map<unsigned, AsyncCallback> async_;
};

}  // namespace usb
