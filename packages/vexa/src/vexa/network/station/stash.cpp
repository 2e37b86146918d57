#include "vexa/network/station/stash.h"

#include <utility>

#include "kvlog/log_fmt.h"

namespace vexa {

void Stash::Put(uint32_t pid, std::shared_ptr<std::vector<uint8_t>> data) {
  entries_.push_back({pid, std::move(data)});
  if (entries_.size() > kMaxSize) {
    KVLOGW("VEXA", "too much data(>{}), drop first", kMaxSize);
    entries_.pop_front();
  }
}

std::shared_ptr<std::vector<uint8_t>> Stash::TakeFirst(uint32_t pid) {
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->pid != pid) continue;
    auto data = std::move(it->data);
    entries_.erase(it);
    return data;
  }
  return nullptr;
}

}  // namespace vexa
