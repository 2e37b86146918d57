#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "testsupport/temp_dir.h"
#include "platform/bundle/bundle.h"
#include "platform/bundle/plist.h"
#include "platform/command/authorization.h"
#include "platform/command/command_runner.h"
#include "platform/command/system_root.h"
#include "platform_testing/sandbox_guard.h"
#include <gtest/gtest-spi.h>

namespace fs = std::filesystem;

namespace {

struct TempDir : testsupport::TempDir {
  TempDir() : testsupport::TempDir("platform-cmd") {}
};

TEST(SpawnCommandRunnerTest, ExitStatusOfRealPrograms) {
  platform::SpawnCommandRunner runner;
  EXPECT_EQ(runner.Run({"true"}).status, 0);
  EXPECT_EQ(runner.Run({"false"}).status, 1);
  EXPECT_EQ(runner.Run({"/nonexistent/program-xyz"}).status, platform::kCommandNotFound);
  EXPECT_EQ(runner.Run({"no-such-program-xyz-123"}).status, platform::kCommandNotFound);
  EXPECT_EQ(runner.Run({}).status, platform::kCommandNotFound);
}

TEST(SpawnCommandRunnerTest, ArgumentsAreWordsNotShell) {
  TempDir dir;
  platform::SpawnCommandRunner runner;
  const std::string odd = "a \"b\" $(touch x) `touch y`; c";
  auto result = runner.Run({"printf", "%s", odd});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, odd);
  EXPECT_FALSE(fs::exists("x"));
  EXPECT_FALSE(fs::exists("y"));
}

TEST(SpawnCommandRunnerTest, DrainsLargeOutputOnBothStreams) {
  platform::SpawnCommandRunner runner;
  // 1 MiB on stdout and on stderr, more than any pipe holds.
  auto result = runner.Run({"sh", "-c", "head -c 1048576 /dev/zero; head -c 1048576 /dev/zero >&2"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out.size(), 1048576u);
  EXPECT_EQ(result.err.size(), 1048576u);
}

TEST(SpawnCommandRunnerTest, SystemToolsNeverComeFromPath) {
  TempDir dir;
  // A launchctl on PATH must not run.
  const std::string fake = dir.path() + "/launchctl";
  {
    std::ofstream out(fake);
    out << "#!/bin/sh\ntouch " << dir.path() << "/ran\n";
  }
  fs::permissions(fake, fs::perms::owner_all);
  const char* old_path = std::getenv("PATH");
  std::string saved = old_path ? old_path : "";
  ::setenv("PATH", (dir.path() + ":" + saved).c_str(), 1);
  platform::SystemTools::Reset();
  platform::SpawnCommandRunner runner;
  auto unstubbed = runner.Run({"launchctl", "list"});
  platform::SystemTools::Register("killall", [](const platform::CommandStep& step) {
    platform::CommandResult r;
    r.status = step.size() == 2 && step[1] == "coreaudiod" ? 0 : 3;
    return r;
  });
  auto stubbed = runner.Run({"/usr/bin/killall", "coreaudiod"});
  ::setenv("PATH", saved.c_str(), 1);
  EXPECT_EQ(unstubbed.status, platform::kCommandNotFound);
  EXPECT_EQ(stubbed.status, 0);
  EXPECT_FALSE(fs::exists(dir.path() + "/ran"));
  auto recorded = platform::SystemTools::Recorded();
  ASSERT_EQ(recorded.size(), 2u);
  EXPECT_EQ(recorded[0], (platform::CommandStep{"launchctl", "list"}));
  platform::SystemTools::Reset();
}

TEST(CommandRunnerTest, ScriptStopsAtFirstFailure) {
  platform::RecordingCommandRunner runner;
  runner.SetResponder([](const platform::CommandStep& step) {
    platform::CommandResult r;
    r.status = step[0] == "fail" ? 5 : 0;
    return r;
  });
  EXPECT_EQ(runner.RunScript(platform::CommandScript{}).status, 0);
  auto result = runner.RunScript(platform::CommandScript{{"one"}, {"fail"}, {"three"}});
  EXPECT_EQ(result.status, 5);
  auto steps = runner.Steps();
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps[1], (platform::CommandStep{"fail"}));
}

