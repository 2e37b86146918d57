#include "AudioSource/recorder/virtual_driver/tp_circular_buffer.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/mirrored_memory.h"

namespace {

const char* StepText(platform::MirrorStep step) {
  switch (step) {
    case platform::MirrorStep::kAllocation:
      return "Buffer allocation";
    case platform::MirrorStep::kDeallocation:
      return "Buffer deallocation";
    default:
      return "Remap buffer memory";
  }
}

}  // namespace

bool _TPCircularBufferInit(TPCircularBuffer* buffer, uint32_t length, size_t record_size) {
  if (record_size != sizeof(TPCircularBuffer)) {
    std::fprintf(stderr,
                 "TPCircularBuffer: Header version mismatch. Check for old versions of TPCircularBuffer in your "
                 "project\n");
    std::abort();
  }
  const size_t page = platform::VmPageSize();
  const size_t rounded = (static_cast<size_t>(length) + page - 1) / page * page;
  platform::MirrorStep step = platform::MirrorStep::kAllocation;
  int error = EINVAL;
  // The length must stay a 32-bit count once rounded.
  const bool fits = rounded > 0 && rounded <= 0x80000000u;
  for (int tries = 4; fits && tries > 0; --tries) {
    void* address = nullptr;
    step = platform::MapMirrored(rounded, &address, &error);
    if (step == platform::MirrorStep::kNone) {
      buffer->buffer = address;
      buffer->length = static_cast<uint32_t>(rounded);
      buffer->tail = 0;
      buffer->head = 0;
      buffer->fillCount.store(0);
      buffer->atomic = true;
      return true;
    }
  }
  if (step == platform::MirrorStep::kMisplaced) {
    std::printf("%s:%d: %s\n", __FILE__, __LINE__, "Couldn't map buffer memory to end of buffer");
  } else {
    std::printf("%s:%d: %s: %s\n", __FILE__, __LINE__, StepText(step), std::strerror(error));
  }
  return false;
}

void TPCircularBufferCleanup(TPCircularBuffer* buffer) {
  platform::UnmapMirrored(buffer->buffer, buffer->length);
  buffer->buffer = nullptr;
  buffer->length = 0;
  buffer->tail = 0;
  buffer->head = 0;
  buffer->fillCount.store(0);
  buffer->atomic = false;
}

void TPCircularBufferClear(TPCircularBuffer* buffer) {
  uint32_t fill = 0;
  if (TPCircularBufferTail(buffer, &fill) && fill > 0) TPCircularBufferConsume(buffer, fill);
}
