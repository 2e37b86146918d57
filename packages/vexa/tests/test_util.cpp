#include "test_util.h"

#include <dirent.h>

#include <fstream>
#include <thread>

#include "testsupport/log_file.h"
#include "testsupport/wait.h"

namespace vexa_test {

std::vector<std::string> ThreadNames() {
  std::vector<std::string> names;
  DIR* dir = ::opendir("/proc/self/task");
  if (dir == nullptr) return names;
  while (dirent* entry = ::readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    std::ifstream in(std::string("/proc/self/task/") + entry->d_name + "/comm");
    std::string name;
    if (std::getline(in, name)) names.push_back(name);
  }
  ::closedir(dir);
  return names;
}

int CountThreads(const std::string& name) {
  int count = 0;
  for (const auto& n : ThreadNames()) {
    if (n == name) ++count;
  }
  return count;
}

bool WaitFor(const std::function<bool()>& pred, std::chrono::milliseconds limit) { return testsupport::WaitFor(pred, limit); }

bool ThreadGone(const std::string& name) {
  return WaitFor([&name] { return CountThreads(name) == 0; }, std::chrono::seconds(2));
}

std::vector<std::string> LogLines(const std::string& text) { return testsupport::GrepOwnLog(text); }

int LogIndex(const std::string& text) {
  const auto lines = testsupport::ReadOwnLog();
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].find(text) != std::string::npos) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace vexa_test

#include <pthread.h>

namespace vexa_test {
std::string CurrentThreadName() {
  char buf[32] = {0};
  ::pthread_getname_np(::pthread_self(), buf, sizeof(buf));
  return buf;
}
}  // namespace vexa_test

#include <gtest/gtest.h>

#include "kvlog/log_fmt.h"

namespace vexa_test {
namespace {

// The logger starts its flush thread on first use, and a new thread inherits
// its creator's name: build it on the main thread so that no other thread
// carries a unit's name.
class LoggerWarmUp : public ::testing::Environment {
 public:
  void SetUp() override { KVLOGI("TEST", "test process start"); }
};

[[maybe_unused]] ::testing::Environment* const kWarmUp = ::testing::AddGlobalTestEnvironment(new LoggerWarmUp);

}  // namespace
}  // namespace vexa_test
