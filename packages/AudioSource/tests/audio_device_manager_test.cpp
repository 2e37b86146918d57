#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "AudioSource/device/macos/audio_device_manager.h"
#include "platform/audio/simulated_audio_hal.h"
#include "platform/notification_center.h"
#include "testsupport/log_file.h"

namespace {

using audiosource::AudioDeviceManager;
using platform::SimulatedAudioHal;
namespace sel = platform::audio_selector;
using ReadStep = SimulatedAudioHal::ReadStep;

class DeviceManagerTest : public ::testing::Test {
 public:
  void SetUp() override {
    speakers_ = Add("spk-uid", "Built-in Speakers", {0}, true, 0.6f);
    mic_ = Add("mic-uid", "Built-in Microphone", {0, 1}, true, 0.3f);
    line_out_ = Add("line-uid", "Built-in Line Out", {0}, true, 0.9f, true);
    long_name_ = Add("long-uid", std::string(55, 'x') + "HEADTAILNAME", {0}, true, 0.1f);
    bare_ = Add("bare-uid", "Bare Output", {0}, false, 0.0f);
    hal_->SetDefaultOutputDevice(speakers_);
  }

  platform::AudioObjectId Add(const std::string& uid, const std::string& name, std::vector<uint32_t> dirs,
                              bool controls, float volume, bool mute = false) {
    SimulatedAudioHal::DeviceSpec spec;
    spec.uid = uid;
    spec.name = name;
    spec.stream_directions = std::move(dirs);
    spec.has_volume = spec.has_mute = controls;
    spec.volume = volume;
    spec.mute = mute;
    spec.driver_properties = true;
    return hal_->AddDevice(spec);
  }

  static std::string Id(platform::AudioObjectId id) { return std::to_string(id); }

