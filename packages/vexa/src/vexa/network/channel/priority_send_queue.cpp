#include "vexa/network/channel/priority_send_queue.h"

#include <algorithm>
#include <utility>

namespace vexa {

namespace {
bool KeyLess(const PrioritySendQueue::ItemEx& a, const PrioritySendQueue::ItemEx& b) { return a.key < b.key; }

size_t Size(const PrioritySendQueue::Item& item) {
  size_t size = item.bytes ? item.bytes->size() : 0;
  for (const auto& more : item.more_bytes) size += more ? more->size() : 0;
  return size;
}
}  // namespace

PrioritySendQueue::PrioritySendQueue() = default;

PrioritySendQueue::~PrioritySendQueue() = default;

void PrioritySendQueue::PushTop(bool urgent, std::vector<uint8_t>&& bytes) {
  if (top_) {
    // A new block: the old one may still be held by a line.
    auto joined = std::make_shared<std::vector<uint8_t>>(std::move(bytes));
    if (top_->bytes) joined->insert(joined->end(), top_->bytes->begin(), top_->bytes->end());
    top_->bytes = std::move(joined);
    return;
  }
  top_ = std::make_unique<Item>();
  top_->urgent = urgent;
  top_->bytes = std::make_shared<std::vector<uint8_t>>(std::move(bytes));
  top_->done = [](bool) {};
}

void PrioritySendQueue::Push(uint8_t priority, bool urgent, std::shared_ptr<std::vector<uint8_t>> bytes,
                             std::function<void(bool)> done) {
  Push(priority, urgent, std::move(bytes), nullptr, std::move(done));
}

void PrioritySendQueue::Push(uint8_t priority, bool urgent, std::shared_ptr<std::vector<uint8_t>> head,
                             std::shared_ptr<std::vector<uint8_t>> body, std::function<void(bool)> done) {
  ItemEx item;
  item.urgent = urgent;
  item.bytes = std::move(head);
  if (body) item.more_bytes.push_back(std::move(body));
  item.done = std::move(done);
  item.key = (static_cast<uint64_t>(priority) << 32) | static_cast<uint64_t>(0xFFFFFFFEu - counter_);
  ++counter_;
  heap_.push_back(std::move(item));
  std::push_heap(heap_.begin(), heap_.end(), KeyLess);
}

bool PrioritySendQueue::IsEmpty() const { return heap_.empty() && !top_; }

bool PrioritySendQueue::PrepareTop() {
  if (top_) return true;
  if (heap_.empty()) return false;
  std::pop_heap(heap_.begin(), heap_.end(), KeyLess);
  top_ = std::make_unique<Item>(std::move(static_cast<Item&>(heap_.back())));
  heap_.pop_back();
  return true;
}

void PrioritySendQueue::GatherTop(size_t max_blocks, size_t max_bytes) {
  if (!top_) return;
  size_t blocks = 1 + top_->more_bytes.size();
  size_t bytes = Size(*top_);
  while (!heap_.empty()) {
    const ItemEx& next = heap_.front();
    const size_t size = Size(next);
    const size_t count = 1 + next.more_bytes.size();
    if (next.urgent != top_->urgent || blocks + count > max_blocks || bytes + size > max_bytes) break;
    std::pop_heap(heap_.begin(), heap_.end(), KeyLess);
    Item& moved = heap_.back();
    top_->more_bytes.push_back(std::move(moved.bytes));
    for (auto& more : moved.more_bytes) top_->more_bytes.push_back(std::move(more));
    top_->more_done.push_back(std::move(moved.done));
    heap_.pop_back();
    blocks += count;
    bytes += size;
  }
}

void PrioritySendQueue::Pop() { top_.reset(); }

const PrioritySendQueue::Item& PrioritySendQueue::GetTop() const { return *top_; }

}  // namespace vexa
