#include "kvlog/log.h"

#include <dirent.h>
#include <pthread.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/daily_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/sinks/udp_sink.h>
#include <spdlog/spdlog.h>

namespace kvlog {

namespace {

constexpr const char* kVersionName = "R.3.1.80-";
constexpr const char* kTag = "KVLOG";
constexpr spdlog::level::level_enum kLevelMap[7] = {
    spdlog::level::trace, spdlog::level::debug,    spdlog::level::info, spdlog::level::warn,
    spdlog::level::err,   spdlog::level::critical, spdlog::level::off,
};

constexpr int kSinkFile = 1;
constexpr int kSinkIde = 2;
constexpr int kSinkConsole = 4;
constexpr int kSinkRemote = 8;

// Never destroyed: threads still running while the process exits (detached
// workers) may log until the very end. An exit handler flushes it instead.
// The holder is static storage, so leak checkers see the logger as reachable.
union LoggerHolder {
  constexpr LoggerHolder() : none() {}
  ~LoggerHolder() {}
  char none;
  std::shared_ptr<spdlog::logger> logger;
};
LoggerHolder gLoggerHolder;
spdlog::logger* gLogger = nullptr;
std::once_flag gFlag;

// Full name given through SetCurrentThreadName; the system keeps only 15 bytes.
thread_local std::string tGivenThreadName;
thread_local bool tHasGivenThreadName = false;

std::string LoadFromEnv(std::initializer_list<const char*> names, const std::string& def) {
  for (const char* name : names) {
    const char* value = std::getenv(name);
    if (value != nullptr && value[0] != '\0') return value;
  }
  return def;
}

unsigned long LoadUnsigned(const char* name, unsigned long def) {
  const std::string text = LoadFromEnv({name}, "");
  if (text.empty()) return def;
  try {
    return std::stoul(text, nullptr, 10);
  } catch (const std::exception&) {
    return def;
  }
}

std::string ExecutableName() {
  char path[1024];
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof(path));
  if (n <= 0 || n >= static_cast<ssize_t>(sizeof(path))) return "";
  const std::string full(path, static_cast<size_t>(n));
  const auto slash = full.rfind('/');
  if (slash == std::string::npos) return "";
  return full.substr(slash + 1);
}

std::string GetAppName() {
  std::string name = LoadFromEnv({"KVLOG_APP_NAME", "app_name"}, "");
  if (name.empty()) name = ExecutableName();
  if (name.empty()) name = "kvlog";
  return name;
}

bool IsAbsolute(const char* path) { return path != nullptr && path[0] == '/'; }

// The user's home: HOME, else the password database's entry; empty when
// neither gives an absolute path.
std::string HomeDir() {
  const char* home = std::getenv("HOME");
  if (IsAbsolute(home)) return home;
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      IsAbsolute(found->pw_dir))
    return found->pw_dir;
  return "";
}

// $XDG_STATE_HOME/<app>/logs/, ~/.local/state/<app>/logs/ when that is unset,
// empty or relative; empty when there is no home either.
std::string GetAppLogDir(const std::string& app) {
  const char* state = std::getenv("XDG_STATE_HOME");
  if (IsAbsolute(state)) return fmt::format("{}/{}/logs/", state, app);
  const std::string home = HomeDir();
  if (home.empty()) return "";
  return fmt::format("{}/.local/state/{}/logs/", home, app);
}

std::string GetLogFileDir() {
  std::string dir = LoadFromEnv({"KVLOG_FILE_DIR", "log_dir"}, "");
  if (!dir.empty()) return dir;
  const std::string app = GetAppName();
  if (app.empty()) return "";
  return GetAppLogDir(app);
}

spdlog::level::level_enum GetLogLevel() {
  const std::string text = LoadFromEnv({"KVLOG_LEVEL", "LOGLEVEL"}, "");
  if (text.empty()) return spdlog::level::info;
  static const std::pair<const char*, spdlog::level::level_enum> kNames[] = {
      {"trace", spdlog::level::trace}, {"debug", spdlog::level::debug},    {"info", spdlog::level::info},
      {"warning", spdlog::level::warn}, {"error", spdlog::level::err},     {"critical", spdlog::level::critical},
      {"off", spdlog::level::off},      {"warn", spdlog::level::warn},     {"err", spdlog::level::err},
  };
  for (const auto& entry : kNames) {
    if (text == entry.first) return entry.second;
  }
  return spdlog::level::off;
}

