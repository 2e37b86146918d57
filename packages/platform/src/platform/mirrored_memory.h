// Virtual memory whose second half mirrors the first, in place of Mach
// vm_allocate/vm_remap: a memfd of the given length mapped twice, the second
// mapping placed with MAP_FIXED right after the first on the same pages.
#pragma once

#include <cstddef>

namespace platform {

size_t VmPageSize();

enum class MirrorStep {
  kNone,          // success
  kAllocation,    // the memory or the reservation
  kDeallocation,  // releasing the reserved second half
  kRemap,         // mapping the pages again over the second half
  kMisplaced,     // the mirror landed elsewhere
};

// Maps 2 * length bytes (length a whole number of pages); on failure returns
// the failing step with *error set to the errno value, and maps nothing.
MirrorStep MapMirrored(size_t length, void** address, int* error);
// Releases both halves.
void UnmapMirrored(void* address, size_t length);

}  // namespace platform
