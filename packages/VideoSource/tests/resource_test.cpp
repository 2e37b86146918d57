#include "VideoSource/resource/macos/macos_resource.h"

#include <gtest/gtest.h>
#include <x264.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/video/pixel_buffer.h"
#include "testsupport/log_file.h"

namespace {

using namespace videosource;
using namespace std::chrono_literals;

class ResourcePool : public ::testing::Test {
 protected:
  std::chrono::steady_clock::time_point now_{};
  std::shared_ptr<MacosResource> pool_ = std::make_shared<MacosResource>([this] { return now_; });
};

TEST_F(ResourcePool, FreeVectorWithRoomIsReusedAndKeepsItsBytes) {
  const uint8_t* first_data = nullptr;
  {
    auto v = pool_->ObtainVector(200);
    ASSERT_EQ(v->size(), 200u);
    for (size_t i = 0; i < v->size(); ++i) (*v)[i] = static_cast<uint8_t>(i + 1);
    first_data = v->data();
  }
  auto again = pool_->ObtainVector(100);
  EXPECT_EQ(again->data(), first_data);
  ASSERT_EQ(again->size(), 100u);
  for (size_t i = 0; i < 100; ++i) ASSERT_EQ((*again)[i], static_cast<uint8_t>(i + 1)) << i;
  again.reset();

  auto bigger = pool_->ObtainVector(300);
  EXPECT_NE(bigger->data(), first_data);
  EXPECT_EQ(bigger->size(), 300u);
  EXPECT_EQ(std::count(bigger->begin(), bigger->end(), 0), 300);
  EXPECT_EQ(pool_->Size(), 2u);
}

TEST_F(ResourcePool, HeldResourcesAreNotHandedOutTwice) {
  auto a = pool_->ObtainVector(64);
  auto b = pool_->ObtainVector(64);
  EXPECT_NE(a, b);
  EXPECT_EQ(pool_->Size(), 2u);
}

TEST_F(ResourcePool, EleventhMissDropsTheLeastRecentlyUsed) {
  std::vector<std::shared_ptr<ByteVector>> held;
  for (size_t i = 1; i <= 10; ++i) {
    held.push_back(pool_->ObtainVector(i));
    now_ += 1ms;
  }
  ASSERT_EQ(pool_->Size(), 10u);
  held.push_back(pool_->ObtainVector(11));
  EXPECT_EQ(pool_->Size(), 10u);
  // The oldest is no longer tracked but still ours, and intact.
  EXPECT_EQ(held[0].use_count(), 1);
  (*held[0])[0] = 0x5A;
  EXPECT_EQ(held[0]->size(), 1u);
  for (size_t i = 1; i < held.size(); ++i) EXPECT_EQ(held[i].use_count(), 2) << i;
}

TEST_F(ResourcePool, MissAfterIdleTimeTrimsToTwoEntries) {
  std::vector<const uint8_t*> data;
  for (size_t size : {16, 32, 48, 64}) {
    data.push_back(pool_->ObtainVector(size)->data());
    now_ += 1ms;
  }
  ASSERT_EQ(pool_->Size(), 4u);

  // Hits never trim, however old the other entries are.
  now_ += 4s;
  EXPECT_EQ(pool_->ObtainVector(64)->data(), data[3]);
  EXPECT_EQ(pool_->Size(), 4u);

  // Only the 64-byte vector was used since; everything else is 8 s old.
  now_ += 4s;
  auto fresh = pool_->ObtainVector(1000);
  EXPECT_EQ(pool_->Size(), 2u);
  // What stayed: the new vector and the most recently used old one.
  EXPECT_EQ(pool_->ObtainVector(64)->data(), data[3]);
  EXPECT_EQ(pool_->Size(), 2u);
}

TEST_F(ResourcePool, EntriesYoungerThanTheIdleLimitStay) {
  for (size_t size : {16, 32, 48, 64}) pool_->ObtainVector(size);
  now_ += 3s;  // not more than 3 s
  pool_->ObtainVector(1000);
  EXPECT_EQ(pool_->Size(), 5u);
}

TEST_F(ResourcePool, X264PicturesAreReusedForTheSameShapeOnly) {
  x264_picture_t* first = nullptr;
  {
    auto p = pool_->ObtainX264Picture(64, 48, X264_CSP_NV12);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->img.i_csp, X264_CSP_NV12);
    EXPECT_EQ(p->img.i_plane, 2);
    first = p.get();
  }
  struct Case {
    uint16_t width, height;
    int csp;
    bool same;
  } cases[] = {
      {64, 48, X264_CSP_I444, false},
      {32, 48, X264_CSP_NV12, false},
      {64, 32, X264_CSP_NV12, false},
      {64, 48, X264_CSP_NV12, true},
  };
  for (const auto& c : cases) {
    auto p = pool_->ObtainX264Picture(c.width, c.height, c.csp);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p.get() == first, c.same) << c.width << "x" << c.height << " csp " << c.csp;
    EXPECT_EQ(p->img.i_csp, c.csp);
  }
}

