// The device managers over the simulated HAL: each row on a fresh computer.
#include <gtest/gtest.h>

#include <functional>

#include "mic_fixture.h"
#include "virtual_device/utils/virtual_device_manager/audio_device_manager.h"
#include "virtual_device/utils/virtual_device_manager/audio_virtual_device_manager.h"

namespace mictest {
namespace {

using platform::SimulatedAudioHal;
using virtual_device_manager::AudioDeviceManager;
using virtual_device_manager::AudioVirtualDeviceManager;

constexpr char kTag[] = "\"VirtualDevice\"";

class ManagerTest : public Rig {
 public:
  std::string Id(AudioObjectId id) const { return std::to_string(id); }
};

struct Row {
  const char* name;
  std::function<void(ManagerTest&)> body;
};

void RunRows(const std::vector<Row>& rows) {
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ManagerTest t;
    row.body(t);
  }
}

TEST(AudioDeviceManagerTest, Operations) {
  RunRows({
      {"unknown UID",
       [](ManagerTest& t) {
         NewLines failed("Fail to Find Device by HardwareId(NoSuchDevice_UID): 0");
         EXPECT_EQ(AudioDeviceManager().FindDeviceIdByHardwareId("NoSuchDevice_UID"), "");
         EXPECT_EQ(failed.Count(), 1u);
         EXPECT_EQ(AudioDeviceManager().FindDeviceIdByHardwareId("ZentorAudioDevice2_UID"),
                   t.Id(t.virtual_input()));
       }},
      {"empty id",
       [](ManagerTest& t) {
         AudioDeviceManager m;
         NewLines lines(kTag);
         t.recorder_->Clear();
         uint16_t port = 77;
         EXPECT_FALSE(m.SetDefaultDeviceById("", true));
         EXPECT_FALSE(m.SetVisible("", true));
         EXPECT_FALSE(m.GetInputDevicePort("", port));
         EXPECT_FALSE(m.ClearInputDeviceAudioData(""));
         EXPECT_EQ(port, 77);
         EXPECT_EQ(t.recorder_->Count(), 0u);
         EXPECT_EQ(lines.Count(), 0u);
       }},
      {"visible writes 0 to 'hide', hidden 1",
       [](ManagerTest& t) {
         AudioDeviceManager m;
         const std::string id = t.Id(t.virtual_input());
         NewLines shown("Set AudioDevice(" + id + ") property: visible = true, status = 0");
         NewLines hidden("Set AudioDevice(" + id + ") property: visible = false, status = 0");
         EXPECT_TRUE(m.SetVisible(id, true));
         EXPECT_EQ(shown.Count(), 1u);
         EXPECT_EQ(t.hal_->Int32Property(t.virtual_input(), ManagerTest::kHide), 0);
         EXPECT_TRUE(m.SetVisible(id, false));
         EXPECT_EQ(hidden.Count(), 1u);
         EXPECT_EQ(t.WrittenValues(ManagerTest::kHide), (std::vector<int32_t>{0, 1}));
       }},
      {"port 70000 keeps its low 16 bits",
       [](ManagerTest& t) {
         NewLines read("Get Input Device Port = 70000");
         t.hal_->SetInt32Property(t.virtual_input(), ManagerTest::kPort, 70000);
         uint16_t port = 0;
         EXPECT_TRUE(AudioDeviceManager().GetInputDevicePort(t.Id(t.virtual_input()), port));
         EXPECT_EQ(port, 4464);
         EXPECT_EQ(read.Count(), 1u);
       }},
      {"port 0 leaves the port alone",
       [](ManagerTest& t) {
         t.hal_->SetInt32Property(t.virtual_input(), ManagerTest::kPort, 0);
         NewLines lines(kTag);
         uint16_t port = 1234;
         EXPECT_FALSE(AudioDeviceManager().GetInputDevicePort(t.Id(t.virtual_input()), port));
         EXPECT_EQ(port, 1234);
         EXPECT_EQ(lines.Count(), 0u);
       }},
      {"refused port read",
       [](ManagerTest& t) {
         NewLines failed("GetInputDevicePort failed, status = 561");
         t.hal_->FailRead(t.virtual_input(), ManagerTest::kPort, SimulatedAudioHal::ReadStep::kData, 561);
         uint16_t port = 9;
         EXPECT_FALSE(AudioDeviceManager().GetInputDevicePort(t.Id(t.virtual_input()), port));
         EXPECT_EQ(port, 9);
         EXPECT_EQ(failed.Count(), 1u);
       }},
      {"default input written to 'dIn ' only",
       [](ManagerTest& t) {
         const std::string id = t.Id(t.second_);
         NewLines done("success to SetDefaultDeviceById(" + id + ", true)");
         EXPECT_TRUE(AudioDeviceManager().SetDefaultDeviceById(id, true));
         EXPECT_EQ(t.hal_->DefaultInputDevice(), t.second_);
         EXPECT_EQ(done.Count(), 1u);
         for (const auto& a : t.recorder_->Accesses()) EXPECT_NE(a.selector, ManagerTest::kDefaultOutput);
         ASSERT_EQ(t.hal_->Writes().size(), 1u);
         EXPECT_EQ(t.hal_->Writes()[0].address.selector, ManagerTest::kDefaultInput);
       }},
      {"refused default write",
       [](ManagerTest& t) {
         t.hal_->FailWrite(platform::kAudioSystemObjectId, ManagerTest::kDefaultInput, 1852797029);
         const std::string id = t.Id(t.second_);
         NewLines failed("Fail to SetDefaultDeviceById(" + id + ", true): 1852797029");
         EXPECT_FALSE(AudioDeviceManager().SetDefaultDeviceById(id, true));
         EXPECT_EQ(failed.Count(), 1u);
         EXPECT_EQ(t.hal_->DefaultInputDevice(), t.builtin_);
       }},
      {"default read refused gives \"0\"",
       [](ManagerTest& t) {
         AudioDeviceManager m;
         NewLines zero("success to GetDefaultDeviceId(0, true)");
         EXPECT_EQ(m.GetDefaultDeviceId(true), t.Id(t.builtin_));
         t.hal_->FailRead(platform::kAudioSystemObjectId, ManagerTest::kDefaultInput,
                          SimulatedAudioHal::ReadStep::kData);
         EXPECT_EQ(m.GetDefaultDeviceId(true), "0");
         EXPECT_EQ(zero.Count(), 1u);
       }},
      {"clear writes 1 to 'iclr'",
       [](ManagerTest& t) {
         const std::string id = t.Id(t.virtual_input());
         NewLines cleared("Set AudioDevice(" + id + ") property: clear input audio data, status = 0");
         EXPECT_TRUE(AudioDeviceManager().ClearInputDeviceAudioData(id));
         EXPECT_EQ(t.WrittenValues(ManagerTest::kClear), (std::vector<int32_t>{1}));
         EXPECT_EQ(t.driver_->clear_count(), 1);
         EXPECT_EQ(cleared.Count(), 1u);
       }},
  });
}

TEST(AudioVirtualDeviceManagerTest, DefaultInputRoundTrip) {
  RunRows({
      {"become, then resign",
       [](ManagerTest& t) {
         NewLines reset("reset default input device = " + t.Id(t.builtin_) + ", ret = true");
         AudioVirtualDeviceManager m;
         EXPECT_TRUE(m.BecomeToDefaultInputDevice());
         EXPECT_EQ(t.hal_->DefaultInputDevice(), t.virtual_input());
         EXPECT_TRUE(m.ResignDefaultInputDevice());
         EXPECT_EQ(t.hal_->DefaultInputDevice(), t.builtin_);
         EXPECT_EQ(reset.Count(), 1u);
       }},
      {"the user picked another device meanwhile",
       [](ManagerTest& t) {
         NewLines user("change audio input device by user aleady");
         AudioVirtualDeviceManager m;
         EXPECT_TRUE(m.BecomeToDefaultInputDevice());
         t.hal_->SetDefaultInputDevice(t.second_);
         t.hal_->ClearWrites();
         EXPECT_TRUE(m.ResignDefaultInputDevice());
         EXPECT_EQ(t.hal_->DefaultInputDevice(), t.second_);
         EXPECT_EQ(user.Count(), 1u);
         EXPECT_TRUE(t.hal_->Writes().empty());
       }},
      {"the virtual device was the default at the start",
       [](ManagerTest& t) {
         t.hal_->SetDefaultInputDevice(t.virtual_input());
         NewLines reset("reset default input device = " + t.Id(t.virtual_input()) + ", ret = true");
         AudioVirtualDeviceManager m;
         EXPECT_TRUE(m.BecomeToDefaultInputDevice());
         EXPECT_TRUE(m.ResignDefaultInputDevice());
         EXPECT_EQ(t.hal_->DefaultInputDevice(), t.virtual_input());
         EXPECT_EQ(reset.Count(), 1u);
       }},
      {"nothing remembered",
       [](ManagerTest& t) {
         t.hal_->SetDefaultInputDevice(t.virtual_input());
         NewLines reset("reset default input device");
         AudioVirtualDeviceManager m;
         EXPECT_TRUE(m.ResignDefaultInputDevice());
         EXPECT_TRUE(t.hal_->Writes().empty());
         EXPECT_EQ(reset.Count(), 0u);
       }},
      {"the remembered device refused",
       [](ManagerTest& t) {
         NewLines reset("reset default input device = " + t.Id(t.builtin_) + ", ret = false");
         AudioVirtualDeviceManager m;
         EXPECT_TRUE(m.BecomeToDefaultInputDevice());
         t.hal_->FailWrite(platform::kAudioSystemObjectId, ManagerTest::kDefaultInput);
         EXPECT_FALSE(m.ResignDefaultInputDevice());
         EXPECT_EQ(t.hal_->DefaultInputDevice(), t.virtual_input());
         EXPECT_EQ(reset.Count(), 1u);
       }},
      {"no virtual device",
       [](ManagerTest& t) {
         t.driver_.reset();
         AudioVirtualDeviceManager m;
         uint16_t port = 5;
         EXPECT_FALSE(m.InputDeviceIsVisiable());
         EXPECT_FALSE(m.SetInputDeviceVisiable(true));
         EXPECT_FALSE(m.BecomeToDefaultInputDevice());
         EXPECT_FALSE(m.GetInputDevicePort(port));
         EXPECT_FALSE(m.ClearInputDeviceAudioData());
         EXPECT_TRUE(m.ResignDefaultInputDevice());
         EXPECT_EQ(port, 5);
         EXPECT_EQ(t.hal_->DefaultInputDevice(), t.builtin_);
         EXPECT_TRUE(t.hal_->Writes().empty());
       }},
  });
}

}  // namespace
}  // namespace mictest