int GetLogSinks() {
  const std::string text = LoadFromEnv({"KVLOG_SINKS", "LOGSINKS"}, "");
  int mask = 0;
  if (text.find("file") != std::string::npos) mask |= kSinkFile;
  if (text.find("console") != std::string::npos) mask |= kSinkConsole;
  if (text.find("ide") != std::string::npos) mask |= kSinkIde;
  if (text.find("remote") != std::string::npos) mask |= kSinkRemote;
  return mask == 0 ? kSinkFile : mask;
}

std::string PlatformThreadName() {
  char buf[128] = {0};
  if (::pthread_getname_np(::pthread_self(), buf, sizeof(buf)) != 0) return "";
  return buf;
}

std::string CurrentThreadName() { return tHasGivenThreadName ? tGivenThreadName : PlatformThreadName(); }

std::string ReadCpuBrand() {
  std::ifstream in("/proc/cpuinfo");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("model name", 0) == 0) {
      const auto colon = line.find(':');
      if (colon == std::string::npos) return "";
      const auto start = line.find_first_not_of(" \t", colon + 1);
      return start == std::string::npos ? "" : line.substr(start);
    }
  }
  return "";
}

std::string UserFullName() {
  const passwd* pw = ::getpwuid(::getuid());
  if (pw == nullptr) return "";
  std::string gecos = pw->pw_gecos != nullptr ? pw->pw_gecos : "";
  gecos = gecos.substr(0, gecos.find(','));
  if (!gecos.empty()) return gecos;
  return pw->pw_name != nullptr ? pw->pw_name : "";
}

std::string DumpSystemInfo() {
  utsname uts{};
  std::string os;
  if (::uname(&uts) == 0) os = fmt::format("{} {}", uts.sysname, uts.release);
  return fmt::format("os = {}, arch = {} username = {}", os, ReadCpuBrand(), UserFullName());
}

// One regular file of the log directory.
struct FileInfo {
  std::string path;
  int64_t age = 0;
  uint64_t size = 0;
  dev_t dev = 0;
  ino_t ino = 0;
};

