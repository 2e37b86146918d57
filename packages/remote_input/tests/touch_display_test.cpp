#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "platform/display_list.h"
#include "platform/pointer_events.h"
#include "platform/system_version.h"
#include "remote_input/server/data/simulator/macos/mac_touch_input_adaptor.h"
#include "remote_input/server/data/simulator/macos/touch_display.h"
#include "test_util.h"
#include "testsupport/wait.h"

namespace vexa {
namespace ril {
namespace {

using platform::DisplayInfo;
using platform::DisplayInformation;

DisplayInfo TouchDisplay(uint32_t id, int32_t x, std::optional<uint32_t> vendor, const char* en_us = nullptr) {
  DisplayInfo d;
  d.id = id;
  d.x = x;
  d.y = 0;
  d.width = 1920;
  d.height = 1080;
  if (vendor) {
    DisplayInformation info;
    info.vendor_id = *vendor;
    if (en_us) info.product_names["en_US"] = en_us;
    d.information = info;
  }
  return d;
}

// Installs a simulated display list as the process's one for a test.
class DisplayFixture : public ::testing::Test {
 protected:
  void SetUp() override { previous_ = platform::DisplayList::Set(list_); }
  void TearDown() override { platform::DisplayList::Set(previous_); }

  std::shared_ptr<platform::SimulatedDisplayList> list_ = std::make_shared<platform::SimulatedDisplayList>();
  std::shared_ptr<platform::DisplayList> previous_;
  std::shared_ptr<platform::RecordingPointerEvents> events_ = std::make_shared<platform::RecordingPointerEvents>();
};

struct TargetCase {
  const char* name;
  platform::SystemVersion version;
  std::vector<DisplayInfo> displays;  // the first is the main display
  enum Action { kNone, kAdd, kRemove } action;
  DisplayInfo changed;  // added, or the id removed
  uint32_t target_at_start;
  uint32_t target_after;
};

// The case's name in GoogleTest's listing.

void PrintTo(const TargetCase& c, std::ostream* os) { *os << c.name; }

const platform::SystemVersion k14{14, 0, 0};
const platform::SystemVersion k1014{10, 14, 0};
const platform::SystemVersion k1013{10, 13, 6};

std::vector<TargetCase> TargetCases() {
  const auto main = TouchDisplay(1, 0, 4096);
  return {
      {"extended_8183", k14, {main, TouchDisplay(2, 1920, 8183)}, TargetCase::kNone, {}, 2, 2},
      {"virtual_505", k14, {main, TouchDisplay(2, 1920, 505)}, TargetCase::kNone, {}, 2, 2},
      {"virtual_505_at_10_14", k1014, {main, TouchDisplay(2, 1920, 505)}, TargetCase::kNone, {}, 2, 2},
      {"first_of_two", k14, {main, TouchDisplay(3, 1920, 505), TouchDisplay(2, 3840, 8183)}, TargetCase::kNone, {}, 3, 3},
      {"none_main", k14, {main, TouchDisplay(2, 1920, 4096)}, TargetCase::kNone, {}, 1, 1},
      {"no_record_main", k14, {main, TouchDisplay(2, 1920, std::nullopt)}, TargetCase::kNone, {}, 1, 1},
      {"add_505", k14, {main}, TargetCase::kAdd, TouchDisplay(5, 1920, 505), 1, 5},
      {"add_8183", k14, {main}, TargetCase::kAdd, TouchDisplay(6, 1920, 8183), 1, 6},
      {"add_4096_unchanged", k14, {main, TouchDisplay(2, 1920, 8183)}, TargetCase::kAdd, TouchDisplay(7, 3840, 4096), 2, 2},
      {"remove_extended_main", k14, {main, TouchDisplay(2, 1920, 8183)}, TargetCase::kRemove, TouchDisplay(2, 0, 0), 2, 1},
      {"remove_other_main", k14, {main, TouchDisplay(2, 1920, 8183), TouchDisplay(3, 3840, 4096)}, TargetCase::kRemove,
       TouchDisplay(3, 0, 0), 2, 1},
      {"name_rule_at_10_13", k1013, {main, TouchDisplay(2, 1920, 4096, "ExtendDisplay")}, TargetCase::kNone, {}, 2, 2},
      {"vendor_ignored_at_10_13", k1013, {main, TouchDisplay(2, 1920, 8183, "Panel")}, TargetCase::kNone, {}, 1, 1},
      {"add_named_at_10_13", k1013, {main}, TargetCase::kAdd, TouchDisplay(4, 1920, 1, "ExtendDisplay"), 1, 4},
  };
}

class TargetTest : public DisplayFixture, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(TargetTest, ChoosesTheTouchDisplay) {
  const TargetCase& c = GetParam();
  platform::ScopedSystemVersion version(c.version);
  for (const auto& d : c.displays) list_->Add(d);
  list_->SetMain(c.displays.front().id);
  MACTouchInputAdaptor adaptor(events_, list_);
  // Changes are delivered in the changing call.
  list_->SetDeliveryQueue([](std::function<void()> task) { task(); });
  const uint64_t token = list_->AddReconfigurationListener(
      [&adaptor](uint32_t id, uint32_t flags) { DisplayReconfigurationCallBack(id, flags, &adaptor); });

