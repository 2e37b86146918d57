// The device control policies and their factory over simulated audio devices.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "AudioSource/device/audio_device_control_policy_factory.h"
#include "AudioSource/device/dongle_audio_device_control_policy.h"
#include "AudioSource/device/local_audio_device_control_policy.h"
#include "AudioSource/device/none_audio_device_control_policy.h"
#include "AudioSource/device/virtual_audio_device_control_policy.h"
#include "policy_fixture.h"
#include "testsupport/env_guard.h"

namespace {

using namespace audiosource;
using namespace policytest;
using namespace std::chrono_literals;
namespace sel = platform::audio_selector;

constexpr const char* kBackupVar = "AUDIO_SOURCE_VIRTUAL_DEVICE_USE_BACKUP_POLICY";

TEST(PolicyFactoryTest, TypesZeroToThreeOnly) {
  platform::ScopedSystemVersion v({14, 0, 0});
  AudioDeviceControlPolicyFactory f;
  EXPECT_TRUE(
      std::dynamic_pointer_cast<TamselDeviceControlPolicy>(f.CreatePolicy(AudioDeviceControlPolicyFactory::kDongle)));
  EXPECT_TRUE(std::dynamic_pointer_cast<LocalAudioDeviceControlPolicy>(
      f.CreatePolicy(AudioDeviceControlPolicyFactory::kLocal)));
  EXPECT_TRUE(std::dynamic_pointer_cast<VirtualAudioDeviceControlPolicy>(
      f.CreatePolicy(AudioDeviceControlPolicyFactory::kVirtual)));
  EXPECT_TRUE(
      std::dynamic_pointer_cast<NoneAudioDeviceControlPolicy>(f.CreatePolicy(AudioDeviceControlPolicyFactory::kNone)));
  for (int32_t t : {-1, 4, 7}) {
    EXPECT_FALSE(f.CreatePolicy(static_cast<AudioDeviceControlPolicyFactory::PolicyType>(t))) << t;
  }
  // Init is not called: the local policy names no device before Apply.
  LogMark mark;
  auto local = f.CreatePolicy(AudioDeviceControlPolicyFactory::kLocal);
  EXPECT_EQ(local->GetId(), "");
  auto dongle = f.CreatePolicy(AudioDeviceControlPolicyFactory::kDongle);
  EXPECT_FALSE(mark.Has("No dongle audio device found"));
}

// ---- dongle ----

class DonglePolicyTest : public Devices {};

TEST_F(DonglePolicyTest, InitFindsTheDongle) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> devices;  // uid, name (outputs)
    std::vector<std::pair<std::string, std::string>> inputs;   // uid, name
    bool ok;
    std::string found_uid;  // the device GetId names
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"name only", {{"r1", "Relay-Audio USB"}}, {}, true, "r1", {"Found dongle, hardware id = Relay-Audio"}},
      {"first name in table order",
       {{"k1", "K-Sonic"}, {"z1", "ZENTOR-Audio"}},
       {},
       true,
       "z1",
       {"Found dongle, hardware id = ZENTOR-Audio"}},
      {"input under the name does not count",
       {},
       {{"in", "Relay-Audio Mic"}},
       false,
       "",
       {"No dongle audio device found"}},
      {"intel controller and a known id",
       {{"ven_8086&dev_ae50", "Intel Smart Sound"}, {"1ff70f10", "USB Audio"}},
       {},
       true,
       "1ff70f10",
       {"Found dongle with Intel USB smart sound driver, hardware id = 1ff70f10"}},
      {"intel controller, none of the ids, name found",
       {{"ven_8086&dev_ae50", "Intel Smart Sound"}, {"r1", "Relay-Audio"}},
       {},
       false,
       "",
       {"Found dongle, hardware id = Relay-Audio", "No dongle audio device found"}},
      {"amd controller, name search again",
       {{"ven_1022&dev_15e2", "AMD USB Audio"}, {"k1", "K-Sonic 2"}},
       {},
       true,
       "k1",
       {"Found dongle with AMD USB audio device driver, hardware name = K-Sonic"}},
      {"nothing", {}, {}, false, "", {"No dongle audio device found"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto hal = std::make_shared<platform::SimulatedAudioHal>();
    platform::ScopedAudioHal scope(hal);
    std::map<std::string, platform::AudioObjectId> ids;
    for (const auto& [uid, name] : c.devices) {
      platform::SimulatedAudioHal::DeviceSpec s;
      s.uid = uid;
      s.name = name;
      ids[uid] = hal->AddDevice(s);
    }
    for (const auto& [uid, name] : c.inputs) {
      platform::SimulatedAudioHal::DeviceSpec s;
      s.uid = uid;
      s.name = name;
      s.stream_directions = {1};
      ids[uid] = hal->AddDevice(s);
    }
    LogMark mark;
    TamselDeviceControlPolicy p;
    EXPECT_EQ(p.Init(), c.ok);
    EXPECT_EQ(p.GetId(), c.found_uid.empty() ? "" : Id(ids[c.found_uid]));
    for (const auto& line : c.lines) EXPECT_TRUE(mark.Has(line)) << line;
    if (c.ok) {
      EXPECT_FALSE(mark.Has("No dongle audio device found"));
    }
    // Without a dongle Apply and Restore change nothing.
    if (!c.ok) {
      p.Apply();
      p.Restore();
      EXPECT_TRUE(hal->Writes().empty());
    }
  }
}