  std::shared_ptr<SimulatedAudioHal> hal_ = std::make_shared<SimulatedAudioHal>();
  platform::ScopedAudioHal scope_{hal_};
  AudioDeviceManager manager_;
  platform::AudioObjectId speakers_ = 0, mic_ = 0, line_out_ = 0, long_name_ = 0, bare_ = 0;
};

TEST_F(DeviceManagerTest, Lookups) {
  struct Case {
    const char* what;
    std::function<void(SimulatedAudioHal&)> setup;
    std::function<std::string(AudioDeviceManager&)> call;
    std::function<std::string(DeviceManagerTest&)> expected;
  };
  const Case cases[] = {
      {"uid hit", nullptr, [](auto& m) { return m.FindDeviceIdByHardwareId("mic-uid"); },
       [](auto& t) { return Id(t.mic_); }},
      {"uid miss", nullptr, [](auto& m) { return m.FindDeviceIdByHardwareId("nobody"); },
       [](auto&) { return std::string(); }},
      {"uid read fails",
       [](auto& h) { h.FailRead(platform::kAudioSystemObjectId, sel::kTranslateUidToDevice, ReadStep::kData); },
       [](auto& m) { return m.FindDeviceIdByHardwareId("mic-uid"); }, [](auto&) { return std::string(); }},
      {"part of an output name", nullptr, [](auto& m) { return m.FindDeviceIdByDeviceName("Speak", false); },
       [](auto& t) { return Id(t.speakers_); }},
      {"output name asked as input", nullptr, [](auto& m) { return m.FindDeviceIdByDeviceName("Speak", true); },
       [](auto&) { return std::string(); }},
      {"one input stream makes an input", nullptr,
       [](auto& m) { return m.FindDeviceIdByDeviceName("Built-in", true); }, [](auto& t) { return Id(t.mic_); }},
      {"first output in list order", nullptr, [](auto& m) { return m.FindDeviceIdByDeviceName("Built-in", false); },
       [](auto& t) { return Id(t.speakers_); }},
      {"case-sensitive", nullptr, [](auto& m) { return m.FindDeviceIdByDeviceName("built-in", false); },
       [](auto&) { return std::string(); }},
      {"unreadable name is skipped", nullptr, nullptr, nullptr},  // filled below
      {"name within 63 bytes", nullptr, [](auto& m) { return m.FindDeviceIdByDeviceName("xHEAD", false); },
       [](auto& t) { return Id(t.long_name_); }},
      {"name beyond the 64-byte buffer", nullptr,
       [](auto& m) { return m.FindDeviceIdByDeviceName("TAILNAME", false); }, [](auto&) { return std::string(); }},
      {"device list unreadable",
       [](auto& h) { h.FailRead(platform::kAudioSystemObjectId, sel::kDevices, ReadStep::kSize); },
       [](auto& m) { return m.FindDeviceIdByDeviceName("Speak", false); }, [](auto&) { return std::string(); }},
      {"default output", nullptr, [](auto& m) { return m.GetDefaultDeviceId(); },
       [](auto& t) { return Id(t.speakers_); }},
      {"default output unreadable",
       [](auto& h) { h.FailRead(platform::kAudioSystemObjectId, sel::kDefaultOutputDevice, ReadStep::kData); },
       [](auto& m) { return m.GetDefaultDeviceId(); }, [](auto&) { return std::string("0"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    hal_->ClearFailures();
    if (!c.call) {
      hal_->FailRead(speakers_, sel::kDeviceName, ReadStep::kData);
      EXPECT_EQ(manager_.FindDeviceIdByDeviceName("Built-in", false), Id(line_out_));
      continue;
    }
    if (c.setup) c.setup(*hal_);
    EXPECT_EQ(c.call(manager_), c.expected(*this));
  }
  EXPECT_TRUE(hal_->Writes().empty());
}

TEST_F(DeviceManagerTest, StreamWithUnreadableDirectionIsSkipped) {
  auto streams = hal_->Streams(mic_);
  ASSERT_EQ(streams.size(), 2u);
  hal_->FailRead(streams[1], sel::kStreamDirection, ReadStep::kData);
  EXPECT_EQ(manager_.FindDeviceIdByDeviceName("Microphone", false), Id(mic_));
  EXPECT_EQ(manager_.FindDeviceIdByDeviceName("Microphone", true), "");
}

TEST_F(DeviceManagerTest, ListReadFailuresAreLogged) {
  const std::string stm = std::to_string(sel::kStreams);
  hal_->FailRead(mic_, sel::kStreams, ReadStep::kSize);
  EXPECT_EQ(manager_.FindDeviceIdByDeviceName("Microphone", true), "");
  EXPECT_FALSE(testsupport::GrepOwnLog("Failed to read size of property " + stm + " for device/object " + Id(mic_))
                   .empty());
  hal_->ClearFailures();
  hal_->FailRead(mic_, sel::kStreams, ReadStep::kData);
  EXPECT_EQ(manager_.FindDeviceIdByDeviceName("Microphone", true), "");
  EXPECT_FALSE(
      testsupport::GrepOwnLog("Failed to read object IDs from property " + stm + " for device/object " + Id(mic_))
          .empty());
}

TEST_F(DeviceManagerTest, SetDefaultDevice) {
  manager_.SetDefaultDeviceById(Id(speakers_));
  manager_.SetDefaultDeviceById("");
  EXPECT_TRUE(hal_->Writes().empty());
  EXPECT_TRUE(testsupport::GrepOwnLog("SetDefaultDeviceById").empty());

  manager_.SetDefaultDeviceById(Id(mic_));
  EXPECT_EQ(hal_->DefaultOutputDevice(), mic_);
  ASSERT_EQ(hal_->Writes().size(), 1u);
  EXPECT_EQ(hal_->Writes()[0].address.selector, sel::kDefaultOutputDevice);

  hal_->FailWrite(platform::kAudioSystemObjectId, sel::kDefaultOutputDevice, -50);
  manager_.SetDefaultDeviceById(Id(line_out_));
  EXPECT_EQ(hal_->DefaultOutputDevice(), mic_);
  EXPECT_FALSE(testsupport::GrepOwnLog("Fail to SetDefaultDeviceById(" + Id(line_out_) + "): -50").empty());
}

TEST_F(DeviceManagerTest, DeviceInfo) {
  auto info = manager_.GetDeviceInfo(Id(line_out_));
  EXPECT_EQ(info.id, Id(line_out_));
  EXPECT_FLOAT_EQ(info.volume, 0.9f);
  EXPECT_TRUE(info.mute);
  info = manager_.GetDeviceInfo(Id(bare_));
  EXPECT_EQ(info.volume, 0.0f);
  EXPECT_FALSE(info.mute);
  hal_->FailRead(hal_->VolumeControl(speakers_), sel::kScalarValue, ReadStep::kData);
  EXPECT_EQ(manager_.GetDeviceInfo(Id(speakers_)).volume, 0.0f);
}

TEST_F(DeviceManagerTest, Setters) {
  manager_.SetVolume(Id(speakers_), 0.25f);
  EXPECT_FLOAT_EQ(hal_->Volume(speakers_), 0.25f);
  EXPECT_FALSE(testsupport::GrepOwnLog("set volume: 0.25, device_id: " + Id(speakers_)).empty());

  manager_.SetMute(Id(speakers_), true);
  EXPECT_TRUE(hal_->Mute(speakers_));
  manager_.SetMute(Id(speakers_), false);
  EXPECT_FALSE(hal_->Mute(speakers_));
  manager_.SetVisible(Id(speakers_), false);
  EXPECT_EQ(hal_->Hidden(speakers_), 1);
  manager_.SetVisible(Id(speakers_), true);
  EXPECT_EQ(hal_->Hidden(speakers_), 0);

  auto writes = hal_->Writes();
  ASSERT_EQ(writes.size(), 5u);
  auto value = [&](size_t i) {
    uint32_t v = 0;
    EXPECT_EQ(writes[i].data.size(), 4u);
    std::memcpy(&v, writes[i].data.data(), 4);
    return v;
  };
  EXPECT_EQ(writes[0].object, hal_->VolumeControl(speakers_));
  EXPECT_EQ(writes[1].object, hal_->MuteControl(speakers_));
  EXPECT_EQ(writes[1].address.selector, sel::kBooleanValue);
  EXPECT_EQ(value(1), 1u);
  EXPECT_EQ(value(2), 0u);
  EXPECT_EQ(writes[3].object, speakers_);
  EXPECT_EQ(writes[3].address.selector, sel::kHidden);
  EXPECT_EQ(value(3), 1u);
  EXPECT_EQ(value(4), 0u);
}

TEST_F(DeviceManagerTest, IdsThatAreNotDecimalNumbersWriteNothing) {
  for (const char* id : {"abc", "12x", "-1", " 12", "+5", "99999999999", "0x10"}) {
    SCOPED_TRACE(id);
    EXPECT_NO_THROW({
      manager_.SetDefaultDeviceById(id);
      manager_.SetVolume(id, 0.5f);
      manager_.SetMute(id, true);
      manager_.SetVisible(id, false);
      auto info = manager_.GetDeviceInfo(id);
      EXPECT_EQ(info.id, id);
      EXPECT_EQ(info.volume, 0.0f);
    });
  }
  EXPECT_TRUE(hal_->Writes().empty());
}

TEST_F(DeviceManagerTest, MonitorDeviceRegistersNothing) {
  struct Monitor : AudioDeviceManager::IMonitor {
    void OnVolumeChanged(float) override { ADD_FAILURE(); }
    void OnMuteChanged(bool) override { ADD_FAILURE(); }
  };
  manager_.MonitorDevice(Id(speakers_), std::make_shared<Monitor>());
  EXPECT_EQ(hal_->ListenerCount(), 0u);
  manager_.SetVolume(Id(speakers_), 0.1f);
  manager_.MonitorDevice(Id(speakers_), nullptr);
  EXPECT_TRUE(manager_.Init());
}

TEST(PostAudioNotification, PostsOnTheCallingThreadAndLeavesOutEmptyPairs) {
  auto& center = platform::NotificationCenter::Default();
  std::vector<platform::Notification> seen;
  std::vector<std::thread::id> threads;
  auto token = center.AddObserver("", [&](const platform::Notification& n) {
    seen.push_back(n);
    threads.push_back(std::this_thread::get_id());
  });
  audiosource::PostAudioNotification("", {{"k", "v"}});
  EXPECT_TRUE(seen.empty());
  audiosource::PostAudioNotification("Plain", {});
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].name, "Plain");
  EXPECT_FALSE(seen[0].user_info.has_value());
  audiosource::PostAudioNotification("VirtualAudioApplyNotification",
                                     {{"VirtualAudioApplyNotificationTypeKey", "virtual_device"},
                                      {"", "x"},
                                      {"empty", ""}});
  ASSERT_EQ(seen.size(), 2u);
  ASSERT_TRUE(seen[1].user_info.has_value());
  EXPECT_EQ(*seen[1].user_info,
            (std::map<std::string, std::string>{{"VirtualAudioApplyNotificationTypeKey", "virtual_device"}}));
  for (auto id : threads) EXPECT_EQ(id, std::this_thread::get_id());
  center.RemoveObserver(token);
}

}  // namespace
