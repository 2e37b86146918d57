#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <thread>

#include "remote_input/server/data/data_processor.h"
#include "test_util.h"

namespace vexa {
namespace ril {
namespace {

using ritest::Recorded;

struct WalkCase {
  const char* name;
  std::vector<uint8_t> buffer;
  std::vector<Recorded::Kind> kinds;  // what reaches the sink, in order
};

// The case's name in GoogleTest's listing.

void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }

std::vector<WalkCase> WalkCases() {
  using ritest::Concat;
  using ritest::Header;
  auto bad_second = ritest::KeyboardPacket(0x0601, 0);
  bad_second[1] = 0xFE;
  auto zero_size = ritest::MousePacket(1, 2, 0);
  zero_size[2] = zero_size[3] = 0;
  auto too_big = ritest::MousePacket(1, 2, 0);
  too_big[3] = 200;  // 200 bytes said, 14 there
  auto unknown7 = Header(7, 10);
  unknown7.push_back(0xAB);
  unknown7.push_back(0xCD);
  auto short_size = ritest::MousePacket(3, 4, 0);
  short_size[3] = 5;  // below a header: advances into the packet, never past the buffer
  return {
      {"mouse_then_keyboard", Concat({ritest::MousePacket(1, 2, 0), ritest::KeyboardPacket(0x0601, 0)}),
       {Recorded::kMouse, Recorded::kKeyboard}},
      {"bad_second_header", Concat({ritest::MousePacket(1, 2, 0), bad_second}), {Recorded::kMouse}},
      {"unknown_type_skipped", Concat({unknown7, ritest::MousePacket(1, 2, 0)}), {Recorded::kMouse}},
      // The zero-size packet itself is too short for its record.
      {"zero_size_ends", Concat({zero_size, ritest::MousePacket(1, 2, 0)}), {}},
      {"size_past_end_ends", too_big, {Recorded::kMouse}},
      {"trailing_bytes_dropped", Concat({ritest::MousePacket(1, 2, 0), {0x00, 0xFF, 0x00}}), {Recorded::kMouse}},
      {"undecodable_record_skipped", Concat({Header(0, 10), {0, 0}, ritest::KeyboardPacket(1, 0)}),
       {Recorded::kKeyboard}},
      {"size_below_header", short_size, {}},
      {"empty", {}, {}},
  };
}

class WalkTest : public ::testing::TestWithParam<WalkCase> {};

TEST_P(WalkTest, WalksThePackets) {
  const WalkCase& c = GetParam();
  auto sink = std::make_shared<ritest::RecordingSink>();
  DataMulticaster multicaster([] { return uint64_t{1000}; });
  multicaster.AddSink(sink);
  DataProcessor processor(multicaster);
  // A copy sized exactly so that ASan sees any read past the end.
  auto heap = std::make_unique<uint8_t[]>(c.buffer.size());
  std::copy(c.buffer.begin(), c.buffer.end(), heap.get());
  processor.HandleData(heap.get(), c.buffer.size());
  std::vector<Recorded::Kind> kinds;
  for (const auto& r : sink->events()) kinds.push_back(r.kind);
  EXPECT_EQ(kinds, c.kinds);
}

INSTANTIATE_TEST_SUITE_P(Buffers, WalkTest, ::testing::ValuesIn(WalkCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DataProcessorTest, LogsEachEventAndHandsItOver) {
  auto sink = std::make_shared<ritest::RecordingSink>();
  DataMulticaster multicaster([] { return uint64_t{1000}; });
  multicaster.AddSink(sink);
  DataProcessor processor(multicaster);
  ritest::LogMark mark;
  processor.HandleData(ritest::Concat({ritest::MousePacket(256, 512, 1), ritest::KeyboardPacket(0x0601, 0)}));
  const auto events = sink->events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].mouse.x, 256);
  EXPECT_EQ(events[0].mouse.y, 512);
  EXPECT_EQ(events[1].key.code, 0x0601);
  EXPECT_EQ(mark.Count("Receive input event: Mouse Event: x [256] , y [512] , status [1]", 'I'), 1u);
  EXPECT_EQ(mark.Count("Receive input event: Keyboard Event: code [1537] , status [0]", 'I'), 1u);
}

TEST(DataProcessorTest, CleanOnAnotherThreadWhileDataFlows) {
  auto sink = std::make_shared<ritest::RecordingSink>();
  DataMulticaster multicaster;
  multicaster.AddSink(sink);
  DataProcessor processor(multicaster);
  std::atomic<bool> done{false};
  std::thread cleaner([&] {
    while (!done) processor.CleanEvents();
  });
  for (int i = 0; i < 300; ++i) {
    processor.HandleData(ritest::Concat({ritest::TouchPacket(uint32_t(i % 3), 10, 10, 0),
                                         ritest::KeyboardPacket(uint16_t(0x0601 + i % 5), 0),
                                         ritest::TouchPacket(uint32_t(i % 3), 20, 20, 1)}));
  }
  done = true;
  cleaner.join();
  processor.CleanEvents();
  EXPECT_EQ(multicaster.HeldTouchCount(), 0u);
  EXPECT_EQ(multicaster.HeldKeyCount(), 0u);
  // Whichever thread sent it, the last word on every finger is an up and on every key a release.
  std::map<uint32_t, int> last_touch;
  std::map<uint16_t, int> last_key;
  for (const auto& r : sink->events()) {
    if (r.kind == Recorded::kTouch) last_touch[r.touch.id] = r.touch.status;
    if (r.kind == Recorded::kKeyboard) last_key[r.key.code] = r.key.status;
  }
  EXPECT_EQ(last_touch.size(), 3u);
  for (const auto& [id, status] : last_touch) EXPECT_EQ(status, 2) << id;
  EXPECT_EQ(last_key.size(), 5u);
  for (const auto& [code, status] : last_key) EXPECT_EQ(status, 1) << code;
}

}  // namespace
}  // namespace ril
}  // namespace vexa
