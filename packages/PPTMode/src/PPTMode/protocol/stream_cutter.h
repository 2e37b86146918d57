// Cuts the panel's TCP byte stream into whole messages: X5 frames from 7B to
// 7D, X3 texts ending with "</prot>" (UTF-16LE). A partial message waits for
// the next bytes; one that grows past the limit is dropped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ppt {

class StreamCutter {
 public:
  enum class Format { kX5, kX3 };
  static constexpr size_t kMaxPending = 64 * 1024;

  explicit StreamCutter(Format format, size_t max_pending = kMaxPending)
      : format_(format), max_pending_(max_pending) {}

  // The messages completed by these bytes, in order.
  std::vector<std::vector<uint8_t>> Feed(const uint8_t* data, size_t length);
  size_t pending() const { return pending_.size(); }

 private:
  void CutX5(std::vector<std::vector<uint8_t>>& out);
  void CutX3(std::vector<std::vector<uint8_t>>& out);

  Format format_;
  size_t max_pending_;
  std::vector<uint8_t> pending_;
};

}  // namespace ppt