TEST_F(DonglePolicyTest, ApplyMakesTheDongleTheDefaultAndRestoreTakesItBack) {
  const auto dongle = Add("dongle", "Relay-Audio", 0.2f, true);
  TamselDeviceControlPolicy p;
  ASSERT_TRUE(p.Init());
  p.Apply();
  EXPECT_EQ(hal_->DefaultOutputDevice(), dongle);
  EXPECT_FLOAT_EQ(hal_->Volume(dongle), 0.6f);
  EXPECT_FALSE(hal_->Mute(dongle));
  EXPECT_FLOAT_EQ(p.GetVolume(), 0.6f);
  EXPECT_FALSE(p.IsMute());
  EXPECT_EQ(p.GetId(), Id(dongle));

  hal_->ClearWrites();
  p.Apply();
  EXPECT_TRUE(hal_->Writes().empty()) << "a second Apply changes nothing";

  // The user changes the dongle's volume; Restore leaves volumes and mutes.
  AudioDeviceManager m;
  m.SetVolume(Id(dongle), 0.9f);
  hal_->ClearWrites();
  p.Restore();
  EXPECT_EQ(hal_->DefaultOutputDevice(), speakers_);
  ASSERT_EQ(hal_->Writes().size(), 1u);
  EXPECT_EQ(hal_->Writes()[0].address.selector, sel::kDefaultOutputDevice);
  EXPECT_FLOAT_EQ(hal_->Volume(dongle), 0.9f);
  EXPECT_FLOAT_EQ(hal_->Volume(speakers_), 0.6f);

  // Restore without Apply does nothing; a new Apply acts again.
  hal_->ClearWrites();
  p.Restore();
  EXPECT_TRUE(hal_->Writes().empty());
  p.Apply();
  EXPECT_EQ(hal_->DefaultOutputDevice(), dongle);

  // The user picked the headset meanwhile: it stays the default.
  hal_->SetDefaultOutputDevice(headset_);
  p.Restore();
  EXPECT_EQ(hal_->DefaultOutputDevice(), headset_);
}

// ---- local and none ----

class LocalPolicyTest : public Devices {};

TEST_F(LocalPolicyTest, MutesTheDefaultAndPutsItBack) {
  for (bool user_mute : {false, true}) {
    SCOPED_TRACE(user_mute);
    AudioDeviceManager m;
    m.SetMute(Id(speakers_), user_mute);
    m.SetVolume(Id(speakers_), 0.6f);
    LocalAudioDeviceControlPolicy p;
    ASSERT_TRUE(p.Init());
    EXPECT_EQ(p.GetId(), "");
    p.Apply();
    EXPECT_TRUE(hal_->Mute(speakers_));
    EXPECT_EQ(p.GetId(), Id(speakers_));
    EXPECT_FALSE(p.IsMute());
    EXPECT_FLOAT_EQ(p.GetVolume(), 0.6f);

    hal_->ClearWrites();
    m.SetMute(Id(speakers_), false);  // the user unmutes meanwhile
    hal_->ClearWrites();
    p.Apply();
    EXPECT_TRUE(hal_->Writes().empty()) << "a second Apply changes nothing";

    m.SetVolume(Id(speakers_), 0.1f);
    p.Restore();
    EXPECT_FLOAT_EQ(hal_->Volume(speakers_), 0.6f);
    EXPECT_EQ(hal_->Mute(speakers_), user_mute);
    EXPECT_EQ(p.GetId(), Id(speakers_)) << "the device id stays";
    hal_->ClearWrites();
    p.Restore();
    EXPECT_TRUE(hal_->Writes().empty());
  }
}

class NonePolicyTest : public Devices {};

