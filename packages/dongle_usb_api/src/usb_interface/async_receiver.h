// Decodes the dongle's unsolicited reports (op ids 1 to 6) and delivers them
// to one listener per type on a worker thread.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "usb_interface/thread_post.h"

namespace usb {

class UsbReceiverDispatch;

class AsyncReceiver {
 public:
  explicit AsyncReceiver(UsbReceiverDispatch* dispatch);
  ~AsyncReceiver();

  // Listener slots; a delivery to an empty slot does nothing.
  void SetType1Listener(std::function<void(bool)> listener);
  void SetType2Listener(std::function<void(int32_t)> listener);
  void SetBytesListener(unsigned type, std::function<void(const std::string&)> listener);  // types 3, 4, 5
  void SetType6Listener(std::function<void()> listener);

 private:
  void OnReport(unsigned type, const uint8_t* payload, unsigned total);

  std::mutex mutex_;
  std::function<void(bool)> type1_;
  std::function<void(int32_t)> type2_;
  std::function<void(const std::string&)> bytes_[3];
  std::function<void()> type6_;
  ThreadPost worker_;
  std::thread thread_;
};

}  // namespace usb