TEST(CommandRunnerTest, FormatQuotesWordsThatNeedIt) {
  struct Case {
    platform::CommandScript script;
    std::string text;
  } cases[] = {
      {{{"rm", "-rf", "/a/b"}}, "rm -rf /a/b"},
      {{{"cp", "-rf", "/a b/c", "/d"}}, "cp -rf '/a b/c' /d"},
      {{{"echo", "it's"}}, "echo 'it'\\''s'"},
      {{{"echo", ""}}, "echo ''"},
      {{{"rm", "-rf", "/x"}, {"cp", "-rf", "/y", "/z"}}, "rm -rf /x && cp -rf /y /z"},
      {{}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::FormatScript(c.script), c.text);
}

TEST(SystemRootTest, PathsGoThroughTheRoot) {
  EXPECT_EQ(platform::SystemPath("/Library/X"), platform::SystemRoot() == "/" ? "/Library/X"
                                                                             : platform::SystemRoot() + "/Library/X");
  {
    platform::ScopedSystemRoot root("/tmp/fake/");
    EXPECT_EQ(platform::SystemRoot(), "/tmp/fake");
    EXPECT_EQ(platform::SystemPath("/Library/SystemExtensions/db.plist"), "/tmp/fake/Library/SystemExtensions/db.plist");
    EXPECT_EQ(platform::SystemPath("relative"), "relative");
  }
  {
    platform::ScopedSystemRoot root("/");
    EXPECT_EQ(platform::SystemPath("/var/log/x"), "/var/log/x");
  }
}

TEST(SystemRootTest, SandboxIsTheFakeRootAndTheTempArea) {
  TempDir dir;
  const std::string temp = fs::temp_directory_path().string();
  platform::ScopedSystemRoot root("/srv/fake-root");
  struct Case {
    std::string path;
    bool inside;
  } cases[] = {
      {dir.path() + "/a", true},
      {"/srv/fake-root/Library/x", true},
      {"/srv/fake-root", false},
      {"/srv/fake-root/../etc", false},
      {"/srv/fake-rootx/a", false},
      {temp, false},
      {dir.path() + "/../../etc/passwd", false},
      {"/Library/CoreMediaIO", false},
      {"relative/path", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::IsInsideSandbox(c.path), c.inside) << c.path;
}

TEST(SimulatedAuthorizationTest, RightsStayHeldAfterAGrant) {
  platform::SimulatedAuthorization auth;
  platform::Authorization::Ref ref = 0;
  ASSERT_EQ(auth.CreateReference(&ref), 0);
  auth.ScriptPrompt(platform::kAuthorizationCanceled);
  platform::AuthorizationRightsRequest request{"system.privilege.admin", "/bin/sh", 19};
  EXPECT_EQ(auth.CopyRights(ref, request), platform::kAuthorizationCanceled);
  std::shared_ptr<platform::PrivilegedProcess> process;
  EXPECT_NE(auth.ExecuteWithPrivileges(ref, platform::CommandScript{{"mkdir", "/tmp/never"}}, &process), 0);
  EXPECT_EQ(auth.CopyRights(ref, request), 0);
  EXPECT_EQ(auth.CopyRights(ref, request), 0);
  EXPECT_EQ(auth.prompt_count(), 2);
  EXPECT_TRUE(auth.runs().empty());
}

TEST(SimulatedAuthorizationTest, FileStepsOnlyInsideTheSandbox) {
  TempDir dir;
  platform::ScopedSystemRoot root(dir.path() + "/root");
  const std::string src = dir.path() + "/src.plugin";
  fs::create_directories(src + "/Contents");
  std::ofstream(src + "/Contents/Info.plist") << "x";
  const std::string dal = dir.path() + "/root/Library/DAL";
  struct Case {
    platform::CommandStep step;
    int status;
  } cases[] = {
      {{"mkdir", "-p", dal}, 0},
      {{"cp", "-rf", src, dal + "/"}, 0},
      {{"write-file", dal + "/note", "hello"}, 0},
      {{"rm", "-rf", dal + "/missing"}, 0},
      {{"rm", dal + "/missing"}, 1},
      {{"rm", "-rf", "/etc/hostname"}, 1},
      {{"mkdir", "-p", "/var/tmp/../../etc/x"}, 1},
      {{"cp", "-rf", src, "/usr/share"}, 1},
      {{"write-file", "/etc/motd", "x"}, 1},
      {{"bash", "-c", "touch /tmp/x"}, platform::kCommandNotFound},
      {{"kextunload", "/x"}, platform::kCommandNotFound},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::SimulatedAuthorization::RunPrivilegedStep(c.step).status, c.status)
        << platform::FormatStep(c.step);
  }
  EXPECT_TRUE(fs::exists(dal + "/src.plugin/Contents/Info.plist"));
  std::ifstream note(dal + "/note");
  std::string text;
  note >> text;
  EXPECT_EQ(text, "hello");
  EXPECT_EQ(platform::SimulatedAuthorization::RunPrivilegedStep({"rm", "-rf", dal + "/src.plugin"}).status, 0);
  EXPECT_FALSE(fs::exists(dal + "/src.plugin"));
  platform::SystemTools::Reset();
}

TEST(SimulatedAuthorizationTest, NoBackEndByDefault) {
  // Nothing grants real administrator rights unless asked for.
  if (std::getenv("PLATFORM_USE_SIMULATED_AUTHORIZATION")) GTEST_SKIP() << "forced by the environment";
  EXPECT_EQ(platform::Authorization::Get(), nullptr);
  auto sim = std::make_shared<platform::SimulatedAuthorization>();
  {
    platform::ScopedAuthorization scoped(sim);
    EXPECT_EQ(platform::Authorization::Get(), sim);
  }
  EXPECT_EQ(platform::Authorization::Get(), nullptr);
}

TEST(PlistTest, RoundTripInBothFormats) {
  TempDir dir;
  auto value = platform::PlistValue::Dict({
      {"CFBundleShortVersionString", platform::PlistValue::String("1.10")},
      {"extensions", platform::PlistValue::Array({platform::PlistValue::Dict(
                                                      {{"state", platform::PlistValue::String("activated_enabled")},
                                                       {"n", platform::PlistValue::Integer(7)}})})},
      {"flag", platform::PlistValue::Bool(true)},
  });
  for (auto format : {platform::PlistFormat::kXml, platform::PlistFormat::kBinary}) {
    const std::string path = dir.path() + "/Info.plist";
    ASSERT_TRUE(platform::WritePlistFile(path, value, format));
    auto read = platform::ReadPlistDictionary(path);
    ASSERT_TRUE(read);
    ASSERT_NE(read->FindString("CFBundleShortVersionString"), nullptr);
    EXPECT_EQ(*read->FindString("CFBundleShortVersionString"), "1.10");
    auto* extensions = read->FindArray("extensions");
    ASSERT_NE(extensions, nullptr);
    ASSERT_EQ(extensions->size(), 1u);
    EXPECT_EQ(*(*extensions)[0].FindString("state"), "activated_enabled");
    // A value of another type reads as missing.
    EXPECT_EQ((*extensions)[0].FindString("n"), nullptr);
    EXPECT_EQ(read->FindArray("flag"), nullptr);
  }
}

TEST(PlistTest, BadFilesReadAsNone) {
  TempDir dir;
  const std::string good_xml =
      platform::SerializePlist(platform::PlistValue::Dict({{"a", platform::PlistValue::String("b")}}),
                               platform::PlistFormat::kXml);
  const std::string good_bin =
      platform::SerializePlist(platform::PlistValue::Dict({{"a", platform::PlistValue::String("b")}}),
                               platform::PlistFormat::kBinary);
  const std::string cases[] = {
      "",
      "not a plist",
      good_xml.substr(0, good_xml.size() / 2),
      good_bin.substr(0, good_bin.size() - 10),
      "bplist00",
      std::string(100, '\0'),
  };
  for (const auto& bytes : cases) EXPECT_FALSE(platform::ParsePlist(bytes)) << bytes.size();
  EXPECT_FALSE(platform::ReadPlistFile(dir.path() + "/missing.plist"));
  // An array root is no dictionary.
  const std::string path = dir.path() + "/array.plist";
  ASSERT_TRUE(platform::WritePlistFile(path, platform::PlistValue::Array({})));
  EXPECT_TRUE(platform::ReadPlistFile(path));
  EXPECT_FALSE(platform::ReadPlistDictionary(path));
}

TEST(PlistTest, DeepNestingReadsAsNone) {
  std::string xml = "<?xml version=\"1.0\"?><plist version=\"1.0\">";
  for (int i = 0; i < 200; ++i) xml += "<array>";
  for (int i = 0; i < 200; ++i) xml += "</array>";
  xml += "</plist>";
  EXPECT_FALSE(platform::ParsePlist(xml));
}

TEST(BundleTest, MainBundleIsASetting) {
  TempDir dir;
  const std::string app = dir.path() + "/Corvane.app";
  fs::create_directories(app + "/Contents/Resources/corvane-mac-virtualcam.plugin");
  ASSERT_TRUE(platform::WritePlistFile(app + "/Contents/Info.plist",
                                       platform::PlistValue::Dict({{"CFBundleName", platform::PlistValue::String("C")}})));
  {
    platform::ScopedMainBundle none(std::nullopt);
    EXPECT_FALSE(platform::Bundle::Main());
  }
  platform::ScopedMainBundle scoped(app + "/");
  auto main = platform::Bundle::Main();
  ASSERT_TRUE(main);
  EXPECT_EQ(main->path(), app);
  EXPECT_EQ(main->PathForResource("corvane-mac-virtualcam.plugin"),
            app + "/Contents/Resources/corvane-mac-virtualcam.plugin");
  EXPECT_EQ(main->PathForResource("missing.plugin"), "");
  EXPECT_EQ(main->PathForResource("../Info.plist"), "");
  ASSERT_TRUE(main->InfoDictionary());
  EXPECT_EQ(*main->InfoDictionary()->FindString("CFBundleName"), "C");
}

}  // namespace

