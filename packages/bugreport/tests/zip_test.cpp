#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "bugreport/data/report_info.h"
#include "bugreport/utils/capture_log.h"
#include "bugreport/utils/linux/zip_folder_linux.h"
#include "bugreport/worker/worker.h"
#include "testsupport/log_file.h"
#include "testsupport/temp_dir.h"
#include "testsupport/wait.h"

namespace bugreport {
namespace {

std::string Shell(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return out;
  char buf[4096];
  size_t n = 0;
  while ((n = std::fread(buf, 1, sizeof(buf), pipe)) > 0) out.append(buf, n);
  ::pclose(pipe);
  return out;
}

void Write(const std::string& path, const std::string& content, time_t mtime = 1700000000) {
  std::ofstream(path, std::ios::binary) << content;
  utimbuf times{mtime, mtime};
  ::utime(path.c_str(), &times);
}

// "name" -> zipinfo line of each entry.
std::map<std::string, std::string> Entries(const std::string& zip) {
  std::map<std::string, std::string> entries;
  const std::string listing = Shell("zipinfo -T '" + zip + "'");
  size_t pos = 0;
  while (pos < listing.size()) {
    const size_t end = listing.find('\n', pos);
    const std::string line = listing.substr(pos, end - pos);
    pos = end == std::string::npos ? listing.size() : end + 1;
    if (line.empty() || line[0] != '-') continue;
    entries[line.substr(line.rfind(' ') + 1)] = line;
  }
  return entries;
}

TEST(BugWorker, RunsInOrderOnItsThread) {
  Worker worker;
  std::mutex lock;
  std::vector<int> order;
  std::string thread_name;
  worker.PushBack([&] {
    char name[32] = {};
    pthread_getname_np(pthread_self(), name, sizeof(name));
    std::lock_guard<std::mutex> guard(lock);
    thread_name = name;
  });
  for (int i = 0; i < 5; ++i) {
    worker.PushBack([&, i] {
      std::lock_guard<std::mutex> guard(lock);
      order.push_back(i);
    });
  }
  worker.PushBack(nullptr);
  worker.Start();
  worker.Start();
  ASSERT_TRUE(testsupport::WaitFor([&] {
    std::lock_guard<std::mutex> guard(lock);
    return order.size() == 5;
  }));
  worker.Stop();
  worker.Stop();
  std::atomic<bool> late{false};
  worker.PushBack([&] { late = true; });
  {
    std::lock_guard<std::mutex> guard(lock);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(thread_name, "bugworker");
  }
  EXPECT_EQ(testsupport::GrepOwnLog("already running").size(), 1u);
  EXPECT_EQ(testsupport::GrepOwnLog("already stop").size(), 1u);
  EXPECT_EQ(testsupport::GrepOwnLog("Current thread name: bugworker").size(), 1u);
  EXPECT_FALSE(late.load());
}

// A detached thread still counts until its running task returns; every
// worker's thread, of one worker or several, restarted or not.
TEST(BugWorker, WaitForThreadsLastsUntilTheRunningTasksReturn) {
  ASSERT_TRUE(Worker::WaitForThreads(std::chrono::seconds(10)));  // earlier tests' threads
  std::mutex lock;
  std::condition_variable changed;
  bool release = false;
  int entered = 0;
  auto blocking = [&] {
    std::unique_lock<std::mutex> guard(lock);
    ++entered;
    changed.notify_all();
    changed.wait(guard, [&] { return release; });
  };
  auto first = std::make_unique<Worker>();
  first->Start();
  first->PushBack(blocking);
  Worker second;
  second.Start();
  second.Stop();  // its idle thread ends soon
  second.Start();
  second.PushBack(blocking);
  {
    std::unique_lock<std::mutex> guard(lock);
    ASSERT_TRUE(changed.wait_for(guard, std::chrono::seconds(10), [&] { return entered == 2; }));
  }
  first.reset();  // stopped, its task still running
  second.Stop();
  EXPECT_FALSE(Worker::WaitForThreads(std::chrono::milliseconds(50)));
  {
    std::lock_guard<std::mutex> guard(lock);
    release = true;
  }
  changed.notify_all();
  EXPECT_TRUE(Worker::WaitForThreads(std::chrono::seconds(10)));
}

TEST(BugZip, TargetPath) {
  struct Case {
    const char* path;
    const char* target;
  };
  for (const Case& c : {Case{"/a/logs", "logs"}, Case{"/a/logs/", "logs"}, Case{"c:\\x\\logs\\", "logs"},
                        Case{"logs", "logs"}, Case{"/a/b\\c", "b\\c"}, Case{"", ""}}) {
    EXPECT_EQ(GetTargetPath(c.path), c.target) << c.path;
  }
}

TEST(BugZip, ArchiveLayout) {
  testsupport::TempDir dir;
  const std::string d = dir.path();
  for (const char* sub : {"/z", "/z/logs", "/z/logs/sub", "/z/empty", "/files"}) ::mkdir((d + sub).c_str(), 0755);
  Write(d + "/z/logs/a.log", "alpha\n");
  Write(d + "/z/logs/sub/b.log", std::string(100000, 'b'));
  Write(d + "/files/x.log", "x-bytes");
  Write(d + "/files/y.log", "y-bytes");
  Write(d + "/files/gone.log", "soon gone");
  ASSERT_EQ(::symlink("..", (d + "/z/logs/sub/up").c_str()), 0);  // back to logs
  { std::ofstream(d + "/z/logs/sparse.bin"); }  // sparse: no 2 GiB are written
  ASSERT_EQ(::truncate((d + "/z/logs/sparse.bin").c_str(), 2ll * 1024 * 1024 * 1024), 0);

  auto info = std::make_shared<ReportInfo>();
  info->AddLogFile({d + "/files/x.log", "n"});
  info->AddLogFilePath(d + "/files/y.log");
  info->AddLogFilePath(d + "/files/gone.log");
  info->AddLogFilePath(d + "/z/logs/");
  info->AddLogFilePath(d + "/z/empty");
  ::unlink((d + "/files/gone.log").c_str());

  const std::string zip = d + "/out.zip";
  ASSERT_TRUE(ZipFileAndDir(info->GetLogFilePaths(), info->GetLogDirPaths(), zip));
  EXPECT_NE(Shell("unzip -t '" + zip + "'").find("No errors detected"), std::string::npos);
  const auto entries = Entries(zip);
  std::vector<std::string> names;
  for (const auto& e : entries) names.push_back(e.first);
  EXPECT_EQ(names, (std::vector<std::string>{"logs/a.log", "logs/sub/b.log", "n/x.log", "y.log"}));
  for (const auto& e : entries) {
    EXPECT_NE(e.second.find(" defX "), std::string::npos) << e.second;
    EXPECT_NE(e.second.find(" 20231114.221320 "), std::string::npos) << e.second;
  }
  struct Content {
    const char* entry;
    std::string bytes;
  };
  for (const Content& c : {Content{"n/x.log", "x-bytes"}, Content{"y.log", "y-bytes"}, Content{"logs/a.log", "alpha\n"},
                           Content{"logs/sub/b.log", std::string(100000, 'b')}}) {
    EXPECT_EQ(Shell("unzip -p '" + zip + "' '" + c.entry + "'"), c.bytes) << c.entry;
  }
  EXPECT_EQ(testsupport::GrepOwnLog("too large to zip").size(), 1u);
}

TEST(BugZip, ReplacesAndFailsCleanly) {
  testsupport::TempDir dir;
  const std::string d = dir.path();
  Write(d + "/a.log", "a");
  const std::string zip = d + "/out.zip";
  Write(zip, std::string(5000, 'j'));
  ASSERT_TRUE(ZipFileAndDir({{d + "/a.log", ""}}, {}, zip));
  EXPECT_NE(Shell("unzip -t '" + zip + "'").find("No errors detected"), std::string::npos);
  ::mkdir((d + "/folder.zip").c_str(), 0755);
  EXPECT_FALSE(ZipFileAndDir({{d + "/a.log", ""}}, {}, d + "/folder.zip"));
  EXPECT_EQ(testsupport::GrepOwnLog("open zip error, " + d + "/folder.zip").size(), 1u);
}

TEST(BugCaptureLog, Outcomes) {
  testsupport::TempDir dir;
  const std::string d = dir.path();
  Write(d + "/a.log", "a");
  ::mkdir((d + "/full").c_str(), 0755);
  Write(d + "/full/x", "x");
  auto info = std::make_shared<ReportInfo>();
  info->AddLogFilePath(d + "/a.log");
  struct Case {
    std::string save_path;
    uint64_t space;
    double usage;
    int result;
    std::string line;
  };
  const std::vector<Case> cases = {
      {"", 1ull << 30, 10.0, -1210, ""},
      {d + "/missing/out.zip", 1ull << 30, 10.0, -1211, "save path parent [" + d + "/missing] dir not exist"},
      {d + "/out.zip", 1048575, 10.0, -1212, ""},
      {d + "/out.zip", 1048576, 99.0, 0, "zip end, name: " + d + "/out.zip"},
      {d + "/out.zip", 1ull << 30, 99.01, -1212, ""},
      {d + "/full", 1ull << 30, 10.0, -1204, "log [" + d + "/full] zip fail"},
  };
  for (const Case& c : cases) {
    VolumeQuery volume{[&](const std::string&) { return c.space; }, [&](const std::string&) { return c.usage; }};
    EXPECT_EQ(CaptureLog(info, c.save_path, volume), c.result) << c.save_path << " " << c.usage;
    if (!c.line.empty()) {
      EXPECT_EQ(testsupport::GrepOwnLog(c.line).size(), 1u) << c.line;
    }
  }
  EXPECT_NE(::access((d + "/missing").c_str(), F_OK), 0);

  // An existing file is replaced; the real volume of the temporary folder.
  const std::string save = d + "/saved.zip";
  Write(save, std::string(7000, 'o'));
  EXPECT_EQ(CaptureLog(info, save), 0);
  EXPECT_NE(Shell("unzip -t '" + save + "'").find("No errors detected"), std::string::npos);
  EXPECT_EQ(Entries(save).size(), 1u);
  EXPECT_EQ(testsupport::GrepOwnLog("zip start, name: " + save).size(), 1u);
  EXPECT_EQ(testsupport::GrepOwnLog("zip end, name: " + save).size(), 1u);
}

}  // namespace
}  // namespace bugreport
