// A scripted dongle on the simulated HID bus: records output reports,
// reassembles requests, answers op ids and injects any input report.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/hid_device.h"

namespace testpeer {

class TestDongle {
 public:
  struct OutputReport {
    uint8_t report_id = 0;
    std::vector<uint8_t> bytes;
  };
  struct Request {
    uint32_t op_id = 0;
    std::vector<uint8_t> data;
  };
  // Returns the answer for a complete request, or nothing to stay silent.
  using Responder = std::function<std::optional<std::vector<uint8_t>>(const Request&)>;

  explicit TestDongle(uint16_t product_id = 0x0F01);
  ~TestDongle();

  void Plug();
  void Unplug();
  platform::SimHidDevice& device() { return *device_; }
  void SetResponder(Responder responder);
  // Off: reports and requests are no longer kept (for long runs).
  void SetRecording(bool on);

  std::vector<OutputReport> reports() const;
  std::vector<Request> requests() const;
  // Reports whose op id differed from an unfinished earlier request.
  int interleaved() const;
  void ClearRecords();
  // Waits until at least n requests are complete; false after timeout_ms.
  bool WaitRequests(size_t n, int timeout_ms = 5000);

  // Answers an op id with its data in 52-byte input reports.
  void Answer(uint32_t op_id, const std::vector<uint8_t>& data);
  void Inject(std::vector<uint8_t> report);
  // Returns once everything injected so far has been handled.
  void WaitIdle();

  static std::vector<std::vector<uint8_t>> AnswerReports(uint32_t op_id, const std::vector<uint8_t>& data);
  static std::vector<uint8_t> InputReport(uint32_t op_id, uint32_t total, uint8_t last,
                                          const std::vector<uint8_t>& payload, uint8_t marker = 0xE9,
                                          uint8_t byte3 = 0);
  static std::vector<uint8_t> TouchReport(int8_t state, uint16_t x, uint16_t y);
  static uint32_t U32(const uint8_t* p);

 private:
  void OnOutput(uint8_t report_id, const uint8_t* data, size_t length);

  std::shared_ptr<platform::SimHidDevice> device_;
  mutable std::mutex mutex_;
  std::condition_variable cv_;
  Responder responder_;
  std::vector<OutputReport> reports_;
  std::vector<Request> requests_;
  std::optional<Request> pending_;
  int interleaved_ = 0;
  bool recording_ = true;
};

}  // namespace testpeer