TEST_F(ResourcePool, PixelBuffersAreReusedForTheSameShape) {
  platform::PixelBuffer* first = pool_->ObtainCVPixelBuffer(64, 32, platform::kPixelFormat32BGRA).get();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(pool_->ObtainCVPixelBuffer(64, 32, platform::kPixelFormat32BGRA).get(), first);
  EXPECT_NE(pool_->ObtainCVPixelBuffer(64, 32, platform::kPixelFormat420YpCbCr8BiPlanar).get(), first);
  EXPECT_NE(pool_->ObtainCVPixelBuffer(64, 33, platform::kPixelFormat32BGRA).get(), first);
}

TEST_F(ResourcePool, UnsupportedPixelBufferTypeLogsAndAddsNothing) {
  const size_t before = testsupport::GrepOwnLog("when CVPixelBufferCreate").size();
  pool_->ObtainVector(8);
  EXPECT_EQ(pool_->ObtainCVPixelBuffer(64, 64, 0x79757679 /* 'yuvy' */), nullptr);
  EXPECT_EQ(pool_->Size(), 1u);
  auto lines = testsupport::GrepOwnLog("when CVPixelBufferCreate");
  ASSERT_EQ(lines.size(), before + 1);
  const std::string& line = lines.back();
  EXPECT_NE(line.find("Error(-6680) when CVPixelBufferCreate"), std::string::npos) << line;
  EXPECT_NE(line.find("[E]"), std::string::npos) << line;
  EXPECT_NE(line.find("[VIDEO_SOURCE:macos_resource.cpp:"), std::string::npos) << line;
  EXPECT_NE(line.find(":operator()()]"), std::string::npos) << line;
}

TEST_F(ResourcePool, ResourcesOutliveThePool) {
  auto v = pool_->ObtainVector(32);
  auto b = pool_->ObtainCVPixelBuffer(16, 16, platform::kPixelFormat32BGRA);
  auto p = pool_->ObtainX264Picture(16, 16, X264_CSP_I444);
  pool_.reset();
  (*v)[31] = 1;
  b->BaseAddress()[0] = 1;
  p->img.plane[2][0] = 1;
  EXPECT_EQ(v.use_count(), 1);
  EXPECT_EQ(b.use_count(), 1);
}

// Run under TSan: every resource has one user at a time.
TEST(ResourcePoolThreads, EightThreadsObtainAndRelease) {
  auto pool = std::make_shared<MacosResource>();
  std::atomic<int> corrupted{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 400; ++i) {
        const auto mark = static_cast<uint8_t>(t * 31 + i);
        switch (i % 3) {
          case 0: {
            auto v = pool->ObtainVector(256 + (i % 5) * 64);
            std::memset(v->data(), mark, v->size());
            std::this_thread::yield();
            if (std::count(v->begin(), v->end(), mark) != static_cast<long>(v->size())) ++corrupted;
            break;
          }
          case 1: {
            auto b = pool->ObtainCVPixelBuffer(32, 8 + (i % 2), platform::kPixelFormat32BGRA);
            std::memset(b->BaseAddress(), mark, b->DataSize());
            std::this_thread::yield();
            if (b->BaseAddress()[b->DataSize() - 1] != mark) ++corrupted;
            break;
          }
          default: {
            auto p = pool->ObtainX264Picture(16, 16, X264_CSP_NV12);
            p->img.plane[0][0] = mark;
            std::this_thread::yield();
            if (p->img.plane[0][0] != mark) ++corrupted;
            break;
          }
        }
      }
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(corrupted.load(), 0);
  EXPECT_LE(pool->Size(), MacosResource::kMaxEntries);
}

}  // namespace