std::vector<FileInfo> ListAllFiles(const std::string& dir) {
  std::vector<FileInfo> files;
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) return files;
  const time_t now = ::time(nullptr);
  while (const dirent* entry = ::readdir(d)) {
    if (entry->d_type != DT_REG && entry->d_type != DT_UNKNOWN) continue;
    FileInfo info;
    info.path = dir + "/" + entry->d_name;
    struct stat st {};
    if (::stat(info.path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    info.age = static_cast<int64_t>(now) - static_cast<int64_t>(st.st_mtime);
    info.size = static_cast<uint64_t>(st.st_size);
    info.dev = st.st_dev;
    info.ino = st.st_ino;
    files.push_back(std::move(info));
  }
  ::closedir(d);
  return files;
}

// Forwards everything to the wrapped sink; cleans the log directory once when made.
class FileCleaner : public spdlog::sinks::sink {
 public:
  // `keep` is the file the wrapped sink has just opened: it is never removed,
  // whatever the limits say, or this run's own log would vanish.
  static std::shared_ptr<spdlog::sinks::sink> Create(std::shared_ptr<spdlog::sinks::sink> sink, const std::string& dir,
                                                     uint32_t days, uint64_t max_bytes, const std::string& keep) {
    if (!sink) return nullptr;
    return std::make_shared<FileCleaner>(std::move(sink), dir, days, max_bytes, keep);
  }

  FileCleaner(std::shared_ptr<spdlog::sinks::sink> sink, const std::string& dir, uint32_t days, uint64_t max_bytes,
              const std::string& keep)
      : sink_(std::move(sink)) {
    CleanLog(dir, days, max_bytes, keep);
  }

  void log(const spdlog::details::log_msg& msg) override { sink_->log(msg); }
  void flush() override { sink_->flush(); }
  void set_pattern(const std::string& pattern) override { sink_->set_pattern(pattern); }
  void set_formatter(std::unique_ptr<spdlog::formatter> formatter) override { sink_->set_formatter(std::move(formatter)); }

  static void CleanLog(const std::string& dir, uint32_t days, uint64_t max_bytes, const std::string& keep) {
    struct stat keep_st {};
    const bool has_keep = !keep.empty() && ::stat(keep.c_str(), &keep_st) == 0;
    auto files = ListAllFiles(dir);
    std::sort(files.begin(), files.end(), [](const FileInfo& a, const FileInfo& b) { return a.age > b.age; });
    uint64_t total = 0;
    for (const auto& f : files) total += f.size;
    int64_t excess = static_cast<int64_t>(total - max_bytes);
    const int64_t max_age = static_cast<int64_t>(days) * 86400;
    for (const auto& f : files) {
      if (f.age < max_age && excess <= 0) break;
      if (has_keep && f.dev == keep_st.st_dev && f.ino == keep_st.st_ino) continue;
      ::unlink(f.path.c_str());
      excess -= static_cast<int64_t>(f.size);
    }
  }

 private:
  std::shared_ptr<spdlog::sinks::sink> sink_;
};

// Caps the bytes written per 24-hour window and writes one notice when the cap is hit.
class SizeLimiter : public spdlog::sinks::sink {
 public:
  static std::shared_ptr<spdlog::sinks::sink> Create(std::shared_ptr<spdlog::sinks::sink> sink, uint64_t limit) {
    if (!sink) return nullptr;
    return std::make_shared<SizeLimiter>(std::move(sink), limit);
  }

  SizeLimiter(std::shared_ptr<spdlog::sinks::sink> sink, uint64_t limit)
      : sink_(std::move(sink)), limit_(limit), window_start_(std::chrono::steady_clock::now()) {}

  void log(const spdlog::details::log_msg& msg) override {
    std::lock_guard<std::mutex> lock(mutex_);
    size_t length = msg.payload.size() + 1;
    if (formatter_) {
      scratch_.clear();
      formatter_->format(msg, scratch_);
      length = scratch_.size();
    }
    const uint64_t before = written_;
    written_ += length;
    if (written_ <= limit_) {
      sink_->log(msg);
      return;
    }
    const auto now = std::chrono::steady_clock::now();
    if (now - window_start_ <= std::chrono::hours(24)) {
      if (before <= limit_) {
        const std::string text = fmt::format("log is disabled becase of size limit ({} MB)", limit_ >> 20);
        spdlog::details::log_msg notice(spdlog::log_clock::now(), msg.source, msg.logger_name, spdlog::level::err,
                                        text);
        sink_->log(notice);
      }
      return;
    }
    window_start_ = now;
    written_ = length;
    sink_->log(msg);
  }

  void flush() override { sink_->flush(); }
  void set_pattern(const std::string& pattern) override { sink_->set_pattern(pattern); }
  void set_formatter(std::unique_ptr<spdlog::formatter> formatter) override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      formatter_ = formatter->clone();
    }
    sink_->set_formatter(std::move(formatter));
  }

 private:
  std::shared_ptr<spdlog::sinks::sink> sink_;
  std::mutex mutex_;
  std::unique_ptr<spdlog::formatter> formatter_;
  spdlog::memory_buf_t scratch_;
  uint64_t written_ = 0;
  uint64_t limit_;
  std::chrono::steady_clock::time_point window_start_;
};

std::shared_ptr<spdlog::sinks::sink> CreateFileSink() {
  const std::string dir = GetLogFileDir();
  // No folder: no file (the console takes over when no other sink is left).
  if (dir.empty()) return nullptr;
  const std::string base = fmt::format("{}/{}-%Y%m%d_%H_%M_%S-{}.log", dir, GetAppName(), ::getpid());
  auto daily = std::make_shared<spdlog::sinks::daily_file_format_sink_mt>(base, 0, 0, false, 0);
  const uint64_t megabytes = LoadUnsigned("KVLOG_FILE_MAX_MEGABYTES", 1024);
  const auto days = static_cast<uint32_t>(LoadUnsigned("KVLOG_FILE_MAX_KEEP_DAYS", 7));
  const uint64_t total_megabytes = LoadUnsigned("KVLOG_FILE_TOTAL_MAX_MEGABYTES", megabytes * days);
  auto cleaner = FileCleaner::Create(daily, dir, days, total_megabytes << 20, daily->filename());
  return SizeLimiter::Create(cleaner, megabytes << 20);
}

std::shared_ptr<spdlog::sinks::sink> CreateConsoleSink() {
  return std::make_shared<spdlog::sinks::stderr_color_sink_mt>(spdlog::color_mode::automatic);
}

