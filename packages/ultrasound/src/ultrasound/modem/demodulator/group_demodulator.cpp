#include "ultrasound/modem/demodulator/group_demodulator.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "kvlog/log_fmt.h"
#include "ultrasound/tag.h"
#include "ultrasound/toolkit/toolkit.h"

namespace ultrasound {
namespace {

// Index field length: the smallest L with (P - 1 - L) * 2^L >= G.
int GetLenFieldLength(int total_bits, int per_size) {
  int limit = std::min(std::max(total_bits, 1), 62);
  for (int l = 1; l <= limit; ++l) {
    long long data = static_cast<long long>(per_size) - 1 - l;
    if (data > 0 && (l >= 32 || (data << l) >= total_bits)) return l;
  }
  KVLOGE(kTag, "per_size too small");
  return 0;
}

}  // namespace

Combinator::Combinator(int total_bits, int per_size)
    : total_bits_(total_bits), per_size_(per_size), index_len_(GetLenFieldLength(total_bits, per_size)) {}

std::vector<bool> Combinator::AddBits(const std::vector<bool>& bits) {
  if (per_size_ <= index_len_ || bits.size() != static_cast<size_t>(per_size_)) {
    KVLOGE(kTag, "size ({}) error", bits.size());
    return {};
  }
  int64_t index = 0;
  for (int i = 0; i < index_len_; ++i) index = (index << 1) | (bits[i] ? 1 : 0);
  if (bits[index_len_]) {
    group_size_ = static_cast<int>(index + 1);
    KVLOGI(kTag, "tail packet receved, group_size_ = {}", group_size_);
  }
  packets_[static_cast<int>(index)] = std::vector<bool>(bits.begin() + index_len_ + 1, bits.end());
  const int64_t slots = int64_t{1} << index_len_;
  const int64_t expected = group_size_ > 0 ? group_size_ : slots;
  // The status text is bounded for very wide index fields.
  std::string status(static_cast<size_t>(std::min<int64_t>(slots, 1024)), ' ');
  int present = 0;
  for (int64_t j = 0; j < expected && j < static_cast<int64_t>(status.size()); ++j) {
    auto it = packets_.find(j);
    bool have = it != packets_.end() && !it->second.empty();
    status[j] = have ? 'O' : '-';
    if (have) ++present;
  }
  if (index < static_cast<int64_t>(status.size())) status[static_cast<size_t>(index)] = '+';
  KVLOGI(kTag, "fill {}: [{}] ({}/{})", index, status, present, expected);
  if (AllReceived()) return Parse();
  return {};
}

bool Combinator::AllReceived() const {
  if (group_size_ <= 0) return false;
  for (int j = 0; j < group_size_; ++j) {
    auto it = packets_.find(j);
    if (it == packets_.end() || it->second.empty()) return false;
  }
  return true;
}

std::vector<bool> Combinator::Parse() {
  std::vector<bool> out;
  for (int j = 0; j < group_size_; ++j) {
    auto it = packets_.find(j);
    if (it != packets_.end()) out.insert(out.end(), it->second.begin(), it->second.end());
  }
  Crop1000(out);
  // The payload carries the connect code: never logged.
  KVLOGI(kTag, "pase ret = ***");
  packets_.clear();
  return out;
}

GroupDemodulator::GroupDemodulator(std::unique_ptr<IDemodulator>&& inner, int total_bits, int per_size)
    : inner_(std::move(inner)), total_bits_(total_bits), per_size_(per_size), combinator_(total_bits, per_size) {
  if (!inner_) return;
  inner_->filter_ = [per_size](const std::vector<bool>& bits) {
    return bits.size() == static_cast<size_t>(per_size);
  };
  inner_->output_ = [this](std::vector<bool> packet) {
    std::vector<bool> payload = combinator_.AddBits(packet);
    if (payload.empty()) return;
    KVLOGI(kTag, "group output is ***");
    if (filter_(payload)) output_(payload);
  };
}

void GroupDemodulator::Feed(const short* samples, int count) {
  if (inner_) inner_->Feed(samples, count);
}

}  // namespace ultrasound
