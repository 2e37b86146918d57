// moodycamel's BlockingReaderWriterQueue for one producer and one consumer.
// Include this instead of <readerwriterqueue/readerwriterqueue.h>.
//
// The queue orders its slots with std::atomic_thread_fence, which
// ThreadSanitizer does not model: a slot the consumer emptied and the
// producer fills again would look unsynchronised. In a thread-sanitizer
// build each of the queue's fences becomes a release or an acquire on this
// queue's side: the producer releases what it wrote to `produced_` and
// acquires `consumed_`, the consumer the other way round. Two producers (or
// two consumers) never synchronise with each other through them, so a second
// producer still shows as the race it is. The fence instruction itself, which
// the sanitizer would only warn about (GCC's -Wtsan), is issued there as the
// processor's own: a compiler barrier, and for a sequentially consistent
// fence the processor's full barrier.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <utility>

#if defined(__SANITIZE_THREAD__) && !defined(__clang__)
#define KV_SPSC_QUEUE_TSAN 1
#else
#define KV_SPSC_QUEUE_TSAN 0
#endif

#if KV_SPSC_QUEUE_TSAN
#ifdef AE_TSAN_ANNOTATE_RELEASE
#error "spsc_queue/spsc_queue.h must come before readerwriterqueue.h"
#endif
extern "C" void __tsan_acquire(void* addr);
extern "C" void __tsan_release(void* addr);

namespace spsc_queue::detail {
// Where the fences of the queue operation running on this thread synchronise.
struct FenceSides {
  void* release = nullptr;
  void* acquire = nullptr;
};
inline thread_local FenceSides fence_sides;
// A fence outside SpscQueue's operations (the queue's constructor).
inline int outside_operation;
inline void* ReleaseSide() { return fence_sides.release ? fence_sides.release : &outside_operation; }
inline void* AcquireSide() { return fence_sides.acquire ? fence_sides.acquire : &outside_operation; }
}  // namespace spsc_queue::detail

#define AE_TSAN_ANNOTATE_RELEASE() __tsan_release(::spsc_queue::detail::ReleaseSide())
#define AE_TSAN_ANNOTATE_ACQUIRE() __tsan_acquire(::spsc_queue::detail::AcquireSide())

// Everything the queue's headers include, before the fence is renamed below.
#include <semaphore.h>

#include <atomic>
#include <cassert>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <new>
#include <stdexcept>
#include <type_traits>

namespace spsc_queue::detail {
// The queue's fence after its annotation (above) gave the sanitizer its order.
inline void ProcessorFence(std::memory_order order) {
  std::atomic_signal_fence(order);
  if (order != std::memory_order_seq_cst) return;  // acquire and release cost nothing more here
#if defined(__x86_64__) || defined(__i386__)
  __asm__ __volatile__("mfence" ::: "memory");
#elif defined(__aarch64__)
  __asm__ __volatile__("dmb ish" ::: "memory");
#else
#error "spsc_queue: no processor fence for this architecture in a thread-sanitizer build"
#endif
}
}  // namespace spsc_queue::detail

// readerwriterqueue calls std::atomic_thread_fence(order) after each annotation.
#define atomic_thread_fence(order) atomic_signal_fence(order), ::spsc_queue::detail::ProcessorFence(order)
#endif

#include <readerwriterqueue/readerwriterqueue.h>

#if KV_SPSC_QUEUE_TSAN
#undef atomic_thread_fence
#endif

namespace spsc_queue {

template <typename T, size_t kMaxBlockSize = 512>
class SpscQueue {
 public:
  // Room for `capacity` elements before the first growth.
  explicit SpscQueue(size_t capacity = 15) : queue_(capacity) {}

  // Producer side.
  template <typename U>
  bool enqueue(U&& element) {
    Side side(produced_, consumed_);
    return queue_.enqueue(std::forward<U>(element));
  }

  // Consumer side.
  bool try_dequeue(T& out) {
    Side side(consumed_, produced_);
    return queue_.try_dequeue(out);
  }
  template <typename Rep, typename Period>
  bool wait_dequeue_timed(T& out, std::chrono::duration<Rep, Period> timeout) {
    Side side(consumed_, produced_);
    return queue_.wait_dequeue_timed(out, timeout);
  }
  bool wait_dequeue_timed(T& out, std::int64_t timeout_usecs) {
    Side side(consumed_, produced_);
    return queue_.wait_dequeue_timed(out, timeout_usecs);
  }

  // Drops the front element; false when empty.
  bool pop() {
    Side side(consumed_, produced_);
    return queue_.pop();
  }

  // Either side.
  size_t size_approx() const { return queue_.size_approx(); }

 private:
#if KV_SPSC_QUEUE_TSAN
  struct Side {
    Side(char& release, char& acquire) : saved(detail::fence_sides) { detail::fence_sides = {&release, &acquire}; }
    ~Side() { detail::fence_sides = saved; }
    detail::FenceSides saved;
  };
#else
  struct Side {
    Side(char&, char&) {}
  };
#endif

  moodycamel::BlockingReaderWriterQueue<T, kMaxBlockSize> queue_;
  // Addresses the fences synchronise on (thread sanitizer builds only).
  char produced_ = 0;
  char consumed_ = 0;
};

}  // namespace spsc_queue
