// Payloads of one pid laid end to end in one buffer: a batch crosses threads
// as one allocation instead of one per payload.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace vexa {

class PacketBatch {
 public:
  void Reserve(size_t bytes, size_t count) {
    bytes_.reserve(bytes);
    ends_.reserve(count);
  }
  void Append(const uint8_t* data, size_t size) {
    if (size != 0) bytes_.insert(bytes_.end(), data, data + size);
    ends_.push_back(bytes_.size());
  }
  void Append(const std::vector<uint8_t>& data) { Append(data.data(), data.size()); }

  bool Empty() const { return ends_.empty(); }
  size_t Count() const { return ends_.size(); }
  // Of all payloads together.
  size_t Bytes() const { return bytes_.size(); }
  const uint8_t* Data(size_t index) const { return bytes_.data() + Start(index); }
  size_t Size(size_t index) const { return ends_[index] - Start(index); }
  std::vector<uint8_t> Copy(size_t index) const { return std::vector<uint8_t>(Data(index), Data(index) + Size(index)); }
  std::shared_ptr<std::vector<uint8_t>> SharedCopy(size_t index) const {
    return std::make_shared<std::vector<uint8_t>>(Data(index), Data(index) + Size(index));
  }

 private:
  size_t Start(size_t index) const { return index == 0 ? 0 : ends_[index - 1]; }

  std::vector<uint8_t> bytes_;
  std::vector<size_t> ends_;
};

}  // namespace vexa
