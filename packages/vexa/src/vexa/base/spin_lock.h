// A lock for critical sections of a few instructions, taken at a high rate:
// taking it free costs one atomic exchange and letting it go one store, where
// a mutex costs two calls into the C library. A waiter spins briefly, then
// gives up its CPU between looks, so a holder that was preempted can finish.
// Meets BasicLockable and Lockable: use it with std::lock_guard.
#pragma once

#include <atomic>
#include <thread>

namespace vexa {

class SpinLock {
 public:
  void lock() {
    int spins = 0;
    while (locked_.exchange(true, std::memory_order_acquire)) {
      while (locked_.load(std::memory_order_relaxed)) {
        if (++spins < kSpins) {
          Pause();
        } else {
          std::this_thread::yield();
        }
      }
    }
  }
  bool try_lock() {
    return !locked_.load(std::memory_order_relaxed) && !locked_.exchange(true, std::memory_order_acquire);
  }
  void unlock() { locked_.store(false, std::memory_order_release); }

 private:
  static constexpr int kSpins = 64;

  static void Pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
  }

  std::atomic<bool> locked_{false};
};

}  // namespace vexa
