#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

#include "camera_device_fixture.h"
#include "platform/notification_center.h"
#include "platform/timer_source.h"
#include "test_camera_extension.h"
#include "testsupport/log_file.h"
#include "testsupport/wait.h"
#include "virtual_device/virtual_video_device/virtual_camera_device/mac/virtual_camera_device_impl.h"

namespace {

using camtest::CameraComputer;
using testsupport::GrepOwnLog;
using virtual_device::ErrorCode;
using virtual_device::VirtualCameraDevice;

size_t DeviceLogCount(const std::string& text) { return GrepOwnLog(text).size(); }

std::shared_ptr<std::vector<uint8_t>> SharedBytes(std::vector<uint8_t> v) {
  return std::make_shared<std::vector<uint8_t>>(std::move(v));
}

size_t LiveTimers() { return platform::TimerSource::FireAllOnQueue("com.corvane.virtualdevice"); }

class Observer {
 public:
  Observer() {
    token_ = platform::NotificationCenter::Default().AddObserver(
        virtual_device::kCameraExtensionCreateStreamSinkNotification, [this](const platform::Notification& n) {
          std::lock_guard<std::mutex> lock(mutex_);
          seen_.push_back(n);
        });
  }
  ~Observer() { platform::NotificationCenter::Default().RemoveObserver(token_); }
  std::vector<platform::Notification> Seen() {
    std::lock_guard<std::mutex> lock(mutex_);
    return seen_;
  }

