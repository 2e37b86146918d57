// App Nap, environment switches and hardware answers over the platform's
// recording and simulated back ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <thread>
#include <vector>

#include "orrin/utils/app_nap/app_nap.h"
#include "orrin/utils/env/env.h"
#include "orrin/utils/hardware/hardware.h"
#include "platform/activity/process_activity.h"
#include "platform/audio/simulated_audio_hal.h"
#include "platform/bluetooth/bluetooth_power.h"
#include "platform/system_version.h"
#include "testsupport/env_guard.h"

namespace {

using Call = platform::RecordingProcessActivity::Call;

class AppNapTest : public ::testing::Test {
 protected:
  std::shared_ptr<platform::RecordingProcessActivity> activity_ =
      std::make_shared<platform::RecordingProcessActivity>();
  platform::ScopedProcessActivity scoped_{activity_};
};

TEST_F(AppNapTest, SecondDisableDoesNotCountAndOneRestoreEnds) {
  kvs::utils::AppNapDisable();
  kvs::utils::AppNapDisable();
  ASSERT_EQ(activity_->Active().size(), 1u);
  kvs::utils::AppNapRestore();
  const auto calls = activity_->Calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].kind, Call::Kind::kBegin);
  EXPECT_EQ(calls[0].options, 0xFF00FFFFFFULL);
  EXPECT_EQ(calls[0].reason, "this is latency-critical app");
  EXPECT_EQ(calls[1].kind, Call::Kind::kEnd);
  EXPECT_EQ(calls[1].token, calls[0].token);
  EXPECT_TRUE(activity_->Active().empty());
  // A later connect begins a new activity.
  kvs::utils::AppNapDisable();
  EXPECT_EQ(activity_->Active().size(), 1u);
  kvs::utils::AppNapRestore();
  EXPECT_TRUE(activity_->Active().empty());
}

TEST_F(AppNapTest, RestoreWithNothingHeldDoesNothing) {
  kvs::utils::AppNapRestore();
  kvs::utils::AppNapRestore();
  EXPECT_TRUE(activity_->Calls().empty());
}

// Connects and disconnects on many threads: every begun activity is ended
// exactly once and none is left behind (run under TSan too).
TEST_F(AppNapTest, ConcurrentConnectAndDisconnectKeepTokenConsistent) {
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&go, t] {
      while (!go) std::this_thread::yield();
      for (int i = 0; i < 2000; ++i) {
        if ((i + t) % 2 == 0) {
          kvs::utils::AppNapDisable();
        } else {
          kvs::utils::AppNapRestore();
        }
      }
    });
  }
  go = true;
  for (auto& th : threads) th.join();
  kvs::utils::AppNapRestore();
  EXPECT_TRUE(activity_->Active().empty());
  size_t begins = 0;
  size_t ends = 0;
  std::vector<uint64_t> begun;
  for (const auto& c : activity_->Calls()) {
    if (c.kind == Call::Kind::kBegin) {
      ++begins;
      begun.push_back(c.token);
    } else {
      ++ends;
      // Only tokens that were begun are ended.
      EXPECT_NE(std::find(begun.begin(), begun.end(), c.token), begun.end());
    }
  }
  EXPECT_GT(begins, 0u);
  EXPECT_EQ(begins, ends);
}

TEST(EnvTest, EnvToBoolTable) {
  struct Case {
    const char* value;  // nullptr: unset
    bool expected;
  } cases[] = {{"ON", true},  {"True", true}, {"1", true},  {"on", true},    {"TRUE", true},
               {"yes", false}, {"0", false},  {"on ", false}, {" true", false}, {"", false},
               {nullptr, false}, {"10", false}, {"onn", false}};
  for (const auto& c : cases) {
    testsupport::EnvGuard env("KVS_TEST_SWITCH", c.value ? std::optional<std::string>(c.value) : std::nullopt);
    EXPECT_EQ(kvs::utils::EnvToBool("KVS_TEST_SWITCH"), c.expected) << (c.value ? c.value : "(unset)");
  }
  EXPECT_FALSE(kvs::utils::EnvToBool(nullptr));
}

