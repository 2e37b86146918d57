/* Preloaded into the compilers and linkers of this build (kv_hugepages.cmake).
 *
 * GCC takes its working memory in anonymous mappings of a few megabytes.
 * Where the kernel gives transparent huge pages only on request ("madvise"),
 * each 4 KiB page of them is a separate page fault, and a unit of this tree
 * touches hundreds of megabytes. Asking for huge pages on those mappings cuts
 * the faults about twentyfold and the compile's CPU time with them. The
 * request is a hint: where the kernel has none to give, nothing changes. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stddef.h>
#include <sys/mman.h>
#include <sys/types.h>

typedef void *(*kv_mmap_fn)(void *, size_t, int, int, int, off_t);

static kv_mmap_fn kv_real_mmap;

enum { kv_min_length = 1 << 20 };

static void kv_resolve(void) {
  if (!kv_real_mmap) kv_real_mmap = (kv_mmap_fn)dlsym(RTLD_NEXT, "mmap");
}

__attribute__((constructor)) static void kv_init(void) { kv_resolve(); }

static void *kv_map(void *addr, size_t length, int prot, int flags, int fd, off_t offset) {
  kv_resolve();
  void *p = kv_real_mmap(addr, length, prot, flags, fd, offset);
  if (p != MAP_FAILED && (flags & MAP_ANONYMOUS) && (prot & PROT_WRITE) && length >= kv_min_length)
    (void)madvise(p, length, MADV_HUGEPAGE);
  return p;
}

void *mmap(void *addr, size_t length, int prot, int flags, int fd, off_t offset) {
  return kv_map(addr, length, prot, flags, fd, offset);
}

void *mmap64(void *addr, size_t length, int prot, int flags, int fd, off_t offset) {
  return kv_map(addr, length, prot, flags, fd, offset);
}
