// Compiled into each test binary of an address-sanitizer build: LeakSanitizer's
// defaults for the binary (LSAN_OPTIONS still overrides them), so that runs
// without the tests' environment, such as CTest's test discovery, use the
// suite's suppressions too. The slow unwinder records each allocation's
// stack through libraries built without frame pointers (Qt, GLib, fontconfig,
// Mesa), so a leak report, and the suppression that matches it, names the
// library that allocated and its caller. A binary built with
// KV_LSAN_FAST_UNWIND=1 (OpenSSL- or SQLCipher-heavy, no GUI libraries)
// keeps the fast unwinder. The list of suppressions used is not printed.
#ifndef KV_LSAN_FAST_UNWIND
#define KV_LSAN_FAST_UNWIND 0
#endif
#define KV_LSAN_STRING(x) #x
#define KV_LSAN_VALUE(x) KV_LSAN_STRING(x)

extern "C" const char* __lsan_default_options() {
  return "suppressions=" KV_LSAN_SUPPRESSIONS ":fast_unwind_on_malloc=" KV_LSAN_VALUE(KV_LSAN_FAST_UNWIND)
         ":print_suppressions=0";
}

// With UndefinedBehaviorSanitizer too, a report (fatal in these builds) shows
// where it happened.
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1"; }
