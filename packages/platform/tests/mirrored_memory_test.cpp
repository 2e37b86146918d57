#include <gtest/gtest.h>

#include <cstring>

#include "platform/mirrored_memory.h"

namespace {

TEST(MirroredMemory, SecondHalfMirrorsTheFirst) {
  const size_t length = platform::VmPageSize() * 2;
  void* address = nullptr;
  int error = -1;
  ASSERT_EQ(platform::MapMirrored(length, &address, &error), platform::MirrorStep::kNone);
  EXPECT_EQ(error, 0);
  auto* bytes = static_cast<unsigned char*>(address);
  bytes[0] = 0x11;
  bytes[length - 1] = 0x22;
  EXPECT_EQ(bytes[length], 0x11);
  EXPECT_EQ(bytes[2 * length - 1], 0x22);
  bytes[length + 5] = 0x33;
  EXPECT_EQ(bytes[5], 0x33);
  platform::UnmapMirrored(address, length);
}

}  // namespace
