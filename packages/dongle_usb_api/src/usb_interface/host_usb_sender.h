// Cuts a request into 2048-byte output reports tagged with a fresh op id.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

namespace usb {

class HostUsbController;
class BufferManager;

class HostUsbSender {
 public:
  static constexpr unsigned kReportSize = 2048;
  static constexpr unsigned kHeaderSize = 12;
  static constexpr unsigned kPayloadSize = kReportSize - kHeaderSize;  // 2036
  static constexpr unsigned kStagingSize = 0x200000;
  static constexpr unsigned kMaxReports = kStagingSize / kReportSize;  // 1024
  static constexpr unsigned kMaxBuffer = kMaxReports * kPayloadSize;   // 2,084,864

  HostUsbSender(HostUsbController* controller, BufferManager* buffers);

  // The op id (> 0) when every report was written; -6 when the op id cannot be
  // registered or the buffer does not fit the staging area; else the first
  // failed report's result (-1, -10).
  int SendBuffer(uint8_t* buffer, unsigned length);

  // Test seam: the counter value the next op id is derived from.
  void SeedOpIdForTest(uint32_t counter);

 private:
  uint32_t NextOpId();

  HostUsbController* controller_;
  BufferManager* buffers_;
  std::mutex mutex_;
  uint32_t op_id_ = 10;
  uint32_t sent_offset_ = 0;
  uint32_t total_length_ = 0;
  std::vector<uint8_t> staging_;
};

}  // namespace usb