std::shared_ptr<spdlog::sinks::sink> CreateRemoteSink() {
  const std::string host = LoadFromEnv({"KVLOG_REMOTE_HOST"}, "");
  if (host.empty()) return nullptr;
  uint16_t port = 7431;
  const std::string port_text = LoadFromEnv({"KVLOG_REMOTE_PORT"}, "");
  if (!port_text.empty()) {
    try {
      port = static_cast<uint16_t>(std::stol(port_text, nullptr, 10) & 0xFFFF);
    } catch (const std::exception&) {
    }
  }
  return std::make_shared<spdlog::sinks::udp_sink_mt>(spdlog::sinks::udp_sink_config(host, port));
}

// No IDE console on this platform.
std::shared_ptr<spdlog::sinks::sink> CreateIdeSink() { return nullptr; }

std::vector<spdlog::sink_ptr> CreateSinks(int mask) {
  std::vector<spdlog::sink_ptr> sinks;
  try {
    if (mask & kSinkConsole) sinks.push_back(CreateConsoleSink());
    if (mask & kSinkIde) sinks.push_back(CreateIdeSink());
    if (mask & kSinkRemote) sinks.push_back(CreateRemoteSink());
    if (mask & kSinkFile) sinks.push_back(CreateFileSink());
  } catch (const std::exception& e) {
    std::fputs(fmt::format("Exception when create sink: {}\n", e.what()).c_str(), stdout);
    std::fflush(stdout);
  }
  sinks.erase(std::remove(sinks.begin(), sinks.end(), nullptr), sinks.end());
  if (sinks.empty()) sinks.push_back(CreateConsoleSink());
  return sinks;
}

// %N: the thread's name as captured on its first formatted line, at most 32 characters.
class ThreadNameFlagFormatter : public spdlog::custom_flag_formatter {
 public:
  void format(const spdlog::details::log_msg&, const std::tm&, spdlog::memory_buf_t& dest) override {
    thread_local std::string name;
    thread_local bool captured = false;
    if (!captured) {
      name = CurrentThreadName();
      if (name.empty()) name = "None";
      captured = true;
    }
    const size_t n = std::min<size_t>(name.size(), 32);
    dest.append(name.data(), name.data() + n);
  }

  std::unique_ptr<custom_flag_formatter> clone() const override {
    return spdlog::details::make_unique<ThreadNameFlagFormatter>();
  }
};

void WriteBody(spdlog::level::level_enum level, const char* file, int line, const char* function, const char* tag,
               const char* message);

std::new_handler PreviousNewHandler(std::new_handler set = nullptr) {
  static const std::new_handler previous = set;
  return previous;
}

std::terminate_handler PreviousTerminateHandler(std::terminate_handler set = nullptr) {
  static const std::terminate_handler previous = set;
  return previous;
}

void NewHandler() {
  thread_local bool inside = false;
  if (inside) throw std::bad_alloc();  // our own line could not be allocated
  inside = true;
  try {
    WriteBody(spdlog::level::err, "", __LINE__, "", kTag, "KVLOG detech a new/malloc exception");
    if (gLogger) gLogger->flush();
  } catch (...) {
  }
  inside = false;
  if (std::new_handler previous = PreviousNewHandler()) {
    previous();
  } else {
    std::set_new_handler(nullptr);
  }
}

void TerminateHandler() {
  try {
    WriteBody(spdlog::level::err, "", __LINE__, "", kTag, "KVLOG detech a terminate exception");
    if (gLogger) gLogger->flush();
  } catch (...) {
  }
  if (std::terminate_handler previous = PreviousTerminateHandler()) previous();
  std::abort();
}

void InstallHandlers() {
  PreviousNewHandler(std::set_new_handler(NewHandler));
  PreviousTerminateHandler(std::set_terminate(TerminateHandler));
}

