#include <gtest/gtest.h>

#include <thread>

#include "camera_driver_manager_impl.h"
#include "driver_test_support.h"
#include "platform/command/authorization.h"
#include "platform/system_extension/system_extension_manager.h"
#include "platform/system_version.h"
#include "platform_testing/sandbox_guard.h"
#include "testsupport/child_process.h"

namespace {

using dm_test::Logged;
using dm_test::MakeBundle;
using Impl = driver_manager::CameraDriverManager::CameraDriverManagerImpl;
namespace fs = std::filesystem;

const char* const kPlugin = "corvane-mac-virtualcam.plugin";

// A fake root with the DAL folder and an application that ships the plug-in.
class DalTest : public ::testing::Test {
 protected:
  DalTest()
      : root_(dir_.path() + "/root"),
        app_(dir_.path() + "/Corvane.app"),
        main_bundle_(app_),
        guard_(auth_),
        scoped_auth_(auth_) {
    fs::create_directories(root_ + "/Library/CoreMediaIO/Plug-Ins/DAL");
    fs::create_directories(app_ + "/Contents/Resources");
  }
  std::string Shipped() const { return app_ + "/Contents/Resources/" + kPlugin; }
  std::string Installed() const { return root_ + "/Library/CoreMediaIO/Plug-Ins/DAL/" + kPlugin; }
  void Ship(const std::string& version = "2.0", const std::string& name = "VirtualCam") {
    MakeBundle(Shipped(), {{"CFBundleShortVersionString", version}, {"CFBundleName", name}});
  }
  void Install(const std::string& version = "1.0", const std::string& name = "VirtualCam") {
    MakeBundle(Installed(), {{"CFBundleShortVersionString", version}, {"CFBundleName", name}});
  }