  adaptor.SetDisplayID(ChooseTouchTargetDisplay());
  EXPECT_EQ(adaptor.displayID(), c.target_at_start);
  if (c.action == TargetCase::kAdd) list_->Add(c.changed);
  if (c.action == TargetCase::kRemove) list_->Remove(c.changed.id);
  EXPECT_EQ(adaptor.displayID(), c.target_after);
  // The rectangle is the target's bounds.
  auto target = list_->Find(c.target_after);
  ASSERT_TRUE(target);
  EXPECT_EQ(adaptor.screenRect().x, target->x);
  EXPECT_EQ(adaptor.screenRect().width, 1920);
  list_->RemoveReconfigurationListener(token);
}

INSTANTIATE_TEST_SUITE_P(Displays, TargetTest, ::testing::ValuesIn(TargetCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DisplayFixture, SetDisplayIdLogsAndResetsTheRectangleOnlyOnAChange) {
  list_->Add(TouchDisplay(1, 0, 1));
  list_->Add(TouchDisplay(2, 1920, 8183));
  MACTouchInputAdaptor adaptor(events_, list_);
  ritest::LogMark mark;
  adaptor.SetDisplayID(2);
  adaptor.SetDisplayID(2);
  EXPECT_EQ(mark.Count("Touch Input switch extend display mode!!", 'I'), 2u);
  EXPECT_EQ(mark.Count("reset remote input screenRect, displayId = 2", 'I'), 1u);
  EXPECT_EQ(adaptor.screenRect().x, 1920);
  adaptor.SetDisplayID(1);
  EXPECT_EQ(mark.Count("reset remote input screenRect, displayId = 1", 'I'), 1u);
  EXPECT_EQ(adaptor.screenRect().x, 0);
  EXPECT_EQ(adaptor.screenRect().height, 1080);
}

TEST_F(DisplayFixture, ListenersRunOnTheListsOwnThreadAndStopWhenRemoved) {
  std::atomic<int> calls{0};
  std::atomic<uint32_t> last_flags{0};
  const uint64_t token = list_->AddReconfigurationListener([&](uint32_t id, uint32_t flags) {
    last_flags = flags;
    ++calls;
  });
  list_->Add(TouchDisplay(9, 0, 1));
  ASSERT_TRUE(testsupport::WaitFor([&] { return calls == 1; }));
  EXPECT_EQ(last_flags, platform::kDisplayAddFlag);
  list_->Remove(9);
  ASSERT_TRUE(testsupport::WaitFor([&] { return calls == 2; }));
  EXPECT_EQ(last_flags, platform::kDisplayRemoveFlag);
  list_->Remove(9);  // not there: no call
  list_->RemoveReconfigurationListener(token);
  list_->Add(TouchDisplay(10, 0, 1));
  // Anything still queued has run once a later change on the same queue has.
  std::atomic<bool> flushed{false};
  const uint64_t probe = list_->AddReconfigurationListener([&](uint32_t, uint32_t) { flushed = true; });
  list_->Add(TouchDisplay(11, 0, 1));
  ASSERT_TRUE(testsupport::WaitFor([&] { return flushed.load(); }));
  EXPECT_EQ(calls, 2);
  list_->RemoveReconfigurationListener(probe);
}

TEST_F(DisplayFixture, InformationOfAnUnknownDisplayIsNone) {
  list_->Add(TouchDisplay(1, 0, 8183));
  EXPECT_FALSE(IsExtendDisplay(42));
  EXPECT_FALSE(list_->Information(42));
  EXPECT_EQ(list_->Information(1)->vendor_id, 8183u);
}

TEST_F(DisplayFixture, SamplesWhileTheTargetChanges) {
  list_->Add(TouchDisplay(1, 0, 1));
  list_->Add(TouchDisplay(2, 1920, 8183));
  MACTouchInputAdaptor adaptor(events_, list_);
  adaptor.SetDisplayID(1);
  std::atomic<bool> done{false};
  std::thread switcher([&] {
    for (int i = 0; !done; ++i) adaptor.SetDisplayID(i % 2 ? 1u : 2u);
  });
  uint8_t report[MACTouchInputAdaptor::kHIDReportSize] = {};
  for (int i = 0; i < 2000; ++i) {
    report[1] = (i % 4 == 3) ? 0 : 1;
    uint16_t x = static_cast<uint16_t>(30000 + (i % 4) * 10);
    std::memcpy(report + 2, &x, 2);
    std::memcpy(report + 4, &x, 2);
    adaptor.SimulateMouseEventWithHIDReport(report, sizeof(report));
  }
  done = true;
  switcher.join();
  // Every click lands inside one of the two displays.
  for (const auto& call : events_->calls()) {
    EXPECT_GE(call.point.x, 0);
    EXPECT_LE(call.point.x, 3840);
  }
  EXPECT_FALSE(events_->calls().empty());
}

}  // namespace
}  // namespace ril
}  // namespace vexa