TEST_F(NonePolicyTest, ReadsTheDefaultEveryTimeAndWritesNothing) {
  NoneAudioDeviceControlPolicy p;
  ASSERT_TRUE(p.Init());
  EXPECT_EQ(p.GetId(), "");
  hal_->ClearWrites();
  p.Restore();
  p.Apply();
  EXPECT_EQ(p.GetId(), Id(speakers_));
  EXPECT_FLOAT_EQ(p.GetVolume(), 0.6f);
  EXPECT_FALSE(p.IsMute());
  hal_->SetDefaultOutputDevice(headset_);
  p.Apply();
  EXPECT_EQ(p.GetId(), Id(headset_));
  EXPECT_FLOAT_EQ(p.GetVolume(), 0.3f);
  p.Restore();
  p.Restore();
  EXPECT_EQ(p.GetId(), Id(headset_)) << "the record stays";
  EXPECT_TRUE(hal_->Writes().empty());
  EXPECT_EQ(hal_->DefaultOutputDevice(), headset_);
}

// ---- virtual ----

class VirtualPolicyTest : public Devices {
 protected:
  platform::AudioObjectId AddVirtual() {
    platform::SimulatedAudioHal::DeviceSpec s;
    s.uid = "ZentorAudioDevice_UID";
    s.name = "Zentor Audio";
    s.driver_properties = true;
    s.volume = 1.0f;
    s.mute = true;
    auto id = hal_->AddDevice(s);
    AudioDeviceManager().SetVisible(Id(id), false);
    hal_->ClearWrites();
    return id;
  }
};

TEST_F(VirtualPolicyTest, SwitchesToTheVirtualDeviceAndBack) {
  for (bool user_mute : {false, true}) {
    SCOPED_TRACE(user_mute);
    const auto vd = AddVirtual();
    AudioDeviceManager().SetMute(Id(speakers_), user_mute);
    hal_->SetDefaultOutputDevice(speakers_);
    hal_->ClearWrites();
    testsupport::EnvGuard no_var(kBackupVar, std::nullopt);
    ApplyWatcher watcher;
    VirtualAudioDeviceControlPolicy p(40ms);
    ASSERT_TRUE(p.Init());
    EXPECT_EQ(p.GetId(), Id(vd));

    const auto t0 = std::chrono::steady_clock::now();
    p.Apply();
    EXPECT_GE(std::chrono::steady_clock::now() - t0, 40ms) << "the wait after the switch";
    ASSERT_EQ(watcher.Types(), std::vector<std::string>{"virtual_device"}) << "posted before Apply returned";
    EXPECT_EQ(watcher.Threads()[0], std::this_thread::get_id());
    EXPECT_EQ(hal_->DefaultOutputDevice(), vd);
    EXPECT_EQ(hal_->Hidden(vd), 0);
    EXPECT_FLOAT_EQ(hal_->Volume(vd), 0.6f);
    EXPECT_FALSE(hal_->Mute(vd));
    EXPECT_FLOAT_EQ(p.GetVolume(), 0.6f);
    EXPECT_FALSE(p.IsMute());
    // Shown, volume, unmute, default; after the wait unmute and volume again.
    std::vector<uint32_t> selectors;
    for (const auto& w : hal_->Writes()) selectors.push_back(w.address.selector);
    const std::vector<uint32_t> expected{sel::kHidden,       sel::kScalarValue,
                                         sel::kBooleanValue, sel::kDefaultOutputDevice,
                                         sel::kBooleanValue, sel::kScalarValue};
    EXPECT_EQ(selectors, expected);
    EXPECT_EQ(WritesOn(speakers_), 0u);

    p.Restore();
    EXPECT_EQ(hal_->DefaultOutputDevice(), speakers_);
    EXPECT_FLOAT_EQ(hal_->Volume(speakers_), 0.6f);
    EXPECT_EQ(hal_->Mute(speakers_), user_mute);
    EXPECT_EQ(hal_->Hidden(vd), 1);
    EXPECT_EQ(layer_->RunningStreams(), 0) << "the backup policy stays unused";
    hal_->RemoveDevice(vd);
  }
}

