// A byte ring over mirrored memory: the bytes from the tail (or the head) on
// are readable (writable) in one piece up to the length, without wrapping.
// One producer and one consumer; the fill count changes atomically.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

struct TPCircularBuffer {
  void* buffer;
  uint32_t length;
  uint32_t tail;
  uint32_t head;
  std::atomic<int32_t> fillCount;
  bool atomic;
};

// Rounds the length up to whole pages. Aborts when record_size differs from
// the record's own size; prints the failing step and returns false when the
// memory cannot be set up after 4 tries.
bool _TPCircularBufferInit(TPCircularBuffer* buffer, uint32_t length, size_t record_size);
#define TPCircularBufferInit(buffer, length) _TPCircularBufferInit(buffer, length, sizeof(*(buffer)))

void TPCircularBufferCleanup(TPCircularBuffer* buffer);
void TPCircularBufferClear(TPCircularBuffer* buffer);

inline void* TPCircularBufferHead(TPCircularBuffer* buffer, uint32_t* available_bytes) {
  *available_bytes = buffer->length - static_cast<uint32_t>(buffer->fillCount.load());
  if (*available_bytes == 0) return nullptr;
  return static_cast<char*>(buffer->buffer) + buffer->head;
}

inline void TPCircularBufferProduce(TPCircularBuffer* buffer, uint32_t amount) {
  buffer->head = (buffer->head + amount) % buffer->length;
  buffer->fillCount.fetch_add(static_cast<int32_t>(amount));
}

inline void* TPCircularBufferTail(TPCircularBuffer* buffer, uint32_t* available_bytes) {
  *available_bytes = static_cast<uint32_t>(buffer->fillCount.load());
  if (*available_bytes == 0) return nullptr;
  return static_cast<char*>(buffer->buffer) + buffer->tail;
}

inline void TPCircularBufferConsume(TPCircularBuffer* buffer, uint32_t amount) {
  buffer->tail = (buffer->tail + amount) % buffer->length;
  buffer->fillCount.fetch_sub(static_cast<int32_t>(amount));
}
