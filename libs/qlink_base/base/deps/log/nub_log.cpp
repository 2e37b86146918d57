#include "base/deps/log/nub_log.h"

#include <cstdio>
#include <sstream>

#include "base/deps/monitor/m_metrics.h"
#include "base/deps/utils/nub_datetime.h"
#include "base/deps/utils/nub_sources.h"

namespace util {

// The digit pairs 00 to 99.
extern const char _digitsTable[201];
const char _digitsTable[201] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

int lut_itoa(uint64_t value, bool negative, char* buf) {
  char scratch[24];
  int n = 0;
  while (value >= 100) {
    const unsigned pair = static_cast<unsigned>(value % 100) * 2;
    value /= 100;
    scratch[n++] = _digitsTable[pair + 1];
    scratch[n++] = _digitsTable[pair];
  }
  if (value >= 10) {
    const unsigned pair = static_cast<unsigned>(value) * 2;
    scratch[n++] = _digitsTable[pair + 1];
    scratch[n++] = _digitsTable[pair];
  } else {
    scratch[n++] = static_cast<char>('0' + value);
  }
  int len = 0;
  if (negative) buf[len++] = '-';
  while (n > 0) buf[len++] = scratch[--n];
  buf[len] = '\0';
  return len;
}

namespace {
template <typename S>
int signedToA(S value, char* buf) {
  const bool negative = value < 0;
  // Through unsigned, so the most negative value works.
  const uint64_t magnitude = negative ? ~static_cast<uint64_t>(value) + 1 : static_cast<uint64_t>(value);
  return lut_itoa(magnitude, negative, buf);
}
}  // namespace

int i16toa(int16_t value, char* buf) { return signedToA<int64_t>(value, buf); }
int i32toa(int32_t value, char* buf) { return signedToA<int64_t>(value, buf); }
int i64toa(int64_t value, char* buf) { return signedToA<int64_t>(value, buf); }
int u16toa(uint16_t value, char* buf) { return lut_itoa(value, false, buf); }
int u32toa(uint32_t value, char* buf) { return lut_itoa(value, false, buf); }
int u64toa(uint64_t value, char* buf) { return lut_itoa(value, false, buf); }

namespace {

// Per-thread caches: the second's text and the thread id. A key with a
// destructor frees them when their thread ends.
struct ThreadCache {
  stTime time;
  bool has_time = false;
  bool has_tid = false;
  unsigned int tid = 0;
};

void freeCache(void* cache) { delete static_cast<ThreadCache*>(cache); }

ThreadCache& threadCache() {
  static const pthread_key_t key = [] {
    pthread_key_t k;
    pthread_key_create(&k, &freeCache);
    return k;
  }();
  auto* cache = static_cast<ThreadCache*>(pthread_getspecific(key));
  if (!cache) {
    cache = new ThreadCache;
    pthread_setspecific(key, cache);
  }
  return *cache;
}

}  // namespace

std::string timestamp() {
  nub::SourceTable* sources = nub::testSources();
  auto* now_fn = sources ? sources->logMs.load() : nullptr;
  const int64_t now = now_fn ? now_fn() : nub::nowMs();
  const int64_t second = now / 1000;
  ThreadCache& cache = threadCache();
  if (!cache.has_time || cache.time.ms / 1000 != second) {
    cache.time.ms = now;
    cache.time.text = nub::DateTime(static_cast<time_t>(second)).format("%Y-%m-%d %H:%M:%S");
    cache.has_time = true;
  }
  char ms[24];
  u32toa(static_cast<uint32_t>(now % 1000), ms);
  std::string out = cache.time.text;
  out += '.';
  out += ms;
  return out;
}

unsigned int get_tid() {
  ThreadCache& cache = threadCache();
  if (!cache.has_tid) {
    nub::SourceTable* sources = nub::testSources();
    auto* fn = sources ? sources->logThreadId.load() : nullptr;
    cache.tid = fn ? fn() : nub::getThreadId();
    cache.has_tid = true;
  }
  return cache.tid;
}

}  // namespace util

