#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <stdlib.h>

#include "platform/audio/simulated_audio_hal.h"
#include "platform/command/system_root.h"
#include "testsupport/env_guard.h"
#include "testsupport/param_names.h"

namespace {

using platform::AudioPropertyAddress;
using platform::SimulatedAudioHal;
namespace sel = platform::audio_selector;

TEST(SimulatedAudioHal, DevicesHaveDistinctNonZeroIdsAndTranslateFromUid) {
  SimulatedAudioHal hal;
  SimulatedAudioHal::DeviceSpec a;
  a.uid = "uid-a";
  a.name = "Speakers";
  auto ida = hal.AddDevice(a);
  SimulatedAudioHal::DeviceSpec b;
  b.uid = "uid-b";
  auto idb = hal.AddDevice(b);
  EXPECT_NE(ida, 0u);
  EXPECT_NE(ida, idb);
  EXPECT_NE(ida, platform::kAudioSystemObjectId);

  uint32_t size = 0;
  ASSERT_EQ(hal.GetPropertyDataSize(platform::kAudioSystemObjectId, {sel::kDevices}, 0, nullptr, &size), 0);
  EXPECT_EQ(size, 8u);
  platform::AudioObjectId found = 0;
  size = sizeof(found);
  ASSERT_EQ(hal.GetPropertyData(platform::kAudioSystemObjectId, {sel::kTranslateUidToDevice}, 5, "uid-b", &size,
                                &found),
            0);
  EXPECT_EQ(found, idb);
  ASSERT_EQ(hal.GetPropertyData(platform::kAudioSystemObjectId, {sel::kTranslateUidToDevice}, 4, "none", &size,
                                &found),
            0);
  EXPECT_EQ(found, 0u);

  hal.RemoveDevice(ida);
  size = 0;
  hal.GetPropertyDataSize(platform::kAudioSystemObjectId, {sel::kDevices}, 0, nullptr, &size);
  EXPECT_EQ(size, 4u);
  uint32_t cut = 8;
  char name[8];
  EXPECT_NE(hal.GetPropertyData(ida, {sel::kDeviceName}, 0, nullptr, &cut, name), 0);
}

TEST(SimulatedAudioHal, NameIsCutToTheBufferAndTerminated) {
  SimulatedAudioHal hal;
  SimulatedAudioHal::DeviceSpec spec;
  spec.name = "A long device name";
  auto id = hal.AddDevice(spec);
  char buf[7];
  uint32_t size = sizeof(buf);
  ASSERT_EQ(hal.GetPropertyData(id, {sel::kDeviceName}, 0, nullptr, &size, buf), 0);
  EXPECT_STREQ(buf, "A long");
}

TEST(SimulatedAudioHal, WritesAreLoggedChangeValuesAndNotifyListeners) {
  SimulatedAudioHal hal;
  SimulatedAudioHal::DeviceSpec spec;
  spec.driver_properties = true;
  auto id = hal.AddDevice(spec);
  int calls = 0;
  auto token = hal.AddPropertyListener(id, {sel::kPort}, [&](platform::AudioObjectId o, const AudioPropertyAddress& a) {
    EXPECT_EQ(o, id);
    EXPECT_EQ(a.selector, sel::kPort);
    ++calls;
  });
  int32_t port = 4321;
  EXPECT_EQ(hal.SetPropertyData(id, {sel::kPort}, 0, nullptr, sizeof(port), &port), 0);
  EXPECT_EQ(hal.Port(id), 4321);
  EXPECT_EQ(calls, 1);
  // The same value again changes nothing and notifies nobody.
  hal.SetPropertyData(id, {sel::kPort}, 0, nullptr, sizeof(port), &port);
  EXPECT_EQ(calls, 1);
  // Wrong size, read-only property, failure injection.
  uint16_t small = 1;
  EXPECT_EQ(hal.SetPropertyData(id, {sel::kPort}, 0, nullptr, sizeof(small), &small),
            platform::audio_status::kBadPropertySize);
  EXPECT_EQ(hal.SetPropertyData(id, {sel::kDeviceName}, 0, nullptr, 2, "x"),
            platform::audio_status::kIllegalOperation);
  hal.FailWrite(id, sel::kPort, 77);
  port = 1;
  EXPECT_EQ(hal.SetPropertyData(id, {sel::kPort}, 0, nullptr, sizeof(port), &port), 77);
  EXPECT_EQ(hal.Port(id), 4321);
  auto writes = hal.Writes();
  ASSERT_EQ(writes.size(), 5u);
  EXPECT_EQ(writes[0].status, 0);
  EXPECT_EQ(writes[4].status, 77);
  hal.RemovePropertyListener(token);
  hal.ClearFailures();
  port = 2;
  hal.SetPropertyData(id, {sel::kPort}, 0, nullptr, sizeof(port), &port);
  EXPECT_EQ(calls, 1);
}

TEST(SimulatedAudioHal, ReadFailuresAtEachStep) {
  SimulatedAudioHal hal;
  hal.AddDevice({});
  uint32_t size = 0;
  hal.FailRead(platform::kAudioSystemObjectId, sel::kDevices, SimulatedAudioHal::ReadStep::kSize, 5);
  EXPECT_EQ(hal.GetPropertyDataSize(platform::kAudioSystemObjectId, {sel::kDevices}, 0, nullptr, &size), 5);
  hal.ClearFailures();
  hal.FailRead(platform::kAudioSystemObjectId, sel::kDevices, SimulatedAudioHal::ReadStep::kData, 6);
  EXPECT_EQ(hal.GetPropertyDataSize(platform::kAudioSystemObjectId, {sel::kDevices}, 0, nullptr, &size), 0);
  uint32_t ids[4];
  size = sizeof(ids);
  EXPECT_EQ(hal.GetPropertyData(platform::kAudioSystemObjectId, {sel::kDevices}, 0, nullptr, &size, ids), 6);
}

TEST(SimulatedAudioHal, DefaultOutputDeviceMustBeADevice) {
  SimulatedAudioHal hal;
  auto id = hal.AddDevice({});
  platform::AudioObjectId bad = 9999;
  EXPECT_NE(hal.SetPropertyData(platform::kAudioSystemObjectId, {sel::kDefaultOutputDevice}, 0, nullptr,
                                sizeof(bad), &bad),
            0);
  EXPECT_EQ(hal.SetPropertyData(platform::kAudioSystemObjectId, {sel::kDefaultOutputDevice}, 0, nullptr, sizeof(id),
                                &id),
            0);
  EXPECT_EQ(hal.DefaultOutputDevice(), id);
  hal.RemoveDevice(id);
  EXPECT_EQ(hal.DefaultOutputDevice(), 0u);
}

TEST(AudioHal, ScopedOverrideNests) {
  auto base = platform::CurrentAudioHal();
  ASSERT_NE(base, nullptr);
  auto a = std::make_shared<SimulatedAudioHal>();
  {
    platform::ScopedAudioHal scope_a(a);
    EXPECT_EQ(platform::CurrentAudioHal(), a);
    auto b = std::make_shared<SimulatedAudioHal>();
    {
      platform::ScopedAudioHal scope_b(b);
      EXPECT_EQ(platform::CurrentAudioHal(), b);
    }
    EXPECT_EQ(platform::CurrentAudioHal(), a);
  }
  EXPECT_EQ(platform::CurrentAudioHal(), base);
}

}  // namespace

