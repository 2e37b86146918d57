#include "base/deps/log/nub_log_c.h"

#include <cstdarg>
#include <cstdio>

#include "base/deps/log/nub_log.h"

extern "C" void msPrint(int level, const char* file, const char* function, int line, const char* format, ...) {
  if (level < nub::LOG_DEBUG || level > nub::LOG_ERROR) return;
  if (nub::Log::getLevel() > level) return;
  char buf[4096];
  buf[0] = '\0';
  if (format) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(buf, sizeof buf, format, args);
    va_end(args);
  }
  // The line names this function, not the caller.
  nub::LogLine(LOG_TAG_BASE, level, NUB_LOG_FILE, __FUNCTION__, __LINE__) << buf;
}