TEST(EnvTest, GetEnv) {
  EXPECT_EQ(kvs::utils::GetEnv(nullptr), "");
  {
    testsupport::EnvGuard env("KVS_TEST_TEXT", std::nullopt);
    EXPECT_EQ(kvs::utils::GetEnv("KVS_TEST_TEXT"), "");
  }
  testsupport::EnvGuard env("KVS_TEST_TEXT", " Mixed Case ");
  EXPECT_EQ(kvs::utils::GetEnv("KVS_TEST_TEXT"), " Mixed Case ");
}

TEST(HardwareTest, BluetoothFollowsTheControllerPowerState) {
  EXPECT_TRUE(kvs::utils::IsBluetoothSupported());
  struct Case {
    platform::BluetoothPower power;
    bool enabled;
  } cases[] = {{platform::BluetoothPower::kOn, true},
               {platform::BluetoothPower::kOff, false},
               {platform::BluetoothPower::kNoController, false}};
  for (const auto& c : cases) {
    platform::ScopedBluetoothPower power(c.power);
    EXPECT_EQ(kvs::utils::IsBluetoothEnabled(), c.enabled) << int(c.power);
    EXPECT_TRUE(kvs::utils::IsBluetoothSupported());
  }
}

TEST(HardwareTest, MicrophoneIsAnInputDeviceOtherThanTheVirtualOnes) {
  EXPECT_TRUE(kvs::utils::IsMicrophoneEnabled());
  auto hal = std::make_shared<platform::SimulatedAudioHal>();
  platform::ScopedAudioHal scoped(hal);
  platform::ScopedSystemVersion version({14, 0, 0});
  platform::SimulatedAudioHal::DeviceSpec speaker;
  speaker.uid = "speaker";
  hal->AddDevice(speaker);
  EXPECT_FALSE(kvs::utils::IsMicrophoneSupported()) << "an output device alone";

  // The suite's virtual devices, its input one included, do not count.
  platform::SimulatedAudioHal::DeviceSpec virtual_input;
  virtual_input.uid = "ZentorAudioDevice2_UID";
  virtual_input.stream_directions = {1};
  hal->AddDevice(virtual_input);
  platform::SimulatedAudioHal::DeviceSpec virtual_output;
  virtual_output.uid = "ZentorAudioDevice_UID";
  virtual_output.stream_directions = {0, 1};
  hal->AddDevice(virtual_output);
  EXPECT_FALSE(kvs::utils::IsMicrophoneSupported()) << "the virtual devices alone";

  platform::SimulatedAudioHal::DeviceSpec headset;
  headset.uid = "headset";
  headset.stream_directions = {0, 1};
  const auto headset_id = hal->AddDevice(headset);
  EXPECT_TRUE(kvs::utils::IsMicrophoneEnabled());
  EXPECT_TRUE(kvs::utils::IsMicrophoneSupported());
  {
    platform::ScopedSystemVersion old({10, 14, 0});
    EXPECT_FALSE(kvs::utils::IsMicrophoneSupported()) << "before 10.15";
  }
  {
    platform::ScopedSystemVersion first({10, 15, 0});
    EXPECT_TRUE(kvs::utils::IsMicrophoneSupported());
  }
  // A device whose UID or stream list cannot be read is passed over.
  hal->FailRead(headset_id, platform::audio_selector::kDeviceUid, platform::SimulatedAudioHal::ReadStep::kData);
  EXPECT_FALSE(kvs::utils::IsMicrophoneSupported());
  hal->ClearFailures();
  hal->FailRead(headset_id, platform::audio_selector::kStreams, platform::SimulatedAudioHal::ReadStep::kSize);
  EXPECT_FALSE(kvs::utils::IsMicrophoneSupported());
  hal->ClearFailures();
  EXPECT_TRUE(kvs::utils::IsMicrophoneSupported());
  hal->RemoveDevice(headset_id);
  EXPECT_FALSE(kvs::utils::IsMicrophoneSupported());
}

}  // namespace
