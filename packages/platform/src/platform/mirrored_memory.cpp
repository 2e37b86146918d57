#include "platform/mirrored_memory.h"

#include <errno.h>
#include <sys/mman.h>
#include <unistd.h>

namespace platform {

size_t VmPageSize() { return static_cast<size_t>(sysconf(_SC_PAGESIZE)); }

MirrorStep MapMirrored(size_t length, void** address, int* error) {
  *address = nullptr;
  *error = 0;
  int fd = memfd_create("mirrored-ring", MFD_CLOEXEC);
  if (fd < 0 || ftruncate(fd, static_cast<off_t>(length)) != 0) {
    *error = errno;
    if (fd >= 0) close(fd);
    return MirrorStep::kAllocation;
  }
  // Both halves map the same pages; the second is placed over our own
  // reservation so no other mapping can slip in between.
  void* base = mmap(nullptr, 2 * length, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (base == MAP_FAILED) {
    *error = errno;
    close(fd);
    return MirrorStep::kAllocation;
  }
  char* second = static_cast<char*>(base) + length;
  void* mirror = mmap(second, length, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_FIXED, fd, 0);
  int saved = errno;
  close(fd);
  if (mirror == MAP_FAILED) {
    *error = saved;
    munmap(base, 2 * length);
    return MirrorStep::kRemap;
  }
  if (mirror != second) {
    munmap(base, 2 * length);
    munmap(mirror, length);
    return MirrorStep::kMisplaced;
  }
  *address = base;
  return MirrorStep::kNone;
}

void UnmapMirrored(void* address, size_t length) {
  if (address) munmap(address, 2 * length);
}

}  // namespace platform
