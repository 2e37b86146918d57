#include "PPTMode/protocol/stream_cutter.h"

#include <algorithm>
#include <cstring>

namespace ppt {

namespace {
// "</prot>" in UTF-16LE.
constexpr uint8_t kX3End[] = {'<', 0, '/', 0, 'p', 0, 'r', 0, 'o', 0, 't', 0, '>', 0};
constexpr uint8_t kBegin = 0x7B;
constexpr uint8_t kEnd = 0x7D;
}  // namespace

std::vector<std::vector<uint8_t>> StreamCutter::Feed(const uint8_t* data, size_t length) {
  std::vector<std::vector<uint8_t>> out;
  if (data && length > 0) pending_.insert(pending_.end(), data, data + length);
  if (format_ == Format::kX5) {
    CutX5(out);
  } else {
    CutX3(out);
  }
  if (pending_.size() > max_pending_) pending_.clear();
  return out;
}

void StreamCutter::CutX5(std::vector<std::vector<uint8_t>>& out) {
  size_t pos = 0;
  while (true) {
    auto begin = std::find(pending_.begin() + pos, pending_.end(), kBegin);
    if (begin == pending_.end()) {
      pending_.clear();  // nothing but bytes outside any frame
      return;
    }
    auto end = std::find(begin + 1, pending_.end(), kEnd);
    if (end == pending_.end()) {
      pending_.erase(pending_.begin(), begin);
      return;
    }
    // A frame begun again before its end lost its head: start from the last brace.
    auto last_begin = std::find(std::make_reverse_iterator(end), std::make_reverse_iterator(begin), kBegin);
    begin = last_begin.base() - 1;
    out.emplace_back(begin, end + 1);
    pos = static_cast<size_t>(end + 1 - pending_.begin());
  }
}

void StreamCutter::CutX3(std::vector<std::vector<uint8_t>>& out) {
  size_t start = 0;
  // Messages hold whole 16-bit units: look for the end tag at even offsets.
  for (size_t i = 0; i + sizeof(kX3End) <= pending_.size(); i += 2) {
    if (std::memcmp(pending_.data() + i, kX3End, sizeof(kX3End)) == 0) {
      const size_t end = i + sizeof(kX3End);
      out.emplace_back(pending_.begin() + start, pending_.begin() + end);
      start = end;
      i = end - 2;
    }
  }
  pending_.erase(pending_.begin(), pending_.begin() + start);
}

}  // namespace ppt
