#include "utils/audio_device_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "driver_test_support.h"
#include "platform/audio/simulated_audio_hal.h"

namespace {

using driver_manager::AudioDeviceManager;
using platform::SimulatedAudioHal;
namespace sel = platform::audio_selector;

// Two devices: "speaker" with volume and mute controls (the default output
// and input), "bare" without controls.
class AudioDeviceManagerTest : public ::testing::Test {
 protected:
  AudioDeviceManagerTest() {
    SimulatedAudioHal::DeviceSpec speaker;
    speaker.uid = "speaker-uid";
    speaker.volume = 0.25f;
    speaker.mute = true;
    speaker_ = hal_->AddDevice(speaker);
    SimulatedAudioHal::DeviceSpec bare;
    bare.uid = "bare-uid";
    bare.has_volume = false;
    bare.has_mute = false;
    bare_ = hal_->AddDevice(bare);
    hal_->SetDefaultOutputDevice(speaker_);
    hal_->SetDefaultInputDevice(speaker_);
    hal_->ClearWrites();
  }

  std::shared_ptr<SimulatedAudioHal> hal_ = std::make_shared<SimulatedAudioHal>();
  platform::ScopedAudioHal scoped_{hal_};
  platform::AudioObjectId speaker_ = 0;
  platform::AudioObjectId bare_ = 0;
  AudioDeviceManager manager_;
};

enum class Op { kSetDefaultOutput, kSetDefaultInput, kSetVolume };

struct Case {
  const char* name;
  Op op;
  // "speaker", "bare" or a literal id text.
  std::string id;
  bool fail_write;
  bool result;  // of SetDefaultDeviceById
  size_t writes;
  const char* log;  // expected once more in the log; null: none
};

TEST_F(AudioDeviceManagerTest, SetDefaultAndVolumeTable) {
  const Case cases[] = {
      {"current default output", Op::kSetDefaultOutput, "speaker", false, true, 0, nullptr},
      {"current default input", Op::kSetDefaultInput, "speaker", false, true, 0, nullptr},
      {"empty id", Op::kSetDefaultOutput, "", false, false, 0, nullptr},
      {"other output", Op::kSetDefaultOutput, "bare", false, true, 1, nullptr},
      {"other input", Op::kSetDefaultInput, "bare", false, true, 1, nullptr},
      {"refused write", Op::kSetDefaultOutput, "bare", true, false, 1, "Fail to SetDefaultDeviceById("},
      {"non-decimal id", Op::kSetDefaultOutput, "12ab", false, false, 0, nullptr},
      {"negative id", Op::kSetDefaultInput, "-5", false, false, 0, nullptr},
      {"too large id", Op::kSetDefaultInput, "99999999999", false, false, 0, nullptr},
      {"volume empty id", Op::kSetVolume, "", false, false, 0, nullptr},
      {"volume", Op::kSetVolume, "speaker", false, false, 1, "set volume: 0.75, device_id: "},
      {"volume no control", Op::kSetVolume, "bare", false, false, 0, nullptr},
      {"volume non-decimal id", Op::kSetVolume, "x1", false, false, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hal_->SetDefaultOutputDevice(speaker_);
    hal_->SetDefaultInputDevice(speaker_);
    hal_->ClearFailures();
    hal_->ClearWrites();
    std::string id = c.id == "speaker" ? std::to_string(speaker_) : c.id == "bare" ? std::to_string(bare_) : c.id;
    if (c.fail_write) {
      hal_->FailWrite(platform::kAudioSystemObjectId, sel::kDefaultOutputDevice);
      hal_->FailWrite(platform::kAudioSystemObjectId, sel::kDefaultInputDevice);
    }
    const size_t set_logs = dm_test::Logged("Fail to SetDefaultDeviceById");
    const size_t volume_logs = dm_test::Logged("set volume:");
    const size_t expected_log = c.log ? dm_test::Logged(c.log) : 0;
    switch (c.op) {
      case Op::kSetDefaultOutput:
      case Op::kSetDefaultInput: {
        bool input = c.op == Op::kSetDefaultInput;
        bool ok = false;
        EXPECT_NO_THROW(ok = manager_.SetDefaultDeviceById(id, input));
        EXPECT_EQ(ok, c.result);
        if (c.result && c.writes) {
          EXPECT_EQ(input ? hal_->DefaultInputDevice() : hal_->DefaultOutputDevice(), bare_);
          EXPECT_EQ(input ? hal_->DefaultOutputDevice() : hal_->DefaultInputDevice(), speaker_);
        }
        break;
      }
      case Op::kSetVolume:
        EXPECT_NO_THROW(manager_.SetVolume(id, 0.75f));
        if (c.writes) {
          EXPECT_FLOAT_EQ(hal_->Volume(speaker_), 0.75f);
        }
        break;
    }
    EXPECT_EQ(hal_->Writes().size(), c.writes);
    if (c.log) {
      EXPECT_EQ(dm_test::Logged(c.log), expected_log + 1);
    }
    if (c.op == Op::kSetVolume) {
      // Logged whenever the id parses, with or without a control.
      EXPECT_EQ(dm_test::Logged("set volume:"), volume_logs + (c.id == "speaker" || c.id == "bare" ? 1u : 0u));
    } else if (c.result || c.id.empty()) {
      EXPECT_EQ(dm_test::Logged("Fail to SetDefaultDeviceById"), set_logs);
    }
  }
}

TEST_F(AudioDeviceManagerTest, GetDefaultDeviceIdPerDirection) {
  hal_->SetDefaultInputDevice(bare_);
  EXPECT_EQ(manager_.GetDefaultDeviceId(false), std::to_string(speaker_));
  EXPECT_EQ(manager_.GetDefaultDeviceId(true), std::to_string(bare_));
}

TEST_F(AudioDeviceManagerTest, UnreadableDefaultReadsZero) {
  hal_->FailRead(platform::kAudioSystemObjectId, sel::kDefaultOutputDevice, SimulatedAudioHal::ReadStep::kData);
  hal_->FailRead(platform::kAudioSystemObjectId, sel::kDefaultInputDevice, SimulatedAudioHal::ReadStep::kData);
  EXPECT_EQ(manager_.GetDefaultDeviceId(false), "0");
  EXPECT_EQ(manager_.GetDefaultDeviceId(true), "0");
}

TEST_F(AudioDeviceManagerTest, GetDeviceInfoTable) {
  struct InfoCase {
    const char* name;
    std::function<std::string()> id;
    std::function<void()> prepare;
    float volume;
    bool mute;
  };
  const InfoCase cases[] = {
      {"with controls", [&] { return std::to_string(speaker_); }, [] {}, 0.25f, true},
      {"without controls", [&] { return std::to_string(bare_); }, [] {}, 0.0f, false},
      {"unknown device", [] { return std::string("4242"); }, [] {}, 0.0f, false},
      {"non-decimal id", [] { return std::string("abc"); }, [] {}, 0.0f, false},
      {"control list unreadable", [&] { return std::to_string(speaker_); },
       [&] { hal_->FailRead(speaker_, sel::kControlList, SimulatedAudioHal::ReadStep::kData); }, 0.0f, false},
      {"values unreadable", [&] { return std::to_string(speaker_); },
       [&] {
         hal_->FailRead(hal_->VolumeControl(speaker_), sel::kScalarValue, SimulatedAudioHal::ReadStep::kData);
         hal_->FailRead(hal_->MuteControl(speaker_), sel::kBooleanValue, SimulatedAudioHal::ReadStep::kData);
       },
       0.0f, false},
  };
  for (const InfoCase& c : cases) {
    SCOPED_TRACE(c.name);
    hal_->ClearFailures();
    c.prepare();
    std::string id = c.id();
    driver_manager::AudioDeviceInfo info;
    EXPECT_NO_THROW(info = manager_.GetDeviceInfo(id));
    EXPECT_EQ(info.id, id);
    EXPECT_FLOAT_EQ(info.volume, c.volume);
    EXPECT_EQ(info.mute, c.mute);
  }
  EXPECT_TRUE(hal_->Writes().empty());
}

}  // namespace
