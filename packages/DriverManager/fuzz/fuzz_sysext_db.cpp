// Bytes as the system-extension database, through the queries of the camera
// driver manager, its update decision and the database log.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "camera_driver_manager_impl.h"
#include "platform/bundle/plist.h"
#include "platform/command/system_root.h"
#include "platform/system_extension/system_extension_manager.h"
#include "platform/system_version.h"
#include "system_extension_db.h"

namespace {

const char* const kIdentifier = "com.corvane.ZentorShare.camera.extension";

struct World {
  std::string dir;
  std::unique_ptr<platform::ScopedSystemRoot> root;
  std::unique_ptr<platform::ScopedMainBundle> bundle;
  std::unique_ptr<platform::ScopedSystemVersion> version;
  std::unique_ptr<driver_manager::CameraDriverManager::CameraDriverManagerImpl> impl;

  World() {
    std::string pattern = (std::filesystem::temp_directory_path() / "fuzz-sysext-XXXXXX").string();
    dir = ::mkdtemp(pattern.data());
    const std::string app = dir + "/Corvane.app";
    const std::string ext = app + "/Contents/Library/SystemExtensions/camera.systemextension";
    std::filesystem::create_directories(ext + "/Contents");
    std::filesystem::create_directories(dir + "/root/Library/SystemExtensions");
    platform::WritePlistFile(ext + "/Contents/Info.plist",
                             platform::PlistValue::Dict({
                                 {"CFBundleShortVersionString", platform::PlistValue::String("1.2.0")},
                                 {"CFBundleIdentifier", platform::PlistValue::String(kIdentifier)},
                             }));
    root = std::make_unique<platform::ScopedSystemRoot>(dir + "/root");
    bundle = std::make_unique<platform::ScopedMainBundle>(app);
    version = std::make_unique<platform::ScopedSystemVersion>(platform::SystemVersion{14, 0, 0});
    platform::SystemExtensionManager::SharedManager().ScriptOutcome(
        platform::SystemExtensionRequestKind::kProperties, {platform::SystemExtensionEvent::Properties({})});
    impl = std::make_unique<driver_manager::CameraDriverManager::CameraDriverManagerImpl>();
  }
  ~World() {
    impl.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World* world = new World();  // lives for the whole run
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  if (auto db = platform::ParsePlist(bytes)) {
    namespace db_ns = driver_manager::sysext_db;
    db_ns::HasState(*db, kIdentifier, db_ns::kStateEnabled);
    db_ns::StatesOf(*db, kIdentifier);
    db_ns::OldCopyPresent(*db);
    db_ns::NeedUpdate(&*db, kIdentifier, "1.2.0");
    db_ns::Described(*db);
  }

  {
    std::ofstream out(driver_manager::sysext_db::DatabasePath(), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  auto& impl = *world->impl;
  impl.IsCameraExtensionInstalled();
  impl.IsCameraExtensionWaitingUserApproval_();
  impl.IsCameraExtensionUserDisabled_();
  impl.ShouldUnInstallOldCameraDriver();
  impl.IsNeedUpdateExtension();
  impl.PrintCameraExtensionInfo();
  return 0;
}
