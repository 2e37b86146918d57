// Shared storage behind SimpleQueue views (internal to the platform library).
#pragma once

#include <cstdint>
#include <deque>
#include <mutex>

#include "platform/camera/simple_queue.h"

namespace platform {

struct SimpleQueue::Storage {
  explicit Storage(int32_t cap) : capacity(cap) {}

  std::mutex mutex;
  std::deque<const void*> items;
  int32_t capacity;

  // The altered callback of the holder that copied the queue last. Calls run
  // under callback_mutex, so a holder that gives its view back waits for a
  // call in progress; recursive, as a callback may drop the last view itself.
  std::recursive_mutex callback_mutex;
  uint32_t stream = 0;
  void (*proc)(uint32_t, void*, void*) = nullptr;
  void* refcon = nullptr;
  const SimpleQueue* owner = nullptr;
};

}  // namespace platform
