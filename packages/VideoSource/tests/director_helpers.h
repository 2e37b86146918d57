// Pictures of the synthetic pattern source for the director tests, and the
// waits they share.
#pragma once

#include <chrono>
#include <memory>
#include <thread>

#include "VideoSource/frame_queues.h"
#include "VideoSource/pixmap/device/cvpixel/cvpixel_pixmap.h"
#include "VideoSource/resource/macos/macos_resource.h"
#include "platform/capture/test_pattern.h"
#include "testsupport/wait.h"

namespace directortest {

using Clock = std::chrono::steady_clock;

// Pattern frame n as an NV12 pixmap stamped `at` (now by default).
inline std::shared_ptr<videosource::IPixmap> Picture(const std::shared_ptr<videosource::MacosResource>& pool,
                                                     uint64_t n, uint16_t w = 640, uint16_t h = 360,
                                                     Clock::time_point at = Clock::now()) {
  auto p = std::make_shared<videosource::CVPixelPixmap>(pool, w, h, video_common::kFourCCNV12);
  platform::TestPattern::Fill(p->GetCVImage(), n);
  p->SetTimestamp(at);
  return p;
}

inline std::shared_ptr<videosource::ISample> NextSample(videosource::SampleQueue& q,
                                                        std::chrono::milliseconds limit = std::chrono::seconds(5)) {
  std::shared_ptr<videosource::ISample> s;
  if (!q.wait_dequeue_timed(s, limit * testsupport::SlowBuildFactor())) return nullptr;
  return s;
}

template <typename Pred>
bool WaitFor(Pred pred, std::chrono::milliseconds limit = std::chrono::seconds(5)) { return testsupport::WaitFor(pred, limit); }

}  // namespace directortest
