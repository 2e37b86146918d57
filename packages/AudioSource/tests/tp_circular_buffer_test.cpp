#include <gtest/gtest.h>

#include <sys/mman.h>

#include <cstring>
#include <vector>

#include "AudioSource/recorder/virtual_driver/tp_circular_buffer.h"
#include "platform/mirrored_memory.h"

namespace {

TEST(TPCircularBuffer, LengthIsRoundedToWholePages) {
  TPCircularBuffer ring;
  ASSERT_TRUE(TPCircularBufferInit(&ring, 32768));
  const size_t page = platform::VmPageSize();
  EXPECT_EQ(ring.length % page, 0u);
  EXPECT_GE(ring.length, 32768u);
  EXPECT_LT(ring.length, 32768u + page);
  EXPECT_TRUE(ring.atomic);
  TPCircularBufferCleanup(&ring);
  EXPECT_EQ(ring.buffer, nullptr);
  EXPECT_EQ(ring.length, 0u);

  ASSERT_TRUE(TPCircularBufferInit(&ring, 1));
  EXPECT_EQ(ring.length, page);
  TPCircularBufferCleanup(&ring);
}

TEST(TPCircularBuffer, BytesWrittenAcrossTheEndReadBackInOnePiece) {
  TPCircularBuffer ring;
  ASSERT_TRUE(TPCircularBufferInit(&ring, 32768));
  const uint32_t length = ring.length;
  // Move head and tail close to the end.
  uint32_t space = 0;
  ASSERT_NE(TPCircularBufferHead(&ring, &space), nullptr);
  EXPECT_EQ(space, length);
  TPCircularBufferProduce(&ring, length - 100);
  TPCircularBufferConsume(&ring, length - 100);
  std::vector<uint8_t> data(7680);
  for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(i * 13 + 1);
  auto* head = static_cast<uint8_t*>(TPCircularBufferHead(&ring, &space));
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(space, length);
  std::memcpy(head, data.data(), data.size());  // runs over the end into the mirror
  TPCircularBufferProduce(&ring, uint32_t(data.size()));
  EXPECT_EQ(ring.head, data.size() - 100);
  uint32_t stored = 0;
  auto* tail = static_cast<uint8_t*>(TPCircularBufferTail(&ring, &stored));
  ASSERT_EQ(stored, data.size());
  EXPECT_EQ(std::memcmp(tail, data.data(), data.size()), 0);
  // The wrapped part is at the start of the first half too.
  EXPECT_EQ(std::memcmp(ring.buffer, data.data() + 100, data.size() - 100), 0);
  TPCircularBufferConsume(&ring, stored);
  EXPECT_EQ(TPCircularBufferTail(&ring, &stored), nullptr);
  EXPECT_EQ(stored, 0u);

  TPCircularBufferProduce(&ring, 10);
  TPCircularBufferClear(&ring);
  EXPECT_EQ(ring.fillCount.load(), 0);
  EXPECT_EQ(ring.tail, ring.head);
  TPCircularBufferCleanup(&ring);
}

bool IsMapped(const void* p) {
  std::vector<unsigned char> vec(1);
  auto page = reinterpret_cast<uintptr_t>(p) & ~(uintptr_t(platform::VmPageSize()) - 1);
  return mincore(reinterpret_cast<void*>(page), 1, vec.data()) == 0;
}

TEST(TPCircularBuffer, CleanupUnmapsBothHalves) {
  TPCircularBuffer ring;
  ASSERT_TRUE(TPCircularBufferInit(&ring, 8192));
  auto* base = static_cast<char*>(ring.buffer);
  const uint32_t length = ring.length;
  EXPECT_TRUE(IsMapped(base));
  EXPECT_TRUE(IsMapped(base + length));
  TPCircularBufferCleanup(&ring);
  EXPECT_FALSE(IsMapped(base));
  EXPECT_FALSE(IsMapped(base + length));
}

TEST(TPCircularBufferDeathTest, RecordSizeMismatchAborts) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  TPCircularBuffer ring;
  EXPECT_DEATH(_TPCircularBufferInit(&ring, 32768, sizeof(ring) + 8),
               "TPCircularBuffer: Header version mismatch. Check for old versions of TPCircularBuffer in your "
               "project");
}

}  // namespace

namespace {

// 2^32 - 1 bytes round up past what the 32-bit length can hold: the failing
// step is printed and nothing is mapped.
TEST(TPCircularBuffer, UnmappableLengthIsPrintedAndRefused) {
  TPCircularBuffer ring{};
  testing::internal::CaptureStdout();
  EXPECT_FALSE(TPCircularBufferInit(&ring, 0xFFFFFFFFu));
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("tp_circular_buffer.cpp:"), std::string::npos) << out;
  EXPECT_NE(out.find(": Buffer allocation: "), std::string::npos) << out;
  EXPECT_EQ(ring.buffer, nullptr);
}

}  // namespace
