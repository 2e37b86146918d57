// Collects answer reports per op id and lets the requesting thread wait for them.
#pragma once

#include <cstdint>

namespace usb {

class BufferManager;

class SyncReceiver {
 public:
  static constexpr unsigned kReportPayload = 52;
  // Answers announcing more than the staging size are not stored.
  static constexpr uint32_t kMaxAnswer = 0x200000;

  explicit SyncReceiver(BufferManager* buffers);

  void OnReport(unsigned op_id, uint8_t* payload, unsigned total, uint8_t last);
  // The answer's length, or -4 (unknown op id), -5 (cancelled, or longer than
  // size), -11 (timed out). A limit of 0 means none.
  int ReceiverBuffer(unsigned op_id, uint8_t* buffer, unsigned size, unsigned wait_ms, unsigned overall_ms);

 private:
  BufferManager* buffers_;
};

}  // namespace usb
