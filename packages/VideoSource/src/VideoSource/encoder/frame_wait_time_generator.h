// How long the encode thread waits for a new pixmap before it encodes the
// last one again: the default wait for frame rate / 2 turns after a new
// picture, then the maximum wait (the minimum frame rate's period).
#pragma once

#include <cstdint>

namespace videosource {

class FrameWaitTimeGenerator {
 public:
  FrameWaitTimeGenerator();

  // 0 counts as 1.
  void SetFrameRate(uint32_t frame_rate);
  // Stored as at most 30; 0 means one frame per second.
  void SetMinFrameRate(uint32_t min_frame_rate);
  void Reset();
  // Microseconds to wait for the next pixmap.
  uint32_t Gen();
  void UpdateWaitTime();

  uint32_t GetFrameRate() const { return frame_rate_; }
  uint32_t GetMinFrameRate() const { return min_frame_rate_; }
  uint32_t GetDefaultWaitTime() const { return default_wait_; }
  uint32_t GetMaxWaitTime() const { return max_wait_; }
  uint32_t GetCountdown() const { return countdown_; }

 private:
  uint32_t EffectiveFrameRate() const { return frame_rate_ == 0 ? 1 : frame_rate_; }

  uint32_t frame_rate_ = 30;
  uint32_t min_frame_rate_ = 0;
  uint32_t default_wait_ = 0;
  uint32_t max_wait_ = 0;
  uint32_t countdown_ = 0;
};

}  // namespace videosource
