// Compiled into each test binary of an address-sanitizer build: LeakSanitizer's
// defaults for the binary (LSAN_OPTIONS still overrides them), so that runs
// without the tests' environment, such as CTest's test discovery, use the
// suite's suppressions too.
extern "C" const char* __lsan_default_options() { return "suppressions=" KV_LSAN_SUPPRESSIONS; }

// With UndefinedBehaviorSanitizer too, a report (fatal in these builds) shows
// where it happened.
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1"; }
