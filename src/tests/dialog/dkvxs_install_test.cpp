// The dongle service's installer launch: a probe program copied into a
// folder with a stub installer beside it, started from a folder holding a
// decoy of the same name. The stub records its arguments and working
// directory, then waits for a release file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "testsupport/log_file.h"
#include "testsupport/temp_dir.h"
#include "testsupport/wait.h"

namespace {

namespace fs = std::filesystem;

constexpr char kStub[] = R"sh(#!/bin/sh
d=$(dirname "$0")
echo "$* | $(pwd)" > "$d/record.$$.tmp" && mv "$d/record.$$.tmp" "$d/record.$$"
while [ ! -e "$d/release" ]; do sleep 0.05; done
touch "$d/done.$$"
)sh";

constexpr char kDecoy[] = R"sh(#!/bin/sh
touch "$(dirname "$0")/decoy_ran"
)sh";

void WriteExecutable(const fs::path& path, const std::string& text) {
  std::ofstream(path) << text;
  fs::permissions(path, fs::perms::owner_all);
}

std::vector<fs::path> Matching(const fs::path& dir, const std::string& prefix) {
  std::vector<fs::path> out;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) == 0 && name.find(".tmp") == std::string::npos) out.push_back(entry.path());
  }
  return out;
}

std::string Read(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

struct Scene {
  testsupport::TempDir root{"dkvxs"};
  fs::path app, cwd, logs, probe;

  explicit Scene(bool with_stub) {
    app = fs::path(root.path()) / "app";
    cwd = fs::path(root.path()) / "cwd";
    logs = fs::path(root.path()) / "logs";
    for (const auto& dir : {app, cwd, logs}) fs::create_directories(dir);
    probe = app / "dkvxs_probe";
    fs::copy_file(DKVXS_PROBE, probe);
    fs::permissions(probe, fs::perms::owner_all);
    if (with_stub) WriteExecutable(app / "DKVXService.exe", kStub);
    WriteExecutable(cwd / "DKVXService.exe", kDecoy);
  }

  ~Scene() {
    // Lets every stub end, and waits for each one that recorded itself.
    std::ofstream(app / "release") << "";
    for (const auto& record : Matching(app, "record.")) {
      const std::string pid = record.filename().string().substr(7);
      testsupport::WaitFor([&] { return fs::exists(app / ("done." + pid)); });
    }
  }

  // Runs the probe from the decoy's folder; its exit code, and its log.
  int Run(int calls, std::vector<std::string>* log) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      if (::chdir(cwd.c_str()) != 0) ::_exit(90);
      ::setenv("KVLOG_FILE_DIR", logs.c_str(), 1);
      const std::string count = std::to_string(calls);
      ::execl(probe.c_str(), probe.c_str(), count.c_str(), static_cast<char*>(nullptr));
      ::_exit(91);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return -1;
    const auto files = testsupport::FindLogFiles(logs.string(), pid);
    for (const auto& file : files) {
      for (const auto& line : testsupport::ReadLines(file)) log->push_back(line);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
};

size_t Count(const std::vector<std::string>& lines, const std::string& text) {
  size_t n = 0;
  for (const auto& line : lines) n += line.find(text) != std::string::npos;
  return n;
}

TEST(InstallDkvxsTest, RunsTheInstallerBesideTheProgramNotInTheWorkingDirectory) {
  for (int calls : {1, 2}) {
    SCOPED_TRACE(calls);
    Scene scene(true);
    std::vector<std::string> log;
    ASSERT_EQ(scene.Run(calls, &log), 0) << "the probe returned while its stubs wait";
    EXPECT_EQ(Count(log, "dkvxservice start ret is true"), static_cast<size_t>(calls));
    EXPECT_EQ(Count(log, "probe done"), 1u);
    ASSERT_TRUE(testsupport::WaitFor([&] { return Matching(scene.app, "record.").size() == size_t(calls); }));
    for (const auto& record : Matching(scene.app, "record.")) {
      EXPECT_EQ(Read(record), "install | " + fs::canonical(scene.cwd).string() + "\n");
      EXPECT_FALSE(fs::exists(scene.app / ("done." + record.filename().string().substr(7))))
          << "still waiting when the probe had ended";
    }
    EXPECT_FALSE(fs::exists(scene.cwd / "decoy_ran"));
  }
}

TEST(InstallDkvxsTest, MissingInstallerIsLoggedAsAFailedStart) {
  Scene scene(false);
  std::vector<std::string> log;
  ASSERT_EQ(scene.Run(1, &log), 0);
  EXPECT_EQ(Count(log, "dkvxservice start ret is false"), 1u);
  EXPECT_FALSE(fs::exists(scene.cwd / "decoy_ran"));
}

}  // namespace
