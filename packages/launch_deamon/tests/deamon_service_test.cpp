#include "deamon_service.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include "platform/bundle/bundle.h"
#include "platform/bundle/plist.h"
#include "platform/command/authorization.h"
#include "platform/command/system_root.h"
#include "platform/process_lookup.h"
#include "fake_launchd.h"
#include "platform_testing/sandbox_guard.h"
#include "testsupport/child_process.h"
#include "testsupport/log_file.h"
#include "testsupport/wait.h"

namespace {

namespace fs = std::filesystem;
using DeamonImpl = launchdeamon::DeamonService::DeamonServiceImpl;
using launchdeamon::LaunchDeamon;

size_t DeamonLogged(const std::string& text) {
  size_t n = 0;
  for (const auto& line : testsupport::GrepOwnLog(text)) {
    if (line.find("LaunchDeamon") != std::string::npos) ++n;
  }
  return n;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A fake root and an application whose resources hold the daemon bundle with
// the fake daemon as its program.
class DeamonTest : public ::testing::Test {
 protected:
  DeamonTest()
      : dir_(MakeDir()), root_(dir_ + "/root"), app_(dir_ + "/Corvane.app"), main_bundle_(app_), guard_(auth_),
        scoped_auth_(auth_) {
    fs::create_directories(root_ + "/Library/LaunchDaemons");
    fs::create_directories(app_ + "/Contents/Resources");
    DeamonImpl::SetServicePause(std::chrono::milliseconds(0));
  }
  ~DeamonTest() override {
    launchd_.reset();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  static std::string MakeDir() {
    std::string pattern = (fs::temp_directory_path() / "deamon-XXXXXX").string();
    return ::mkdtemp(pattern.data());
  }
  std::string Resource() const { return app_ + "/Contents/Resources/Ostrell.app"; }
  std::string Installed() const { return root_ + "/Library/Application Support/ScreenShare/Ostrell.app"; }
  std::string Plist() const { return root_ + "/Library/LaunchDaemons/com.vorta.screenshare.launchdeamon.plist"; }
  std::string ErrorLog() const { return root_ + "/var/log/com.vorta.screenshare.launchdeamon.error.log"; }
  void MakeDaemonBundle(const std::string& path, const std::optional<std::string>& version) {
    fs::create_directories(path + "/Contents/MacOS");
    std::vector<std::pair<std::string, platform::PlistValue>> keys;
    if (version) keys.emplace_back("CFBundleShortVersionString", platform::PlistValue::String(*version));
    ASSERT_TRUE(platform::WritePlistFile(path + "/Contents/Info.plist", platform::PlistValue::Dict(keys)));
    fs::copy_file(FAKE_HELPER_DAEMON, path + "/Contents/MacOS/Ostrell", fs::copy_options::overwrite_existing);
  }
  std::vector<platform::CommandStep> AllSteps() const {
    std::vector<platform::CommandStep> steps;
    for (const auto& run : auth_->runs()) steps.insert(steps.end(), run.steps().begin(), run.steps().end());
    return steps;
  }
  void WriteFile(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }

  std::string dir_;
  std::string root_;
  std::string app_;
  platform::ScopedSystemRoot scoped_root_{root_};
  platform::ScopedMainBundle main_bundle_;
  std::shared_ptr<platform::SimulatedAuthorization> auth_ = std::make_shared<platform::SimulatedAuthorization>();
  platform_testing::SandboxGuard guard_;
  platform::ScopedAuthorization scoped_auth_;
  std::unique_ptr<daemon_peer::FakeLaunchd> launchd_ = std::make_unique<daemon_peer::FakeLaunchd>();
};

TEST_F(DeamonTest, CleanMachineInstallEnableAndStatus) {
  MakeDaemonBundle(Resource(), "1.0");
  EXPECT_TRUE(LaunchDeamon::ShouldUpdate());
  EXPECT_EQ(LaunchDeamon::GetStatus(), 1);
  EXPECT_EQ(LaunchDeamon::Install(), 0);
  for (const char* text :
       {"DeamonApp was not installed on this machine.", "File does not exist!", "Failed to remove launchd plist",
        "Directory does not exist!", "Failed to uninstall deamonapp", "DeamonApp installed successfully"}) {
    EXPECT_EQ(DeamonLogged(text), 1u) << text;
  }
  EXPECT_EQ(DeamonLogged("Failed to remove deamon app(/Library/Application Support/ScreenShare/Ostrell.app)"), 1u);
  EXPECT_TRUE(fs::exists(Installed() + "/Contents/MacOS/Ostrell"));
  EXPECT_FALSE(LaunchDeamon::ShouldUpdate());
  EXPECT_EQ(LaunchDeamon::GetStatus(), 2);

  const size_t runs_before = auth_->runs().size();
  EXPECT_EQ(LaunchDeamon::Enable(), 0);
  EXPECT_EQ(DeamonLogged("Launch service launchd successfully"), 1u);
  const auto runs = auth_->runs();
  ASSERT_EQ(runs.size(), runs_before + 2);
  EXPECT_EQ(runs[runs_before].steps()[0][0], "write-file");
  const std::vector<platform::CommandStep> start{
      {"chown", "root", Plist()},
      {"launchctl", "enable", "system/com.vorta.screenshare.launchdeamon.plist", Plist()},
      {"launchctl", "bootstrap", "system", Plist()}};
  EXPECT_EQ(runs.back().steps(), start);
  EXPECT_EQ(launchd_->enables().size(), 1u);

  // The property list as written.
  const std::string text = ReadAll(Plist());
  EXPECT_EQ(text, launchdeamon::plist + "\n");
  EXPECT_EQ(text.find('\\'), std::string::npos);
  EXPECT_EQ(text.substr(0, 38), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
  auto dict = platform::ReadPlistDictionary(Plist());
  ASSERT_TRUE(dict);
  size_t last = 0;
  for (const char* key : {"KeepAlive", "Disabled", "Label", "StandardErrorPath", "StandardOutPath",
                          "ProgramArguments", "RunAtLoad", "WorkingDirectory"}) {
    EXPECT_NE(dict->Find(key), nullptr) << key;
    size_t at = text.find(std::string("<key>") + key + "</key>");
    ASSERT_NE(at, std::string::npos) << key;
    EXPECT_GT(at, last) << key;
    last = at;
  }
  EXPECT_EQ(*dict->FindString("Label"), "com.vorta.screenshare.launchdeamon");

  ASSERT_NE(launchd_->pid(), 0);
  ASSERT_TRUE(testsupport::WaitFor([] { return platform::FindProcessByName("Ostrell") != 0; }));
  EXPECT_EQ(LaunchDeamon::GetStatus(), 0);
  EXPECT_TRUE(fs::exists(root_ + "/var/log/com.vorta.screenshare.launchdeamon.stand.log"));
}

TEST_F(DeamonTest, VersionsDecideTheReinstall) {
  struct Case {
    const char* name;
    std::string resource;
    std::string installed;
    bool plist;
    int install;
    bool should_update;
  };
  const Case cases[] = {
      {"equal, plist present", "1.2", "1.2", true, 3, false},
      {"equal, plist deleted", "1.2", "1.2", false, 0, false},
      {"text differs", "1.2", "1.10", true, 0, true},
      {"older installed", "2.0", "1.0", true, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(Resource());
    fs::remove_all(Installed());
    fs::remove(Plist());
    MakeDaemonBundle(Resource(), c.resource);
    MakeDaemonBundle(Installed(), c.installed);
    if (c.plist) WriteFile(Plist(), launchdeamon::plist + "\n");
    EXPECT_EQ(LaunchDeamon::ShouldUpdate(), c.should_update);
    const size_t before = AllSteps().size();
    EXPECT_EQ(LaunchDeamon::Install(), c.install);
    if (c.install == 3) {
      EXPECT_EQ(AllSteps().size(), before);
    } else {
      auto dict = platform::ReadPlistDictionary(Installed() + "/Contents/Info.plist");
      ASSERT_TRUE(dict);
      EXPECT_EQ(*dict->FindString("CFBundleShortVersionString"), c.resource);
      EXPECT_FALSE(fs::exists(Plist()));
    }
  }
}

TEST_F(DeamonTest, MissingPiecesTable) {
  struct Case {
    const char* name;
    std::function<void()> prepare;
    int install;
    bool should_update;
  };
  const Case cases[] = {
      {"no daemon in resources", [] {}, 1, false},
      {"resource without version", [&] { MakeDaemonBundle(Resource(), std::nullopt); }, 1, false},
      {"resource info plist of another type",
       [&] {
         MakeDaemonBundle(Resource(), "1.0");
         WriteFile(Resource() + "/Contents/Info.plist", "<plist><array/></plist>");
       },
       1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(Resource());
    c.prepare();
    EXPECT_EQ(LaunchDeamon::ShouldUpdate(), c.should_update);
    EXPECT_EQ(LaunchDeamon::Install(), c.install);
  }
  EXPECT_TRUE(AllSteps().empty());
  // Enable with the installed bundle gone: nothing run.
  EXPECT_EQ(LaunchDeamon::Enable(), 2);
  EXPECT_TRUE(AllSteps().empty());
  // An installed bundle with an unreadable Info.plist counts as not installed.
  MakeDaemonBundle(Resource(), "1.0");
  MakeDaemonBundle(Installed(), "1.0");
  WriteFile(Installed() + "/Contents/Info.plist", "\x01\x02 not a plist");
  EXPECT_TRUE(LaunchDeamon::ShouldUpdate());
}

TEST_F(DeamonTest, StatusAndTheErrorLogTail) {
  auto r = testsupport::RunInChild({}, [&] {
    EXPECT_EQ(LaunchDeamon::GetStatus(), 1);
    MakeDaemonBundle(Installed(), "1.0");
    EXPECT_EQ(LaunchDeamon::GetStatus(), 2);
    WriteFile(Plist(), launchdeamon::plist + "\n");
    std::string log;
    for (int i = 1; i <= 25; ++i) log += "line " + std::to_string(i) + "\n";
    WriteFile(ErrorLog(), log);
    EXPECT_EQ(LaunchDeamon::GetStatus(), 3);
    EXPECT_EQ(LaunchDeamon::GetStatus(), 3);
    EXPECT_EQ(DeamonLogged("DeamonApp error log: "), 1u);
    const auto lines = testsupport::ReadOwnLog();
    std::string all;
    for (const auto& l : lines) all += l + "\n";
    std::string tail;
    for (int i = 16; i <= 25; ++i) tail += "\nline " + std::to_string(i);
    EXPECT_NE(all.find("DeamonApp error log: " + tail), std::string::npos);
    EXPECT_EQ(all.find("line 15\n"), std::string::npos);
  });
  EXPECT_TRUE(r.Ok()) << r.out << r.err;
}

TEST_F(DeamonTest, ErrorLogOfOtherShapes) {
  struct Case {
    const char* name;
    std::optional<std::string> bytes;
    const char* logged;  // null: nothing logged
  };
  const Case cases[] = {
      {"absent", std::nullopt, nullptr},
      {"empty", std::string(), "DeamonApp error log: "},
      {"NUL bytes, no final line break", std::string("a\0b\nlast", 9), "DeamonApp error log: \nab\nlast"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = testsupport::RunInChild({}, [&] {
      MakeDaemonBundle(Installed(), "1.0");
      WriteFile(Plist(), "x");
      if (c.bytes) WriteFile(ErrorLog(), *c.bytes);
      EXPECT_EQ(LaunchDeamon::GetStatus(), 3);
      EXPECT_EQ(DeamonLogged("DeamonApp error log"), c.logged ? 1u : 0u);
      if (c.logged) {
        std::string all;
        for (const auto& l : testsupport::ReadOwnLog()) all += l + "\n";
        EXPECT_NE(all.find(c.logged), std::string::npos);
      }
    });
    EXPECT_TRUE(r.Ok()) << r.out << r.err;
  }
}

TEST_F(DeamonTest, CancelledPrompt) {
  auto r = testsupport::RunInChild({}, [&] {
    MakeDaemonBundle(Resource(), "1.0");
    auth_->ScriptPrompt(platform::kAuthorizationCanceled);
    EXPECT_EQ(LaunchDeamon::Install(), 2);
    EXPECT_EQ(DeamonLogged("Failed to install deamonapp"), 1u);
    MakeDaemonBundle(Installed(), "1.0");
    EXPECT_EQ(LaunchDeamon::Enable(), 4);
    EXPECT_TRUE(auth_->runs().empty());
  });
  EXPECT_TRUE(r.Ok()) << r.out << r.err;
}

TEST_F(DeamonTest, ReinstallStopsTheRunningDaemon) {
  MakeDaemonBundle(Resource(), "1.0");
  ASSERT_EQ(LaunchDeamon::Install(), 0);
  ASSERT_EQ(LaunchDeamon::Enable(), 0);
  const pid_t first = launchd_->pid();
  ASSERT_NE(first, 0);
  MakeDaemonBundle(Resource(), "2.0");
  EXPECT_TRUE(LaunchDeamon::ShouldUpdate());
  EXPECT_EQ(LaunchDeamon::Install(), 0);
  EXPECT_EQ(launchd_->pid(), 0);
  EXPECT_NE(::kill(first, 0), 0);  // ended and reaped
  bool bootout = false;
  for (const auto& step : AllSteps()) bootout |= step.size() == 4 && step[1] == "bootout";
  EXPECT_TRUE(bootout);
  EXPECT_FALSE(fs::exists(Plist()));
  EXPECT_EQ(LaunchDeamon::GetStatus(), 2);
  EXPECT_EQ(LaunchDeamon::Enable(), 0);
  EXPECT_NE(launchd_->pid(), 0);
}

}  // namespace