void BuildLogger() {
  auto sinks = CreateSinks(GetLogSinks());
  auto logger = std::make_shared<spdlog::logger>("kvlog", sinks.begin(), sinks.end());
  spdlog::register_logger(logger);
  {
    // The flush thread inherits the name of the thread that starts it.
    char own_name[16] = {0};
    ::pthread_getname_np(::pthread_self(), own_name, sizeof(own_name));
    ::pthread_setname_np(::pthread_self(), "KvlogFlush");
    spdlog::flush_every(std::chrono::seconds(2));
    ::pthread_setname_np(::pthread_self(), own_name);
  }
  spdlog::flush_on(spdlog::level::warn);
  spdlog::set_level(GetLogLevel());
  spdlog::set_pattern("%^%Y-%m-%d %H:%M:%S.%e [pid %P][tid %t] %v%$", spdlog::pattern_time_type::local);
  logger->info("kvlog({}) initialized, system info: {}", kVersionName, DumpSystemInfo());

  const std::string extra = LoadFromEnv({"KVLOG_EXTRA_DATA"}, "");
  const std::string pattern = extra.empty() ? fmt::format("%^%H:%M:%S.%e [%L][tid %t-%{}]%v%$", 'N')
                                            : fmt::format("%^%H:%M:%S.%e [%L][tid %t-%{}][{}]%v%$", 'N', extra);
  auto formatter = std::make_unique<spdlog::pattern_formatter>(spdlog::pattern_time_type::local, "\n");
  formatter->add_flag<ThreadNameFlagFormatter>('N').set_pattern(pattern);
  spdlog::set_formatter(std::move(formatter));
  new (&gLoggerHolder.logger) std::shared_ptr<spdlog::logger>(logger);
  gLogger = gLoggerHolder.logger.get();
  std::atexit([] { gLogger->flush(); });
  InstallHandlers();
}

spdlog::logger* GetLogger() {
  std::call_once(gFlag, BuildLogger);
  return gLogger;
}

void WriteBody(spdlog::level::level_enum level, const char* file, int line, const char* function, const char* tag,
               const char* message) {
  spdlog::logger* logger = GetLogger();
  if (logger == nullptr) return;
  fmt::basic_memory_buffer<char, 500> body;
  fmt::format_to(std::back_inserter(body), "[{}:{}:{}:{}()] {}", tag ? tag : "", file ? file : "", line,
                 function ? function : "", message ? message : "");
  logger->log(level, spdlog::string_view_t(body.data(), body.size()));
}

bool ValidLevel(v3::Level level) { return level >= v3::kTrace && level <= v3::kOff; }

}  // namespace

namespace v3 {

void Init(const char* app_name) {
  if (app_name != nullptr && app_name[0] != '\0') ::setenv("app_name", app_name, 0);
  GetLogger();
}

void Logt(const char* file, int line, const char* function, const char* tag, const char* message) {
  WriteBody(spdlog::level::trace, file, line, function, tag, message);
}
void Logd(const char* file, int line, const char* function, const char* tag, const char* message) {
  WriteBody(spdlog::level::debug, file, line, function, tag, message);
}
void Logi(const char* file, int line, const char* function, const char* tag, const char* message) {
  WriteBody(spdlog::level::info, file, line, function, tag, message);
}
void Logw(const char* file, int line, const char* function, const char* tag, const char* message) {
  WriteBody(spdlog::level::warn, file, line, function, tag, message);
}
void Loge(const char* file, int line, const char* function, const char* tag, const char* message) {
  WriteBody(spdlog::level::err, file, line, function, tag, message);
}
void Logc(const char* file, int line, const char* function, const char* tag, const char* message) {
  WriteBody(spdlog::level::critical, file, line, function, tag, message);
}

void Log(Level level, const char* text) {
  spdlog::logger* logger = GetLogger();
  if (!ValidLevel(level) || logger == nullptr) return;
  logger->log(kLevelMap[level], spdlog::string_view_t(text ? text : ""));
}

void SetLevel(Level level) {
  spdlog::logger* logger = GetLogger();
  if (!ValidLevel(level) || logger == nullptr) return;
  logger->set_level(kLevelMap[level]);
}

void SetEnv(const char* name, const char* value, bool overwrite) {
  if (name == nullptr || name[0] == '\0') return;
  if (value == nullptr) {
    ::unsetenv(name);
  } else {
    ::setenv(name, value, overwrite ? 1 : 0);
  }
}

void Flush() {
  if (spdlog::logger* logger = GetLogger()) logger->flush();
}

const char* GetLogFileDirectory() {
  static const std::string dir = GetLogFileDir();
  return dir.c_str();
}

void SetCurrentThreadName(const char* name) {
  const std::string full = name != nullptr ? name : "";
  tGivenThreadName = full;
  tHasGivenThreadName = true;
  // Linux keeps at most 15 bytes of a thread name.
  ::pthread_setname_np(::pthread_self(), full.substr(0, 15).c_str());
  WriteBody(spdlog::level::info, FileName(__FILE__), __LINE__, "SetCurrentThreadName", kTag,
            fmt::format("Current thread name: {}", full).c_str());
}

}  // namespace v3
}  // namespace kvlog
