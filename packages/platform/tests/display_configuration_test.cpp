// Virtual displays, modes and mirroring on the simulated back end, and the
// driver's 'vdsp' property of the simulated audio HAL.
#include <gtest/gtest.h>

#include <mutex>
#include <utility>
#include <vector>

#include "platform/audio/simulated_audio_hal.h"
#include "platform/display_configuration.h"
#include "platform/display_list.h"
#include "platform/serial_queue.h"
#include "testsupport/wait.h"

namespace platform {
namespace {

constexpr uint32_t kVdsp = AudioFourCC("vdsp");

class DisplayConfigurationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DisplayInfo main;
    main.id = 1;
    main.width = 1920;
    main.height = 1080;
    list_->Add(main);
    // Changes are delivered in order on a queue of the test's own.
    list_->SetDeliveryQueue([this](std::function<void()> task) { queue_.Async(std::move(task)); });
    list_->AddReconfigurationListener([this](uint32_t id, uint32_t flags) {
      std::lock_guard<std::mutex> lock(mutex_);
      changes_.emplace_back(id, flags);
    });
    previous_list_ = DisplayList::Set(list_);
    previous_ = DisplayConfiguration::Set(configuration_);
  }
  void TearDown() override {
    queue_.Sync([] {});
    DisplayConfiguration::Set(previous_);
    DisplayList::Set(previous_list_);
  }
  std::vector<std::pair<uint32_t, uint32_t>> Changes() {
    queue_.Sync([] {});
    std::lock_guard<std::mutex> lock(mutex_);
    return changes_;
  }

  VirtualDisplayDescriptor Descriptor(uint32_t w, uint32_t h) {
    VirtualDisplayDescriptor d;
    d.name = "ScreenShare";
    d.vendor_id = 505;
    d.max_pixels_wide = w;
    d.max_pixels_high = h;
    return d;
  }

  SerialQueue queue_{"test-display-changes"};
  std::shared_ptr<SimulatedDisplayList> list_ = std::make_shared<SimulatedDisplayList>();
  std::shared_ptr<SimulatedDisplayConfiguration> configuration_ =
      std::make_shared<SimulatedDisplayConfiguration>(list_);
  std::shared_ptr<DisplayList> previous_list_;
  std::shared_ptr<DisplayConfiguration> previous_;
  std::mutex mutex_;
  std::vector<std::pair<uint32_t, uint32_t>> changes_;
};

TEST_F(DisplayConfigurationTest, VirtualDisplayLivesWithItsObject) {
  auto display = configuration_->CreateVirtualDisplay(Descriptor(3360, 1440));
  ASSERT_TRUE(display);
  auto ids = configuration_->VirtualDisplayIds();
  ASSERT_EQ(ids.size(), 1u);
  const uint32_t id = ids[0];
  auto info = list_->Find(id);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->x, 1920);  // right of the main display
  EXPECT_EQ(info->width, 3360);
  ASSERT_TRUE(info->information);
  EXPECT_EQ(info->information->vendor_id, 505u);
  EXPECT_EQ(info->information->product_names.at("en_US"), "ScreenShare");

  VirtualDisplaySettings settings;
  settings.hidpi = true;
  settings.modes = {{1680, 720, 60.0}, {3360, 1440, 60.0}};
  ASSERT_TRUE(display->ApplySettings(settings));
  const std::vector<DisplayMode> all{{1680, 720, 1680, 720, 60.0},
                                     {840, 360, 1680, 720, 60.0},
                                     {3360, 1440, 3360, 1440, 60.0},
                                     {1680, 720, 3360, 1440, 60.0}};
  EXPECT_EQ(configuration_->AllModes(id), all);
  EXPECT_EQ(configuration_->CurrentMode(id), (DisplayMode{1680, 720, 3360, 1440, 60.0}));

  // Only an offered mode is set, and only then do listeners hear of it.
  EXPECT_NE(configuration_->SetMode(id, {1920, 1080, 1920, 1080, 60.0}), 0);
  EXPECT_EQ(configuration_->SetMode(id, all[2]), 0);
  EXPECT_EQ(configuration_->CurrentMode(id), all[2]);

  display.reset();
  EXPECT_FALSE(list_->Find(id));
  EXPECT_TRUE(configuration_->VirtualDisplayIds().empty());
  const std::vector<std::pair<uint32_t, uint32_t>> expected{
      {id, kDisplayAddFlag}, {id, kDisplaySetModeFlag}, {id, kDisplayRemoveFlag}};
  EXPECT_EQ(Changes(), expected);
}

