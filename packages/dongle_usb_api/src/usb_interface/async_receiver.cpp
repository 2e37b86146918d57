#include "usb_interface/async_receiver.h"

#include <algorithm>

#include "kvlog/log.h"
#include "usb_interface/sync_receiver.h"
#include "usb_interface/usb_receiver_dispatch.h"

namespace usb {

AsyncReceiver::AsyncReceiver(UsbReceiverDispatch* dispatch) {
  for (unsigned type = 1; type <= 6; ++type) {
    dispatch->RegistorAsyncReportCallback(
        type, [this, type](uint8_t* payload, unsigned total, uint8_t) { OnReport(type, payload, total); });
  }
  thread_ = std::thread([this] {
    kvlog::v3::SetCurrentThreadName("AsyncReceiver");
    worker_.Run();
  });
}

AsyncReceiver::~AsyncReceiver() {
  worker_.Stop();
  if (thread_.joinable()) thread_.join();
}

void AsyncReceiver::SetType1Listener(std::function<void(bool)> listener) {
  std::lock_guard<std::mutex> lock(mutex_);
  type1_ = std::move(listener);
}

void AsyncReceiver::SetType2Listener(std::function<void(int32_t)> listener) {
  std::lock_guard<std::mutex> lock(mutex_);
  type2_ = std::move(listener);
}

void AsyncReceiver::SetBytesListener(unsigned type, std::function<void(const std::string&)> listener) {
  if (type < 3 || type > 5) return;
  std::lock_guard<std::mutex> lock(mutex_);
  bytes_[type - 3] = std::move(listener);
}

void AsyncReceiver::SetType6Listener(std::function<void()> listener) {
  std::lock_guard<std::mutex> lock(mutex_);
  type6_ = std::move(listener);
}

// Decoding reads only the payload one report carries.
void AsyncReceiver::OnReport(unsigned type, const uint8_t* payload, unsigned total) {
  switch (type) {
    case 1: {
      bool value = payload[0] != 1;
      worker_.Post([this, value] {
        std::function<void(bool)> listener;
        {
          std::lock_guard<std::mutex> lock(mutex_);
          listener = type1_;
        }
        if (listener) listener(value);
      });
      break;
    }
    case 2: {
      int32_t value = static_cast<int32_t>(uint32_t(payload[0]) | uint32_t(payload[1]) << 8 |
                                           uint32_t(payload[2]) << 16 | uint32_t(payload[3]) << 24);
      worker_.Post([this, value] {
        std::function<void(int32_t)> listener;
        {
          std::lock_guard<std::mutex> lock(mutex_);
          listener = type2_;
        }
        if (listener) listener(value);
      });
      break;
    }
    case 3:
    case 4:
    case 5: {
      std::string bytes(reinterpret_cast<const char*>(payload), std::min<unsigned>(total, SyncReceiver::kReportPayload));
      worker_.Post([this, type, bytes] {
        std::function<void(const std::string&)> listener;
        {
          std::lock_guard<std::mutex> lock(mutex_);
          listener = bytes_[type - 3];
        }
        if (listener) listener(bytes);
      });
      break;
    }
    case 6:
      if (payload[0] != 0) break;
      worker_.Post([this] {
        std::function<void()> listener;
        {
          std::lock_guard<std::mutex> lock(mutex_);
          listener = type6_;
        }
        if (listener) listener();
      });
      break;
    default:
      break;
  }
}

}  // namespace usb
