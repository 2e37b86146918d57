#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "camera_driver_manager_impl.h"
#include "driver_test_support.h"
#include "platform/command/authorization.h"
#include "platform/system_extension/system_extension_manager.h"
#include "platform/system_version.h"
#include "platform/workspace/url_opener.h"
#include "platform_testing/sandbox_guard.h"
#include "system_extension_bundle.h"

namespace {

using dm_test::Logged;
using dm_test::MakeBundle;
using dm_test::Str;
using Impl = driver_manager::CameraDriverManager::CameraDriverManagerImpl;
using Kind = platform::SystemExtensionRequestKind;
using Event = platform::SystemExtensionEvent;
using platform::PlistValue;
namespace fs = std::filesystem;

const char* const kId = "com.corvane.ZentorShare.camera.extension";
const char* const kOldId = "com.vorta.ZentorShare.camera";

PlistValue Entry(const std::string& identifier, const std::string& state, std::optional<std::string> version = {},
                 std::string team = "TEAM0001") {
  auto entry = PlistValue::Dict({{"identifier", Str(identifier)}, {"state", Str(state)}, {"teamID", Str(team)}});
  if (version) entry.Set("bundleVersion", PlistValue::Dict({{"CFBundleShortVersionString", Str(*version)}}));
  return entry;
}

// ---- choosing the shipped extension ----

class ExtensionChoiceTest : public ::testing::Test {
 protected:
  std::string Folder() const { return dir_.path() + "/App.app/Contents/Library/SystemExtensions"; }
  void Ship(const std::string& name, std::optional<std::string> version) {
    MakeBundle(Folder() + "/" + name, {{"CFBundleShortVersionString", version}, {"CFBundleIdentifier", "x"}});
  }
  dm_test::TempDir dir_;
};

TEST_F(ExtensionChoiceTest, NewestVersionWins) {
  struct Case {
    std::vector<std::pair<std::string, std::optional<std::string>>> bundles;
    std::string chosen;  // empty: none
  } cases[] = {
      {{{"a.systemextension", "1.9"}, {"b.systemextension", "1.10"}}, "b.systemextension"},
      {{{"a.systemextension", "1.10"}, {"b.systemextension", "1.9"}}, "a.systemextension"},
      {{{"b.systemextension", "2.0"}, {"a.systemextension", "2.0"}}, "a.systemextension"},
      {{{"a.systemextension", "0.0.0"}}, ""},
      {{{"a.systemextension", std::nullopt}, {"b.systemextension", ""}}, ""},
      {{{"a.systemextension", std::nullopt}, {"b.systemextension", "0.1"}}, "b.systemextension"},
      {{{"a.plugin", "9.0"}, {".systemextension", "9.0"}, {"b.systemextension", "1.0"}}, "b.systemextension"},
  };
  for (const auto& c : cases) {
    fs::remove_all(dir_.path() + "/App.app");
    fs::create_directories(Folder());
    for (const auto& [name, version] : c.bundles) Ship(name, version);
    const std::string chosen = driver_manager::FindNewestSystemExtension(dir_.path() + "/App.app");
    EXPECT_EQ(chosen, c.chosen.empty() ? "" : Folder() + "/" + c.chosen);
  }
  EXPECT_EQ(Logged("Can't find system extension"), 2u);
}

TEST_F(ExtensionChoiceTest, MissingFolderIsAnError) {
  EXPECT_EQ(driver_manager::FindNewestSystemExtension(dir_.path() + "/None.app"), "");
  EXPECT_EQ(Logged("Error reading directory: No such file or directory"), 1u);
  fs::create_directories(Folder());
  EXPECT_EQ(driver_manager::FindNewestSystemExtension(dir_.path() + "/App.app"), "");
  EXPECT_EQ(Logged("Can't find system extension"), 1u);
}

TEST_F(ExtensionChoiceTest, QuietSearchWritesNoLine) {
  const size_t unreadable = Logged("Error reading directory");
  const size_t not_found = Logged("Can't find system extension");
  std::string error;
  EXPECT_EQ(driver_manager::NewestSystemExtension(dir_.path() + "/None.app", &error), "");
  EXPECT_EQ(error, "No such file or directory");
  fs::create_directories(Folder());
  error.clear();
  EXPECT_EQ(driver_manager::NewestSystemExtension(dir_.path() + "/App.app", &error), "");
  EXPECT_EQ(error, "") << "an empty folder lists fine";
  Ship("a.systemextension", "1.0");
  EXPECT_EQ(driver_manager::NewestSystemExtension(dir_.path() + "/App.app"), Folder() + "/a.systemextension");
  EXPECT_EQ(Logged("Error reading directory"), unreadable);
  EXPECT_EQ(Logged("Can't find system extension"), not_found);
}

TEST(VersionCompareTest, NumericParts) {
  struct Case {
    const char* a;
    const char* b;
    int order;
  } cases[] = {{"1.10", "1.9", 1}, {"1.9", "1.10", -1}, {"1.2.0", "1.2.0", 0}, {"1.02", "1.2", 0},
               {"0.0.0", "0.0.0", 0}, {"0.1", "0.0.0", 1},  {"1.2", "1.2.1", -1}, {"2.0b", "2.0a", 1},
               {"", "0", -1},         {"10", "9", 1}};
  for (const auto& c : cases) {
    EXPECT_EQ(driver_manager::CompareVersionsNumerically(c.a, c.b), c.order) << c.a << " vs " << c.b;
  }
}

// ---- the extension side of the implementation ----

class ExtensionTest : public ::testing::Test {
 protected:
  ExtensionTest() : guard_(auth_), scoped_auth_(auth_) {
    manager().Reset();
    platform::UrlOpener::Shared().Reset();
    fs::create_directories(root_ + "/Library/SystemExtensions");
    MakeBundle(app_ + "/Contents/Library/SystemExtensions/camera.systemextension",
               {{"CFBundleShortVersionString", "1.2.0"}, {"CFBundleIdentifier", kId}});
  }
  ~ExtensionTest() override {
    platform::MainQueue().Sync([] {});
    manager().Reset();
  }
  platform::SystemExtensionManager& manager() { return platform::SystemExtensionManager::SharedManager(); }
  // Builds the implementation; its properties read answers at once.
  std::unique_ptr<Impl> Make(std::vector<platform::SystemExtensionProperties> found = {}) {
    manager().ScriptOutcome(Kind::kProperties, {Event::Properties(std::move(found))});
    return std::make_unique<Impl>();
  }
  void WriteDb(std::vector<PlistValue> entries) {
    ASSERT_TRUE(platform::WritePlistFile(root_ + "/Library/SystemExtensions/db.plist",
                                         PlistValue::Dict({{"extensions", PlistValue::Array(std::move(entries))}}),
                                         platform::PlistFormat::kBinary));
  }

