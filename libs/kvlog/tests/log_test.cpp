// The logger is built once per process from the environment, so every case
// that logs runs in a child process; this process never builds it.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <pthread.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <new>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "kvlog/log_fmt.h"
#include "testsupport/temp_dir.h"
#include "testsupport/child_process.h"
#include "testsupport/log_file.h"
#include "testsupport/wait.h"
#include "testsupport/param_names.h"

namespace fs = std::filesystem;
using testsupport::ChildResult;
using testsupport::RunInChild;
using Env = std::map<std::string, std::optional<std::string>>;

namespace {

struct TempDir : testsupport::TempDir {
  TempDir() : testsupport::TempDir("kvlog-test") {}
};

// Every KVLOG variable and alternate unset, then the given ones applied.
Env CleanEnv(Env extra) {
  Env env = {{"KVLOG_APP_NAME", std::nullopt},
             {"app_name", std::nullopt},
             {"KVLOG_LEVEL", std::nullopt},
             {"LOGLEVEL", std::nullopt},
             {"KVLOG_SINKS", std::nullopt},
             {"LOGSINKS", std::nullopt},
             {"KVLOG_FILE_DIR", std::nullopt},
             {"log_dir", std::nullopt},
             {"XDG_STATE_HOME", std::nullopt},
             {"KVLOG_FILE_MAX_KEEP_DAYS", std::nullopt},
             {"KVLOG_FILE_MAX_MEGABYTES", std::nullopt},
             {"KVLOG_FILE_TOTAL_MAX_MEGABYTES", std::nullopt},
             {"KVLOG_REMOTE_HOST", std::nullopt},
             {"KVLOG_REMOTE_PORT", std::nullopt},
             {"KVLOG_EXTRA_DATA", std::nullopt}};
  for (auto& [k, v] : extra) env[k] = v;
  return env;
}

std::vector<std::string> LogFilesIn(const std::string& dir) {
  std::vector<std::string> files;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) {
    if (e.is_regular_file() && e.path().extension() == ".log") files.push_back(e.path().string());
  }
  return files;
}

std::vector<std::string> AllLines(const std::string& dir) {
  std::vector<std::string> lines;
  for (const auto& f : LogFilesIn(dir)) {
    auto more = testsupport::ReadLines(f);
    lines.insert(lines.end(), more.begin(), more.end());
  }
  return lines;
}

int CountContaining(const std::vector<std::string>& lines, const std::string& text) {
  int n = 0;
  for (const auto& l : lines) n += l.find(text) != std::string::npos ? 1 : 0;
  return n;
}

int CountContaining(const std::string& blob, const std::string& text) {
  int n = 0;
  for (size_t pos = blob.find(text); pos != std::string::npos; pos = blob.find(text, pos + 1)) ++n;
  return n;
}

void WriteFile(const std::string& path, size_t bytes) {
  std::ofstream out(path, std::ios::binary);
  out << std::string(bytes, 'x');
}

