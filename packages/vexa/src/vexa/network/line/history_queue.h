// Recently sent chunks of a TCP line, bounded by age and size, for resending
// after a reconnect. Io thread only.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace vexa {

class HistoryQueue {
 public:
  struct Record {
    std::chrono::steady_clock::time_point time;
    std::shared_ptr<std::vector<uint8_t>> chunk;
  };

  HistoryQueue(std::chrono::nanoseconds keepTime, size_t byteBudget);

  // Shares the chunk (no copy), then drops what is too old or over budget.
  void Push(std::shared_ptr<std::vector<uint8_t>> chunk);
  // The last n bytes in sending order, fewer when fewer were kept.
  std::vector<uint8_t> GetLastBytes(size_t n) const;

 private:
  void Trim();
  void PopFront();

  std::chrono::nanoseconds keep_time_;
  size_t byte_budget_;
  std::deque<Record> records_;
  size_t total_ = 0;  // bytes in records_
};

}  // namespace vexa