TEST_F(DisplayConfigurationTest, KnobsAndForeignDisplays) {
  configuration_->SetClassesMissing(true);
  EXPECT_FALSE(configuration_->CreateVirtualDisplay(Descriptor(1920, 1080)));
  configuration_->SetClassesMissing(false);
  configuration_->SetDisplaysAppear(false);
  auto hidden = configuration_->CreateVirtualDisplay(Descriptor(1920, 1080));
  ASSERT_TRUE(hidden);
  EXPECT_EQ(list_->Displays().size(), 1u);
  configuration_->SetDisplaysAppear(true);
  configuration_->SetSettingsApplied(false);
  auto display = configuration_->CreateVirtualDisplay(Descriptor(1920, 1080));
  EXPECT_FALSE(display->ApplySettings({}));
  EXPECT_EQ(configuration_->Descriptors().size(), 2u);  // none without the classes

  // A foreign display offers its own size; a failing set changes nothing.
  EXPECT_EQ(configuration_->CurrentMode(1), (DisplayMode{1920, 1080, 1920, 1080, 60.0}));
  configuration_->SetModeFails(true);
  EXPECT_NE(configuration_->SetMode(1, {1920, 1080, 1920, 1080, 60.0}), 0);
  EXPECT_FALSE(configuration_->CurrentMode(99));
  EXPECT_TRUE(configuration_->AllModes(99).empty());
}

TEST_F(DisplayConfigurationTest, MirroringIsConfiguredTogether) {
  auto change = configuration_->BeginConfiguration();
  configuration_->ConfigureMirror(change, 2, 1);
  configuration_->ConfigureMirror(change, 3, 1);
  ASSERT_EQ(configuration_->CompleteConfiguration(change, true), 0);
  EXPECT_EQ(configuration_->MirrorOf(2), 1u);
  EXPECT_EQ(configuration_->MirrorOf(3), 1u);

  auto off = configuration_->BeginConfiguration();
  configuration_->ConfigureMirror(off, 2, 0);
  configuration_->ConfigureMirror(off, 3, 3);  // refused: the whole change fails
  EXPECT_NE(configuration_->CompleteConfiguration(off, true), 0);
  EXPECT_EQ(configuration_->MirrorOf(2), 1u);
  off.mirrors.erase(3);
  ASSERT_EQ(configuration_->CompleteConfiguration(off, true), 0);
  EXPECT_EQ(configuration_->MirrorOf(2), 0u);
}

TEST_F(DisplayConfigurationTest, DriverPropertyAddsAndRemovesTheExtendDisplay) {
  auto hal = std::make_shared<SimulatedAudioHal>();
  SimulatedAudioHal::DeviceSpec spec;
  spec.uid = "ZentorAudioDevice_UID";
  spec.driver_properties = true;
  const AudioObjectId device = hal->AddDevice(spec);
  spec.uid = "OtherDevice_UID";
  const AudioObjectId other = hal->AddDevice(spec);
  const AudioPropertyAddress vdsp{kVdsp, audio_scope::kGlobal, 0};
  int32_t value = 4321;
  EXPECT_NE(hal->SetPropertyData(other, vdsp, 0, nullptr, sizeof value, &value), 0);

  hal->FailWrite(device, kVdsp, audio_status::kUnspecified, 1);
  EXPECT_EQ(hal->SetPropertyData(device, vdsp, 0, nullptr, sizeof value, &value), audio_status::kUnspecified);
  EXPECT_EQ(list_->Displays().size(), 1u);
  ASSERT_EQ(hal->SetPropertyData(device, vdsp, 0, nullptr, sizeof value, &value), 0);
  EXPECT_EQ(hal->Int32Property(device, kVdsp), 4321);
  auto displays = list_->Displays();
  ASSERT_EQ(displays.size(), 2u);
  ASSERT_TRUE(displays[1].information);
  EXPECT_EQ(displays[1].information->vendor_id, 8183u);
  EXPECT_EQ(displays[1].information->product_names.at("en_US"), "ExtendDisplay");
  // A second pid keeps the one display.
  ASSERT_EQ(hal->SetPropertyData(device, vdsp, 0, nullptr, sizeof value, &value), 0);
  EXPECT_EQ(list_->Displays().size(), 2u);

  value = -1;
  ASSERT_EQ(hal->SetPropertyData(device, vdsp, 0, nullptr, sizeof value, &value), 0);
  EXPECT_EQ(list_->Displays().size(), 1u);

  // Without a count every write fails.
  hal->FailWrite(device, kVdsp);
  EXPECT_NE(hal->SetPropertyData(device, vdsp, 0, nullptr, sizeof value, &value), 0);
  EXPECT_NE(hal->SetPropertyData(device, vdsp, 0, nullptr, sizeof value, &value), 0);
}

}  // namespace
}  // namespace platform