namespace {

// A fake system root for the restart of the simulated audio daemon.
class DaemonRestartTest : public ::testing::Test {
 protected:
  DaemonRestartTest() {
    std::string pattern = (std::filesystem::temp_directory_path() / "hal-restart-XXXXXX").string();
    root_ = ::mkdtemp(pattern.data());
    scoped_root_ = std::make_unique<platform::ScopedSystemRoot>(root_);
  }
  ~DaemonRestartTest() override {
    scoped_root_.reset();
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  void InstallBundle(const std::string& name) {
    std::filesystem::create_directories(root_ + "/Library/Audio/Plug-Ins/HAL/" + name + "/Contents");
  }

  std::string root_;
  std::unique_ptr<platform::ScopedSystemRoot> scoped_root_;
  SimulatedAudioHal hal_;
};

TEST_F(DaemonRestartTest, DriverDevicesFollowTheInstalledBundles) {
  SimulatedAudioHal::DeviceSpec user;
  user.uid = "user";
  user.volume = 0.2f;
  const auto speaker = hal_.AddDevice(user);
  hal_.SetDefaultOutputDevice(speaker);
  hal_.SetDefaultInputDevice(speaker);
  std::atomic<int> device_notices{0};
  hal_.AddPropertyListener(platform::kAudioSystemObjectId, {platform::audio_selector::kDevices},
                           [&](platform::AudioObjectId, const AudioPropertyAddress&) { ++device_notices; });

  // No bundle: nothing comes, the defaults stay.
  hal_.RestartDaemon();
  EXPECT_EQ(hal_.DeviceByUid("ZentorAudioDevice_UID"), 0u);
  EXPECT_EQ(hal_.DefaultOutputDevice(), speaker);
  EXPECT_EQ(device_notices.load(), 1);

  InstallBundle("ZentorAudio.driver");
  InstallBundle("Other.driver");
  hal_.RestartDaemon();
  const auto output = hal_.DeviceByUid("ZentorAudioDevice_UID");
  const auto input = hal_.DeviceByUid("ZentorAudioDevice2_UID");
  ASSERT_NE(output, 0u);
  ASSERT_NE(input, 0u);
  EXPECT_EQ(hal_.DefaultOutputDevice(), output);
  EXPECT_EQ(hal_.DefaultInputDevice(), input);
  EXPECT_FLOAT_EQ(hal_.Volume(speaker), 1.0f);
  EXPECT_EQ(hal_.Int32Property(input, platform::AudioFourCC("mprt")), 0);
  EXPECT_EQ(device_notices.load(), 2);

  // A second restart replaces the driver devices instead of adding more.
  hal_.RestartDaemon();
  EXPECT_NE(hal_.DeviceByUid("ZentorAudioDevice_UID"), output);
  uint32_t size = 0;
  ASSERT_EQ(hal_.GetPropertyDataSize(platform::kAudioSystemObjectId, {platform::audio_selector::kDevices}, 0,
                                     nullptr, &size),
            0);
  EXPECT_EQ(size, 3 * sizeof(platform::AudioObjectId));

  // A table without devices for the bundle: the driver devices go.
  hal_.SetDriverDevices("ZentorAudio.driver", {});
  hal_.RestartDaemon();
  EXPECT_EQ(hal_.DeviceByUid("ZentorAudioDevice_UID"), 0u);
  EXPECT_EQ(hal_.RestartCount(), 4);
}

// The simulated back end as a program picks it: the drivers installed in the
// system root have their devices from the start (the virtual microphone with
// the environment's port); without them there are none.
TEST_F(DaemonRestartTest, SimulatedBackEndStartsWithTheInstalledDrivers) {
  testsupport::EnvGuard env("PLATFORM_AUDIO_HAL_MIC_PORT", "56361");
  auto bare = std::dynamic_pointer_cast<SimulatedAudioHal>(platform::MakeAudioHal("SIMULATED"));
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->DeviceByUid("ZentorAudioDevice2_UID"), 0u);

