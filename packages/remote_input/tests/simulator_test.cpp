#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

#include "platform/display_list.h"
#include "platform/main_queue.h"
#include "platform/pointer_events.h"
#include "platform/system_version.h"
#include "remote_input/server/data/simulator/macos/mac_touch_input_adaptor.h"
#include "remote_input/server/data/simulator/macos/simulator.h"
#include "test_util.h"
#include "testsupport/wait.h"

namespace vexa {
namespace ril {
namespace {

using PointerKind = platform::RecordingPointerEvents::Kind;
using Call = platform::RecordingPointerEvents::Call;
constexpr uint32_t kNone = 0xFFFFFFFF;

platform::DisplayInfo SimDisplay(uint32_t id, int32_t width, int32_t height, uint32_t vendor) {
  platform::DisplayInfo d;
  d.id = id;
  d.width = width;
  d.height = height;
  platform::DisplayInformation info;
  info.vendor_id = vendor;
  info.product_names["en_US"] = "SimDisplay " + std::to_string(id);
  d.information = info;
  return d;
}

struct Posted {
  uint32_t type;
  uint32_t button;
  bool operator==(const Posted& o) const { return type == o.type && button == o.button; }
};

std::ostream& operator<<(std::ostream& os, const Posted& p) {
  return os << "(" << p.type << ", " << std::hex << p.button << std::dec << ")";
}

class SimulatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    list_->Add(SimDisplay(1, 1920, 1080, 1552));
    previous_ = platform::DisplayList::Set(list_);
  }
  void TearDown() override {
    simulator_.reset();
    platform::DisplayList::Set(previous_);
  }

  Simulator& Sim() {
    if (!simulator_)
      simulator_ = std::make_unique<Simulator>(events_, list_, [this] { return now_; }, &adaptor_);
    return *simulator_;
  }
  void AdvanceMs(int64_t ms) {
    int64_t us = now_.seconds * 1000000 + now_.microseconds + ms * 1000;
    now_ = {us / 1000000, us % 1000000};
  }
  bool Mouse(uint16_t x, uint16_t y, uint16_t status) {
    MouseEvent e;
    e.x = x;
    e.y = y;
    e.status = status;
    return Sim().Handle(e);
  }
  bool Mouse(uint16_t status) { return Mouse(1000, 2000, status); }
  bool Key(uint16_t code, uint8_t status) {
    KeyboardEvent e;
    e.code = code;
    e.status = status;
    return Sim().Handle(e);
  }
  bool Touch(uint32_t id, uint16_t x, uint16_t y, uint8_t status) {
    TouchEvent e;
    e.id = id;
    e.x = x;
    e.y = y;
    e.status = status;
    return Sim().Handle(e);
  }

  std::vector<Call> MouseCalls() const {
    std::vector<Call> out;
    for (const auto& c : events_->calls())
      if (c.kind == PointerKind::kMouseEvent) out.push_back(c);
    return out;
  }
  std::vector<Posted> MouseTypes() const {
    std::vector<Posted> out;
    for (const auto& c : MouseCalls()) out.push_back({c.type, c.button});
    return out;
  }
  std::vector<uint32_t> Types() const {
    std::vector<uint32_t> out;
    for (const auto& c : MouseCalls()) out.push_back(c.type);
    return out;
  }
  std::vector<Call> Calls(PointerKind kind) const {
    std::vector<Call> out;
    for (const auto& c : events_->calls())
      if (c.kind == kind) out.push_back(c);
    return out;
  }
  static void DrainMainLoop() { platform::MainQueue().Sync([] {}); }

