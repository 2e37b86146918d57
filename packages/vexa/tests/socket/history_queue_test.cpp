#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "socket_test_util.h"
#include "vexa/network/line/history_queue.h"

using vexa::HistoryQueue;

namespace {

std::shared_ptr<std::vector<uint8_t>> Chunk(size_t size, uint8_t first) {
  auto c = std::make_shared<std::vector<uint8_t>>(size);
  for (size_t i = 0; i < size; ++i) (*c)[i] = static_cast<uint8_t>(first + i);
  return c;
}

struct HistoryCase {
  const char* name;
  size_t budget;
  std::vector<size_t> chunks;  // pushed in order; chunk k holds bytes 10k, 10k+1, ...
  size_t wanted;
  std::vector<uint8_t> expected;
  size_t shortfall;  // 0: no error line
};

TEST(HistoryQueueTest, LastBytesAndTrimming) {
  const HistoryCase cases[] = {
      {"nothing wanted", 100, {3, 4, 5}, 0, {}, 0},
      {"across chunks", 100, {3, 4, 5}, 7, {12, 13, 20, 21, 22, 23, 24}, 0},
      {"exactly one chunk", 100, {3, 4, 5}, 5, {20, 21, 22, 23, 24}, 0},
      {"more than recorded", 100, {3, 4}, 10, {0, 1, 2, 10, 11, 12, 13}, 3},
      {"empty history", 100, {}, 2, {}, 2},
      // Budget 10, chunks 6 6 6: the oldest goes, 12 bytes stay.
      {"budget keeps whole chunks", 10, {6, 6, 6}, 100, {10, 11, 12, 13, 14, 15, 20, 21, 22, 23, 24, 25}, 88},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HistoryQueue history(std::chrono::seconds(60), c.budget);
    for (size_t k = 0; k < c.chunks.size(); ++k) history.Push(Chunk(c.chunks[k], static_cast<uint8_t>(10 * k)));
    socket_test::LogMark mark;
    EXPECT_EQ(history.GetLastBytes(c.wanted), c.expected);
    const auto lines = mark.Lines("No enough history data");
    if (c.shortfall == 0) {
      EXPECT_TRUE(lines.empty());
    } else {
      ASSERT_EQ(lines.size(), 1u);
      EXPECT_NE(lines[0].find("No enough history data, wanted = " + std::to_string(c.wanted) +
                              ", remained = " + std::to_string(c.shortfall)),
                std::string::npos)
          << lines[0];
    }
    // Reading trims nothing.
    EXPECT_EQ(history.GetLastBytes(c.wanted), c.expected);
  }
}

TEST(HistoryQueueTest, OldChunkGoesAtNextPushOnly) {
  HistoryQueue history(std::chrono::milliseconds(30), 1000);
  history.Push(Chunk(3, 0));
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  // No push since: the old chunk is still there.
  EXPECT_EQ(history.GetLastBytes(3), (std::vector<uint8_t>{0, 1, 2}));
  history.Push(Chunk(2, 10));
  EXPECT_EQ(history.GetLastBytes(5), (std::vector<uint8_t>{10, 11}));
}

TEST(HistoryQueueTest, ChunksAreShared) {
  HistoryQueue history(std::chrono::seconds(60), 1000);
  auto chunk = Chunk(4, 0);
  history.Push(chunk);
  EXPECT_EQ(chunk.use_count(), 2);
}

}  // namespace
