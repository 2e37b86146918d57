// The start-up crash check: crash reports in "<HOME>/Library/Logs/
// DiagnosticReports" named after the test binary, the previous run's process
// id in the settings, one "app_crash" event when they meet.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <ctime>
#include <regex>

#include "config/setting.h"
#include "event_report/event_report.h"
#include "event_report/utils_event_report.h"
#include "event_report_test_support.h"

namespace {

using namespace reporttest;

constexpr long kDay = 86400;

std::string ProgramName() {
  char path[4096] = {};
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof(path) - 1);
  const std::string full(path, n > 0 ? static_cast<size_t>(n) : 0);
  return full.substr(full.rfind('/') + 1);
}

std::string ReportsFolder(const Scene& s) { return s.home + "/Library/Logs/DiagnosticReports"; }

void MakeFolder(const std::string& path) {
  std::string part;
  for (size_t i = 1; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '/') ::mkdir(path.substr(0, i).c_str(), 0700);
  }
}

// Modification time now minus age seconds, to the nanosecond.
void SetAge(const std::string& path, long age) {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  timespec times[2] = {now, now};
  times[1].tv_sec -= age;
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

void MakeFile(const std::string& path, long age) {
  const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
  ASSERT_GE(fd, 0) << path;
  EXPECT_EQ(::write(fd, "report", 6), 6);
  ::close(fd);
  SetAge(path, age);
}

enum class Kind { kFile, kFolder, kDanglingLink };

struct Fixture {
  std::string name;  // "$" stands for the program name
  long age = 3600;
  Kind kind = Kind::kFile;
};

struct CrashCase {
  const char* what;
  std::vector<Fixture> fixtures;
  std::string last_pid;
  bool crash;
  bool folder = true;
};

void PrintTo(const CrashCase& c, std::ostream* out) { *out << c.what; }

std::string Named(const std::string& pattern) {
  std::string out = pattern;
  const size_t at = out.find('$');
  if (at != std::string::npos) out.replace(at, 1, ProgramName());
  return out;
}

class CrashCheckTest : public ::testing::TestWithParam<CrashCase> {};

TEST_P(CrashCheckTest, DecidesOnceAndReports) {
  const CrashCase c = GetParam();
  InScene([&c](Scene& s) {
    const std::string folder = ReportsFolder(s);
    if (c.folder) MakeFolder(folder);
    for (const auto& f : c.fixtures) {
      const std::string path = folder + "/" + Named(f.name);
      switch (f.kind) {
        case Kind::kFile:
          MakeFile(path, f.age);
          break;
        case Kind::kFolder:
          ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
          SetAge(path, f.age);
          break;
        case Kind::kDanglingLink:
          ASSERT_EQ(::symlink((folder + "/missing").c_str(), path.c_str()), 0);
          SetAge(path, f.age);
          break;
      }
    }
    Setting::SetValue<QString>(Setting::kLastPid, QString::fromStdString(c.last_pid));

    const size_t crash_lines = LogLines("crash on last run! data time:");
    const size_t crashed = LogLines("app crash");
    const size_t not_crashed = LogLines("app not crash");
    event::UtilsEventReport reporter;
    reporter.CrashStatistics();
    EXPECT_EQ(LogLines("crash on last run! data time:"), crash_lines + (c.crash ? 1 : 0));
    EXPECT_EQ(LogLines("app not crash"), not_crashed + (c.crash ? 0 : 1));
    EXPECT_EQ(LogLines("app crash"), crashed + (c.crash ? 1 : 0));
    const QString pid = QString::number(QCoreApplication::applicationPid());
    EXPECT_EQ(Setting::GetInstance()->GetValueInternal<QString>(Setting::kLastPid), pid);
    if (c.crash) {
      const QString time =
          QFileInfo(QString::fromStdString(folder + "/" + Named(c.fixtures.front().name)))
              .lastModified()
              .toString("yyyy-MM-dd_HH:mm:ss:zzz");
      const auto lines = testsupport::GrepOwnLog("crash on last run! data time:");
      const std::string tail = "crash on last run! data time:" + time.toStdString();
      ASSERT_FALSE(lines.empty());
      EXPECT_EQ(lines.back().substr(lines.back().size() - tail.size()), tail) << lines.back();
    }

    // Decided for the process: no new search, the stored id left alone.
    for (const auto& f : c.fixtures) ::remove((folder + "/" + Named(f.name)).c_str());
    Setting::SetValue<QString>(Setting::kLastPid, QString("marker"));
    EXPECT_EQ(reporter.IsApplicationCrash(), c.crash);
    EXPECT_EQ(LogLines("crash on last run! data time:"), crash_lines + (c.crash ? 1 : 0));
    EXPECT_EQ(Setting::GetInstance()->GetValueInternal<QString>(Setting::kLastPid), "marker");

    EventReport::Instance()->Report("probe");
    EventReport::Instance()->Start();
    ASSERT_TRUE(WaitForEvents(*s.cloud, c.crash ? 2 : 1)) << Dump(Uploaded(*s.cloud));
    const std::vector<json> expected =
        c.crash ? std::vector<json>{Ev("app_crash"), Ev("probe")} : std::vector<json>{Ev("probe")};
    EXPECT_EQ(Uploaded(*s.cloud), expected) << Dump(Uploaded(*s.cloud));
  });
}

INSTANTIATE_TEST_SUITE_P(
    Reports, CrashCheckTest,
    ::testing::Values(
        CrashCase{"CrashReportHourOld", {{"$-2024-5-6-4242.crash"}}, "4242", true},
        CrashCase{"OtherPid", {{"$-2024-5-6-4242.crash"}}, "4243", false},
        CrashCase{"ThirtyOneDaysOld", {{"$-2024-5-6-4242.crash", 31 * kDay}}, "4242", false},
        CrashCase{"FromTheFuture", {{"$-2024-5-6-4242.crash", -3600}}, "4242", false},
        CrashCase{"IpsOnly", {{"$-1-2-3-4242.ips"}}, "4242", true},
        CrashCase{"IpsBesideStaleCrash", {{"$-1-2-3-4242.ips"}, {"$-1-2-3-4242.crash", 40 * kDay}}, "4242", true},
        CrashCase{"ThreeNumberGroups", {{"$-2-3-4242.crash"}}, "4242", false},
        CrashCase{"TextAfterSuffix", {{"$-1-2-3-4242.crash.bak"}, {"$-1-2-3-4242.ipsx"}}, "4242", false},
        CrashCase{"OtherProgram", {{"other-1-2-3-4242.crash"}, {"x$-1-2-3-4242.crash"}}, "4242", false},
        CrashCase{"FolderWithMatchingName", {{"$-1-2-3-4242.crash", 3600, Kind::kFolder}}, "4242", false},
        CrashCase{"DanglingLink", {{"$-1-2-3-4242.crash", 3600, Kind::kDanglingLink}}, "4242", false},
        CrashCase{"NotUtf8Names", {{"\xff\xfe-1-2-3-4242.crash"}, {"$-1-2-3-\xff.crash"}}, "4242", false},
        CrashCase{"MissingFolder", {}, "4242", false, false},
        CrashCase{"LastPidText", {{"$-1-2-3-4242.crash"}}, "pid", false},
        CrashCase{"LastPidEmpty", {{"$-1-2-3-4242.crash"}}, "", false}),
    [](const ::testing::TestParamInfo<CrashCase>& info) { return std::string(info.param.what); });

// The search itself, called more than once in one process.
TEST(CrashSearchTest, WindowEdgesGroupsAndBadPatterns) {
  InScene([](Scene& s) {
    const std::string folder = ReportsFolder(s);
    MakeFolder(folder);
    Setting::SetValue<QString>(Setting::kLastPid, QString("4242"));
    const std::string path = folder + "/" + ProgramName() + "-1-2-3-4242.crash";
    MakeFile(path, 3600);
    const QString dir = QString::fromStdString(folder);
    const QString pattern = event::CrashReportPattern(QString::fromStdString(ProgramName()), "crash");
    EXPECT_TRUE(event::IsCrash(dir, "crash", pattern, 4));
    EXPECT_FALSE(event::IsCrash(dir, "crash", pattern, 3));
    EXPECT_FALSE(event::IsCrash(dir, "crash", pattern, 9));
    EXPECT_FALSE(event::IsCrash(dir, "crash", pattern, -1));
    EXPECT_FALSE(event::IsCrash(dir, "ips", pattern, 4));
    EXPECT_FALSE(event::IsCrash(dir, "crash", "^(unclosed", 1));
    EXPECT_FALSE(event::IsCrash(dir + "/missing", "crash", pattern, 4));

    // Exactly 30 days old counts; one second more does not. The check must
    // come within a second of setting the time: retried when the machine is
    // too slow for that.
    bool measured = false;
    for (int attempt = 0; attempt < 10 && !measured; ++attempt) {
      const auto start = std::chrono::steady_clock::now();
      SetAge(path, 2592000);
      const bool found = event::IsCrash(dir, "crash", pattern, 4);
      if (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(900)) {
        measured = true;
        EXPECT_TRUE(found);
      }
    }
    EXPECT_TRUE(measured);
    SetAge(path, 2592001);
    EXPECT_FALSE(event::IsCrash(dir, "crash", pattern, 4));
    SetAge(path, -2);
    EXPECT_FALSE(event::IsCrash(dir, "crash", pattern, 4));
  });
}

TEST(CrashSearchTest, PatternTakesProgramNameLiterally) {
  const std::regex pattern(event::CrashReportPattern("a+b(1)", "crash").toStdString());
  std::smatch match;
  const std::string name = "a+b(1)-1-2-3-7.crash";
  ASSERT_TRUE(std::regex_match(name, match, pattern));
  EXPECT_EQ(match[4].str(), "7");
  EXPECT_FALSE(std::regex_match(std::string("aab(1)-1-2-3-7.crash"), pattern));
  EXPECT_FALSE(std::regex_match(std::string("a+b1-1-2-3-7.crash"), pattern));
  // Any character stands before the suffix.
  EXPECT_TRUE(std::regex_match(std::string("a+b(1)-1-2-3-7_crash"), pattern));
  EXPECT_FALSE(std::regex_match(std::string("a+b(1)-1-2-3-7.crash2"), pattern));
}

}  // namespace