namespace nub {

namespace {
const char* levelName(int level) {
  switch (level) {
    case LOG_DEBUG:
      return "DEBUG";
    case LOG_INFO:
      return "INFO";
    case LOG_WARN:
      return "WARN";
    case LOG_ERROR:
      return "ERROR";
    case LOG_FATAL:
      return "FATAL";
    default:
      return "UNKNOWN";
  }
}

const char* orEmpty(const char* s) { return s ? s : ""; }
}  // namespace

Log& Log::instance() {
  static Log log;
  return log;
}

void Log::setLevel(int level) { __atomic_store_n(&instance().level_, level, __ATOMIC_RELAXED); }

int Log::getLevel() { return __atomic_load_n(&instance().level_, __ATOMIC_RELAXED); }

void Log::setLogCallback(LogCallback callback, const std::string& module) {
  Log& log = instance();
  log.callbacks_.erase_by_key(module);
  log.callbacks_.insert(module, callback);
}

LogCallback Log::getLogCallback(const std::string& module) {
  Log& log = instance();
  LogCallback cb = nullptr;
  if (log.callbacks_.find_by_key(module, cb) && cb) return cb;
  cb = nullptr;
  if (!module.empty() && log.callbacks_.find_by_key(std::string(), cb) && cb) return cb;
  return nullptr;
}

LogLine::LogLine(const char* module, int level, const char* file, const char* function, int line)
    : line_(line), level_(level), module_(orEmpty(module)), file_(orEmpty(file)), function_(orEmpty(function)) {
  text_.reserve(1024);
}

LogLine::~LogLine() {
  std::ostringstream composed;
  composed << '[' << levelName(level_) << ' ' << util::timestamp() << ' ' << util::get_tid() << ' ' << file_ << " ("
           << line_ << ") " << function_ << "] " << text_ << '\n';
  const std::string out = composed.str();
  mo::setRemoteLog(static_cast<unsigned short>(level_), out);
  // Copied out of the map, so no lock is held during the call.
  LogCallback cb = Log::getLogCallback(module_);
  if (cb) {
    cb(file_.c_str(), line_, function_.c_str(), level_, text_.c_str());
  } else {
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);
  }
}

namespace {
template <typename S>
void appendSigned(std::string& text, S v) {
  char buf[24];
  const int n = util::i64toa(static_cast<int64_t>(v), buf);
  text.append(buf, static_cast<size_t>(n));
}
template <typename U>
void appendUnsigned(std::string& text, U v) {
  char buf[24];
  const int n = util::u64toa(static_cast<uint64_t>(v), buf);
  text.append(buf, static_cast<size_t>(n));
}
template <typename F>
void appendFloat(std::string& text, const char* format, F v) {
  char small[64];
  const int n = std::snprintf(small, sizeof small, format, v);
  if (n < 0) return;
  if (static_cast<size_t>(n) < sizeof small) {
    text.append(small, static_cast<size_t>(n));
    return;
  }
  std::string big(static_cast<size_t>(n) + 1, '\0');
  std::snprintf(&big[0], big.size(), format, v);
  text.append(big.data(), static_cast<size_t>(n));
}
}  // namespace

LogLine& LogLine::operator<<(bool v) {
  text_ += v ? "true" : "false";
  return *this;
}
LogLine& LogLine::operator<<(char v) {
  text_ += v;
  return *this;
}
LogLine& LogLine::operator<<(short v) {
  appendSigned(text_, v);
  return *this;
}
LogLine& LogLine::operator<<(int v) {
  appendSigned(text_, v);
  return *this;
}
LogLine& LogLine::operator<<(long v) {
  appendSigned(text_, v);
  return *this;
}
LogLine& LogLine::operator<<(long long v) {
  appendSigned(text_, v);
  return *this;
}
LogLine& LogLine::operator<<(unsigned short v) {
  appendUnsigned(text_, v);
  return *this;
}
LogLine& LogLine::operator<<(unsigned int v) {
  appendUnsigned(text_, v);
  return *this;
}
LogLine& LogLine::operator<<(unsigned long v) {
  appendUnsigned(text_, v);
  return *this;
}
LogLine& LogLine::operator<<(unsigned long long v) {
  appendUnsigned(text_, v);
  return *this;
}
LogLine& LogLine::operator<<(float v) {
  appendFloat(text_, "%f", static_cast<double>(v));
  return *this;
}
LogLine& LogLine::operator<<(double v) {
  appendFloat(text_, "%f", v);
  return *this;
}
LogLine& LogLine::operator<<(long double v) {
  appendFloat(text_, "%Lf", v);
  return *this;
}
LogLine& LogLine::operator<<(void* v) { return *this << static_cast<const void*>(v); }
LogLine& LogLine::operator<<(const void* v) {
  appendSigned(text_, static_cast<int64_t>(reinterpret_cast<uintptr_t>(v)));
  return *this;
}
LogLine& LogLine::operator<<(const char* v) { return append(v); }
LogLine& LogLine::operator<<(const std::string& v) {
  text_ += v;
  return *this;
}

LogLine& LogLine::append(const char* text, size_t length) {
  if (text) text_.append(text, length);
  return *this;
}

LogLine& LogLine::append(const char* text) {
  if (text) text_ += text;
  return *this;
}

}  // namespace nub