  platform::ScopedSystemVersion version_{platform::SystemVersion{14, 0, 0}};
  std::shared_ptr<platform::SimulatedDisplayList> list_ = std::make_shared<platform::SimulatedDisplayList>();
  std::shared_ptr<platform::DisplayList> previous_;
  std::shared_ptr<platform::RecordingPointerEvents> events_ = std::make_shared<platform::RecordingPointerEvents>();
  double touch_seconds_ = 100;
  MACTouchInputAdaptor adaptor_{events_, list_, [this] { return touch_seconds_; }};
  SimulatorTime now_{1000000, 0};
  std::unique_ptr<Simulator> simulator_;
};

struct StatusCase {
  uint16_t status;
  std::vector<Posted> posted;
};

TEST_F(SimulatorTest, MouseStatusPostsTypeAndButton) {
  const std::vector<StatusCase> cases = {
      {0, {{5, kNone}}}, {1, {{1, 0}, {6, 0}}}, {3, {{25, 2}}}, {4, {{26, 2}}},
      {5, {{3, 1}}},     {6, {{4, 1}}},         {9, {{0, kNone}}}, {0xFFFF, {{0, kNone}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    simulator_.reset();
    events_->Clear();
    ritest::LogMark mark;
    EXPECT_TRUE(Mouse(c.status));
    EXPECT_EQ(MouseTypes(), c.posted);
    const auto calls = MouseCalls();
    for (const auto& call : calls) {
      EXPECT_DOUBLE_EQ(call.point.x, calls.front().point.x);
      EXPECT_DOUBLE_EQ(call.point.y, calls.front().point.y);
    }
    EXPECT_EQ(mark.Count("set mouse event " + std::to_string(c.posted.front().type), 'I'), 1u);
  }
}

TEST_F(SimulatorTest, PositionsScaleToTheMainDisplayReadForEveryEvent) {
  struct Case {
    uint16_t x, y;
    double px, py;
  };
  for (const Case& c : {Case{65535, 65535, 1920, 1080}, Case{13107, 21845, 384, 360}, Case{0, 0, 0, 0}}) {
    events_->Clear();
    Mouse(c.x, c.y, 0);
    ASSERT_EQ(MouseCalls().size(), 1u);
    EXPECT_DOUBLE_EQ(MouseCalls()[0].point.x, c.px);
    EXPECT_DOUBLE_EQ(MouseCalls()[0].point.y, c.py);
  }
  // A new main display, not at the origin: its size counts, its origin does not.
  auto other = SimDisplay(2, 1280, 720, 1552);
  other.x = 1920;
  list_->Add(other);
  list_->SetMain(2);
  events_->Clear();
  Mouse(65535, 65535, 0);
  ASSERT_EQ(MouseCalls().size(), 1u);
  EXPECT_DOUBLE_EQ(MouseCalls()[0].point.x, 1280);
  EXPECT_DOUBLE_EQ(MouseCalls()[0].point.y, 720);
}

TEST_F(SimulatorTest, HeldLeftButtonDragsOnMoves) {
  EXPECT_TRUE(Mouse(1));
  events_->Clear();
  EXPECT_TRUE(Mouse(0));
  EXPECT_EQ(Types(), (std::vector<uint32_t>{5, 6}));
  events_->Clear();
  EXPECT_TRUE(Mouse(2));
  EXPECT_EQ(Types(), (std::vector<uint32_t>{2}));
  events_->Clear();
  EXPECT_TRUE(Mouse(0));
  EXPECT_EQ(Types(), (std::vector<uint32_t>{5}));
}

TEST_F(SimulatorTest, SecondUpWithinTheWindowDoubleClicks) {
  struct Case {
    int64_t gap_ms;
    bool double_click;
  };
  for (const Case& c : {Case{499, true}, Case{500, false}, Case{100, true}, Case{-5, false}}) {
    SCOPED_TRACE(c.gap_ms);
    simulator_.reset();
    Mouse(1);
    AdvanceMs(50);
    Mouse(2);  // a single click
    AdvanceMs(c.gap_ms / 2);
    Mouse(1);
    events_->Clear();
    ritest::LogMark mark;
    AdvanceMs(c.gap_ms - c.gap_ms / 2);
    EXPECT_TRUE(Mouse(2));
    const auto calls = MouseCalls();
    if (c.double_click) {
      ASSERT_EQ(Types(), (std::vector<uint32_t>{5, 1, 2}));
      EXPECT_EQ(calls[1].click_state, 2);
      EXPECT_EQ(calls[2].click_state, 2);
      EXPECT_EQ(mark.Count("left mouse button double click, check time ms : " + std::to_string(c.gap_ms) +
                           ", max is 500"),
                1u);
      EXPECT_EQ(mark.Count("set mouse event"), 0u);
      // The double click ends the hold: a move drags nothing.
      events_->Clear();
      Mouse(0);
      EXPECT_EQ(Types(), (std::vector<uint32_t>{5}));
    } else {
      ASSERT_EQ(Types(), (std::vector<uint32_t>{2}));
      EXPECT_EQ(calls[0].click_state, 0);
      EXPECT_EQ(mark.Count("left mouse button click, check time ms : " + std::to_string(c.gap_ms) + " "), 1u);
    }
  }
}

TEST_F(SimulatorTest, ThirdUpAfterADoubleClickCountsFromTheFirstClick) {
  Mouse(2);  // single, at t
  AdvanceMs(200);
  Mouse(2);  // double
  AdvanceMs(200);
  events_->Clear();
  Mouse(2);  // 400 ms after the single click: double again
  EXPECT_EQ(Types(), (std::vector<uint32_t>{5, 1, 2}));
  AdvanceMs(200);
  events_->Clear();
  Mouse(2);  // 600 ms: single
  EXPECT_EQ(Types(), (std::vector<uint32_t>{2}));
}

TEST_F(SimulatorTest, PenContactMovesAndPressesRelease) {
  PenEvent pen;
  pen.x = 13107;
  pen.y = 21845;
  pen.status = 1;
  EXPECT_TRUE(Sim().Handle(pen));
  EXPECT_EQ(Types(), (std::vector<uint32_t>{5, 1, 6}));
  for (const auto& c : MouseCalls()) {
    EXPECT_DOUBLE_EQ(c.point.x, 384);
    EXPECT_DOUBLE_EQ(c.point.y, 360);
  }
  events_->Clear();
  pen.status = 0;
  AdvanceMs(100);
  EXPECT_TRUE(Sim().Handle(pen));
  EXPECT_EQ(Types(), (std::vector<uint32_t>{2}));
  events_->Clear();
  pen.status = 0;
  AdvanceMs(100);
  EXPECT_TRUE(Sim().Handle(pen));  // second release within the window
  EXPECT_EQ(Types(), (std::vector<uint32_t>{5, 1, 2}));
}

TEST_F(SimulatorTest, WheelScrollsPixelsUnscaled) {
  for (int16_t delta : {int16_t{-120}, int16_t{240}, int16_t{-32768}}) {
    events_->Clear();
    WheelEvent wheel;
    wheel.delta = delta;
    EXPECT_TRUE(Sim().Handle(wheel));
    const auto scrolls = Calls(PointerKind::kScroll);
    ASSERT_EQ(scrolls.size(), 1u);
    EXPECT_EQ(scrolls[0].delta, delta);
  }
}

TEST_F(SimulatorTest, KeysArePostedOnTheMainLoopInOrder) {
  EXPECT_TRUE(Key(0x0604, 0));
  EXPECT_TRUE(Key(0x0604, 1));
  DrainMainLoop();
  auto keys = Calls(PointerKind::kKey);
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0].key, 2);
  EXPECT_TRUE(keys[0].down);
  EXPECT_EQ(keys[1].key, 2);
  EXPECT_FALSE(keys[1].down);
  EXPECT_EQ(keys[0].thread_name, "main");

  events_->Clear();
  const std::vector<std::pair<uint16_t, int32_t>> twenty = {
      {0x0601, 0},  {0x0602, 11}, {0x0603, 8},  {0x0604, 2},   {0x0605, 14}, {0x0501, 18}, {0x0502, 19},
      {0x050A, 29}, {0x0201, 60}, {0x0202, 62}, {0x0203, 55},  {0x0204, 61}, {0x0402, 50}, {0x0421, 49},
      {0x0007, 36}, {0x0006, 51}, {0x000E, 116}, {0x000F, 121}, {0x0004, 53}, {0x0314, 90}};
  for (size_t i = 0; i < twenty.size(); ++i) EXPECT_TRUE(Key(twenty[i].first, static_cast<uint8_t>(i % 2)));
  DrainMainLoop();
  keys = Calls(PointerKind::kKey);
  ASSERT_EQ(keys.size(), twenty.size());
  for (size_t i = 0; i < twenty.size(); ++i) {
    EXPECT_EQ(keys[i].key, twenty[i].second) << i;
    EXPECT_EQ(keys[i].down, i % 2 == 0) << i;
    EXPECT_EQ(keys[i].thread_name, "main");
  }
}

TEST_F(SimulatorTest, UnknownKeyPostsNothing) {
  for (uint16_t code : {uint16_t{0x0000}, uint16_t{0x0008}, uint16_t{0xFFFF}}) EXPECT_TRUE(Key(code, 0));
  DrainMainLoop();
  EXPECT_TRUE(events_->calls().empty());
}

TEST_F(SimulatorTest, TouchUpTakesTheStoredPosition) {
  EXPECT_TRUE(Touch(7, 32768, 32768, 0));
  touch_seconds_ += 0.1;
  EXPECT_TRUE(Touch(7, 0, 0, 2));
  const auto clicks = Calls(PointerKind::kClick);
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_DOUBLE_EQ(clicks[0].point.x, 32768 * 1920.0 / 65535.0);
  EXPECT_DOUBLE_EQ(clicks[0].point.y, 32768 * 1080.0 / 65535.0);
  EXPECT_EQ(clicks[0].count, 1);
  EXPECT_EQ(Sim().TouchTableSize(), 0u);
}

TEST_F(SimulatorTest, UnknownTouchUpGoesToTheOriginAndLeavesNothing) {
  EXPECT_TRUE(Touch(0xFFFFFFFF, 5000, 5000, 2));
  EXPECT_EQ(Sim().TouchTableSize(), 0u);
  // The adaptor got a release at (0, 0) with nothing pressed: no input.
  EXPECT_TRUE(events_->calls().empty());
}

TEST_F(SimulatorTest, FreshTouchIdsLeaveTheTableEmpty) {
  constexpr uint32_t kTouches = 10000;
  for (uint32_t i = 0; i < kTouches; ++i) {
    const uint16_t x = static_cast<uint16_t>(1000 + (i * 37) % 60000);
    const uint16_t y = static_cast<uint16_t>(2000 + (i * 53) % 60000);
    Touch(i + 1, x, y, 0);
    touch_seconds_ += 0.1;
    Touch(i + 1, 0, 0, 2);
    touch_seconds_ += 1.0;
  }
  EXPECT_EQ(Sim().TouchTableSize(), 0u);
  const auto clicks = Calls(PointerKind::kClick);
  ASSERT_EQ(clicks.size(), kTouches);
  for (uint32_t i = 0; i < kTouches; ++i) {
    const uint16_t x = static_cast<uint16_t>(1000 + (i * 37) % 60000);
    const uint16_t y = static_cast<uint16_t>(2000 + (i * 53) % 60000);
    ASSERT_DOUBLE_EQ(clicks[i].point.x, x * 1920.0 / 65535.0) << i;
    ASSERT_DOUBLE_EQ(clicks[i].point.y, y * 1080.0 / 65535.0) << i;
    ASSERT_EQ(clicks[i].count, 1) << i;
  }
}

TEST_F(SimulatorTest, ClosedSimulatorHandlesNothing) {
  EXPECT_EQ(Sim().GetCorrectorOption(), 0u);
  EXPECT_TRUE(Mouse(1));  // held across Close and Open
  Sim().Close();
  events_->Clear();
  ritest::LogMark mark;
  MouseEvent mouse;
  WheelEvent wheel;
  wheel.delta = 120;
  TouchEvent touch;
  KeyboardEvent key;
  key.code = 0x0604;
  PenEvent pen;
  pen.status = 1;
  EXPECT_FALSE(Sim().Handle(mouse));
  EXPECT_FALSE(Sim().Handle(wheel));
  EXPECT_FALSE(Sim().Handle(touch));
  EXPECT_FALSE(Sim().Handle(key));
  EXPECT_FALSE(Sim().Handle(pen));
  DrainMainLoop();
  EXPECT_TRUE(events_->calls().empty());
  EXPECT_EQ(mark.Count("Simulator is not open", 'W'), 5u);
  EXPECT_EQ(Sim().TouchTableSize(), 0u);

  Sim().Open();
  EXPECT_TRUE(Mouse(0));
  EXPECT_EQ(Types(), (std::vector<uint32_t>{5, 6}));
}

TEST_F(SimulatorTest, TouchTargetFollowsTheExtendedDisplayWhileAlive) {
  list_->Add(SimDisplay(5, 1920, 1080, 8183));
  Sim();
  EXPECT_EQ(adaptor_.displayID(), 5u);

  list_->Remove(5);
  ASSERT_TRUE(testsupport::WaitFor([&] { return adaptor_.displayID() == 1u; }));
  list_->Add(SimDisplay(6, 1920, 1080, 8183));
  ASSERT_TRUE(testsupport::WaitFor([&] { return adaptor_.displayID() == 6u; }));

  simulator_.reset();
  // The listener is gone: a later extended display changes nothing.
  adaptor_.SetDisplayID(1);
  std::atomic<int> seen{0};
  const uint64_t token = list_->AddReconfigurationListener([&](uint32_t id, uint32_t) {
    if (id == 7) ++seen;
  });
  list_->Add(SimDisplay(7, 1920, 1080, 8183));
  ASSERT_TRUE(testsupport::WaitFor([&] { return seen == 1; }));
  list_->RemoveReconfigurationListener(token);
  EXPECT_EQ(adaptor_.displayID(), 1u);
}

}  // namespace
}  // namespace ril
}  // namespace vexa
