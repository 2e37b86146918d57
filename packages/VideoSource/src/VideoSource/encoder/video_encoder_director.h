// The encode thread of a video source: it always encodes the newest pixmap
// and drops older ones, repeats the last picture at the pacer's rate while
// nothing new comes, picks the encoded size from the content size and the
// option's max_resolution, re-creates the encoder when the option or the
// size changes or when it fails, and turns key-frame requests into key
// frames. Samples go to the sample queue.
//
// The option, the content size, the pacer and the encoder factory are kept
// under one lock, so client calls and the encode thread never use them at
// the same time. Stop never enqueues: the thread waits for pixmaps in short
// slices and sees the cleared running flag, so the capture thread stays the
// pixmap queue's only producer.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "VideoSource/encoder/frame_wait_time_generator.h"
#include "VideoSource/encoder/video_encoder_factory.h"
#include "VideoSource/frame_queues.h"
#include "tracyplus/profiler.h"

namespace videosource {

class VideoEncoderDirector {
 public:
  using NameNotify = std::function<void(const std::string&)>;

  VideoEncoderDirector(std::shared_ptr<MacosResource> resource, PixmapQueue& pixmaps, SampleQueue& samples);
  ~VideoEncoderDirector();
  VideoEncoderDirector(const VideoEncoderDirector&) = delete;
  VideoEncoderDirector& operator=(const VideoEncoderDirector&) = delete;

  // As the client last set it.
  EncodeOption GetOption();
  void ChangeOption(const EncodeOption& option);
  void ChangeContentSize(video_common::Resolution size);
  void SetSinkCapabilities(const std::vector<video_common::Capability>& capabilities);
  video_common::Capability GetPreferredSinkCapability();
  bool IsSupportIQO();
  void SetEncoderChangedNotify(NameNotify notify);
  void RequestKeyFrame();

  // True when the thread could make an encoder (or was running already).
  bool Start();
  void Stop();
  bool IsRunning() const { return running_; }

  // The factory's output.
  void HandleSample(std::shared_ptr<ISample> sample);

  // The size-adjusted option the factory holds.
  EncodeOption GetFactoryOption();
  video_common::Resolution GetContentSize();
  // Longest a client waits for Stop to be seen by a thread waiting for a pixmap.
  static constexpr std::chrono::milliseconds kStopSlice{10};

 private:
  static constexpr uint32_t kKeyFrameBit = 1u << 0;
  static constexpr uint32_t kRecreateBit = 1u << 1;

  void Run(std::promise<bool> started);
  // Under state_mutex_.
  bool UpdateOption(video_common::Resolution displayed);
  void CreateEncoder();
  uint32_t NextWait();
  void ResetPacer();
  // Waits up to `wait_us` for an entry, giving up early once stopped.
  bool WaitPixmap(std::shared_ptr<IPixmap>& pixmap, uint32_t wait_us);

  PixmapQueue& pixmaps_;
  SampleQueue& samples_;
  std::atomic<uint32_t> requests_{0};

  std::mutex state_mutex_;  // option_, content_size_, factory_, pacer_, notify_
  VideoEncoderFactory factory_;
  EncodeOption option_;
  video_common::Resolution content_size_{3840, 2160};
  FrameWaitTimeGenerator pacer_;
  NameNotify notify_;

  std::unique_ptr<IVideoEncoder> encoder_;  // encode thread only
  std::string encoder_name_;                // encode thread only
  bool encoder_fresh_ = false;              // encode thread only: nothing encoded yet
  std::atomic<bool> running_{false};
  std::condition_variable_any cv_;
  tracyplus::Lockable<std::mutex> mutex_{"VideoEncoderDirector"};
  std::thread thread_;
};

}  // namespace videosource
