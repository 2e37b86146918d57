// The virtual extended display over the simulated display list, display
// configuration and audio HAL; the platform main loop runs on its own thread.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/simulated_audio_hal.h"
#include "platform/display_configuration.h"
#include "platform/display_list.h"
#include "platform/main_queue.h"
#include "platform/system_version.h"
#include "remote_input/server/data/simulator/macos/touch_display.h"
#include "test_audio_driver.h"
#include "testsupport/child_process.h"
#include "testsupport/wait.h"
#include "vdsp_test_util.h"
#include "virtual_screen/virtual_screen.h"

namespace {

using platform::DisplayMode;
using virtual_screen::Resolution;
using virtual_screen::VirtualScreen;
using vdsptest::LogMark;

constexpr uint32_t kMainId = 1;
constexpr uint32_t kVdspSelector = platform::AudioFourCC("vdsp");

platform::DisplayInfo Foreign(uint32_t id, int32_t x, std::optional<uint32_t> vendor) {
  platform::DisplayInfo d;
  d.id = id;
  d.x = x;
  d.width = 1920;
  d.height = 1080;
  if (vendor) {
    platform::DisplayInformation info;
    info.vendor_id = *vendor;
    d.information = info;
  }
  return d;
}

// Quick waits: a failing open gives up after 300 ms instead of 3 s.
vdsp::Timing FastTiming(std::chrono::milliseconds max_check = std::chrono::milliseconds(300)) {
  vdsp::Timing t;
  t.max_check = max_check;
  t.check_interval = std::chrono::milliseconds(5);
  return t;
}

// Simulated display list (main display 1, vendor 1552), display configuration
// and audio HAL with the virtual audio driver, installed for the process.
struct Platform {
  Platform() {
    list->Add(Foreign(kMainId, 0, 1552));
    list->SetMain(kMainId);
    previous_list = platform::DisplayList::Set(list);
    previous_configuration = platform::DisplayConfiguration::Set(configuration);
  }
  ~Platform() {
    // Callbacks still queued on the main loop run against this list first.
    platform::MainQueue().Sync([] {});
    platform::DisplayConfiguration::Set(previous_configuration);
    platform::DisplayList::Set(previous_list);
  }
  std::vector<uint32_t> Ids() {
    std::vector<uint32_t> ids;
    for (const auto& d : list->Displays()) ids.push_back(d.id);
    return ids;
  }
  bool Present(uint32_t id) { return list->Find(id).has_value(); }

