// getrandom for the test process: the kernel's bytes, or a test's source.
// Linked into the executable, it comes before the C library's (and a
// sanitizer's) in symbol lookup, so the TLS library's draws reach it.
#include <errno.h>
#include <sys/random.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>

#include "test_hooks.h"

namespace {
std::atomic<dv_random_source_fn> g_source{nullptr};
}  // namespace

extern "C" {

void dv_set_random_source(dv_random_source_fn source) { g_source.store(source, std::memory_order_release); }

ssize_t getrandom(void* buffer, size_t length, unsigned int flags) {
  const dv_random_source_fn source = g_source.load(std::memory_order_acquire);
  if (!source) return syscall(SYS_getrandom, buffer, length, flags);
  if (source(static_cast<uint8_t*>(buffer), length) != 1) {
    errno = EIO;
    return -1;
  }
  return static_cast<ssize_t>(length);
}

}  // extern "C"
