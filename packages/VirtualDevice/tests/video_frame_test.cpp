#include <gtest/gtest.h>

#include <cstring>

#include "virtual_device/decoder/audio_decoder/audio_decoder.h"
#include "virtual_device/video_frame.h"
#include "virtual_device/virtual_device_types.h"

namespace virtual_device {
namespace {

static_assert(sizeof(VideoFormat) == 4, "one 32-bit field");
static_assert(sizeof(Resolution) == 8, "two 32-bit fields");
static_assert(sizeof(ErrorCode) == 4 && sizeof(PixmapType) == 4 && sizeof(VideoFormatID) == 4, "32-bit enums");
static_assert(sizeof(AudioFormat) == 24, "six 32-bit fields");
static_assert(as_integer(kFlt) == 3 && as_integer(kS16) == 1 && as_integer(kS32) == 2, "libavutil numbers");

const VideoTimePoint kTime{std::chrono::nanoseconds(123456789)};

bool AllZero(const VideoChannel& c) {
  for (uint32_t i = 0; i < c.size; ++i) {
    if (c.data[i] != 0) return false;
  }
  return true;
}

void ExpectChannel(const VideoChannel& c, uint32_t stride, uint32_t size) {
  EXPECT_NE(c.data, nullptr);
  EXPECT_EQ(c.stride, stride);
  EXPECT_EQ(c.size, size);
  // Every byte belongs to the plane (AddressSanitizer checks).
  std::memset(c.data, 0x5A, c.size);
}

TEST(VideoFrame, ChannelsMatchConstructorAndNewPlanesAreCleared) {
  {
    I420VideoFrame f({6, 4}, kTime, 6, 24, 3, 6, 4, 8);
    EXPECT_EQ(f.pixmapType, kI420);
    EXPECT_EQ(f.GetResolution().width, 6u);
    EXPECT_EQ(f.GetResolution().height, 4u);
    EXPECT_EQ(f.GetTimeStamp(), kTime);
    ExpectChannel(f.GetYChannel(), 6, 24);
    ExpectChannel(f.GetUChannel(), 3, 6);
    ExpectChannel(f.GetVChannel(), 4, 8);
  }
  {
    NV12VideoFrame f({6, 4}, kTime, 8, 32, 8, 16);
    EXPECT_EQ(f.pixmapType, kNV12);
    EXPECT_TRUE(AllZero(f.GetYChannel()));
    EXPECT_TRUE(AllZero(f.GetUVChannel()));
    ExpectChannel(f.GetYChannel(), 8, 32);
    ExpectChannel(f.GetUVChannel(), 8, 16);
  }
  {
    UYVYVideoFrame f({6, 4}, kTime, 12, 48);
    EXPECT_EQ(f.pixmapType, kUYVY);
    EXPECT_TRUE(AllZero(f.GetDataChannel()));
    ExpectChannel(f.GetDataChannel(), 12, 48);
  }
  {
    RGB24VideoFrame f({6, 4}, kTime);
    EXPECT_EQ(f.pixmapType, kRGB24);
    ExpectChannel(f.GetDataChannel(), 18, 72);
  }
}

TEST(VideoFrame, FramesTravelAsBasePointers) {
  std::shared_ptr<IVideoFrame> f = std::make_shared<NV12VideoFrame>(Resolution{2, 2}, kTime, 2, 4, 2, 2);
  EXPECT_EQ(f->pixmapType, kNV12);
  auto nv12 = std::dynamic_pointer_cast<NV12VideoFrame>(f);
  ASSERT_NE(nv12, nullptr);
  EXPECT_EQ(nv12->GetUVChannel().size, 2u);
}

}  // namespace
}  // namespace virtual_device