  dm_test::TempDir dir_;
  std::string root_;
  std::string app_;
  platform::ScopedSystemRoot scoped_root_{root_};
  platform::ScopedMainBundle main_bundle_;
  platform::ScopedSystemVersion version_{{12, 2, 0}};
  std::shared_ptr<platform::SimulatedAuthorization> auth_ = std::make_shared<platform::SimulatedAuthorization>();
  platform_testing::SandboxGuard guard_;
  platform::ScopedAuthorization scoped_auth_;
};

TEST_F(DalTest, PathsAndKindBySystemVersion) {
  Ship();
  Impl impl;
  EXPECT_FALSE(impl.IsInstallExtension());
  EXPECT_EQ(impl.GetProgramDriverPath(), Shipped());
  EXPECT_EQ(impl.GetSystemDriverPath(), Installed());
  EXPECT_FALSE(impl.IsDALCameraDriverInstalled());
  EXPECT_FALSE(impl.SystemDriverIsInstalled());
  Install();
  EXPECT_TRUE(impl.IsDALCameraDriverInstalled());
  EXPECT_TRUE(impl.SystemDriverIsInstalled());

  platform::ScopedSystemVersion monterey({12, 3, 0});
  platform::SystemExtensionManager::SharedManager().ScriptOutcome(
      platform::SystemExtensionRequestKind::kProperties, {platform::SystemExtensionEvent::Properties({})});
  Impl extension_impl;
  EXPECT_TRUE(extension_impl.IsInstallExtension());
  // The DAL plug-in queries stay available to remove a leftover.
  EXPECT_TRUE(extension_impl.IsDALCameraDriverInstalled());
  platform::SystemExtensionManager::SharedManager().Reset();
}

TEST_F(DalTest, WhatCountsAsADriver) {
  Impl impl;
  const std::string bare = dir_.path() + "/x.plugin";
  fs::create_directories(bare + "/Contents");
  EXPECT_FALSE(impl.IsCameraDriver(bare));
  MakeBundle(bare, {{"CFBundleName", "x"}});
  EXPECT_TRUE(impl.IsCameraDriver(bare));
  EXPECT_EQ(Logged("!isDriverSuffix"), 0u);
  EXPECT_FALSE(impl.IsCameraDriver(dir_.path() + "/plugins"));
  EXPECT_FALSE(impl.IsCameraDriver("gin"));
  EXPECT_EQ(Logged("!isDriverSuffix"), 2u);
}

struct UpdateCase {
  const char* name;
  std::optional<std::vector<std::pair<std::string, std::optional<std::string>>>> shipped;  // nullopt: none
  std::optional<std::vector<std::pair<std::string, std::optional<std::string>>>> installed;
  bool update;
  const char* line;
};

void PrintTo(const UpdateCase& c, std::ostream* os) { *os << c.name; }

class DalUpdateTest : public DalTest, public ::testing::WithParamInterface<UpdateCase> {};

TEST_P(DalUpdateTest, Decision) {
  const UpdateCase c = GetParam();
  if (c.shipped) MakeBundle(Shipped(), *c.shipped);
  if (c.installed) MakeBundle(Installed(), *c.installed);
  Impl impl;
  EXPECT_EQ(impl.IsNeedUpdateDriver(Shipped(), Installed()), c.update);
  EXPECT_EQ(Logged(c.line), 1u) << c.line;
}

using KV = std::vector<std::pair<std::string, std::optional<std::string>>>;
const KV kFull{{"CFBundleShortVersionString", "1.0"}, {"CFBundleName", "VirtualCam"}};

INSTANTIATE_TEST_SUITE_P(
    Table, DalUpdateTest,
    ::testing::Values(
        UpdateCase{"no_package", std::nullopt, kFull, false, "camera driver not found in package"},
        UpdateCase{"no_system", kFull, std::nullopt, true, "camera driver not found in system"},
        UpdateCase{"system_version_missing", kFull, KV{{"CFBundleName", "VirtualCam"}}, true,
                   "camera driver version string not found in system"},
        UpdateCase{"system_version_empty", kFull, KV{{"CFBundleShortVersionString", ""}, {"CFBundleName", "V"}}, true,
                   "camera driver version string not found in system"},
        UpdateCase{"package_version_missing", KV{{"CFBundleName", "VirtualCam"}}, kFull, false,
                   "camera driver version string not found in package"},
        UpdateCase{"system_name_missing", kFull, KV{{"CFBundleShortVersionString", "1.0"}}, true,
                   "camera driver bundle name string not found in system"},
        UpdateCase{"package_name_missing", KV{{"CFBundleShortVersionString", "1.0"}}, kFull, false,
                   "camera driver bundle name string not found in package"},
        UpdateCase{"names_differ", KV{{"CFBundleShortVersionString", "1.0"}, {"CFBundleName", "New"}}, kFull, true,
                   "camera driver bundle name not equal, system = VirtualCam, app = New"},
        UpdateCase{"equal", kFull, kFull, false, "compare camera driver version, system = 1.0, app = 1.0"},
        UpdateCase{"newer_shipped", KV{{"CFBundleShortVersionString", "1.10"}, {"CFBundleName", "VirtualCam"}},
                   KV{{"CFBundleShortVersionString", "1.9"}, {"CFBundleName", "VirtualCam"}}, true,
                   "compare camera driver version, system = 1.9, app = 1.10"},
        UpdateCase{"older_shipped", KV{{"CFBundleShortVersionString", "1.9"}, {"CFBundleName", "VirtualCam"}},
                   KV{{"CFBundleShortVersionString", "1.10"}, {"CFBundleName", "VirtualCam"}}, true,
                   "compare camera driver version, system = 1.10, app = 1.9"}),
    [](const ::testing::TestParamInfo<UpdateCase>& info) { return std::string(info.param.name); });

TEST_F(DalTest, UnreadableOrMistypedInfoCountsAsMissing) {
  Ship("1.0");
  Impl impl;
  dm_test::WriteRaw(Installed() + "/Contents/Info.plist", "<?xml version=\"1.0\"?><plist><dict><key>Cut");
  EXPECT_TRUE(impl.IsNeedUpdateDriver(Shipped(), Installed()));
  ASSERT_TRUE(platform::WritePlistFile(
      Installed() + "/Contents/Info.plist",
      platform::PlistValue::Dict({{"CFBundleShortVersionString", platform::PlistValue::Integer(1)},
                                  {"CFBundleName", dm_test::Str("VirtualCam")}})));
  EXPECT_TRUE(impl.IsNeedUpdateDriver(Shipped(), Installed()));
  EXPECT_EQ(Logged("camera driver version string not found in system"), 2u);
}

TEST_F(DalTest, InstallIntoAnEmptyFolderIsOneCopy) {
  Ship();
  Impl impl;
  EXPECT_TRUE(impl.InstallDriver());
  const auto runs = auth_->runs();
  ASSERT_EQ(runs.size(), 1u);
  const auto& steps = runs[0].steps();
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_EQ(steps[0], (platform::CommandStep{"cp", "-rf", Shipped(), Impl::DALFolder()}));
  EXPECT_TRUE(fs::exists(Installed() + "/Contents/Info.plist"));
  EXPECT_EQ(Logged("install camera driver start, path = " + Shipped()), 1u);
  EXPECT_EQ(Logged("run command = cp -rf " + Shipped() + " " + Impl::DALFolder()), 1u);
  EXPECT_EQ(Logged("install camera driver success"), 1u);
  EXPECT_FALSE(impl.ShouldUpdateDriver());
  EXPECT_EQ(Logged("should update camera driver, ret = false"), 1u);
}

TEST_F(DalTest, InstallOverAnOldPlugInRemovesAndCopiesInOneRun) {
  Ship("2.0");
  Install("1.0");
  dm_test::WriteRaw(Installed() + "/Contents/stale", "old");
  Impl impl;
  EXPECT_TRUE(impl.ShouldUpdateDriver());
  EXPECT_TRUE(impl.InstallDriver());
  const auto runs = auth_->runs();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(auth_->prompt_count(), 1);
  const auto& steps = runs[0].steps();
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps[0], (platform::CommandStep{"rm", "-rf", Installed()}));
  EXPECT_EQ(steps[1], (platform::CommandStep{"cp", "-rf", Shipped(), Impl::DALFolder()}));
  EXPECT_FALSE(fs::exists(Installed() + "/Contents/stale"));
  EXPECT_FALSE(impl.ShouldUpdateDriver());
}

