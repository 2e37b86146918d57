#include "vexa/network/channel/priority_send_queue.h"

#include <algorithm>
#include <utility>

namespace vexa {

namespace {
bool KeyLess(const PrioritySendQueue::ItemEx& a, const PrioritySendQueue::ItemEx& b) { return a.key < b.key; }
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
  ItemEx item;
  item.urgent = urgent;
  item.bytes = std::move(bytes);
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
  size_t bytes = top_->bytes ? top_->bytes->size() : 0;
  for (const auto& more : top_->more_bytes) bytes += more ? more->size() : 0;
  while (!heap_.empty() && blocks < max_blocks) {
    const ItemEx& next = heap_.front();
    const size_t size = next.bytes ? next.bytes->size() : 0;
    if (next.urgent != top_->urgent || bytes + size > max_bytes) break;
    std::pop_heap(heap_.begin(), heap_.end(), KeyLess);
    top_->more_bytes.push_back(std::move(heap_.back().bytes));
    top_->more_done.push_back(std::move(heap_.back().done));
    heap_.pop_back();
    ++blocks;
    bytes += size;
  }
}

void PrioritySendQueue::Pop() { top_.reset(); }

const PrioritySendQueue::Item& PrioritySendQueue::GetTop() const { return *top_; }

}  // namespace vexa