  dm_test::TempDir dir_;
  std::string root_ = dir_.path() + "/root";
  std::string app_ = dir_.path() + "/Corvane.app";
  platform::ScopedSystemRoot scoped_root_{root_};
  platform::ScopedMainBundle main_bundle_{app_};
  platform::ScopedSystemVersion version_{{14, 5, 0}};
  std::shared_ptr<platform::SimulatedAuthorization> auth_ = std::make_shared<platform::SimulatedAuthorization>();
  platform_testing::SandboxGuard guard_;
  platform::ScopedAuthorization scoped_auth_;
};

TEST_F(ExtensionTest, ConstructionFindsTheShippedAndTheInstalledCopy) {
  platform::SystemExtensionProperties disabled;
  disabled.url = "file:///Library/SystemExtensions/OLD/camera.systemextension/";
  disabled.bundleIdentifier = kId;
  platform::SystemExtensionProperties enabled = disabled;
  enabled.url = "file:///Library/SystemExtensions/NEW/camera.systemextension/";
  enabled.isEnabled = true;
  auto impl = Make({disabled, enabled});
  EXPECT_TRUE(impl->IsInstallExtension());
  EXPECT_EQ(impl->GetProgramDriverPath(), app_ + "/Contents/Library/SystemExtensions/camera.systemextension");
  EXPECT_EQ(impl->GetSystemDriverPath(), "/Library/SystemExtensions/NEW/camera.systemextension");
  ASSERT_NE(impl->activator(), nullptr);
  EXPECT_EQ(impl->activator()->identifier(), kId);
  EXPECT_EQ(Logged("current OSSystemExtensionProperties URL = file:///Library/SystemExtensions/NEW/"
                   "camera.systemextension/, bundleIdentifier = " +
                   std::string(kId) + ", bundleVersion = , bundleShortVersion = , isEnabled = 1, "
                                      "isAwaitingUserApproval = 0"),
            1u);
  // None enabled: the first with a path.
  manager().Reset();
  auto second = Make({disabled});
  EXPECT_EQ(second->GetSystemDriverPath(), "/Library/SystemExtensions/OLD/camera.systemextension");
}

struct DbCase {
  const char* name;
  std::optional<std::vector<PlistValue>> entries;  // nullopt: no database
  bool update;
  bool installed;
};

void PrintTo(const DbCase& c, std::ostream* os) { *os << c.name; }

class UpdateDecisionTest : public ExtensionTest, public ::testing::WithParamInterface<DbCase> {};

TEST_P(UpdateDecisionTest, FromTheDatabase) {
  const DbCase c = GetParam();
  auto impl = Make();
  if (c.entries) WriteDb(*c.entries);
  EXPECT_EQ(impl->ShouldUpdateDriver(), c.update);
  EXPECT_EQ(Logged(std::string("should update camera extension, ret = ") + (c.update ? "true" : "false")), 1u);
  EXPECT_EQ(impl->SystemDriverIsInstalled(), c.installed);
}

INSTANTIATE_TEST_SUITE_P(
    Table, UpdateDecisionTest,
    ::testing::Values(
        DbCase{"same_version", std::vector<PlistValue>{Entry(kId, "activated_enabled", "1.2.0")}, false, true},
        DbCase{"older_installed", std::vector<PlistValue>{Entry(kId, "activated_enabled", "1.1.9")}, true, true},
        DbCase{"newer_installed", std::vector<PlistValue>{Entry(kId, "activated_enabled", "1.10.0")}, true, true},
        DbCase{"later_enabled_decides",
               std::vector<PlistValue>{Entry(kId, "activated_enabled", "1.2.0"), Entry(kId, "activated_enabled", "1.0")},
               true, true},
        DbCase{"later_enabled_same",
               std::vector<PlistValue>{Entry(kId, "activated_enabled", "1.0"), Entry(kId, "activated_enabled", "1.2.0")},
               false, true},
        DbCase{"no_database", std::nullopt, true, false},
        DbCase{"empty_extensions", std::vector<PlistValue>{}, true, false},
        DbCase{"only_waiting", std::vector<PlistValue>{Entry(kId, "activated_waiting_for_user", "1.2.0")}, true, false},
        DbCase{"only_disabled", std::vector<PlistValue>{Entry(kId, "activated_disabled", "1.2.0")}, true, false},
        DbCase{"enabled_without_version", std::vector<PlistValue>{Entry(kId, "activated_enabled")}, true, true},
        DbCase{"old_copy_waiting_for_reboot",
               std::vector<PlistValue>{Entry(kOldId, "terminated_waiting_to_uninstall_on_reboot", "1.0"),
                                       Entry(kId, "activated_enabled", "1.2.0")},
               false, true},
        DbCase{"old_copy_enabled",
               std::vector<PlistValue>{Entry(kOldId, "activated_enabled", "1.0"), Entry(kId, "activated_enabled", "1.2.0")},
               true, true},
        DbCase{"other_vendor_only", std::vector<PlistValue>{Entry("com.other.ext", "activated_enabled", "1.2.0")}, true,
               false}),
    [](const ::testing::TestParamInfo<DbCase>& info) { return std::string(info.param.name); });

TEST_F(ExtensionTest, WrongTypesCountAsMissing) {
  auto impl = Make();
  const std::string db_path = root_ + "/Library/SystemExtensions/db.plist";
  struct Case {
    const char* name;
    PlistValue db;
  } cases[] = {
      {"extensions not an array", PlistValue::Dict({{"extensions", PlistValue::Dict()}})},
      {"state a number", PlistValue::Dict({{"extensions", PlistValue::Array({PlistValue::Dict(
                                                              {{"identifier", Str(kId)},
                                                               {"state", PlistValue::Integer(1)},
                                                               {"bundleVersion", PlistValue::Dict({{
                                                                   "CFBundleShortVersionString", Str("1.2.0")}})}})})}})},
      {"bundleVersion a string",
       PlistValue::Dict({{"extensions", PlistValue::Array({PlistValue::Dict({{"identifier", Str(kId)},
                                                                             {"state", Str("activated_enabled")},
                                                                             {"bundleVersion", Str("1.2.0")}})})}})},
      {"entries not dictionaries", PlistValue::Dict({{"extensions", PlistValue::Array({Str("x"), PlistValue::Integer(2)})}})},
      {"root an array", PlistValue::Array({Entry(kId, "activated_enabled", "1.2.0")})},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(platform::WritePlistFile(db_path, c.db));
    EXPECT_TRUE(impl->IsNeedUpdateExtension()) << c.name;
    EXPECT_FALSE(impl->ShouldUnInstallOldCameraDriver()) << c.name;
    EXPECT_FALSE(impl->IsCameraExtensionWaitingUserApproval_()) << c.name;
    impl->PrintCameraExtensionInfo();
  }
  // Cut short or not a property list at all: unreadable.
  const std::string good = platform::SerializePlist(
      PlistValue::Dict({{"extensions", PlistValue::Array({Entry(kId, "activated_enabled", "1.2.0")})}}),
      platform::PlistFormat::kXml);
  for (const std::string& bytes : {good.substr(0, good.size() - 20), std::string("garbage")}) {
    dm_test::WriteRaw(db_path, bytes);
    EXPECT_TRUE(impl->IsNeedUpdateExtension());
    EXPECT_FALSE(impl->IsCameraExtensionInstalled());
    EXPECT_FALSE(impl->IsCameraExtensionUserDisabled_());
  }
  // The array root and the two unreadable files.
  EXPECT_EQ(Logged("没找到dict"), 3u);
  EXPECT_EQ(Logged("camera extension("), 0u);
}

TEST_F(ExtensionTest, NothingShippedNeverAsksForAnUpdate) {
  fs::remove_all(app_ + "/Contents/Library/SystemExtensions/camera.systemextension");
  const size_t not_found = Logged("Can't find system extension");
  auto impl = Make();
  WriteDb({});
  // The manager's search reports the missing extension itself.
  EXPECT_GT(Logged("Can't find system extension"), not_found);
  EXPECT_EQ(impl->GetProgramDriverPath(), "");
  EXPECT_EQ(impl->activator(), nullptr);
  EXPECT_FALSE(impl->IsNeedUpdateExtension());
  EXPECT_FALSE(impl->InstallDriver());
  EXPECT_FALSE(impl->UninstallDriver());
  EXPECT_FALSE(impl->IsCameraExtensionWaitingUserApproval_());
  EXPECT_GE(Logged("init extension activator failed"), 2u);
  EXPECT_GE(Logged("activator_为空"), 1u);
  EXPECT_EQ(manager().Log().size(), 0u);
}

TEST_F(ExtensionTest, InstallActivates) {
  auto impl = Make();
  WriteDb({Entry(kId, "activated_enabled", "1.0")});
  manager().ScriptOutcome(Kind::kActivation, {Event::Finish(0)});
  EXPECT_TRUE(impl->InstallDriver());
  EXPECT_EQ(Logged("install camera extension start"), 1u);
  EXPECT_EQ(Logged(std::string("sync activate camera extension , bundleid = ") + kId), 2u);
  EXPECT_EQ(Logged("install camera extension success"), 1u);
  EXPECT_EQ(Logged("camera extension(TEAM0001," + std::string(kId) + ",activated_enabled)"), 1u);
  manager().ScriptOutcome(Kind::kActivation, {Event::Fail(1, std::string("nope"))});
  EXPECT_FALSE(impl->InstallDriver());
  EXPECT_EQ(Logged("install camera extension failed"), 1u);
  manager().ScriptOutcome(Kind::kDeactivation, {Event::Finish(0)});
  EXPECT_TRUE(impl->UninstallDriver());
  EXPECT_EQ(manager().CountSubmitted(Kind::kDeactivation), 1u);
}

TEST_F(ExtensionTest, InstallFirstDeactivatesEachOldCopy) {
  auto impl = Make();
  WriteDb({Entry(kOldId, "activated_enabled", "1.0"), Entry(kOldId, "terminated_waiting_to_uninstall_on_reboot"),
           Entry(kOldId, "activated_disabled"), Entry(kId, "activated_enabled", "1.2.0")});
  manager().Reset();
  dm_test::FakeClock clock;
  // The first old copy goes; the second never answers within the limit.
  manager().ScriptOutcome(Kind::kDeactivation, {Event::Finish(0)});
  manager().ScriptOutcome(Kind::kDeactivation, {});
  manager().ScriptOutcome(Kind::kActivation, {Event::Finish(0)});
  const double start = clock.now();
  EXPECT_TRUE(impl->InstallDriver());
  EXPECT_GE(clock.now() - start, 30.0);
  EXPECT_LT(clock.now() - start, 31.0);
  EXPECT_EQ(Logged("deactive old camera extension success"), 1u);
  EXPECT_EQ(Logged("deactive old camera extension failed"), 1u);
  auto log = manager().Log();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].identifier, kOldId);
  EXPECT_EQ(log[1].identifier, kOldId);
  EXPECT_EQ(log[2].kind, Kind::kActivation);
  EXPECT_EQ(log[2].identifier, kId);
}

