// Packets that arrived for pids without a port, oldest first, at most five
// over all pids together. Io thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace vexa {

class Stash {
 public:
  static constexpr size_t kMaxSize = 5;

  // A sixth entry drops the oldest one, whatever its pid.
  void Put(uint32_t pid, std::shared_ptr<std::vector<uint8_t>> data);
  // The oldest entry of pid, or null.
  std::shared_ptr<std::vector<uint8_t>> TakeFirst(uint32_t pid);
  size_t Size() const { return entries_.size(); }

 private:
  struct Entry {
    uint32_t pid;
    std::shared_ptr<std::vector<uint8_t>> data;
  };
  std::deque<Entry> entries_;
};

}  // namespace vexa
