#include "platform/main_queue.h"

#include <unistd.h>

#include <mutex>

namespace platform {

SerialQueue& MainQueue() {
  static std::mutex mutex;
  static SerialQueue* queue = nullptr;
  static pid_t owner = 0;
  std::lock_guard<std::mutex> lock(mutex);
  // A forked child has no copy of the parent's queue thread: it gets a queue
  // of its own. The queue lives as long as the process, so that callbacks
  // still posted at exit find it.
  if (!queue || owner != ::getpid()) {
    queue = new SerialQueue("main");
    owner = ::getpid();
  }
  return *queue;
}

bool IsMainThread() { return MainQueue().IsCurrent(); }

}  // namespace platform
