#include "test_dongle.h"

#include <algorithm>
#include <chrono>

namespace testpeer {

TestDongle::TestDongle(uint16_t product_id) : device_(std::make_shared<platform::SimHidDevice>(product_id)) {
  device_->SetOutputHandler(
      [this](uint8_t report_id, const uint8_t* data, size_t length) { OnOutput(report_id, data, length); });
}

TestDongle::~TestDongle() {
  device_->SetOutputHandler(nullptr);
  if (platform::SimHidBus::Instance().current() == device_) platform::SimHidBus::Instance().Unplug();
}

void TestDongle::Plug() {
  platform::SimHidBus::Instance().Plug(device_);
  WaitIdle();
}

void TestDongle::Unplug() {
  platform::SimHidBus::Instance().Unplug();
  WaitIdle();
}

void TestDongle::SetResponder(Responder responder) {
  std::lock_guard<std::mutex> lock(mutex_);
  responder_ = std::move(responder);
}

void TestDongle::SetRecording(bool on) {
  std::lock_guard<std::mutex> lock(mutex_);
  recording_ = on;
}

std::vector<TestDongle::OutputReport> TestDongle::reports() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return reports_;
}

std::vector<TestDongle::Request> TestDongle::requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

int TestDongle::interleaved() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return interleaved_;
}

void TestDongle::ClearRecords() {
  std::lock_guard<std::mutex> lock(mutex_);
  reports_.clear();
  requests_.clear();
  pending_.reset();
}

bool TestDongle::WaitRequests(size_t n, int timeout_ms) {
  std::unique_lock<std::mutex> lock(mutex_);
  return cv_.wait_for(lock, std::chrono::milliseconds(timeout_ms), [&] { return requests_.size() >= n; });
}

uint32_t TestDongle::U32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void TestDongle::OnOutput(uint8_t report_id, const uint8_t* data, size_t length) {
  std::optional<std::vector<uint8_t>> answer;
  uint32_t answer_op = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (recording_) reports_.push_back({report_id, std::vector<uint8_t>(data, data + length)});
    if (length < 12 || data[0] != 1 || data[1] != 0xE9) return;
    uint32_t op_id = U32(data + 4);
    uint32_t total = U32(data + 8);
    if (pending_ && pending_->op_id != op_id) {
      ++interleaved_;
      pending_.reset();
    }
    if (!pending_) pending_ = Request{op_id, {}};
    size_t want = total > pending_->data.size() ? total - pending_->data.size() : 0;
    size_t take = std::min<size_t>(std::min<size_t>(want, 2036), length - 12);
    pending_->data.insert(pending_->data.end(), data + 12, data + 12 + take);
    if (data[2] != 1) return;
    if (recording_) requests_.push_back(*pending_);
    Request done = std::move(*pending_);
    pending_.reset();
    cv_.notify_all();
    if (responder_) {
      answer = responder_(done);
      answer_op = done.op_id;
    }
  }
  if (answer) Answer(answer_op, *answer);
}

void TestDongle::Answer(uint32_t op_id, const std::vector<uint8_t>& data) {
  for (auto& report : AnswerReports(op_id, data)) Inject(std::move(report));
}

void TestDongle::Inject(std::vector<uint8_t> report) { platform::SimHidBus::Instance().InjectInput(std::move(report)); }

void TestDongle::WaitIdle() { platform::SimHidBus::Instance().WaitIdle(); }

std::vector<std::vector<uint8_t>> TestDongle::AnswerReports(uint32_t op_id, const std::vector<uint8_t>& data) {
  std::vector<std::vector<uint8_t>> out;
  const uint32_t total = static_cast<uint32_t>(data.size());
  size_t pos = 0;
  do {
    size_t n = std::min<size_t>(52, data.size() - pos);
    bool last = pos + n == data.size();
    out.push_back(InputReport(op_id, total, last ? 1 : 0,
                              std::vector<uint8_t>(data.begin() + long(pos), data.begin() + long(pos + n))));
    pos += n;
  } while (pos < data.size());
  return out;
}

std::vector<uint8_t> TestDongle::InputReport(uint32_t op_id, uint32_t total, uint8_t last,
                                             const std::vector<uint8_t>& payload, uint8_t marker, uint8_t byte3) {
  std::vector<uint8_t> r(64, 0);
  r[0] = 1;
  r[1] = marker;
  r[2] = last;
  r[3] = byte3;
  for (int i = 0; i < 4; ++i) {
    r[4 + i] = uint8_t(op_id >> (8 * i));
    r[8 + i] = uint8_t(total >> (8 * i));
  }
  std::copy(payload.begin(), payload.begin() + long(std::min<size_t>(payload.size(), 52)), r.begin() + 12);
  return r;
}

std::vector<uint8_t> TestDongle::TouchReport(int8_t state, uint16_t x, uint16_t y) {
  return {2, uint8_t(state), uint8_t(x), uint8_t(x >> 8), uint8_t(y), uint8_t(y >> 8)};
}

}  // namespace testpeer
