// Payloads of one pid laid end to end in one buffer: a batch crosses threads
// as one allocation instead of one per payload.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace vexa {

class PacketBatch {
 public:
  // Wraps the storage TakeShared hands out, so that it can go back to where
  // it came from once the last holder lets go.
  using Adopter = std::function<std::shared_ptr<std::vector<uint8_t>>(std::vector<uint8_t>&&)>;

  // Lays the payloads into the given storage, keeping its capacity; only
  // while the batch is empty.
  void UseStorage(std::vector<uint8_t>&& storage) {
    if (!Empty()) return;
    storage.clear();
    bytes_.swap(storage);
  }
  void SetAdopter(Adopter adopter) { adopter_ = std::move(adopter); }
  void Reserve(size_t bytes, size_t count) {
    bytes_.reserve(bytes);
    ends_.reserve(count);
  }
  void Append(const uint8_t* data, size_t size) {
    if (size != 0) bytes_.insert(bytes_.end(), data, data + size);
    ends_.push_back(bytes_.size());
  }
  void Append(const std::vector<uint8_t>& data) { Append(data.data(), data.size()); }
  // Adds bytes to the end of the last payload; only when there is one.
  void Extend(const uint8_t* data, size_t size) {
    if (Empty() || size == 0) return;
    bytes_.insert(bytes_.end(), data, data + size);
    ends_.back() = bytes_.size();
  }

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
  // Every payload end to end, without a copy; the batch is left empty.
  std::vector<uint8_t> TakeBytes() {
    std::vector<uint8_t> bytes;
    bytes.swap(bytes_);
    ends_.clear();
    return bytes;
  }
  // TakeBytes as a shared block, through the adopter when there is one.
  std::shared_ptr<std::vector<uint8_t>> TakeShared() {
    if (adopter_) return adopter_(TakeBytes());
    return std::make_shared<std::vector<uint8_t>>(TakeBytes());
  }

 private:
  size_t Start(size_t index) const { return index == 0 ? 0 : ends_[index - 1]; }

  std::vector<uint8_t> bytes_;
  std::vector<size_t> ends_;
  Adopter adopter_;
};

}  // namespace vexa