TEST_F(ExtensionTest, OldCopyWaitingForRebootIsLeftAlone) {
  auto impl = Make();
  WriteDb({Entry(kOldId, "terminated_waiting_to_uninstall_on_reboot"), Entry(kId, "activated_enabled", "1.0")});
  manager().ScriptOutcome(Kind::kActivation, {Event::Finish(0)});
  EXPECT_TRUE(impl->InstallDriver());
  EXPECT_EQ(manager().CountSubmitted(Kind::kDeactivation), 0u);
}

struct ApprovalCase {
  const char* name;
  platform::SystemVersion version;
  const char* state;
  const char* url;  // null: the login-items page
};

void PrintTo(const ApprovalCase& c, std::ostream* os) { *os << c.name; }

class ApprovalTest : public ExtensionTest, public ::testing::WithParamInterface<ApprovalCase> {};

TEST_P(ApprovalTest, InstallSendsTheUserToTheSettings) {
  const ApprovalCase c = GetParam();
  platform::ScopedSystemVersion version(c.version);
  auto impl = Make();
  WriteDb({Entry("com.other.ext", "activated_enabled", "1.0"), Entry(kId, c.state, "1.2.0")});
  manager().ScriptOutcome(Kind::kActivation, {Event::Finish(0)});
  EXPECT_FALSE(impl->InstallDriver());
  EXPECT_FALSE(impl->IsCameraExtensionInstalled());
  EXPECT_EQ(manager().CountSubmitted(Kind::kActivation), 0u);
  auto& opener = platform::UrlOpener::Shared();
  if (c.url) {
    EXPECT_EQ(opener.Opened(), std::vector<std::string>{c.url});
    EXPECT_EQ(opener.login_items_requests(), 0);
  } else {
    EXPECT_TRUE(opener.Opened().empty());
    EXPECT_EQ(opener.login_items_requests(), 1);
  }
  EXPECT_GE(Logged(std::string("state : ") + c.state), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Versions, ApprovalTest,
    ::testing::Values(
        ApprovalCase{"sequoia_waiting", {15, 0, 0}, "activated_waiting_for_user", nullptr},
        ApprovalCase{"ventura_waiting", {13, 4, 1}, "activated_waiting_for_user",
                     "x-apple.systempreferences:com.apple.preference.security?General"},
        ApprovalCase{"sonoma_disabled", {14, 1, 0}, "activated_disabled",
                     "x-apple.systempreferences:com.apple.preference.security?General"},
        ApprovalCase{"monterey_disabled", {12, 6, 0}, "activated_disabled",
                     "x-apple.systempreferences:com.apple.preference.security"}),
    [](const ::testing::TestParamInfo<ApprovalCase>& info) { return std::string(info.param.name); });

TEST_F(ExtensionTest, PrintLogsEveryCompleteEntry) {
  auto impl = Make();
  auto no_team = PlistValue::Dict({{"identifier", Str("com.no.team")}, {"state", Str("activated_enabled")}});
  WriteDb({Entry("com.other.vendor", "activated_enabled", "3.0", "OTHER999"), no_team,
           Entry(kId, "activated_waiting_for_user", "1.2.0")});
  impl->PrintCameraExtensionInfo();
  EXPECT_EQ(Logged("camera extension(OTHER999,com.other.vendor,activated_enabled)"), 1u);
  EXPECT_EQ(Logged("camera extension(TEAM0001," + std::string(kId) + ",activated_waiting_for_user)"), 1u);
  EXPECT_EQ(Logged("com.no.team"), 0u);
  platform::ScopedSystemVersion big_sur({11, 7, 0});
  impl->PrintCameraExtensionInfo();
  EXPECT_EQ(Logged("camera extension("), 2u);
}

// Replacing the activator while other threads use it.
TEST_F(ExtensionTest, ActivatorIsReplacedSafelyUnderUse) {
  auto impl = Make();
  WriteDb({Entry(kId, "activated_enabled", "1.2.0")});
  std::atomic<bool> stop{false};
  std::atomic<int> installed{0};
  std::vector<std::thread> readers;
  for (int i = 0; i < 3; ++i) {
    readers.emplace_back([&] {
      while (!stop) installed += impl->IsCameraExtensionInstalled() ? 1 : 0;
    });
  }
  for (int i = 0; i < 300; ++i) ASSERT_TRUE(impl->initExtensionActivator());
  stop = true;
  for (auto& t : readers) t.join();
  EXPECT_GT(installed.load(), 0);
}

}  // namespace