TEST_F(VirtualPolicyTest, BackupAndNoneWays) {
  struct Case {
    const char* what;
    platform::SystemVersion version;
    bool with_virtual;
    bool variable;
    bool init_line;  // "The backup_policy init failed"
    std::vector<std::string> apply_lines;
    std::string type;
    bool speakers_muted;  // by the capture policy
  };
  const Case cases[] = {
      {"variable at 14.0",
       {14, 0, 0},
       true,
       true,
       false,
       {"Apply backup audio device control policy", "Apply the backup_policy"},
       "backup_device",
       true},
      {"no virtual device at 14.0",
       {14, 0, 0},
       false,
       false,
       false,
       {"can't found virtual audio device by hardware id", "Apply the backup_policy"},
       "backup_device",
       true},
      {"no virtual device at 12.6",
       {12, 6, 0},
       false,
       false,
       true,
       {"can't found virtual audio device by hardware id", "Don't found avaliable audio device control policy"},
       "none_device",
       false},
      {"variable at 12.6 takes the virtual device",
       {12, 6, 0},
       true,
       true,
       true,
       {"Apply virtual audio device control policy"},
       "virtual_device",
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    platform::ScopedSystemVersion version(c.version);
    const auto vd = c.with_virtual ? AddVirtual() : 0;
    hal_->SetDefaultOutputDevice(speakers_);
    hal_->ClearWrites();
    testsupport::EnvGuard var(kBackupVar, c.variable ? std::optional<std::string>("") : std::nullopt);
    ApplyWatcher watcher;
    LogMark mark;
    VirtualAudioDeviceControlPolicy p(1ms);
    EXPECT_TRUE(p.Init());
    EXPECT_EQ(mark.Has("The backup_policy init failed"), c.init_line);
    p.Apply();
    for (const auto& l : c.apply_lines) EXPECT_TRUE(mark.Has(l)) << l;
    EXPECT_EQ(watcher.Types(), std::vector<std::string>{c.type});
    EXPECT_EQ(hal_->Mute(speakers_), c.speakers_muted);
    if (c.type == "backup_device") {
      EXPECT_TRUE(WaitFor([&] { return layer_->RunningStreams() == 1; })) << "engine started";
      EXPECT_EQ(hal_->DefaultOutputDevice(), speakers_);
    }
    if (c.type == "none_device") {
      EXPECT_TRUE(hal_->Writes().empty());
    }

    LogMark restore_mark;
    p.Restore();
    EXPECT_EQ(hal_->DefaultOutputDevice(), speakers_);
    EXPECT_FALSE(hal_->Mute(speakers_));
    EXPECT_TRUE(WaitFor([&] { return layer_->RunningStreams() == 0; }));
    if (c.type == "backup_device") {
      EXPECT_TRUE(restore_mark.Has("Restore the backup_policy"));
      EXPECT_FALSE(restore_mark.Has("Restore virtual audio device control policy"));
      if (vd) {
        EXPECT_EQ(WritesOn(vd), 0u) << "only the backup is restored";
      }
    }
    if (c.type == "none_device") {
      EXPECT_TRUE(hal_->Writes().empty());
      EXPECT_TRUE(restore_mark.Has("Don't find the backup_policy"));
    }
    if (vd) hal_->RemoveDevice(vd);
  }
}

TEST_F(VirtualPolicyTest, UserPicksAnotherDefaultWhileSharing) {
  const auto vd = AddVirtual();
  VirtualAudioDeviceControlPolicy p(1ms);
  ASSERT_TRUE(p.Init());
  p.Apply();
  ASSERT_EQ(hal_->DefaultOutputDevice(), vd);
  hal_->SetDefaultOutputDevice(headset_);
  AudioDeviceManager().SetVolume(Id(speakers_), 0.1f);
  p.Restore();
  EXPECT_EQ(hal_->DefaultOutputDevice(), headset_);
  EXPECT_FLOAT_EQ(hal_->Volume(speakers_), 0.6f) << "saved volume set on the saved device";
  EXPECT_FALSE(hal_->Mute(speakers_));
  EXPECT_EQ(hal_->Hidden(vd), 1);
}

TEST_F(VirtualPolicyTest, SecondApplyKeepsTheFirstSavedDefault) {
  const auto vd = AddVirtual();
  ApplyWatcher watcher;
  VirtualAudioDeviceControlPolicy p(1ms);
  ASSERT_TRUE(p.Init());
  p.Apply();
  p.Apply();
  EXPECT_EQ(watcher.Types(), (std::vector<std::string>{"virtual_device", "virtual_device"}));
  EXPECT_FLOAT_EQ(hal_->Volume(vd), 0.6f);
  p.Restore();
  EXPECT_EQ(hal_->DefaultOutputDevice(), speakers_) << "the user's device is the default again";
  EXPECT_EQ(hal_->Hidden(vd), 1);
  EXPECT_FLOAT_EQ(hal_->Volume(speakers_), 0.6f);

  // Restore ended the state: the next Apply saves afresh.
  hal_->SetDefaultOutputDevice(headset_);
  p.Apply();
  p.Restore();
  EXPECT_EQ(hal_->DefaultOutputDevice(), headset_);
}

}  // namespace
