#include "vexa/network/line/history_queue.h"

#include "kvlog/log_fmt.h"

namespace vexa {

HistoryQueue::HistoryQueue(std::chrono::nanoseconds keepTime, size_t byteBudget)
    : keep_time_(keepTime), byte_budget_(byteBudget) {}

void HistoryQueue::Push(std::shared_ptr<std::vector<uint8_t>> chunk) {
  if (!chunk) return;
  total_ += chunk->size();
  records_.push_back(Record{std::chrono::steady_clock::now(), std::move(chunk)});
  Trim();
}

void HistoryQueue::Trim() {
  const auto now = std::chrono::steady_clock::now();
  while (!records_.empty() && now - records_.front().time > keep_time_) PopFront();
  while (!records_.empty() && total_ - records_.front().chunk->size() > byte_budget_) PopFront();
}

void HistoryQueue::PopFront() {
  total_ -= records_.front().chunk->size();
  records_.pop_front();
}

std::vector<uint8_t> HistoryQueue::GetLastBytes(size_t n) const {
  // Walk back to where the wanted bytes start, then copy forwards once.
  size_t wanted = n;
  size_t skip = 0;  // bytes to leave out at the front of the first chunk used
  auto start = records_.end();
  while (wanted > 0 && start != records_.begin()) {
    --start;
    const size_t size = start->chunk->size();
    if (size > wanted) {
      skip = size - wanted;
      wanted = 0;
    } else {
      wanted -= size;
    }
  }
  std::vector<uint8_t> result;
  result.reserve(n - wanted);
  for (auto it = start; it != records_.end(); ++it) {
    const auto& bytes = *it->chunk;
    result.insert(result.end(), bytes.begin() + static_cast<std::ptrdiff_t>(it == start ? skip : 0), bytes.end());
  }
  if (wanted > 0) KVLOGE("VEXA", "No enough history data, wanted = {}, remained = {}", n, wanted);
  return result;
}

}  // namespace vexa
