// The library's own logger: one line per LogLine object, written when the
// object ends, to the module's callback or to standard output.
#pragma once

#include <cstdint>
#include <string>

#include "base/deps/utils/nub_container.h"
#include "qlink_base/log_types.h"

// Module names of log lines.
static const char* const LOG_TAG_BASE = "";
static const char* const LOG_TAG_IM = "IM";
static const char* const LOG_TAG_RTC = "RTC";
static const char* const LOG_TAG_PUSH = "PUSH";

namespace nub {

class Log {
 public:
  static Log& instance();

  static void setLevel(int level);
  static int getLevel();
  // Replaces the module's callback; null leaves the module without one.
  static void setLogCallback(LogCallback callback, const std::string& module);
  // The module's callback, else the base module's, else null.
  static LogCallback getLogCallback(const std::string& module);

 private:
  Log() = default;
  int level_ = 0;
  Map<std::string, LogCallback> callbacks_;
};

class LogLine {
 public:
  LogLine(const char* module, int level, const char* file, const char* function, int line);
  // Writes the line.
  ~LogLine();
  LogLine(const LogLine&) = delete;
  LogLine& operator=(const LogLine&) = delete;

  LogLine& operator<<(bool v);
  LogLine& operator<<(char v);
  LogLine& operator<<(short v);
  LogLine& operator<<(int v);
  LogLine& operator<<(long v);
  LogLine& operator<<(long long v);
  LogLine& operator<<(unsigned short v);
  LogLine& operator<<(unsigned int v);
  LogLine& operator<<(unsigned long v);
  LogLine& operator<<(unsigned long long v);
  LogLine& operator<<(float v);
  LogLine& operator<<(double v);
  LogLine& operator<<(long double v);
  LogLine& operator<<(void* v);
  LogLine& operator<<(const void* v);
  LogLine& operator<<(const char* v);
  LogLine& operator<<(const std::string& v);

  LogLine& append(const char* text, size_t length);
  LogLine& append(const char* text);

  const std::string& text() const { return text_; }

 private:
  int line_;
  int level_;
  std::string module_;
  std::string text_;
  std::string file_;
  std::string function_;
};

// Turns a streamed line into a void expression for the call-site macros.
struct LogVoidify {
  void operator&(const LogLine&) const {}
};

}  // namespace nub

namespace util {

// Decimal text plus a terminator into buf (at least 21 bytes); returns the
// number of characters, the sign included.
int lut_itoa(uint64_t value, bool negative, char* buf);
int i16toa(int16_t value, char* buf);
int i32toa(int32_t value, char* buf);
int i64toa(int64_t value, char* buf);
int u16toa(uint16_t value, char* buf);
int u32toa(uint32_t value, char* buf);
int u64toa(uint64_t value, char* buf);

// Per-thread cache of the current second's text.
struct stTime {
  int64_t ms = 0;
  std::string text;
};

// "YYYY-MM-DD HH:MM:SS.mmm" in local time, milliseconds without padding.
std::string timestamp();
// Kernel thread number of the calling thread, asked once per thread.
unsigned int get_tid();

}  // namespace util

#if defined(__FILE_NAME__)
#define NUB_LOG_FILE __FILE_NAME__
#else
#define NUB_LOG_FILE __FILE__
#endif

// Call sites test the level before they build a line; one expression, so a
// call site is safe inside an unbraced if.
#define NUB_LOG_MODULE(module, level)                 \
  (::nub::Log::getLevel() >= (level) + 1)             \
      ? (void)0                                       \
      : ::nub::LogVoidify() & ::nub::LogLine(module, level, NUB_LOG_FILE, __FUNCTION__, __LINE__)

#define NUB_LOG(level) NUB_LOG_MODULE(LOG_TAG_BASE, level)
#define NUB_LOG_DEBUG NUB_LOG(::nub::LOG_DEBUG)
#define NUB_LOG_INFO NUB_LOG(::nub::LOG_INFO)
#define NUB_LOG_WARN NUB_LOG(::nub::LOG_WARN)
#define NUB_LOG_ERROR NUB_LOG(::nub::LOG_ERROR)
#define NUB_LOG_FATAL NUB_LOG(::nub::LOG_FATAL)