 private:
  uint64_t token_;
  std::mutex mutex_;
  std::vector<platform::Notification> seen_;
};

TEST(CameraDevice, ResultsOfTheOperations) {
  CameraComputer computer;
  computer.AddCameraExtension();
  testpeer::TestCameraExtension::Options options;
  options.displayName = camtest::kDisplayName;
  testpeer::TestCameraExtension extension(options);
  VirtualCameraDevice device;
  EXPECT_EQ(device.Start(), virtual_device::kNotInitialized);
  EXPECT_EQ(device.Stop(), virtual_device::kNotInitialized);
  EXPECT_EQ(device.Init(), virtual_device::kSuccess);
  EXPECT_EQ(device.Stop(), virtual_device::kSuccess);  // not started
  EXPECT_EQ(device.FeedData(SharedBytes({0, 0, 0, 1, 0x65}), {}), virtual_device::kNotStarted);

  EXPECT_EQ(device.Start(), virtual_device::kSuccess);
  auto bridge = device.Impl().streamServicesbridge();
  ASSERT_TRUE(bridge);
  EXPECT_EQ(LiveTimers(), 1u);
  EXPECT_EQ(device.Start(), virtual_device::kSuccess);  // nothing rebuilt
  EXPECT_EQ(device.Impl().streamServicesbridge(), bridge);
  EXPECT_EQ(LiveTimers(), 1u);
  EXPECT_EQ(DeviceLogCount("create camera stream sink"), 1u);

  EXPECT_EQ(device.DeInit(), virtual_device::kSuccess);
  EXPECT_EQ(device.FeedData(SharedBytes({}), {}), virtual_device::kInvalidData);
  EXPECT_EQ(device.FeedData(nullptr, {}), virtual_device::kInvalidData);
  EXPECT_EQ(device.FeedRawData(nullptr), virtual_device::kSuccess);
  EXPECT_EQ(device.SetPreviewData(nullptr), virtual_device::kSuccess);
  EXPECT_EQ(device.ChangeDecoderFormat({virtual_device::kH264}), virtual_device::kSuccess);
  EXPECT_EQ(device.ChangeDecoderFormat({static_cast<virtual_device::VideoFormatID>(3)}),
            virtual_device::kUnsupportedFormat);
  EXPECT_EQ(device.GetCurDecoderFormat().formatId, virtual_device::kH264);
  EXPECT_EQ(device.GetSupportedDecodeCodecs(), std::vector<virtual_device::VideoFormatID>{virtual_device::kH264});
  // The empty vectors were not counted.
  auto fps = virtual_device::CurrentFpsCount();
  ASSERT_TRUE(fps);
  EXPECT_EQ(fps->receivedFps.load(), 0);

  EXPECT_EQ(device.Stop(), virtual_device::kSuccess);
  EXPECT_EQ(LiveTimers(), 0u);
  EXPECT_FALSE(virtual_device::CurrentFpsCount());
  EXPECT_EQ(device.FeedData(SharedBytes({0, 0, 0, 1, 0x65}), {}), virtual_device::kNotStarted);
  // Started again after Stop.
  EXPECT_EQ(device.Start(), virtual_device::kSuccess);
  EXPECT_NE(device.Impl().streamServicesbridge(), bridge);
}

struct ChoiceCase {
  const char* name;
  std::function<std::string(CameraComputer&)> setup;  // the path expected, or empty for result 5
};

void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

class ExtensionChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(ExtensionChoice, ChosenByVersion) {
  CameraComputer computer;
  const std::string expected = GetParam().setup(computer);
  testpeer::TestCameraExtension::Options options;
  options.displayName = camtest::kDisplayName;
  testpeer::TestCameraExtension extension(options);
  VirtualCameraDevice device;
  device.Init();
  if (expected.empty()) {
    // Result 5 is the whole report: the search writes no line of its own.
    const size_t not_found = DeviceLogCount("Can't find system extension");
    const size_t unreadable = DeviceLogCount("Error reading directory");
    EXPECT_EQ(device.Start(), virtual_device::kCameraExtensionNotFound);
    EXPECT_EQ(DeviceLogCount("Can't find system extension"), not_found);
    EXPECT_EQ(DeviceLogCount("Error reading directory"), unreadable);
    EXPECT_EQ(device.FeedData(SharedBytes({0, 0, 0, 1, 0x65}), {}), virtual_device::kNotStarted);
    EXPECT_EQ(DeviceLogCount("will install camera extension"), 0u);
    EXPECT_EQ(LiveTimers(), 0u);
    EXPECT_FALSE(virtual_device::CurrentFpsCount());
    return;
  }
  EXPECT_EQ(device.Start(), virtual_device::kSuccess);
  const auto log = testsupport::ReadOwnLog();
  size_t create = log.size();
  size_t install = log.size();
  for (size_t i = 0; i < log.size(); ++i) {
    if (log[i].find("create camera stream sink") != std::string::npos && create == log.size()) create = i;
    if (log[i].find("will install camera extension, path = " + expected) != std::string::npos) install = i;
  }
  ASSERT_LT(install, log.size());
  EXPECT_LT(create, install);
  EXPECT_TRUE(virtual_device::CurrentCameraStreamSink()->isInitSuccess());
}

const ChoiceCase kChoiceCases[] = {
    {"NoFolder", [](CameraComputer&) { return std::string(); }},
    {"EmptyFolder",
     [](CameraComputer& c) {
       c.MakeExtensionsFolder();
       return std::string();
     }},
    {"NumericallyNewest",
     [](CameraComputer& c) {
       c.AddExtension("a.systemextension",
                      {{"CFBundleShortVersionString", "1.9.0"}, {"CFBundleDisplayName", camtest::kDisplayName}});
       return c.AddExtension("b.systemextension", {{"CFBundleShortVersionString", "1.10.0"},
                                                   {"CFBundleDisplayName", camtest::kDisplayName}});
     }},
    {"WithoutVersionNeverChosen",
     [](CameraComputer& c) {
       c.AddExtension("z.systemextension", {{"CFBundleDisplayName", camtest::kDisplayName}});
       return c.AddExtension("a.systemextension",
                             {{"CFBundleShortVersionString", "0.1"}, {"CFBundleDisplayName", camtest::kDisplayName}});
     }},
    {"OnlyWithoutVersion",
     [](CameraComputer& c) {
       c.AddExtension("z.systemextension", {{"CFBundleDisplayName", camtest::kDisplayName}});
       return std::string();
     }},
    {"VersionNotAString",
     [](CameraComputer& c) {
       c.AddExtension("z.systemextension",
                      {{"CFBundleShortVersionString", "#2"}, {"CFBundleDisplayName", camtest::kDisplayName}});
       return std::string();
     }},
    {"ChosenWithoutDisplayName",
     [](CameraComputer& c) {
       c.AddExtension("a.systemextension",
                      {{"CFBundleShortVersionString", "1.0"}, {"CFBundleDisplayName", camtest::kDisplayName}});
       c.AddExtension("b.systemextension", {{"CFBundleShortVersionString", "2.0"}});
       return std::string();
     }},
    {"DisplayNameNotAString",
     [](CameraComputer& c) {
       c.AddExtension("a.systemextension", {{"CFBundleShortVersionString", "1.0"}, {"CFBundleDisplayName", "#7"}});
       return std::string();
     }},
    {"NotASystemExtension",
     [](CameraComputer& c) {
       c.AddExtension("a.bundle",
                      {{"CFBundleShortVersionString", "9.0"}, {"CFBundleDisplayName", camtest::kDisplayName}});
       return c.AddExtension("b.systemextension", {{"CFBundleShortVersionString", "1.0"},
                                                   {"CFBundleDisplayName", camtest::kDisplayName}});
     }},
};

INSTANTIATE_TEST_SUITE_P(Cases, ExtensionChoice, ::testing::ValuesIn(kChoiceCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CameraDevice, NotificationTellsWhetherTheSinkStreamWasFound) {
  CameraComputer computer;
  computer.AddCameraExtension();
  Observer observer;
  {
    VirtualCameraDevice device;
    device.Init();
    EXPECT_EQ(device.Start(), virtual_device::kSuccess);  // no extension publishes the name
  }
  {
    testpeer::TestCameraExtension::Options options;
    options.displayName = camtest::kDisplayName;
    testpeer::TestCameraExtension extension(options);
    VirtualCameraDevice device;
    device.Init();
    EXPECT_EQ(device.Start(), virtual_device::kSuccess);
  }
  const auto seen = observer.Seen();
  ASSERT_EQ(seen.size(), 2u);
  const std::string key = virtual_device::kCameraExtensionCreateStreamSinkNotificationSuccessKey;
  for (size_t i = 0; i < 2; ++i) {
    ASSERT_TRUE(seen[i].user_info);
    ASSERT_EQ(seen[i].user_info->size(), 1u);
    EXPECT_EQ(seen[i].user_info->at(key), i == 0 ? "false" : "true");
  }
}

TEST(CameraDevice, PostNotification) {
  std::vector<platform::Notification> seen;
  const uint64_t token =
      platform::NotificationCenter::Default().AddObserver("", [&](const platform::Notification& n) { seen.push_back(n); });
  virtual_device::PostNotification("", {{"k", "v"}});
  EXPECT_TRUE(seen.empty());
  virtual_device::PostNotification("N", {{"", "v"}, {"k", ""}, {"a", "b"}});
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].name, "N");
  ASSERT_TRUE(seen[0].user_info);
  EXPECT_EQ(*seen[0].user_info, (std::map<std::string, std::string>{{"a", "b"}}));
  virtual_device::PostNotification("M", {});
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_FALSE(seen[1].user_info);
  platform::NotificationCenter::Default().RemoveObserver(token);
}

}  // namespace