  InstallBundle("ZentorAudio.driver");
  auto hal = std::dynamic_pointer_cast<SimulatedAudioHal>(platform::MakeAudioHal("SIMULATED"));
  ASSERT_NE(hal, nullptr);
  EXPECT_NE(hal->DeviceByUid("ZentorAudioDevice_UID"), 0u);
  const auto input = hal->DeviceByUid("ZentorAudioDevice2_UID");
  ASSERT_NE(input, 0u);
  EXPECT_EQ(hal->Int32Property(input, platform::AudioFourCC("mprt")), 56361);
  EXPECT_EQ(hal->RestartCount(), 1);
}

}  // namespace

namespace {

struct MicPortCase {
  const char* env;  // null: unset
  int32_t port;
};

void PrintTo(const MicPortCase& c, std::ostream* os) {
  if (!c.env) { *os << "unset"; } else if (!*c.env) { *os << "empty"; } else { *os << "env " << c.env; }
}

class MicPortTest : public DaemonRestartTest, public ::testing::WithParamInterface<MicPortCase> {};

// The virtual microphone's 'mprt', read as the microphone feeder reads it,
// names the port of the environment once the driver's devices come, and
// again after a second restart; anything but a port number leaves 0.
TEST_P(MicPortTest, VirtualMicrophonePublishesTheEnvironmentPort) {
  testsupport::EnvGuard env("PLATFORM_AUDIO_HAL_MIC_PORT",
                            GetParam().env ? std::optional<std::string>(GetParam().env) : std::nullopt);
  SimulatedAudioHal hal;
  InstallBundle("ZentorAudio.driver");
  for (int restart = 0; restart < 2; ++restart) {
    hal.RestartDaemon();
    const auto input = hal.DeviceByUid("ZentorAudioDevice2_UID");
    ASSERT_NE(input, 0u);
    int32_t value = -1;
    uint32_t size = sizeof(value);
    ASSERT_EQ(hal.GetPropertyData(input, {platform::AudioFourCC("mprt")}, 0, nullptr, &size, &value), 0);
    EXPECT_EQ(size, sizeof(value));
    EXPECT_EQ(value, GetParam().port) << (GetParam().env ? GetParam().env : "(unset)");
    // The output device has no such port.
    EXPECT_FALSE(hal.Int32Property(hal.DeviceByUid("ZentorAudioDevice_UID"), platform::AudioFourCC("mprt")));
  }
}

INSTANTIATE_TEST_SUITE_P(Env, MicPortTest,
                         ::testing::Values(MicPortCase{nullptr, 0}, MicPortCase{"", 0}, MicPortCase{"56360", 56360},
                                           MicPortCase{"1", 1}, MicPortCase{"65535", 65535},
                                           MicPortCase{"0", 0}, MicPortCase{"65536", 0}, MicPortCase{"-5", 0},
                                           MicPortCase{"12ab", 0}, MicPortCase{"port", 0}), testsupport::PrintedName());

}  // namespace
