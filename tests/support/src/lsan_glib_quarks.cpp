// Compiled into each test binary and each program the tests run of an
// address-sanitizer build: GLib's library constructor makes its first quark
// table, and once a process has more quarks than it holds (Qt Multimedia's
// GStreamer back end registers thousands) GLib moves them to a larger table
// and drops the first on purpose (lock-free readers may still use it). Its
// stack has no frame with a name but GLib's allocator, so no suppression
// could name it without hiding every leak made with GLib's allocator: the
// table itself is found here, in GLib's data, and left out of the leak check.
// The larger tables GLib makes later are suppressed by the functions that
// grow them (tests/lsan.supp).
#include <dlfcn.h>
#include <link.h>
#include <sanitizer/lsan_interface.h>

#include <cstddef>
#include <cstring>

extern "C" {
int __sanitizer_get_ownership(const volatile void* p);
size_t __sanitizer_get_allocated_size(const volatile void* p);
}

namespace {

// A quark of ours and its string: the table is the heap block GLib's data
// points at whose entry for that quark is the string itself (a static
// string's quark keeps its pointer).
struct Wanted {
  unsigned quark;
  const char* text;
};

int FindInGlib(dl_phdr_info* info, size_t, void* data) {
  if (!info->dlpi_name || !std::strstr(info->dlpi_name, "/libglib-2.0.so")) return 0;
  const auto* wanted = static_cast<const Wanted*>(data);
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& segment = info->dlpi_phdr[i];
    if (segment.p_type != PT_LOAD || !(segment.p_flags & PF_W)) continue;
    auto* const* words = reinterpret_cast<void* const*>(info->dlpi_addr + segment.p_vaddr);
    for (size_t k = 0; k < segment.p_memsz / sizeof(void*); ++k) {
      void* block = words[k];
      if (!block || !__sanitizer_get_ownership(block)) continue;
      if (__sanitizer_get_allocated_size(block) <= wanted->quark * sizeof(void*)) continue;
      if (static_cast<const char* const*>(block)[wanted->quark] != wanted->text) continue;
      __lsan_ignore_object(block);
      return 1;
    }
  }
  return 0;
}

struct KeepFirstQuarkTable {
  // GLib's constructor has run (it is loaded before the binary's
  // initialisers), and no thread has made more quarks yet.
  KeepFirstQuarkTable() {
    using FromStatic = unsigned (*)(const char*);
    auto* from_static = reinterpret_cast<FromStatic>(dlsym(RTLD_DEFAULT, "g_quark_from_static_string"));
    if (!from_static) return;
    static const char kText[] = "kv-first-quark-table";
    Wanted wanted{from_static(kText), kText};
    dl_iterate_phdr(FindInGlib, &wanted);
  }
};

const KeepFirstQuarkTable gKeep;

}  // namespace
