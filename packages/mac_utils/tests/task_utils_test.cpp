#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "platform/command/authorization.h"
#include "platform/command/system_root.h"
#include "platform_testing/sandbox_guard.h"
#include "task_utils.h"
#include "testsupport/temp_dir.h"
#include "testsupport/child_process.h"
#include "testsupport/log_file.h"

namespace fs = std::filesystem;
using testsupport::GrepOwnLog;

namespace {

struct TempDir : testsupport::TempDir {
  TempDir() : testsupport::TempDir("mac-utils") {}
};

// Log lines carry the tag with its quotes.
bool TaskLogged(const std::string& text) {
  for (const auto& line : GrepOwnLog(text)) {
    if (line.find("\"MacUtils\"") != std::string::npos) return true;
  }
  return false;
}

std::string fmt_line(const std::string& pattern, const std::string& command) {
  std::string out = pattern;
  out.replace(out.find("{}"), 2, command);
  return out;
}

void ExpectChildOk(const testsupport::ChildResult& r) { EXPECT_TRUE(r.Ok()) << r.out << r.err; }

TEST(RunCommandTest, RealProgramsAndTheirStatus) {
  ExpectChildOk(testsupport::RunInChild({{"PLATFORM_USE_RECORDING_COMMAND_RUNNER", std::nullopt}}, [] {
    EXPECT_TRUE(utils::RunCommand({"true"}));
    EXPECT_FALSE(utils::RunCommand({"false"}));
    EXPECT_FALSE(utils::RunCommand({"no-such-program-xyz"}));
    EXPECT_TRUE(TaskLogged("run command = true, ret = true, task.terminationStatus = 0"));
    EXPECT_TRUE(TaskLogged("run command = false, ret = false, task.terminationStatus = 1"));
    EXPECT_TRUE(TaskLogged("run command = no-such-program-xyz, ret = false, task.terminationStatus = 127"));
    EXPECT_TRUE(GrepOwnLog("[\"MacUtils\"").size() + GrepOwnLog("\"MacUtils\"").size() >= 3);
  }));
}

TEST(RunCommandTest, ProgramWritingMuchToBothStreamsEnds) {
  EXPECT_TRUE(utils::RunCommand(
      platform::CommandStep{"sh", "-c", "head -c 1048576 /dev/zero; head -c 1048576 /dev/zero >&2; exit 0"}));
}

TEST(RunCommandTest, OddPathIsOneWord) {
  TempDir dir;
  ASSERT_EQ(::chdir(dir.path().c_str()), 0);
  const std::string odd = dir.path() + "/a \"q\" $(touch x) `touch y`; b";
  EXPECT_TRUE(utils::RunCommand(platform::CommandScript{{"mkdir", "-p", odd}, {"touch", odd + "/f"}}));
  EXPECT_TRUE(fs::is_directory(odd));
  EXPECT_TRUE(fs::exists(odd + "/f"));
  EXPECT_FALSE(fs::exists(dir.path() + "/x"));
  EXPECT_FALSE(fs::exists(dir.path() + "/y"));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
  ASSERT_EQ(::chdir("/"), 0);
}

// Two elevated calls in a row under one prompt script.
struct SudoCase {
  const char* name;
  std::vector<int32_t> answers;  // prompt answers, in order
  bool backend;
  bool first;
  bool second;
  int prompts;  // after both calls
  const char* first_line;
};

void PrintTo(const SudoCase& c, std::ostream* os) { *os << c.name; }

class RunSudoCommandTest : public ::testing::TestWithParam<SudoCase> {};

TEST_P(RunSudoCommandTest, TwoCalls) {
  const SudoCase c = GetParam();
  ExpectChildOk(testsupport::RunInChild({}, [&] {
    TempDir dir;
    platform::ScopedSystemRoot root(dir.path() + "/root");
    auto auth = std::make_shared<platform::SimulatedAuthorization>();
    platform::ScopedAuthorization scoped(c.backend ? auth : nullptr);
    platform_testing::SandboxGuard guard(auth);
    for (int32_t answer : c.answers) auth->ScriptPrompt(answer);
    const std::string first_dir = dir.path() + "/first";
    const std::string second_dir = dir.path() + "/second";
    EXPECT_EQ(utils::RunSudoCommand(platform::CommandStep{"mkdir", "-p", first_dir}), c.first);
    EXPECT_EQ(utils::RunSudoCommand(platform::CommandStep{"mkdir", "-p", second_dir}), c.second);
    EXPECT_EQ(fs::exists(first_dir), c.first);
    EXPECT_EQ(fs::exists(second_dir), c.second);
    EXPECT_EQ(auth->prompt_count(), c.prompts);
    EXPECT_TRUE(TaskLogged(fmt_line(c.first_line, "mkdir -p " + first_dir))) << c.first_line;
  }));
}

INSTANTIATE_TEST_SUITE_P(
    Prompt, RunSudoCommandTest,
    ::testing::Values(
        // the rights stay held: one prompt for both
        SudoCase{"granted", {0}, true, true, true, 1, "run sudo command = {}, ret = true, task.terminationStatus = 0"},
        // the latch fails the second call at once, without a prompt
        SudoCase{"cancelled", {platform::kAuthorizationCanceled}, true, false, false, 1,
                 "run sudo command = {}, ret = false, auth failed"},
        // another refusal leaves the latch alone: the second call prompts again
        SudoCase{"denied", {platform::kAuthorizationDenied, 0}, true, false, true, 2,
                 "run sudo command = {}, ret = false, auth failed"},
        SudoCase{"no_backend", {}, false, false, false, 0, "run sudo command = {}, ret = false, auth failed"}),
    [](const ::testing::TestParamInfo<SudoCase>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// Runs the body in a fresh process with a simulated prompt and a fake root.
template <typename Body>
void WithPrompt(Body body) {
  ExpectChildOk(testsupport::RunInChild({}, [&] {
    TempDir dir;
    platform::ScopedSystemRoot root(dir.path() + "/root");
    auto auth = std::make_shared<platform::SimulatedAuthorization>();
    platform::ScopedAuthorization scoped(auth);
    platform_testing::SandboxGuard guard(auth);
    body(*auth, dir.path());
  }));
}

TEST(RunSudoCommandResetTest, ResetAfterCancelPromptsAgain) {
  WithPrompt([](platform::SimulatedAuthorization& auth, const std::string& dir) {
    auth.ScriptPrompt(platform::kAuthorizationCanceled);
    const platform::CommandStep step{"mkdir", "-p", dir + "/a"};
    EXPECT_FALSE(utils::RunSudoCommand(step));
    EXPECT_FALSE(utils::RunSudoCommand(step));
    EXPECT_EQ(auth.prompt_count(), 1);
    EXPECT_TRUE(auth.runs().empty());
    utils::ResetIsCanceled();
    EXPECT_TRUE(TaskLogged("reset isCanceled"));
    EXPECT_TRUE(utils::RunSudoCommand(step));
    EXPECT_EQ(auth.prompt_count(), 2);
    EXPECT_TRUE(fs::exists(dir + "/a"));
  });
}

TEST(RunSudoCommandResetTest, NoBackEndSaysTheFunctionIsMissing) {
  ExpectChildOk(testsupport::RunInChild({}, [] {
    platform::ScopedAuthorization none(nullptr);
    EXPECT_FALSE(utils::RunSudoCommand(platform::CommandScript{}));
    EXPECT_TRUE(TaskLogged("AuthorizationExecuteWithPrivileges() function not available on this system"));
  }));
}

TEST(RunSudoCommandScriptTest, RightsRequestNamesTheAdminRight) {
  WithPrompt([](platform::SimulatedAuthorization& auth, const std::string& dir) {
    EXPECT_TRUE(utils::RunSudoCommand(platform::CommandStep{"mkdir", dir + "/a"}));
    auto requests = auth.rights_requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].right, "system.privilege.admin");
    EXPECT_EQ(requests[0].flags, 19u);
    EXPECT_EQ(requests[0].value, "mkdir");
  });
}

TEST(RunSudoCommandScriptTest, FailingMiddleStepStopsTheScript) {
  WithPrompt([](platform::SimulatedAuthorization& auth, const std::string& dir) {
    platform::CommandScript script{
        {"mkdir", dir + "/one"}, {"rm", dir + "/missing"}, {"mkdir", dir + "/three"}};
    EXPECT_FALSE(utils::RunSudoCommand(script));
    EXPECT_TRUE(fs::exists(dir + "/one"));
    EXPECT_FALSE(fs::exists(dir + "/three"));
    EXPECT_EQ(auth.runs().size(), 1u);
    EXPECT_TRUE(TaskLogged("ret = false, task.terminationStatus = 1"));
    EXPECT_TRUE(TaskLogged("mkdir " + dir + "/one && rm " + dir + "/missing && mkdir " + dir + "/three"));
  });
}

TEST(RunSudoCommandScriptTest, EmptyScriptStillPassesAuthorization) {
  WithPrompt([](platform::SimulatedAuthorization& auth, const std::string&) {
    EXPECT_TRUE(utils::RunSudoCommand(platform::CommandScript{}));
    EXPECT_EQ(auth.prompt_count(), 1);
    EXPECT_EQ(auth.runs().size(), 1u);
    EXPECT_TRUE(TaskLogged("run sudo command = , ret = true, task.terminationStatus = 0"));
  });
}

TEST(RunSudoCommandScriptTest, OddPathIsOneWordOfItsStep) {
  WithPrompt([](platform::SimulatedAuthorization& auth, const std::string& dir) {
    ASSERT_EQ(::chdir(dir.c_str()), 0);
    const std::string odd = dir + "/root/Library/a \"q\" $(touch x) `touch y`; b";
    EXPECT_TRUE(utils::RunSudoCommand(platform::CommandScript{{"mkdir", "-p", odd}, {"cp", "-rf", odd, dir}}));
    ASSERT_EQ(auth.runs().size(), 1u);
    EXPECT_EQ(auth.runs()[0].steps()[0].size(), 3u);
    EXPECT_EQ(auth.runs()[0].steps()[0][2], odd);
    EXPECT_TRUE(fs::is_directory(odd));
    EXPECT_TRUE(fs::is_directory(dir + "/a \"q\" $(touch x) `touch y`; b"));
    EXPECT_FALSE(fs::exists(dir + "/x"));
    EXPECT_FALSE(fs::exists(dir + "/y"));
    EXPECT_FALSE(fs::exists("/x"));
    // The log shows the words, the odd one quoted.
    EXPECT_TRUE(TaskLogged("run sudo command = mkdir -p '" + odd + "' && cp -rf"));
  });
}

}  // namespace

namespace {

TEST(RunCommandTest, RecordingRunnerRunsNothing) {
  auto recording = std::make_shared<platform::RecordingCommandRunner>();
  platform::ScopedCommandRunner scoped(recording);
  TempDir dir;
  EXPECT_TRUE(utils::RunCommand(platform::CommandStep{"mkdir", dir.path() + "/never"}));
  // A system tool without a stub answers 127.
  EXPECT_FALSE(utils::RunCommand(platform::CommandScript{{"tccutil", "reset", "Camera"}, {"true"}}));
  EXPECT_FALSE(fs::exists(dir.path() + "/never"));
  auto steps = recording->Steps();
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps[1], (platform::CommandStep{"tccutil", "reset", "Camera"}));
  platform::SystemTools::Reset();
}

}  // namespace