void SetAge(const std::string& path, int64_t seconds) {
  const time_t when = ::time(nullptr) - seconds;
  timespec times[2] = {{when, 0}, {when, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

constexpr int64_t kDay = 86400;

void LogSample() {
  kvlog::v3::Logt("sample.cpp", 1, "Sample", "TAG", "trace line");
  kvlog::v3::Logd("sample.cpp", 2, "Sample", "TAG", "debug line");
  kvlog::v3::Logi("sample.cpp", 3, "Sample", "TAG", "info line");
  kvlog::v3::Logw("sample.cpp", 4, "Sample", "TAG", "warning line");
  kvlog::v3::Flush();
}

// "...] <t> <i> " and 500 copies of one letter a to h, nothing more. The
// letters are checked by hand: a back-reference regex over thousands of
// lines takes minutes in sanitizer builds.
bool IsWholePayloadLine(const std::string& l) {
  constexpr size_t kPayload = 500;
  if (l.size() < kPayload) return false;
  const size_t start = l.size() - kPayload;
  const char letter = l[start];
  if (letter < 'a' || letter > 'h' || l.find_first_not_of(letter, start) != std::string::npos) return false;
  static const std::regex head(".*\\] \\d \\d+ ");
  return std::regex_match(l.begin(), l.begin() + start, head);
}

}  // namespace

TEST(KvlogDefaults, WritesOneFileUnderHomeWithInitLineThenShortLines) {
  TempDir home;
  const ChildResult r = RunInChild(CleanEnv({{"HOME", home.path()}}), [] {
    std::printf("%d\n", static_cast<int>(::getpid()));
    kvlog::v3::Logi("file.cpp", 42, "Func", "TAG", "text");
    kvlog::v3::Flush();
  });
  ASSERT_TRUE(r.Ok()) << r.err;
  const int pid = std::stoi(r.out);
  const std::string dir = home.path() + "/.local/state/kvlog_tests/logs";
  const auto files = LogFilesIn(dir);
  ASSERT_EQ(files.size(), 1u);
  const std::string name = fs::path(files[0]).filename().string();
  EXPECT_TRUE(std::regex_match(name, std::regex("kvlog_tests-\\d{8}_\\d\\d_\\d\\d_\\d\\d-" + std::to_string(pid) +
                                                "\\.log")))
      << name;
  const auto lines = testsupport::ReadLines(files[0]);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(std::regex_match(
      lines[0], std::regex("\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3} \\[pid " + std::to_string(pid) +
                           "\\]\\[tid \\d+\\] kvlog\\(R\\.3\\.1\\.80-\\) initialized, system info: os = .*, arch = .* "
                           "username = .*")))
      << lines[0];
  EXPECT_TRUE(std::regex_match(
      lines[1], std::regex("\\d\\d:\\d\\d:\\d\\d\\.\\d{3} \\[I\\]\\[tid \\d+-[^\\]]+\\]\\[TAG:file\\.cpp:42:Func\\(\\)\\] text")))
      << lines[1];
}

TEST(KvlogDefaults, LogFileDirectoryDoesNotBuildTheLogger) {
  TempDir home;
  const ChildResult r = RunInChild(CleanEnv({{"HOME", home.path()}, {"app_name", "Probe"}}), [&] {
    EXPECT_EQ(std::string(kvlog::v3::GetLogFileDirectory()), home.path() + "/.local/state/Probe/logs/");
  });
  ASSERT_TRUE(r.Ok()) << r.err;
  EXPECT_FALSE(fs::exists(home.path() + "/.local"));
}

// The default folder of a program that names none: the state folder of the
// base directory rule, never the macOS folder or one at the top of the tree.
TEST(KvlogDefaults, DefaultFolderFollowsTheStateHome) {
  TempDir home;
  const passwd* pw = ::getpwuid(::getuid());
  ASSERT_NE(pw, nullptr);
  const std::string account_home = pw->pw_dir;
  const std::string h = home.path();
  struct Case {
    const char* name;
    Env env;
    std::string dir;
  };
  const Case cases[] = {
      {"state home", {{"HOME", h}, {"XDG_STATE_HOME", h + "/state"}}, h + "/state/Probe/logs/"},
      {"state home unset", {{"HOME", h}}, h + "/.local/state/Probe/logs/"},
      {"state home empty", {{"HOME", h}, {"XDG_STATE_HOME", ""}}, h + "/.local/state/Probe/logs/"},
      {"state home relative", {{"HOME", h}, {"XDG_STATE_HOME", "state"}}, h + "/.local/state/Probe/logs/"},
      {"no home: the account's", {{"HOME", std::nullopt}}, account_home + "/.local/state/Probe/logs/"},
      {"relative home: the account's", {{"HOME", "home"}}, account_home + "/.local/state/Probe/logs/"},
      {"no home, state home", {{"HOME", std::nullopt}, {"XDG_STATE_HOME", h + "/s"}}, h + "/s/Probe/logs/"},
      {"chosen folder wins", {{"HOME", h}, {"XDG_STATE_HOME", h + "/state"}, {"KVLOG_FILE_DIR", h + "/mine"}},
       h + "/mine"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Env env = c.env;
    env["app_name"] = "Probe";
    const ChildResult r = RunInChild(CleanEnv(env), [&] {
      const std::string dir = kvlog::v3::GetLogFileDirectory();
      EXPECT_EQ(dir, c.dir);
      EXPECT_EQ(dir.find("/Library/"), std::string::npos) << dir;
    });
    EXPECT_TRUE(r.Ok()) << r.err;
  }
  EXPECT_TRUE(fs::is_empty(h));
}

// One case of the configuration table: environment, what the child logs, and
// what must be seen afterwards.
struct ConfigCase {
  const char* name;
  Env env;
  std::function<void()> body;
  std::function<void(const std::vector<std::string>& file_lines, bool file_made, const ChildResult&)> check;
};

class KvlogConfigTable : public ::testing::TestWithParam<int> {};

std::vector<ConfigCase> ConfigCases() {
  auto has = [](const std::vector<std::string>& lines, const char* text) { return CountContaining(lines, text) > 0; };
  return {
      {"sinks unset: file only", {}, LogSample,
       [=](auto& lines, bool made, const ChildResult& r) {
         EXPECT_TRUE(made);
         EXPECT_TRUE(has(lines, "info line"));
         EXPECT_EQ(r.err, "");
       }},
      {"sinks console: console only", {{"KVLOG_SINKS", "console"}}, LogSample,
       [](auto&, bool made, const ChildResult& r) {
         EXPECT_FALSE(made);
         EXPECT_NE(r.err.find("info line"), std::string::npos);
       }},
      {"sinks fileconsole: both", {{"KVLOG_SINKS", "fileconsole"}}, LogSample,
       [=](auto& lines, bool made, const ChildResult& r) {
         EXPECT_TRUE(made);
         EXPECT_TRUE(has(lines, "info line"));
         EXPECT_NE(r.err.find("info line"), std::string::npos);
       }},
      {"sinks bogus: file", {{"KVLOG_SINKS", "bogus"}}, LogSample,
       [=](auto& lines, bool made, const ChildResult& r) {
         EXPECT_TRUE(has(lines, "info line"));
         EXPECT_EQ(r.err, "");
       }},
      {"sinks remote without host: console", {{"KVLOG_SINKS", "remote"}}, LogSample,
       [](auto&, bool made, const ChildResult& r) {
         EXPECT_FALSE(made);
         EXPECT_NE(r.err.find("info line"), std::string::npos);
         EXPECT_EQ(r.out, "");
       }},
      {"level WARN: off", {{"KVLOG_LEVEL", "WARN"}}, [] {
         LogSample();
         kvlog::v3::Logc("sample.cpp", 5, "Sample", "TAG", "critical line");
         kvlog::v3::Flush();
       },
       [](auto& lines, bool made, const ChildResult&) {
         EXPECT_TRUE(made);
         EXPECT_TRUE(lines.empty());
       }},
      {"level warn: warning", {{"KVLOG_LEVEL", "warn"}}, LogSample,
       [=](auto& lines, bool, const ChildResult&) {
         ASSERT_EQ(lines.size(), 1u);
         EXPECT_TRUE(has(lines, "[W]"));
         EXPECT_TRUE(has(lines, "warning line"));
       }},
      {"level empty, LOGLEVEL debug", {{"KVLOG_LEVEL", ""}, {"LOGLEVEL", "debug"}}, LogSample,
       [=](auto& lines, bool, const ChildResult&) {
         EXPECT_TRUE(has(lines, "debug line"));
         EXPECT_FALSE(has(lines, "trace line"));
       }},
      {"extra data in brackets", {{"KVLOG_EXTRA_DATA", "room-7"}}, LogSample,
       [](auto& lines, bool, const ChildResult&) {
         ASSERT_FALSE(lines.empty());
         EXPECT_TRUE(std::regex_match(lines.back(), std::regex(".*\\[tid \\d+-[^\\]]+\\]\\[room-7\\]\\[TAG:sample\\.cpp:4:Sample\\(\\)\\] warning line")))
             << lines.back();
       }},
      {"Log and SetLevel", {}, [] {
         kvlog::v3::Log(kvlog::v3::kWarning, "raw text");
         kvlog::v3::SetLevel(kvlog::v3::kError);
         kvlog::v3::Logw("a.cpp", 1, "F", "TAG", "hidden");
         kvlog::v3::Loge("a.cpp", 1, "F", "TAG", "shown");
         kvlog::v3::Log(static_cast<kvlog::v3::Level>(9), "bad level");
         kvlog::v3::Flush();
       },
       [=](auto& lines, bool, const ChildResult&) {
         ASSERT_EQ(lines.size(), 3u);
         EXPECT_TRUE(std::regex_match(lines[1], std::regex("\\d\\d:\\d\\d:\\d\\d\\.\\d{3} \\[W\\]\\[tid \\d+-[^\\]]+\\]raw text")))
             << lines[1];
         EXPECT_FALSE(has(lines, "hidden"));
         EXPECT_TRUE(has(lines, "shown"));
         EXPECT_FALSE(has(lines, "bad level"));
       }},
  };
}

TEST_P(KvlogConfigTable, Case) {
  const ConfigCase c = ConfigCases()[GetParam()];
  SCOPED_TRACE(c.name);
  TempDir dir;
  Env env = CleanEnv(c.env);
  env["KVLOG_FILE_DIR"] = dir.path();
  const ChildResult r = RunInChild(env, c.body);
  ASSERT_TRUE(r.Ok()) << r.err;
  const bool made = !LogFilesIn(dir.path()).empty();
  c.check(AllLines(dir.path()), made, r);
}

INSTANTIATE_TEST_SUITE_P(Kvlog, KvlogConfigTable, ::testing::Range(0, static_cast<int>(ConfigCases().size())),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return testsupport::NameFromText(ConfigCases()[size_t(info.param)].name, info.index);
                         });

TEST(KvlogConfig, InitKeepsAnAppNameAlreadySet) {
  struct Row {
    std::optional<std::string> app_name_env;
    std::optional<std::string> kvlog_app_name;
    const char* init_name;
    const char* expected_prefix;
  };
  const Row rows[] = {
      {std::nullopt, std::nullopt, "Fresh", "Fresh-"},
      {"Old", std::nullopt, "Fresh", "Old-"},
      {std::nullopt, "Forced", "Fresh", "Forced-"},
      {std::nullopt, std::nullopt, "", "kvlog_tests-"},
  };
  for (const Row& row : rows) {
    TempDir dir;
    const ChildResult r = RunInChild(
        CleanEnv({{"KVLOG_FILE_DIR", dir.path()}, {"app_name", row.app_name_env}, {"KVLOG_APP_NAME", row.kvlog_app_name}}),
        [&] {
          kvlog::v3::Init(row.init_name);
          kvlog::v3::Init("Later");  // after the build: renames nothing
          kvlog::v3::Logi("a.cpp", 1, "F", "TAG", "x");
        });
    ASSERT_TRUE(r.Ok()) << r.err;
    const auto files = LogFilesIn(dir.path());
    ASSERT_EQ(files.size(), 1u) << row.init_name;
    EXPECT_EQ(fs::path(files[0]).filename().string().rfind(row.expected_prefix, 0), 0u) << files[0];
  }
}

TEST(KvlogConfig, SetEnvSetsKeepsAndRemoves) {
  const ChildResult r = RunInChild(CleanEnv({{"KVLOG_PROBE", "old"}}), [] {
    kvlog::v3::SetEnv("KVLOG_PROBE", "new", false);
    EXPECT_STREQ(std::getenv("KVLOG_PROBE"), "old");
    kvlog::v3::SetEnv("KVLOG_PROBE", "new", true);
    EXPECT_STREQ(std::getenv("KVLOG_PROBE"), "new");
    kvlog::v3::SetEnv("KVLOG_PROBE", nullptr, true);
    EXPECT_EQ(std::getenv("KVLOG_PROBE"), nullptr);
  });
  EXPECT_TRUE(r.Ok()) << r.err;
}

TEST(KvlogConfig, UnwritableDirectoryFallsBackToConsole) {
  TempDir dir;
  const std::string blocker = dir.path() + "/file";
  WriteFile(blocker, 1);  // a regular file where the log directory should be
  const ChildResult r = RunInChild(CleanEnv({{"KVLOG_FILE_DIR", blocker + "/logs"}}), [] { LogSample(); });
  ASSERT_TRUE(r.Ok()) << r.err;
  EXPECT_EQ(r.out.rfind("Exception when create sink: Failed opening file ", 0), 0u) << r.out;
  EXPECT_NE(r.err.find("info line"), std::string::npos);
}

// ---- UDP sink ----

class UdpReceiver {
 public:
  explicit UdpReceiver(uint16_t port = 0) {
    fd_ = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bound_ = ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0;
    socklen_t len = sizeof(addr);
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    timeval tv{1, 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof(tv));
  }
  ~UdpReceiver() { ::close(fd_); }
  bool bound() const { return bound_; }
  uint16_t port() const { return port_; }
  std::vector<std::string> Drain() {
    std::vector<std::string> datagrams;
    char buf[65536];
    for (;;) {
      const ssize_t n = ::recv(fd_, buf, sizeof(buf), 0);
      if (n < 0) break;
      datagrams.emplace_back(buf, static_cast<size_t>(n));
    }
    return datagrams;
  }

 private:
  int fd_;
  bool bound_ = false;
  uint16_t port_ = 0;
};

TEST(KvlogUdpSink, OneDatagramPerLine) {
  UdpReceiver receiver;
  ASSERT_TRUE(receiver.bound());
  const ChildResult r = RunInChild(CleanEnv({{"KVLOG_SINKS", "remote"},
                                             {"KVLOG_REMOTE_HOST", "127.0.0.1"},
                                             {"KVLOG_REMOTE_PORT", std::to_string(receiver.port())}}),
                                   [] {
                                     for (int i = 0; i < 3; ++i) KVLOGI("UDP", "line {}", i);
                                     kvlog::v3::Flush();
                                   });
  ASSERT_TRUE(r.Ok()) << r.err;
  const auto datagrams = receiver.Drain();
  ASSERT_EQ(datagrams.size(), 4u);
  EXPECT_NE(datagrams[0].find("initialized"), std::string::npos);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NE(datagrams[i + 1].find("[UDP:log_test.cpp:"), std::string::npos) << datagrams[i + 1];
    EXPECT_NE(datagrams[i + 1].find("line " + std::to_string(i) + "\n"), std::string::npos) << datagrams[i + 1];
  }
  EXPECT_EQ(r.err, "");
}

TEST(KvlogUdpSink, PortIsKeptAsItsLow16Bits) {
  UdpReceiver receiver(70000 & 0xFFFF);
  if (!receiver.bound()) GTEST_SKIP() << "port 4464 is taken on this machine";
  const ChildResult r = RunInChild(
      CleanEnv({{"KVLOG_SINKS", "remote"}, {"KVLOG_REMOTE_HOST", "127.0.0.1"}, {"KVLOG_REMOTE_PORT", "70000"}}),
      [] { KVLOGI("UDP", "to 4464"); });
  ASSERT_TRUE(r.Ok()) << r.err;
  EXPECT_EQ(CountContaining(receiver.Drain(), "to 4464"), 1);
}

TEST(KvlogUdpSink, HostNameIsRefusedAndNoFileSinkFollows) {
  TempDir dir;
  const ChildResult r = RunInChild(CleanEnv({{"KVLOG_SINKS", "remote,file"},
                                             {"KVLOG_REMOTE_HOST", "localhost"},
                                             {"KVLOG_FILE_DIR", dir.path()}}),
                                   [] { LogSample(); });
  ASSERT_TRUE(r.Ok()) << r.err;
  EXPECT_EQ(r.out, "Exception when create sink: error: Invalid address!\n");
  EXPECT_TRUE(LogFilesIn(dir.path()).empty());
  EXPECT_NE(r.err.find("info line"), std::string::npos);
}

// ---- Cleaner ----

TEST(KvlogCleaner, RemovesByAgeAndLeavesSubdirectories) {
  TempDir dir;
  const std::string d = dir.path();
  struct Aged {
    const char* name;
    int64_t age;
    bool kept;
  };
  const Aged files[] = {
      {"six-days.log", 6 * kDay, true},
      {"seven-days.log", 7 * kDay, false},
      {"eight-days.log", 8 * kDay, false},
      {"not-a-log.txt", 9 * kDay, false},
      {"fresh.log", 60, true},
  };
  for (const auto& f : files) {
    WriteFile(d + "/" + f.name, 10);
    SetAge(d + "/" + f.name, f.age);
  }
  fs::create_directory(d + "/sub");
  WriteFile(d + "/sub/old.log", 10);
  SetAge(d + "/sub/old.log", 30 * kDay);
  SetAge(d + "/sub", 30 * kDay);

  const ChildResult r = RunInChild(CleanEnv({{"KVLOG_FILE_DIR", d}}), [] { KVLOGI("T", "after cleaning"); });
  ASSERT_TRUE(r.Ok()) << r.err;
  for (const auto& f : files) EXPECT_EQ(fs::exists(d + "/" + f.name), f.kept) << f.name;
  EXPECT_TRUE(fs::exists(d + "/sub/old.log"));
}

TEST(KvlogCleaner, KeepDaysParsing) {
  struct Row {
    const char* value;
    bool four_day_file_kept;
  };
  const Row rows[] = {{"abc", true}, {"3x", false}, {" 5", true}, {"", true}};
  for (const Row& row : rows) {
    TempDir dir;
    WriteFile(dir.path() + "/four.log", 10);
    SetAge(dir.path() + "/four.log", 4 * kDay);
    WriteFile(dir.path() + "/eight.log", 10);
    SetAge(dir.path() + "/eight.log", 8 * kDay);
    const ChildResult r = RunInChild(
        CleanEnv({{"KVLOG_FILE_DIR", dir.path()}, {"KVLOG_FILE_MAX_KEEP_DAYS", std::string(row.value)}}),
        [] { KVLOGI("T", "x"); });
    ASSERT_TRUE(r.Ok()) << r.err;
    EXPECT_EQ(fs::exists(dir.path() + "/four.log"), row.four_day_file_kept) << row.value;
    EXPECT_FALSE(fs::exists(dir.path() + "/eight.log")) << row.value;
  }
}

TEST(KvlogCleaner, OldestGoWhileOverTheTotalLimit) {
  TempDir dir;
  const std::string d = dir.path();
  WriteFile(d + "/a-oldest.log", 600 * 1024);
  SetAge(d + "/a-oldest.log", 5 * kDay);
  WriteFile(d + "/b-older.log", 600 * 1024);
  SetAge(d + "/b-older.log", 4 * kDay);
  WriteFile(d + "/c-new.log", 100 * 1024);
  SetAge(d + "/c-new.log", kDay);
  const ChildResult r =
      RunInChild(CleanEnv({{"KVLOG_FILE_DIR", d}, {"KVLOG_FILE_TOTAL_MAX_MEGABYTES", "1"}}), [] { KVLOGI("T", "x"); });
  ASSERT_TRUE(r.Ok()) << r.err;
  EXPECT_FALSE(fs::exists(d + "/a-oldest.log"));
  EXPECT_TRUE(fs::exists(d + "/b-older.log"));
  EXPECT_TRUE(fs::exists(d + "/c-new.log"));
}

TEST(KvlogCleaner, NeverRemovesTheFileJustOpened) {
  TempDir dir;
  WriteFile(dir.path() + "/other.log", 10);
  const ChildResult r = RunInChild(CleanEnv({{"KVLOG_FILE_DIR", dir.path()}, {"KVLOG_FILE_MAX_KEEP_DAYS", "0"}}), [] {
    KVLOGI("T", "still here");
    kvlog::v3::Flush();
  });
  ASSERT_TRUE(r.Ok()) << r.err;
  EXPECT_FALSE(fs::exists(dir.path() + "/other.log"));
  const auto lines = AllLines(dir.path());
  EXPECT_EQ(CountContaining(lines, "still here"), 1);
}

// ---- Size cap ----

TEST(KvlogSizeLimit, OneNoticeThenSilence) {
  TempDir dir;
  const ChildResult r = RunInChild(CleanEnv({{"KVLOG_FILE_DIR", dir.path()}, {"KVLOG_FILE_MAX_MEGABYTES", "1"}}), [] {
    const std::string payload(1000, 'p');
    for (int i = 0; i < 2048; ++i) KVLOGI("T", "{} {}", i, payload);
    kvlog::v3::Flush();
  });
  ASSERT_TRUE(r.Ok()) << r.err;
  const auto lines = AllLines(dir.path());
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(CountContaining(lines, "log is disabled becase of size limit (1 MB)"), 1);
  EXPECT_NE(lines.back().find("[E]"), std::string::npos);
  EXPECT_NE(lines.back().find("log is disabled becase of size limit (1 MB)"), std::string::npos);
  uint64_t bytes = 0;
  for (const auto& f : LogFilesIn(dir.path())) bytes += fs::file_size(f);
  EXPECT_LE(bytes, (1u << 20) + 200u);
  EXPECT_GT(bytes, (1u << 20) - 2000u);
}

TEST(KvlogSizeLimit, EightThreadsAtOnce) {
  TempDir dir;
  const ChildResult r = RunInChild(CleanEnv({{"KVLOG_FILE_DIR", dir.path()}, {"KVLOG_FILE_MAX_MEGABYTES", "1"}}), [] {
    std::vector<std::thread> threads;
    std::atomic<bool> go{false};
    for (int t = 0; t < 8; ++t) {
      threads.emplace_back([t, &go] {
        while (!go.load()) std::this_thread::yield();
        const std::string payload(500, 'a' + t);
        for (int i = 0; i < 400; ++i) KVLOGI("T", "{} {} {}", t, i, payload);
      });
    }
    go = true;
    for (auto& th : threads) th.join();
    kvlog::v3::Flush();
  });
  ASSERT_TRUE(r.Ok()) << r.err;
  const auto lines = AllLines(dir.path());
  EXPECT_EQ(CountContaining(lines, "log is disabled becase of size limit (1 MB)"), 1);
  for (const auto& l : lines) {
    // No torn lines: every line is the init line, a whole payload line or the notice.
    const bool whole = l.find("initialized") != std::string::npos || l.find("size limit") != std::string::npos ||
                       IsWholePayloadLine(l);
    EXPECT_TRUE(whole) << l.substr(0, 80);
  }
}

// ---- Thread names ----

TEST(KvlogThreadNames, NamesAsTheLinesShowThem) {
  TempDir dir;
  const std::string forty(40, 'n');
  const ChildResult r = RunInChild(CleanEnv({{"KVLOG_FILE_DIR", dir.path()}}), [&] {
    std::thread([] {
      ::pthread_setname_np(::pthread_self(), "");
      KVLOGI("T", "unnamed thread");
    }).join();
    std::thread([&] {
      kvlog::v3::SetCurrentThreadName(forty.c_str());
      char os_name[64] = {0};
      ::pthread_getname_np(::pthread_self(), os_name, sizeof(os_name));
      EXPECT_EQ(std::string(os_name), forty.substr(0, 15));
      KVLOGI("T", "long named thread");
    }).join();
    std::thread([] {
      ::pthread_setname_np(::pthread_self(), "first");
      KVLOGI("T", "before rename");
      ::pthread_setname_np(::pthread_self(), "second");
      KVLOGI("T", "after rename");
    }).join();
    kvlog::v3::Flush();
  });
  ASSERT_TRUE(r.Ok()) << r.err;
  const auto lines = AllLines(dir.path());
  auto line_with = [&](const std::string& text) {
    for (const auto& l : lines)
      if (l.find(text) != std::string::npos) return l;
    return std::string();
  };
  EXPECT_TRUE(std::regex_search(line_with("unnamed thread"), std::regex("\\[tid \\d+-None\\]")));
  EXPECT_TRUE(std::regex_search(line_with("long named thread"), std::regex("\\[tid \\d+-" + forty.substr(0, 32) + "\\]")));
  const std::string named = line_with("Current thread name: " + forty);
  EXPECT_NE(named.find("[KVLOG:log.cpp:"), std::string::npos) << named;
  EXPECT_NE(named.find(":SetCurrentThreadName()] Current thread name: " + forty), std::string::npos) << named;
  EXPECT_TRUE(std::regex_search(line_with("after rename"), std::regex("\\[tid \\d+-first\\]")));
}

// ---- Helpers compiled into callers ----

TEST(KvlogFileName, Table) {
  struct Row {
    const char* path;
    const char* base;
  };
  const Row rows[] = {
      {"src/a/b.cpp", "b.cpp"}, {"b.cpp", "b.cpp"}, {"a\\b.cpp", "b.cpp"}, {"a/b/", ""},
      {"/abs/x.mm", "x.mm"},    {"", ""},           {"c:\\x/y\\z.h", "z.h"},
  };
  for (const Row& row : rows) EXPECT_STREQ(kvlog::FileName(row.path), row.base) << row.path;
  static_assert(kvlog::FileName("dir/file.cpp")[0] == 'f', "FileName is a constant expression");
}

namespace {

class ThrottledComponent : public kvlog::Throttler<3> {
 public:
  void Slot0(const std::string& text) const { KVLOG_THROTTLE_SLOT(0, std::chrono::seconds(10), "THR", "{}", text); }
  void Slot1(const std::string& text) const { KVLOG_THROTTLE_SLOT(1, std::chrono::seconds(10), "THR", "{}", text); }
  void Slot2Short(const std::string& text) const {
    KVLOG_THROTTLE_SLOT(2, std::chrono::milliseconds(50), "THR", "{}", text);
  }
};

void FreeThrottled(int i) { KVLOG_THROTTLE(std::chrono::seconds(10), "THR", "free {}", i); }

std::string LevelOf(const std::vector<std::string>& lines, const std::string& text) {
  for (const auto& l : lines) {
    if (l.size() >= text.size() && l.compare(l.size() - text.size(), text.size(), text) == 0) {
      const auto open = l.find("[");
      return l.substr(open + 1, 1);
    }
  }
  return "missing";
}

}  // namespace

TEST(KvlogThrottle, FirstAtInfoRepeatsAtTraceSlotsIndependent) {
  TempDir dir;
  const ChildResult r = RunInChild(CleanEnv({{"KVLOG_FILE_DIR", dir.path()}, {"KVLOG_LEVEL", "trace"}}), [] {
    ThrottledComponent c;
    c.Slot0("s0 first");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    c.Slot0("s0 second");
    c.Slot1("s1 first");
    c.Slot2Short("s2 first");
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    c.Slot2Short("s2 after period");
    ThrottledComponent other;
    other.Slot0("other s0 first");
    for (int i = 0; i < 3; ++i) FreeThrottled(i);
    kvlog::v3::Flush();
  });
  ASSERT_TRUE(r.Ok()) << r.err;
  const auto lines = AllLines(dir.path());
  struct Row {
    const char* text;
    const char* level;
  };
  const Row rows[] = {
      {"] s0 first", "I"},      {"] s0 second", "T"},      {"] s1 first", "I"}, {"] s2 first", "I"},
      {"] s2 after period", "I"}, {"] other s0 first", "I"}, {"] free 0", "I"},   {"] free 1", "T"},
      {"] free 2", "T"},
  };
  for (const Row& row : rows) EXPECT_EQ(LevelOf(lines, row.text), row.level) << row.text;
}

TEST(KvlogThrottle, OneInfoPerPeriodAcrossThreads) {
  TempDir dir;
  const ChildResult r = RunInChild(CleanEnv({{"KVLOG_FILE_DIR", dir.path()}, {"KVLOG_LEVEL", "trace"}}), [] {
    std::atomic<int64_t> slot{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
      threads.emplace_back([&slot, t] {
        for (int i = 0; i < 50; ++i)
          kvlog::Throttle(slot, std::chrono::seconds(30), "x.cpp", 1, "F", "THR", "race " + std::to_string(t));
      });
    }
    for (auto& th : threads) th.join();
    kvlog::v3::Flush();
  });
  ASSERT_TRUE(r.Ok()) << r.err;
  const auto lines = AllLines(dir.path());
  EXPECT_EQ(CountContaining(lines, "[I]"), 1);
  EXPECT_EQ(CountContaining(lines, "] race "), 400);
}

// ---- New and terminate handlers ----

namespace {
std::terminate_handler gPreviousForTest = nullptr;
void* volatile gSink = nullptr;
}

TEST(KvlogHandlers, TerminateWritesItsLineThenChains) {
  const ChildResult r = RunInChild(CleanEnv({{"KVLOG_SINKS", "console"}}), [] {
    std::set_terminate([] {
      std::fputs("previous terminate handler\n", stderr);
      std::fflush(stderr);
      std::_Exit(3);
    });
    KVLOGI("T", "logger built");
    std::terminate();
  });
  EXPECT_EQ(r.exit_code, 3);
  const auto ours = r.err.find("[KVLOG::");
  const auto line = r.err.find("KVLOG detech a terminate exception");
  const auto prev = r.err.find("previous terminate handler");
  ASSERT_NE(line, std::string::npos) << r.err;
  ASSERT_NE(prev, std::string::npos) << r.err;
  EXPECT_LT(ours, line);
  EXPECT_LT(line, prev);
  EXPECT_NE(r.err.find("[E]"), std::string::npos);
  (void)gPreviousForTest;
}

TEST(KvlogHandlersDeathTest, TerminateWithoutOtherHandlerAborts) {
  ::testing::FLAGS_gtest_death_test_style = "threadsafe";
  EXPECT_DEATH(
      {
        ::setenv("KVLOG_SINKS", "console", 1);
        KVLOGI("T", "logger built");
        std::terminate();
      },
      "KVLOG detech a terminate exception");
}

TEST(KvlogHandlers, NewHandlerWritesItsLineThenChainsOrLetsAllocationThrow) {
  // GCC and clang builds alike: a sanitizer's allocator aborts on a request
  // this large instead of throwing.
  if (testsupport::SlowBuildFactor() > 1) GTEST_SKIP() << "sanitizer build";
  for (const bool with_previous : {true, false}) {
    const ChildResult r = RunInChild(CleanEnv({{"KVLOG_SINKS", "console"}}), [with_previous] {
      if (with_previous) {
        std::set_new_handler([] {
          std::fputs("previous new handler\n", stderr);
          std::set_new_handler(nullptr);
        });
      }
      KVLOGI("T", "logger built");
      bool threw = false;
      try {
        volatile size_t huge = static_cast<size_t>(1) << 62;
        gSink = ::operator new(huge);
        ::operator delete(gSink);
      } catch (const std::bad_alloc&) {
        threw = true;
      }
      EXPECT_TRUE(threw);
    });
    EXPECT_TRUE(r.Ok()) << r.err;
    EXPECT_EQ(CountContaining(r.err, "KVLOG detech a new/malloc exception"), 1) << r.err;
    EXPECT_EQ(CountContaining(r.err, "previous new handler"), with_previous ? 1 : 0);
  }
}

TEST(KvlogThreadNames, FlushThreadHasItsOwnName) {
  TempDir dir;
  const ChildResult r = RunInChild(CleanEnv({{"KVLOG_FILE_DIR", dir.path()}}), [] {
    // A sanitizer run-time may start a helper thread along with the first
    // thread of the process, named like its creator: let that happen first.
    std::thread([] {}).join();
    ::pthread_setname_np(::pthread_self(), "Starter");
    KVLOGI("T", "builds the logger");
    std::vector<std::string> names;
    for (const auto& task : fs::directory_iterator("/proc/self/task")) {
      std::ifstream in(task.path() / "comm");
      std::string name;
      std::getline(in, name);
      names.push_back(name);
    }
    EXPECT_EQ(std::count(names.begin(), names.end(), "KvlogFlush"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "Starter"), 1);
  });
  EXPECT_TRUE(r.Ok()) << r.err;
}
