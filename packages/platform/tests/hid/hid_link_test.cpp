#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/hid_device.h"
#include "platform/pointer_events.h"
#include "platform/system_version.h"
#include "testsupport/env_guard.h"

namespace {

TEST(HidLink, BackendChosenByNameOrEnvironment) {
  {
    testsupport::EnvGuard env("PLATFORM_USE_SIMULATED_HID", "1");
    EXPECT_EQ(platform::CreateHidLink()->BackendName(), "simulated");
  }
  {
    testsupport::EnvGuard env("PLATFORM_DISABLE_HIDAPI_HID", "1");
    EXPECT_EQ(platform::CreateHidLink()->BackendName(), "simulated");
  }
  EXPECT_EQ(platform::CreateHidLink("simulated")->BackendName(), "simulated");
  // hidapi starts on Linux without any device present.
  EXPECT_EQ(platform::CreateHidLink()->BackendName(), "hidapi");
}

TEST(HidLink, HidapiWithoutDeviceRefusesWrites) {
  auto link = platform::CreateHidLink("hidapi");
  platform::HidMatch match;
  match.vendor_id = 0x1FF7;
  match.product_ids = {0x0F01};
  link->Start(match, {});
  uint8_t report[2048] = {};
  EXPECT_EQ(link->WriteOutputReport(5, report, sizeof(report)), platform::HidWriteResult::kNoDevice);
  auto start = std::chrono::steady_clock::now();
  link->Stop();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

TEST(HidLink, SimulatedBusDeliversInOrderOnTheLinkThread) {
  auto link = platform::CreateHidLink("simulated");
  std::mutex mutex;
  std::vector<std::string> seen;
  std::thread::id test_thread = std::this_thread::get_id();
  bool off_thread = true;
  platform::HidLinkCallbacks cb;
  auto note = [&](std::string s) {
    std::lock_guard<std::mutex> lock(mutex);
    seen.push_back(std::move(s));
    off_thread = off_thread && std::this_thread::get_id() != test_thread;
  };
  cb.on_match = [&](uint16_t pid) { note("match " + std::to_string(pid)); };
  cb.on_removal = [&] { note("removal"); };
  cb.on_input = [&](const uint8_t* r, size_t n) { note("input " + std::to_string(r[0]) + "/" + std::to_string(n)); };
  platform::HidMatch match;
  match.vendor_id = 0x1FF7;
  match.product_ids = {0x0F01, 0x0F1C};
  link->Start(match, cb);

  auto& bus = platform::SimHidBus::Instance();
  bus.Plug(std::make_shared<platform::SimHidDevice>(0x0BAD));  // not in the list
  uint8_t none[1] = {0};
  EXPECT_EQ(link->WriteOutputReport(5, none, 1), platform::HidWriteResult::kNoDevice);
  bus.Unplug();
  auto device = std::make_shared<platform::SimHidDevice>(0x0F1C);
  std::vector<uint8_t> written;
  device->SetOutputHandler([&](uint8_t id, const uint8_t* d, size_t n) {
    written.assign(1, id);
    written.insert(written.end(), d, d + n);
  });
  bus.Plug(device);
  for (uint8_t i = 1; i <= 3; ++i) bus.InjectInput({i, 0, 0});
  bus.WaitIdle();

  uint8_t out[3] = {7, 8, 9};
  device->ScriptWriteResults({platform::HidWriteResult::kNotOpen, platform::HidWriteResult::kError});
  EXPECT_EQ(link->WriteOutputReport(5, out, 3), platform::HidWriteResult::kNotOpen);
  EXPECT_EQ(link->WriteOutputReport(5, out, 3), platform::HidWriteResult::kError);
  EXPECT_TRUE(written.empty());
  EXPECT_EQ(link->WriteOutputReport(5, out, 3), platform::HidWriteResult::kOk);
  EXPECT_EQ(written, (std::vector<uint8_t>{5, 7, 8, 9}));
  bus.Unplug();
  bus.WaitIdle();
  EXPECT_EQ(link->WriteOutputReport(5, out, 3), platform::HidWriteResult::kNoDevice);
  link->Stop();

  std::lock_guard<std::mutex> lock(mutex);
  EXPECT_EQ(seen, (std::vector<std::string>{"match 3868", "input 1/3", "input 2/3", "input 3/3", "removal"}));
  EXPECT_TRUE(off_thread);
}

TEST(PointerEvents, RecordingKeepsCallsAndDisplays) {
  auto events = platform::CreatePointerEvents("recording");
  auto* recording = dynamic_cast<platform::RecordingPointerEvents*>(events.get());
  ASSERT_NE(recording, nullptr);
  recording->SetDisplays({{4, {0, 0, 800, 600}}, {9, {800, 0, 1024, 768}}});
  EXPECT_EQ(events->MainDisplayId(), 4u);
  EXPECT_EQ(events->MainDisplayBounds().width, 800);
  EXPECT_EQ(events->DisplayBounds(9).x, 800);
  EXPECT_EQ(events->DisplayBounds(5).width, 0);
  events->Click({1, 2}, 2);
  events->RightClick({3, 4});
  auto calls = recording->calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].kind, platform::RecordingPointerEvents::Kind::kClick);
  EXPECT_EQ(calls[0].count, 2);
  EXPECT_EQ(calls[1].point.y, 4);
}

TEST(PointerEvents, SystemBehaviourFollowsTheSystemVersion) {
  EXPECT_TRUE(platform::SystemIs1015OrLater());
  struct Case {
    platform::SystemVersion version;
    bool modern;
  } cases[] = {{{10, 14, 6}, false}, {{10, 15, 0}, true}, {{11, 0, 0}, true}, {{9, 20, 0}, false}};
  for (const auto& c : cases) {
    platform::ScopedSystemVersion version(c.version);
    EXPECT_EQ(platform::SystemIs1015OrLater(), c.modern) << c.version.major << "." << c.version.minor;
  }
}

TEST(PointerEvents, BackendChosenByEnvironment) {
  testsupport::EnvGuard use("PLATFORM_USE_RECORDING_POINTER", "1");
  EXPECT_TRUE(std::dynamic_pointer_cast<platform::RecordingPointerEvents>(platform::CreatePointerEvents()));
}

}  // namespace
