#include "usb_interface/usb_receiver_dispatch.h"

namespace usb {

void UsbReceiverDispatch::SetSyncReportCallback(SyncCallback callback) {
  std::lock_guard<std::mutex> lock(mutex_);
  sync_ = std::move(callback);
}

void UsbReceiverDispatch::RegistorAsyncReportCallback(unsigned op_id, AsyncCallback callback) {
  std::lock_guard<std::mutex> lock(mutex_);
  async_[op_id] = std::move(callback);
}

void UsbReceiverDispatch::OnReport(unsigned op_id, uint8_t* payload, unsigned total, uint8_t last) {
  AsyncCallback async;
  SyncCallback sync;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = async_.find(op_id);
    if (it != async_.end()) {
      async = it->second;
    } else {
      sync = sync_;
    }
  }
  if (async) {
    async(payload, total, last);
  } else if (sync) {
    sync(op_id, payload, total, last);
  }
}

}  // namespace usb