TEST_F(DalTest, SecondInstallWhileTheFirstWaitsAtThePrompt) {
  Ship();
  Impl impl;
  auth_->HoldPrompts(true);
  bool first = false;
  std::thread installer([&] { first = impl.InstallCameraDriver_(Shipped()); });
  ASSERT_TRUE(auth_->WaitForHeldPrompt());
  EXPECT_FALSE(impl.InstallCameraDriver_(Shipped()));
  EXPECT_EQ(Logged("other thread run install driver, exit"), 1u);
  auth_->HoldPrompts(false);
  installer.join();
  EXPECT_TRUE(first);
  EXPECT_EQ(auth_->runs().size(), 1u);
}

TEST_F(DalTest, MissingSourceRunsNothing) {
  Impl impl;
  EXPECT_FALSE(impl.InstallCameraDriver_(Shipped()));
  EXPECT_FALSE(impl.InstallDriver());  // nothing shipped: empty path
  EXPECT_EQ(Logged("camera driver file is not existed"), 2u);
  EXPECT_EQ(auth_->prompt_count(), 0);
}

TEST_F(DalTest, RefusedPromptFailsTheInstall) {
  // The refusal latches for the process: a child of its own.
  auto r = testsupport::RunInChild({}, [&] {
    Ship();
    Install();
    Impl impl;
    auth_->ScriptPrompt(platform::kAuthorizationCanceled);
    EXPECT_FALSE(impl.InstallDriver());
    EXPECT_EQ(Logged("fatal error  install driver fail"), 1u);
    EXPECT_TRUE(auth_->runs().empty());
    EXPECT_TRUE(fs::exists(Installed()));
  });
  EXPECT_TRUE(r.Ok()) << r.out << r.err;
}

TEST_F(DalTest, UninstallRemovesOnlyWhatIsThere) {
  Impl impl;
  EXPECT_TRUE(impl.UninstallDALCameraDriver());
  ASSERT_EQ(auth_->runs().size(), 1u);
  EXPECT_TRUE(auth_->runs()[0].empty());
  EXPECT_EQ(Logged("run command = "), 1u);
  Install();
  EXPECT_TRUE(impl.UninstallDriver());
  ASSERT_EQ(auth_->runs().size(), 2u);
  EXPECT_EQ(auth_->runs()[1].steps()[0], (platform::CommandStep{"rm", "-rf", Installed()}));
  EXPECT_FALSE(fs::exists(Installed()));
}

TEST(CameraDriverManagerTest, FacadesShareOneImplementation) {
  auto r = testsupport::RunInChild({}, [] {
    dm_test::TempDir dir;
    platform::ScopedSystemVersion version({12, 2, 0});
    platform::ScopedSystemRoot root(dir.path() + "/root");
    const std::string first_app = dir.path() + "/First.app";
    MakeBundle(first_app + "/Contents/Resources/" + kPlugin, {{"CFBundleName", "V"}});
    std::string path;
    {
      platform::ScopedMainBundle main(first_app);
      driver_manager::CameraDriverManager one;
      path = one.GetProgramDriverPath();
      EXPECT_EQ(path, first_app + "/Contents/Resources/" + kPlugin);
    }
    // Another bundle later: the paths were computed once.
    const std::string second_app = dir.path() + "/Second.app";
    MakeBundle(second_app + "/Contents/Resources/" + kPlugin, {{"CFBundleName", "V"}});
    platform::ScopedMainBundle main(second_app);
    auto two = std::make_unique<driver_manager::CameraDriverManager>();
    driver_manager::CameraDriverManager three;
    EXPECT_EQ(two->GetProgramDriverPath(), path);
    two.reset();
    EXPECT_EQ(three.GetProgramDriverPath(), path);
    EXPECT_EQ(three.GetSystemDriverPath(), dir.path() + "/root/Library/CoreMediaIO/Plug-Ins/DAL/" + kPlugin);
    driver_manager::IDriverManager& base = three;
    EXPECT_TRUE(base.ShouldUpdateDriver());
    EXPECT_EQ(Logged("should update camera driver, ret = true"), 1u);
  });
  EXPECT_TRUE(r.Ok()) << r.out << r.err;
}

}  // namespace
