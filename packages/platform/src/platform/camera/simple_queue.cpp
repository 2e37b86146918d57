#include "platform/camera/simple_queue.h"

#include "platform/camera/simple_queue_storage.h"

namespace platform {

int32_t SimpleQueue::Create(int32_t capacity, SimpleQueue** out) {
  if (out == nullptr) return kSimpleQueueRequiredParameterMissing;
  *out = nullptr;
  if (capacity <= 0) return kSimpleQueueParameterOutOfRange;
  *out = new SimpleQueue(std::make_shared<Storage>(capacity), nullptr);
  return kSimpleQueueSuccess;
}

SimpleQueue::SimpleQueue(std::shared_ptr<Storage> storage, std::function<void(SimpleQueue*)> on_give_back)
    : storage_(std::move(storage)), on_give_back_(std::move(on_give_back)) {}

SimpleQueue::~SimpleQueue() = default;

SimpleQueue* SimpleQueue::Retain() {
  refs_.fetch_add(1, std::memory_order_relaxed);
  return this;
}

void SimpleQueue::Release() {
  if (refs_.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
  if (on_give_back_) on_give_back_(this);
  delete this;
}

int32_t SimpleQueue::Enqueue(const void* element) {
  if (element == nullptr) return kSimpleQueueRequiredParameterMissing;
  std::lock_guard<std::mutex> lock(storage_->mutex);
  if (static_cast<int32_t>(storage_->items.size()) >= storage_->capacity) return kSimpleQueueFull;
  storage_->items.push_back(element);
  return kSimpleQueueSuccess;
}

const void* SimpleQueue::Dequeue() {
  const void* element = nullptr;
  {
    std::lock_guard<std::mutex> lock(storage_->mutex);
    if (storage_->items.empty()) return nullptr;
    element = storage_->items.front();
    storage_->items.pop_front();
  }
  std::lock_guard<std::recursive_mutex> lock(storage_->callback_mutex);
  if (storage_->proc != nullptr) storage_->proc(storage_->stream, const_cast<void*>(element), storage_->refcon);
  return element;
}

int32_t SimpleQueue::Count() const {
  std::lock_guard<std::mutex> lock(storage_->mutex);
  return static_cast<int32_t>(storage_->items.size());
}

int32_t SimpleQueue::Capacity() const { return storage_->capacity; }

}  // namespace platform
