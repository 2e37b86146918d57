#include "VideoSource/encoder/frame_wait_time_generator.h"

#include <algorithm>

#include "VideoSource/video_option.h"
#include "kvlog/log.h"
#include "kvlog/log_fmt.h"

namespace videosource {

namespace {
constexpr uint32_t kSecondUs = 1000000;
constexpr uint32_t kMinFrameRateCap = 30;
constexpr uint32_t kSlackUs = 10000;
}  // namespace

FrameWaitTimeGenerator::FrameWaitTimeGenerator() {
  const EncodeOption option = GetDefaultOption().encode;
  frame_rate_ = option.frame_rate;
  min_frame_rate_ = std::min<uint32_t>(option.min_frame_rate, kMinFrameRateCap);
  UpdateWaitTime();
}

void FrameWaitTimeGenerator::SetFrameRate(uint32_t frame_rate) {
  frame_rate_ = frame_rate;
  UpdateWaitTime();
}

void FrameWaitTimeGenerator::SetMinFrameRate(uint32_t min_frame_rate) {
  min_frame_rate_ = std::min(min_frame_rate, kMinFrameRateCap);
  UpdateWaitTime();
}

void FrameWaitTimeGenerator::Reset() { countdown_ = EffectiveFrameRate() / 2; }

uint32_t FrameWaitTimeGenerator::Gen() {
  if (countdown_ == 0) return max_wait_;
  --countdown_;
  return default_wait_;
}

void FrameWaitTimeGenerator::UpdateWaitTime() {
  max_wait_ = min_frame_rate_ == 0 ? kSecondUs : kSecondUs / min_frame_rate_;
  default_wait_ = std::min(max_wait_, kSecondUs / EffectiveFrameRate() + kSlackUs);
  countdown_ = EffectiveFrameRate() / 2;
  KVLOGI("VIDEO_SOURCE", "deafult wait time = {}, max wait time = {}", default_wait_, max_wait_);
}

}  // namespace videosource
