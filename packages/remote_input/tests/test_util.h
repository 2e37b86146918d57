// Shared pieces of the remote-input tests: a recording data sink, packet
// builders and a view of the log lines written since a mark.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "remote_input/server/data/data_sink.h"
#include "testsupport/log_file.h"

namespace ritest {

struct Recorded {
  enum Kind { kMouse, kWheel, kTouch, kKeyboard, kPen } kind;
  vexa::ril::MouseEvent mouse;
  vexa::ril::WheelEvent wheel;
  vexa::ril::TouchEvent touch;
  vexa::ril::KeyboardEvent key;
  vexa::ril::PenEvent pen;
};

class RecordingSink : public vexa::ril::IDataSink {
 public:
  explicit RecordingSink(uint32_t option = 0) : option_(option) {}
  uint32_t GetCorrectorOption() const override { return option_; }
  void Open() override {}
  void Close() override {}
  bool Handle(const vexa::ril::MouseEvent& e) override { return Add({Recorded::kMouse, e, {}, {}, {}, {}}); }
  bool Handle(const vexa::ril::WheelEvent& e) override { return Add({Recorded::kWheel, {}, e, {}, {}, {}}); }
  bool Handle(const vexa::ril::TouchEvent& e) override { return Add({Recorded::kTouch, {}, {}, e, {}, {}}); }
  bool Handle(const vexa::ril::KeyboardEvent& e) override { return Add({Recorded::kKeyboard, {}, {}, {}, e, {}}); }
  bool Handle(const vexa::ril::PenEvent& e) override { return Add({Recorded::kPen, {}, {}, {}, {}, e}); }

  std::vector<Recorded> events() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return events_;
  }
  void Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    events_.clear();
  }

 private:
  bool Add(const Recorded& r) {
    std::lock_guard<std::mutex> lock(mutex_);
    events_.push_back(r);
    return true;
  }
  uint32_t option_;
  mutable std::mutex mutex_;
  std::vector<Recorded> events_;
};

inline void Put16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(static_cast<uint8_t>(v >> 8));
  b.push_back(static_cast<uint8_t>(v));
}

inline std::vector<uint8_t> Header(uint8_t type, uint16_t size) {
  std::vector<uint8_t> b{type, static_cast<uint8_t>(~type)};
  Put16(b, size);
  b.insert(b.end(), 4, 0);
  return b;
}

inline std::vector<uint8_t> MousePacket(uint16_t x, uint16_t y, uint16_t status) {
  auto b = Header(0, 14);
  Put16(b, x);
  Put16(b, y);
  Put16(b, status);
  return b;
}

inline std::vector<uint8_t> KeyboardPacket(uint16_t code, uint8_t status) {
  auto b = Header(3, 12);
  Put16(b, code);
  b.push_back(status);
  b.push_back(0);
  return b;
}

inline std::vector<uint8_t> TouchPacket(uint32_t id, uint16_t x, uint16_t y, uint8_t status) {
  auto b = Header(2, 24);
  Put16(b, static_cast<uint16_t>(id >> 16));
  Put16(b, static_cast<uint16_t>(id));
  Put16(b, x);
  Put16(b, y);
  b.push_back(status);
  b.push_back(0);
  Put16(b, 0);
  Put16(b, 0);
  Put16(b, 0);
  return b;
}

inline std::vector<uint8_t> Concat(std::vector<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> out;
  for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The log lines written after construction.
class LogMark {
 public:
  LogMark() : start_(testsupport::ReadOwnLog().size()) {}
  std::vector<std::string> Lines() const {
    auto all = testsupport::ReadOwnLog();
    if (all.size() <= start_) return {};
    return std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(start_), all.end());
  }
  // Lines holding the text; with a level letter ('W', 'E', 'I') only those of that level.
  size_t Count(const std::string& text, char level = 0) const {
    size_t n = 0;
    const std::string tag = level ? std::string("[") + level + "]" : std::string();
    for (const auto& line : Lines()) {
      if (line.find(text) != std::string::npos && (tag.empty() || line.find(tag) != std::string::npos)) ++n;
    }
    return n;
  }

 private:
  size_t start_;
};

}  // namespace ritest
