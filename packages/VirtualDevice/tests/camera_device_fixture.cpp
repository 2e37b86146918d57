#include "camera_device_fixture.h"

#include <filesystem>

#include <gtest/gtest.h>

namespace camtest {

CameraComputer::CameraComputer(platform::SystemVersion version)
    : app_(dir_.path() + "/Corvane.app"),
      bundle_(app_),
      version_(version),
      prefs_(dir_.path() + "/prefs"),
      ports_(dir_.path() + "/ports") {
  std::filesystem::create_directories(app_ + "/Contents/Resources");
}

void CameraComputer::MakeExtensionsFolder() { std::filesystem::create_directories(ExtensionsFolder()); }

std::string CameraComputer::AddExtension(const std::string& name, const std::map<std::string, std::string>& info) {
  const std::string path = ExtensionsFolder() + "/" + name;
  std::filesystem::create_directories(path + "/Contents");
  platform::PlistValue dict = platform::PlistValue::Dict();
  for (const auto& [key, value] : info) {
    if (!value.empty() && value[0] == '#') {
      dict.Set(key, platform::PlistValue::Integer(std::stoll(value.substr(1))));
    } else {
      dict.Set(key, platform::PlistValue::String(value));
    }
  }
  EXPECT_TRUE(platform::WritePlistFile(path + "/Contents/Info.plist", dict));
  return path;
}

void RecordingListener::OnDecodeData(std::shared_ptr<virtual_device::IVideoFrame> frame) {
  EXPECT_FALSE(shared_->destroyed.load());
  std::lock_guard<std::mutex> lock(shared_->mutex);
  shared_->frames.push_back(std::move(frame));
  // Only the latest pictures are kept; the count goes on.
  if (shared_->frames.size() > keep_) shared_->frames[shared_->frames.size() - keep_ - 1].reset();
}

}  // namespace camtest