  std::shared_ptr<platform::SimulatedDisplayList> list = std::make_shared<platform::SimulatedDisplayList>();
  std::shared_ptr<platform::SimulatedDisplayConfiguration> configuration =
      std::make_shared<platform::SimulatedDisplayConfiguration>(list);
  std::shared_ptr<platform::SimulatedAudioHal> hal = std::make_shared<platform::SimulatedAudioHal>();
  platform::ScopedAudioHal scoped_hal{hal};
  testpeer::TestAudioDriver driver{hal};
  std::shared_ptr<platform::DisplayList> previous_list;
  std::shared_ptr<platform::DisplayConfiguration> previous_configuration;
};

class VirtualScreenTest : public ::testing::Test {
 protected:
  std::unique_ptr<Platform> platform_ = std::make_unique<Platform>();
  Platform& p() { return *platform_; }
};

// --- opening ---

// A fresh process, so that the serial counter starts at 100: the first test
// of the binary, as a forked child inherits the counter.
TEST(VirtualScreenProcessTest, OpenFromWorkerDescribesTheDisplay) {
  auto result = testsupport::RunInChild({}, [] {
    Platform p;
    platform::ScopedSystemVersion version({14, 0, 0});
    VirtualScreen screen(FastTiming(std::chrono::seconds(5)));
    ASSERT_EQ(screen.Init(), 0);
    int code = -1;
    std::thread worker([&] { code = screen.Open(); });
    worker.join();
    ASSERT_EQ(code, 0);
    auto descriptors = p.configuration->Descriptors();
    ASSERT_EQ(descriptors.size(), 1u);
    const auto& d = descriptors[0];
    EXPECT_EQ(d.name, "ScreenShare");
    EXPECT_EQ(d.vendor_id, 505u);
    EXPECT_EQ(d.product_id, 0u);
    EXPECT_EQ(d.max_pixels_wide, 1920u);
    EXPECT_EQ(d.max_pixels_high, 1080u);
    EXPECT_DOUBLE_EQ(d.width_mm, 1920 * 25.4 / 218);
    EXPECT_DOUBLE_EQ(d.height_mm, 1080 * 25.4 / 218);
    EXPECT_EQ(d.serial_num, 101u);
    EXPECT_EQ(d.serial_number, 101u);

    auto ids = p.configuration->VirtualDisplayIds();
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_EQ(screen.GetScreenId(), ids[0]);
    // Remote touch lands on it.
    EXPECT_EQ(vexa::ril::ChooseTouchTargetDisplay(), ids[0]);

    ASSERT_EQ(screen.Close(), 0);
    std::thread again([&] { code = screen.Open(); });
    again.join();
    ASSERT_EQ(code, 0);
    descriptors = p.configuration->Descriptors();
    ASSERT_EQ(descriptors.size(), 2u);
    EXPECT_EQ(descriptors[1].serial_num, 102u);
    EXPECT_EQ(descriptors[1].serial_number, 102u);
  });
  EXPECT_TRUE(result.Ok()) << result.out << result.err;
}

// --- resolution and init ---

struct ResolutionCase {
  const char* name;
  Resolution resolution;
  bool open_first;
  int code;
  const char* line;  // expected error or info line, or null for none
};
void PrintTo(const ResolutionCase& c, std::ostream* os) { *os << c.name; }

class SetResolutionTest : public VirtualScreenTest, public ::testing::WithParamInterface<ResolutionCase> {};

TEST_P(SetResolutionTest, ResultAndLog) {
  const auto& c = GetParam();
  VirtualScreen screen(FastTiming());
  ASSERT_EQ(screen.Init(), 0);
  if (c.open_first) {
    ASSERT_EQ(screen.Open(), 0);
  }
  LogMark mark;
  EXPECT_EQ(screen.SetResolution(c.resolution), c.code);
  const std::string set_line =
      "set resolution(" + std::to_string(c.resolution.width) + "," + std::to_string(c.resolution.height) + ")";
  if (c.open_first) {
    EXPECT_EQ(mark.Count("set resolution"), 0u) << "no log line while open";
    EXPECT_EQ(mark.Count("not support resolution"), 0u);
  } else {
    EXPECT_EQ(mark.Count(set_line), 1u);
    if (c.line) {
      EXPECT_EQ(mark.Count(c.line), 1u) << c.line;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SetResolutionTest,
    ::testing::Values(ResolutionCase{"closed_2560", {2560, 1440}, false, 0, "change resolution to 2560 1440"},
                      ResolutionCase{"s4096", {4096, 2160}, false, 0, "change resolution to 4096 2160"},
                      ResolutionCase{"s3360", {3360, 1440}, false, 0, "change resolution to 3360 1440"},
                      ResolutionCase{"s2520", {2520, 1080}, false, 0, "change resolution to 2520 1080"},
                      ResolutionCase{"s1920", {1920, 1080}, false, 0, "change resolution to 1920 1080"},
                      ResolutionCase{"s1280", {1280, 720}, false, 0, "change resolution to 1280 720"},
                      ResolutionCase{"refused_1600", {1600, 900}, false, 8, "not support resolution 1600 900"},
                      ResolutionCase{"open_2560", {2560, 1440}, true, 7, nullptr},
                      ResolutionCase{"open_1600", {1600, 900}, true, 7, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VirtualScreenTest, InitTwiceRegistersOneCallbackAndAppliesDefaultResolution) {
  LogMark mark;
  VirtualScreen screen(FastTiming());
  EXPECT_EQ(screen.Init(), 0);
  EXPECT_EQ(screen.Init(), 0);
  EXPECT_EQ(mark.Count("register callback = "), 1u);
  EXPECT_EQ(mark.Count("register callback = 0"), 1u);
  EXPECT_EQ(mark.Count("set resolution(1920,1080)"), 1u);
  EXPECT_EQ(mark.Count("change resolution to 1920 1080"), 1u);
}

struct ModesCase {
  Resolution resolution;
  bool hidpi;
  std::vector<std::pair<uint32_t, uint32_t>> modes;
};

TEST_F(VirtualScreenTest, SettingsCarryTheModesOfTheResolution) {
  const ModesCase cases[] = {
      {{1920, 1080}, false, {{1280, 720}, {1920, 1080}, {2520, 1080}, {2560, 1440}}},
      {{2560, 1440}, false, {{1280, 720}, {1920, 1080}, {2520, 1080}, {2560, 1440}}},
      {{3360, 1440}, true, {{1680, 720}, {3360, 1440}}},
      {{4096, 2160}, true, {{2048, 1080}, {4096, 2160}}},
  };
  VirtualScreen screen(FastTiming(std::chrono::seconds(5)));
  ASSERT_EQ(screen.Init(), 0);
  size_t index = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.resolution.width) + "x" + std::to_string(c.resolution.height));
    ASSERT_EQ(screen.SetResolution(c.resolution), 0);
    ASSERT_EQ(screen.Open(), 0);
    auto applied = p().configuration->AppliedSettings();
    ASSERT_EQ(applied.count(index), 1u);
    const auto& s = applied.at(index);
    EXPECT_EQ(s.hidpi, c.hidpi);
    EXPECT_EQ(s.rotation, 0u);
    ASSERT_EQ(s.modes.size(), c.modes.size());
    for (size_t i = 0; i < c.modes.size(); ++i) {
      EXPECT_EQ(s.modes[i].width, c.modes[i].first);
      EXPECT_EQ(s.modes[i].height, c.modes[i].second);
      EXPECT_EQ(s.modes[i].refresh_rate, 60.0);
    }
    ASSERT_EQ(screen.Close(), 0);
    ++index;
  }
}

struct ModeFlowCase {
  const char* name;
  Resolution resolution;
  std::optional<DisplayMode> come_up;
  std::optional<std::vector<DisplayMode>> offered;
  bool set_fails;
  std::vector<std::pair<const char*, size_t>> counts;  // line, times
  DisplayMode final_mode;
  bool changes;  // a mode is set: only the following 0x8 callback reports
};
void PrintTo(const ModeFlowCase& c, std::ostream* os) { *os << c.name; }

class ModeFlowTest : public VirtualScreenTest, public ::testing::WithParamInterface<ModeFlowCase> {};

TEST_P(ModeFlowTest, ReachesTheWantedModeOrReportsWhyNot) {
  const auto& c = GetParam();
  p().configuration->SetComeUpMode(c.come_up);
  p().configuration->SetOfferedModes(c.offered);
  p().configuration->SetModeFails(c.set_fails);
  VirtualScreen screen(FastTiming(std::chrono::seconds(5)));
  ASSERT_EQ(screen.Init(), 0);
  ASSERT_EQ(screen.SetResolution(c.resolution), 0);
  LogMark mark;
  ASSERT_EQ(screen.Open(), 0);
  const uint64_t id = screen.GetScreenId();
  ASSERT_NE(id, 0u);
  for (const auto& [line, times] : c.counts) EXPECT_EQ(mark.Count(line), times) << line;
  EXPECT_EQ(p().configuration->CurrentMode(uint32_t(id)), c.final_mode);
  // Enabled exactly once.
  EXPECT_EQ(mark.Count("callback(0) run"), 1u);
  EXPECT_EQ(mark.Count("finished callback"), 1u);
  const long run = mark.IndexOf("callback(0) run");
  if (c.changes) {
    const long changed = mark.IndexOf("Resolution changed successfully");
    const long set = mark.IndexOf("change virtual screen resolution success");
    ASSERT_GE(changed, 0);
    ASSERT_GE(set, 0);
    EXPECT_LT(changed, set);
    EXPECT_LT(set, run) << "only the mode-change callback reports the display";
  } else {
    EXPECT_EQ(mark.Count("change virtual screen resolution success"), 0u);
  }
}

DisplayMode Mode(uint32_t w, uint32_t h, uint32_t pw, uint32_t ph, double hz = 60.0) { return {w, h, pw, ph, hz}; }

INSTANTIATE_TEST_SUITE_P(
    Cases, ModeFlowTest,
    ::testing::Values(
        ModeFlowCase{"other_mode",
                     {1920, 1080},
                     Mode(1280, 720, 1280, 720),
                     std::nullopt,
                     false,
                     {{"change resolution", 1},
                      {"virtual screen, mode(", 4},
                      {"virtual screen, mode(2520, 1080, 2520, 1080)", 1},
                      {"switch mode(", 1},
                      {"switch mode(1920,1080,1920,1080)", 1},
                      {"Resolution changed successfully", 1},
                      {"Don't need changed the resolution", 0}},
                     Mode(1920, 1080, 1920, 1080),
                     true},
        ModeFlowCase{"two_matches_last_wins",
                     {1920, 1080},
                     Mode(1280, 720, 1280, 720),
                     std::vector<DisplayMode>{Mode(1920, 1080, 1920, 1080), Mode(1280, 720, 1280, 720),
                                              Mode(1920, 1080, 1920, 1080, 30.0)},
                     false,
                     {{"virtual screen, mode(", 3}, {"switch mode(1920,1080,1920,1080)", 2}},
                     Mode(1920, 1080, 1920, 1080, 30.0),
                     true},
        ModeFlowCase{"hidpi_other_mode",
                     {3360, 1440},
                     Mode(3360, 1440, 3360, 1440),
                     std::nullopt,
                     false,
                     {{"virtual screen, mode(", 4}, {"switch mode(1680,720,3360,1440)", 1}},
                     Mode(1680, 720, 3360, 1440),
                     true},
        ModeFlowCase{"already_set",
                     {1920, 1080},
                     std::nullopt,
                     std::nullopt,
                     false,
                     {{"change resolution", 1},
                      {"Don't need changed the resolution", 1},
                      {"virtual screen, mode(", 0},
                      {"Resolution changed successfully", 0}},
                     Mode(1920, 1080, 1920, 1080),
                     false},
        ModeFlowCase{"no_match",
                     {1920, 1080},
                     Mode(1280, 720, 1280, 720),
                     std::vector<DisplayMode>{Mode(1280, 720, 1280, 720), Mode(2560, 1440, 2560, 1440)},
                     false,
                     {{"virtual screen, mode(", 2}, {"switch mode(", 0}, {"Resolution not supported", 1}},
                     Mode(1280, 720, 1280, 720),
                     false},
        ModeFlowCase{"empty_list",
                     {1920, 1080},
                     Mode(1280, 720, 1280, 720),
                     std::vector<DisplayMode>{},
                     false,
                     {{"virtual screen, mode(", 0}, {"Resolution not supported", 1}},
                     Mode(1280, 720, 1280, 720),
                     false},
        ModeFlowCase{"set_fails",
                     {1920, 1080},
                     Mode(1280, 720, 1280, 720),
                     std::nullopt,
                     true,
                     {{"switch mode(1920,1080,1920,1080)", 1},
                      {"Failed to change resolution", 1},
                      {"Resolution changed successfully", 0}},
                     Mode(1280, 720, 1280, 720),
                     false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VirtualScreenTest, OpenSwitchesMirroringOffAndIgnoresForeignDisplays) {
  p().list->Add(Foreign(2, 1920, 1552));
  auto change = p().configuration->BeginConfiguration();
  p().configuration->ConfigureMirror(change, 2, kMainId);
  ASSERT_EQ(p().configuration->CompleteConfiguration(change, true), 0);
  ASSERT_EQ(p().configuration->MirrorOf(2), kMainId);

  VirtualScreen screen(FastTiming(std::chrono::seconds(5)));
  ASSERT_EQ(screen.Init(), 0);
  ASSERT_EQ(screen.Open(), 0);
  EXPECT_EQ(p().configuration->MirrorOf(2), 0u);
  EXPECT_EQ(p().configuration->MirrorOf(uint32_t(screen.GetScreenId())), 0u);

  // A foreign display's changes are logged and otherwise ignored.
  LogMark mark;
  p().list->Reconfigure(2, platform::kDisplayAddFlag);
  p().list->Reconfigure(2, platform::kDisplayRemoveFlag);
  platform::MainQueue().Sync([] {});
  EXPECT_EQ(mark.Count("DisplayReconfigurationCallBack = 2, flag = 16"), 1u);
  EXPECT_EQ(mark.Count("DisplayReconfigurationCallBack = 2, flag = 32"), 1u);
  EXPECT_EQ(mark.Count("open virtual screen success"), 0u);
  EXPECT_EQ(mark.Count("remove virtual screen success"), 0u);
  EXPECT_NE(screen.GetScreenId(), 0u);
}

TEST_F(VirtualScreenTest, ScreenIdIsTheDisplayNewInTheLaterList) {
  // Two virtual displays of the system are there before.
  p().list->Add(Foreign(3, 1920, 505));
  p().list->Add(Foreign(4, 3840, 505));
  VirtualScreen screen(FastTiming(std::chrono::seconds(5)));
  ASSERT_EQ(screen.Init(), 0);
  ASSERT_EQ(screen.Open(), 0);
  auto ids = p().configuration->VirtualDisplayIds();
  ASSERT_EQ(ids.size(), 1u);
  EXPECT_EQ(screen.GetScreenId(), ids[0]);
  EXPECT_NE(screen.GetScreenId(), 3u);
  EXPECT_NE(screen.GetScreenId(), 4u);
}

TEST_F(VirtualScreenTest, ExtendDisplayIdsAreWrittenToStandardOutput) {
  p().list->Add(Foreign(3, 1920, 505));
  p().list->Add(Foreign(4, 3840, std::nullopt));
  platform::ScopedSystemVersion version({14, 0, 0});
  ::testing::internal::CaptureStdout();
  const auto ids = vdsp::GetExtendDisplayIds();
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(ids, std::vector<unsigned>{3});
  EXPECT_EQ(out, "1\n3\n4\n");
  // Without an information record a display is not ours.
  EXPECT_FALSE(vdsp::IsExtendDisplay(4));
  EXPECT_FALSE(vdsp::IsExtendDisplay(99));
}

TEST_F(VirtualScreenTest, SecondOpenFailsAndCloseRemovesTheDisplay) {
  VirtualScreen screen(FastTiming(std::chrono::seconds(5)));
  ASSERT_EQ(screen.Init(), 0);
  ASSERT_EQ(screen.Open(), 0);
  const uint64_t id = screen.GetScreenId();
  ASSERT_TRUE(p().Present(uint32_t(id)));
  LogMark mark;
  EXPECT_EQ(screen.Open(), 10);
  EXPECT_EQ(mark.Count("already open or close virtual display"), 1u);
  EXPECT_EQ(screen.GetScreenId(), id);

  EXPECT_EQ(screen.Close(), 0);
  EXPECT_EQ(mark.Count("set cgdisablevdsp"), 2u);  // and its "end" line
  EXPECT_EQ(mark.Count("remove virtual screen success"), 1u);
  EXPECT_EQ(mark.Count("end close Vdsp"), 1u);
  EXPECT_EQ(screen.GetScreenId(), 0u);
  EXPECT_FALSE(p().Present(uint32_t(id)));
  EXPECT_EQ(screen.Close(), 10);
}

struct FailureCase {
  const char* name;
  bool classes_missing;
  bool displays_appear;
  bool settings_applied;
  int code;
  size_t apply_failed_lines;
  size_t open_failed_lines;
};
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class OpenFailureTest : public VirtualScreenTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(OpenFailureTest, Reports) {
  const auto& c = GetParam();
  p().configuration->SetClassesMissing(c.classes_missing);
  p().configuration->SetDisplaysAppear(c.displays_appear);
  p().configuration->SetSettingsApplied(c.settings_applied);
  VirtualScreen screen(FastTiming());
  ASSERT_EQ(screen.Init(), 0);
  LogMark mark;
  EXPECT_EQ(screen.Open(), c.code);
  EXPECT_EQ(mark.Count("CGVirtualDisplay applySettings failed"), c.apply_failed_lines);
  EXPECT_EQ(mark.Count("open virtual display failed"), c.open_failed_lines);
  if (c.apply_failed_lines && c.open_failed_lines) {
    EXPECT_LT(mark.IndexOf("CGVirtualDisplay applySettings failed"), mark.IndexOf("open virtual display failed"));
  }
  if (c.code == 0) {
    // The display object is kept: the display is there and is the screen.
    auto ids = p().configuration->VirtualDisplayIds();
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_EQ(screen.GetScreenId(), ids[0]);
  } else {
    EXPECT_EQ(screen.GetScreenId(), 0u);
    EXPECT_TRUE(p().configuration->VirtualDisplayIds().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, OpenFailureTest,
                         ::testing::Values(FailureCase{"classes_missing", true, true, true, 10, 1, 1},
                                           FailureCase{"no_display", false, false, true, 10, 0, 1},
                                           FailureCase{"settings_not_applied", false, true, false, 0, 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the main loop's thread ---

TEST_F(VirtualScreenTest, OpenAndCloseOnTheMainLoop) {
  VirtualScreen screen;  // the waits keep their defaults here
  ASSERT_EQ(screen.Init(), 0);
  int code = -1;
  platform::MainQueue().Sync([&] { code = screen.Open(); });
  EXPECT_EQ(code, 0);
  ASSERT_NE(screen.GetScreenId(), 0u);
  EXPECT_TRUE(p().Present(uint32_t(screen.GetScreenId())));
  platform::MainQueue().Sync([&] { code = screen.Close(); });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(screen.GetScreenId(), 0u);
}

TEST_F(VirtualScreenTest, MainLoopGivesUpWhileAWorkerHoldsTheLock) {
  p().configuration->SetDisplaysAppear(false);
  std::mutex m;
  std::condition_variable cv;
  bool waiting = false;
  bool release = false;
  vdsp::Timing timing = FastTiming(std::chrono::milliseconds(50));
  timing.sleep = [&](std::chrono::milliseconds) {
    std::unique_lock<std::mutex> lock(m);
    waiting = true;
    cv.notify_all();
    cv.wait(lock, [&] { return release; });
  };
  VirtualScreen screen(timing);
  ASSERT_EQ(screen.Init(), 0);
  int worker_code = -1;
  std::thread worker([&] { worker_code = screen.Open(); });
  {
    std::unique_lock<std::mutex> lock(m);
    ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(10), [&] { return waiting; }));
  }
  LogMark mark;
  int code = -1;
  platform::MainQueue().Sync([&] { code = screen.Open(); });
  EXPECT_EQ(code, 10);
  EXPECT_GE(mark.Count("other thread run operation, exit"), 1u);
  EXPECT_EQ(mark.Count("set cgenablevdsp"), 0u);
  {
    std::lock_guard<std::mutex> lock(m);
    release = true;
  }
  cv.notify_all();
  worker.join();
  EXPECT_EQ(worker_code, 10);
}

// --- the audio driver's display before macOS 11 ---

TEST_F(VirtualScreenTest, LegacyDisplayThroughTheDriverProperty) {
  platform::ScopedSystemVersion version({10, 15, 0});
  vdsptest::NamedChild ui_server("SystemUIServer");
  const platform::AudioObjectId device = p().driver.device();
  LogMark mark;
  VirtualScreen screen(FastTiming(std::chrono::seconds(5)));
  ASSERT_EQ(screen.Init(), 0);
  EXPECT_EQ(mark.Count("vdsp no device TamselDevice_UID"), 1u);
  EXPECT_EQ(mark.Count("vdsp find device ZentorAudioDevice_UID, id = " + std::to_string(device)), 1u);
  EXPECT_LT(mark.IndexOf("vdsp no device TamselDevice_UID"), mark.IndexOf("vdsp find device ZentorAudioDevice_UID"));

  ASSERT_EQ(screen.Open(), 0);
  EXPECT_EQ(mark.Count("set old vdsp"), 1u);
  EXPECT_EQ(mark.Count("AudioObjectSetPropertyData vdsp ret = 0"), 1u);
  EXPECT_EQ(p().hal->Int32Property(device, kVdspSelector), ui_server.pid());
  const uint64_t id = screen.GetScreenId();
  ASSERT_NE(id, 0u);
  auto info = p().list->Information(uint32_t(id));
  ASSERT_TRUE(info);
  EXPECT_EQ(info->vendor_id, 8183u);
  EXPECT_EQ(info->product_names.at("en_US"), "ExtendDisplay");
  EXPECT_EQ(vexa::ril::ChooseTouchTargetDisplay(), id);

  ASSERT_EQ(screen.Close(), 0);
  EXPECT_EQ(p().hal->Int32Property(device, kVdspSelector), -1);
  EXPECT_EQ(screen.GetScreenId(), 0u);
  EXPECT_FALSE(p().Present(uint32_t(id)));
}

TEST_F(VirtualScreenTest, LegacyFirstWriteFailsThenFindsTheDeviceAgain) {
  platform::ScopedSystemVersion version({10, 15, 0});
  vdsptest::NamedChild ui_server("SystemUIServer");
  const platform::AudioObjectId device = p().driver.device();
  p().hal->FailWrite(device, kVdspSelector, platform::audio_status::kUnspecified, 1);
  VirtualScreen screen(FastTiming(std::chrono::seconds(5)));
  ASSERT_EQ(screen.Init(), 0);
  p().hal->ClearWrites();
  LogMark mark;
  ASSERT_EQ(screen.Open(), 0);
  EXPECT_EQ(mark.Count("AudioObjectSetPropertyData vdsp ret = " + std::to_string(platform::audio_status::kUnspecified)),
            1u);
  EXPECT_EQ(mark.Count("AudioObjectSetPropertyData vdsp ret = 0"), 1u);
  EXPECT_EQ(mark.Count("vdsp find device ZentorAudioDevice_UID"), 1u);
  std::vector<int32_t> values;
  for (const auto& w : p().hal->Writes()) {
    if (w.address.selector != kVdspSelector) continue;
    int32_t v = 0;
    ASSERT_EQ(w.data.size(), sizeof v);
    std::memcpy(&v, w.data.data(), sizeof v);
    values.push_back(v);
  }
  EXPECT_EQ(values, (std::vector<int32_t>{ui_server.pid(), ui_server.pid()}));
  EXPECT_NE(screen.GetScreenId(), 0u);
}

TEST(PgrepTest, FirstProcessOrZero) {
  EXPECT_EQ(vdsp::pgrep("kv-no-such-proc"), 0);
  EXPECT_EQ(vdsp::pgrep(nullptr), 0);
  vdsptest::NamedChild child("kv-vdsp-pgrep");
  EXPECT_EQ(vdsp::pgrep("kv-vdsp-pgrep"), child.pid());
}

// --- callbacks and teardown ---

TEST(VdspControllerTest, CallbackIdsAreTheSmallestFree) {
  vdsp::VdspController controller(FastTiming());
  auto none = [](bool, unsigned) {};
  LogMark mark;
  EXPECT_EQ(controller.RegisterCallback(none), 0);
  EXPECT_EQ(controller.RegisterCallback(none), 1);
  controller.UnRegisterCallback(0);
  EXPECT_EQ(mark.Count("erase callback = 0"), 1u);
  EXPECT_EQ(controller.RegisterCallback(none), 0);
  // Never an id still in use.
  EXPECT_EQ(controller.RegisterCallback(none), 2);
}

TEST_F(VirtualScreenTest, DestructorRemovesCallbacksAndTheOpenDisplay) {
  uint64_t id = 0;
  {
    auto screen = std::make_unique<VirtualScreen>(FastTiming(std::chrono::seconds(5)));
    ASSERT_EQ(screen->Init(), 0);
    ASSERT_EQ(screen->Open(), 0);
    id = screen->GetScreenId();
    ASSERT_TRUE(p().Present(uint32_t(id)));
    LogMark mark;
    screen.reset();
    EXPECT_EQ(mark.Count("erase callback = 0"), 1u);
  }
  EXPECT_FALSE(p().Present(uint32_t(id)));
  LogMark mark;
  p().list->Add(Foreign(9, 5760, 505));
  platform::MainQueue().Sync([] {});
  EXPECT_EQ(mark.Count("DisplayReconfigurationCallBack"), 0u);
}

// The main loop destroys the controller while a worker holds the operation
// lock: StopRun gives up, yet the destructor still takes the display
// callback away. The worker stays in its wait until the child process ends
// (it would go on in the destroyed controller).
std::atomic<bool> g_worker_waits{false};

TEST(VdspControllerProcessTest, DestroyedOnTheMainLoopWhileAWorkerHoldsTheLock) {
  auto result = testsupport::RunInChild({}, [] {
    Platform p;
    p.configuration->SetDisplaysAppear(false);
    vdsp::Timing timing = FastTiming(std::chrono::seconds(60));
    // Captures nothing: the function object is stored in the controller.
    timing.sleep = [](std::chrono::milliseconds) {
      g_worker_waits = true;
      for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
    };
    auto controller = std::make_unique<vdsp::VdspController>(timing);
    ASSERT_TRUE(controller->StartRun());
    std::thread([c = controller.get()] {
      unsigned long id = 0;
      c->SyncVdspEnable(true, id);
    }).detach();
    ASSERT_TRUE(testsupport::WaitFor([] { return g_worker_waits.load(); }));
    LogMark mark;
    platform::MainQueue().Sync([&] { controller.reset(); });
    EXPECT_EQ(mark.Count("other thread run operation, exit"), 1u);
    p.list->Add(Foreign(9, 5760, 1552));
    platform::MainQueue().Sync([] {});
    EXPECT_EQ(mark.Count("DisplayReconfigurationCallBack"), 0u);
  });
  EXPECT_TRUE(result.Ok()) << result.out << result.err;
}

TEST_F(VirtualScreenTest, DestructorLeavesTheLegacyDisplay) {
  platform::ScopedSystemVersion version({10, 15, 0});
  vdsptest::NamedChild ui_server("SystemUIServer");
  uint64_t id = 0;
  {
    VirtualScreen screen(FastTiming(std::chrono::seconds(5)));
    ASSERT_EQ(screen.Init(), 0);
    ASSERT_EQ(screen.Open(), 0);
    id = screen.GetScreenId();
  }
  ASSERT_NE(id, 0u);
  EXPECT_TRUE(p().Present(uint32_t(id)));
}

// --- concurrency ---

TEST_F(VirtualScreenTest, OpenCloseCyclesFromWorkersAndTheMainLoopEnd) {
  VirtualScreen screen(FastTiming(std::chrono::milliseconds(200)));
  ASSERT_EQ(screen.Init(), 0);
  constexpr int kCycles = 6;
  std::atomic<int> done{0};
  auto cycles = [&] {
    for (int i = 0; i < kCycles; ++i) {
      screen.Open();
      screen.GetScreenId();
      screen.Close();
    }
    ++done;
  };
  std::thread a(cycles);
  std::thread b(cycles);
  for (int i = 0; i < kCycles; ++i) {
    platform::MainQueue().Async([&] {
      screen.Open();
      screen.Close();
    });
  }
  platform::MainQueue().Async([&] { ++done; });
  EXPECT_TRUE(testsupport::WaitFor([&] { return done == 3; }, std::chrono::seconds(60)));
  a.join();
  b.join();
  platform::MainQueue().Sync([] {});
  // Still usable afterwards.
  screen.Close();
  ASSERT_EQ(screen.Open(), 0);
  EXPECT_NE(screen.GetScreenId(), 0u);
  ASSERT_EQ(screen.Close(), 0);
  EXPECT_EQ(screen.GetScreenId(), 0u);
  EXPECT_TRUE(p().configuration->VirtualDisplayIds().empty());
}

}  // namespace
