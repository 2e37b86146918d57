// Back-pressure through both directors: an output that refuses for 2 s
// holds the output thread, the encode thread waits, the queues stay short,
// and frames flow again once the output accepts.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "VideoSource/encoder/video_encoder_director.h"
#include "VideoSource/output/single_video_output.h"
#include "VideoSource/output/video_output_director.h"
#include "director_helpers.h"
#include "testsupport/wait.h"

namespace {

using namespace videosource;
using namespace std::chrono_literals;
using directortest::Clock;
using directortest::Picture;

TEST(DirectorBackPressureTest, RefusingOutputBoundsTheQueuesAndFramesResume) {
  auto pool = std::make_shared<MacosResource>();
  PixmapQueue pixmaps(kFrameQueueCapacity);
  SampleQueue samples(kFrameQueueCapacity);
  VideoEncoderDirector encoder(pool, pixmaps, samples);
  encoder.SetSinkCapabilities({{video_common::kFourCCRAW0, video_common::kFourCCNV12, 1920, 1080, 60}});
  VideoOutputDirector output(samples);

  const auto t0 = Clock::now();
  const auto accept_from = t0 + 2s;
  std::mutex mutex;
  std::vector<uint32_t> accepted;  // frame timestamps, milliseconds
  std::atomic<int> offers{0};
  output.AddOutput(std::make_shared<SingleVideoOutput>([&](const VideoFrame& f) {
    ++offers;
    if (Clock::now() < accept_from) return false;
    std::lock_guard<std::mutex> lock(mutex);
    accepted.push_back(f.timestamp);
    return true;
  }));
  ASSERT_TRUE(encoder.Start());
  output.Start();

  std::atomic<bool> stop{false};
  size_t max_pixmaps = 0;
  size_t max_samples = 0;
  // Captures at 30 fps as the capture thread does: only while at most 2 wait.
  std::thread capture([&] {
    uint64_t n = 0;
    while (!stop) {
      if (pixmaps.size_approx() <= 2) pixmaps.enqueue(Picture(pool, ++n));
      std::this_thread::sleep_for(33ms);
    }
  });
  std::thread watch([&] {
    while (!stop) {
      max_pixmaps = std::max(max_pixmaps, pixmaps.size_approx());
      max_samples = std::max(max_samples, samples.size_approx());
      std::this_thread::sleep_for(1ms);
    }
  });
  std::this_thread::sleep_for(3s);
  stop = true;
  capture.join();
  watch.join();
  output.Stop();
  encoder.Stop();

  EXPECT_LE(max_pixmaps, 3u);
  EXPECT_LE(max_samples, 3u);
  // About one offer per 10 ms while refused.
  EXPECT_GE(offers.load(), 50);
  std::lock_guard<std::mutex> lock(mutex);
  const auto ms = [](Clock::time_point t) {
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count());
  };
  // Pictures captured in the last 100 ms of the refusal (longer in a sanitizer
  // build, whose encoder is slower) may be encoded after it.
  const uint32_t accept_ms = ms(accept_from - 100ms * testsupport::SlowBuildFactor());
  const size_t old =
      static_cast<size_t>(std::count_if(accepted.begin(), accepted.end(), [&](uint32_t t) { return t < accept_ms; }));
  // Only the held sample and those already queued were made while refused.
  EXPECT_LE(old, 4u);
  EXPECT_GE(accepted.size() - old, 15u) << "frames did not resume";
  EXPECT_TRUE(std::is_sorted(accepted.begin(), accepted.end()));
}

}  // namespace
