// Stopping the worker thread of a capture, encode or output director.
#pragma once

#include <atomic>
#include <mutex>
#include <thread>

namespace videosource {

// Clears `running` under `mutex` and wakes `cv`, if it ran; then joins.
template <typename Mutex, typename ConditionVariable>
void StopDirectorThread(std::atomic<bool>& running, Mutex& mutex, ConditionVariable& cv, std::thread& thread) {
  if (running) {
    {
      std::lock_guard<Mutex> lock(mutex);
      running = false;
    }
    cv.notify_all();
  }
  if (thread.joinable()) thread.join();
}

}  // namespace videosource
