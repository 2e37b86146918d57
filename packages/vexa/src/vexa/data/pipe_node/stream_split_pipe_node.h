// Frames messages on a byte stream: an N-byte big-endian length in front of
// every message; received chunks are cut back into whole messages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "kvlog/log_fmt.h"
#include "vexa/data/pipe_node/linked_pipe_node.h"

namespace vexa {
namespace v1 {

template <size_t N>
class StreamSplitPipeNode : public LinkedPipeNode {
  static_assert(N >= 1 && N <= 8, "length field of 1 to 8 bytes");

 public:
  // Longest message the length field can describe.
  static constexpr uint64_t kMaxLength = N >= 8 ? UINT64_MAX : (uint64_t{1} << (8 * N)) - 1;

  StreamSplitPipeNode() = default;

  std::string GetName() const override { return "Stream split"; }

  void Pack(const std::vector<uint8_t>& data, nlohmann::json&& meta) override {
    if (static_cast<uint64_t>(data.size()) > kMaxLength) {
      KVLOGE("VEXA", "Message of {} bytes does not fit a {}-byte length field: dropped", data.size(), N);
      return;
    }
    std::vector<uint8_t> out(N + data.size());
    uint64_t length = data.size();
    for (size_t i = N; i-- > 0;) {
      out[i] = static_cast<uint8_t>(length);
      length >>= 8;
    }
    std::copy(data.begin(), data.end(), out.begin() + N);
    if (next_) next_->Pack(out, std::move(meta));
  }

  void Unpack(std::vector<uint8_t>&& data, nlohmann::json&& meta) override {
    if (buffer_.empty()) {
      buffer_ = std::move(data);
    } else {
      buffer_.insert(buffer_.end(), data.begin(), data.end());
    }
    size_t offset = 0;
    while (buffer_.size() - offset > N) {
      uint64_t length = 0;
      for (size_t i = 0; i < N; ++i) length = (length << 8) | buffer_[offset + i];
      if (buffer_.size() - offset - N < length) break;
      const auto begin = buffer_.begin() + static_cast<std::ptrdiff_t>(offset + N);
      std::vector<uint8_t> message(begin, begin + static_cast<std::ptrdiff_t>(length));
      offset += N + static_cast<size_t>(length);
      if (prior_) prior_->Unpack(std::move(message), nlohmann::json(meta));
    }
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(offset));
  }

  size_t GetBufferedSize() const { return buffer_.size(); }

 private:
  std::vector<uint8_t> buffer_;
};

}  // namespace v1
}  // namespace vexa
