#include "platform/main_queue.h"

#include <unistd.h>

#include <mutex>

namespace platform {

namespace {

struct ProcessQueue {
  std::mutex mutex;
  SerialQueue* queue = nullptr;
  pid_t owner = 0;
};

SerialQueue& QueueOfThisProcess(ProcessQueue& slot, const char* label) {
  std::lock_guard<std::mutex> lock(slot.mutex);
  // A forked child has no copy of the parent's queue thread: it gets a queue
  // of its own. The queue lives as long as the process, so that callbacks
  // still posted at exit find it.
  if (!slot.queue || slot.owner != ::getpid()) {
    slot.queue = new SerialQueue(label);
    slot.owner = ::getpid();
  }
  return *slot.queue;
}

}  // namespace

SerialQueue& MainQueue() {
  static ProcessQueue slot;
  return QueueOfThisProcess(slot, "main");
}

SerialQueue& GlobalQueue() {
  static ProcessQueue slot;
  return QueueOfThisProcess(slot, "global");
}

bool IsMainThread() { return MainQueue().IsCurrent(); }

}  // namespace platform