namespace {

void StrayIntoTheSystem() {
  platform::SystemTools::Reset();
  platform_testing::SandboxGuard guard(nullptr);
  platform::SystemTools::Run({"launchctl", "load", "/Library/LaunchDaemons/x.plist"});
}

TEST(SandboxGuardTest, FailsATestThatNamesASystemPath) {
  EXPECT_NONFATAL_FAILURE(StrayIntoTheSystem(), "/Library/LaunchDaemons/x.plist");
  platform::SystemTools::Reset();
  auto auth = std::make_shared<platform::SimulatedAuthorization>();
  TempDir dir;
  platform::ScopedSystemRoot root(dir.path() + "/root");
  platform::Authorization::Ref ref = 0;
  auth->CreateReference(&ref);
  auth->CopyRights(ref, {"system.privilege.admin", "", 19});
  auth->ExecuteWithPrivileges(ref, platform::CommandScript{{"rm", "-rf", "/var/log/x"}, {"mkdir", "-p", dir.path() + "/a"}},
                              nullptr);
  auto outside = platform_testing::PathsOutsideSandbox(auth->runs()[0].steps());
  EXPECT_EQ(outside, (std::vector<std::string>{"/var/log/x"}));
}

}  // namespace

namespace {

TEST(PlistTest, NulBytesInStringsReadAsNone) {
  // {"a": "x\0y"} as a binary property list.
  static const char kBytes[] =
      "\x62\x70\x6c\x69\x73\x74\x30\x30\xd1\x01\x02\x51\x61\x53\x78\x00\x79\x08\x0b\x0d\x00\x00\x00\x00\x00"
      "\x00\x01\x01\x00\x00\x00\x00\x00\x00\x00\x03\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
      "\x00\x00\x11";
  std::string bytes(kBytes, sizeof(kBytes) - 1);
  // libplist would abort on them.
  EXPECT_FALSE(platform::ParsePlist(bytes));
  bytes[15] = 'z';
  auto value = platform::ParsePlist(bytes);
  ASSERT_TRUE(value);
  ASSERT_NE(value->FindString("a"), nullptr);
  EXPECT_EQ(*value->FindString("a"), "xzy");
  // A NUL in XML text is no XML.
  EXPECT_FALSE(platform::ParsePlist(std::string("<?xml version=\"1.0\"?><plist><string>a\0b</string></plist>", 56)));
  // A key with a NUL, and a long ASCII string with a NUL.
  const std::string with_nul_key = platform::SerializePlist(
      platform::PlistValue::Dict({{"abcdefghijklmnopq", platform::PlistValue::String("0123456789abcdefghij")}}),
      platform::PlistFormat::kBinary);
  for (const std::string& needle : {std::string("abcdefghijklmnopq"), std::string("0123456789abcdefghij")}) {
    std::string cut = with_nul_key;
    const auto at = cut.find(needle);
    ASSERT_NE(at, std::string::npos);
    cut[at + 3] = '\0';
    EXPECT_FALSE(platform::ParsePlist(cut)) << needle;
  }
}

}  // namespace
