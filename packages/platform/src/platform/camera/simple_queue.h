// A bounded FIFO of pointers, in place of CoreMedia's simple queue. Several
// SimpleQueue objects may share one storage: a camera stream hands each
// holder of its buffer queue a view of its own (see camera_objects.h).
// Views are reference counted (Retain/Release).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

namespace platform {

inline constexpr int32_t kSimpleQueueSuccess = 0;
inline constexpr int32_t kSimpleQueueRequiredParameterMissing = -12770;
inline constexpr int32_t kSimpleQueueParameterOutOfRange = -12771;
inline constexpr int32_t kSimpleQueueFull = -12772;

class SimpleQueue {
 public:
  // A new queue with room for `capacity` (> 0) elements.
  static int32_t Create(int32_t capacity, SimpleQueue** out);

  SimpleQueue* Retain();
  void Release();

  // kSimpleQueueFull when full; the element stays the caller's then.
  int32_t Enqueue(const void* element);
  // Null when empty.
  const void* Dequeue();
  int32_t Count() const;
  int32_t Capacity() const;

  SimpleQueue(const SimpleQueue&) = delete;
  SimpleQueue& operator=(const SimpleQueue&) = delete;

 // Shared by the views of one queue (defined inside the platform library).
  struct Storage;

 private:
  friend class CameraStreamQueues;
  // A view of shared storage; `on_give_back` runs when its last reference goes.
  SimpleQueue(std::shared_ptr<Storage> storage, std::function<void(SimpleQueue*)> on_give_back);
  ~SimpleQueue();

  std::shared_ptr<Storage> storage_;
  std::function<void(SimpleQueue*)> on_give_back_;
  std::atomic<long> refs_{1};
};

}  // namespace platform
