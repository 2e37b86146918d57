// The output thread of a video source: takes samples from the sample queue
// and offers each to every output; a refused sample is offered again every
// 10 ms to the outputs that refused it, until all accept or Stop.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "VideoSource/frame_queues.h"
#include "VideoSource/output/multi_video_output.h"

namespace videosource {

class VideoOutputDirector {
 public:
  static constexpr std::chrono::milliseconds kRetryWait{10};
  static constexpr std::chrono::milliseconds kSampleWait{34};
  static constexpr int kRetryLogThreshold = 11;

  explicit VideoOutputDirector(SampleQueue& queue);
  ~VideoOutputDirector();
  VideoOutputDirector(const VideoOutputDirector&) = delete;
  VideoOutputDirector& operator=(const VideoOutputDirector&) = delete;

  void AddOutput(std::shared_ptr<IVideoOutput> output) { outputs_.AddOutput(std::move(output)); }
  void Start();
  void Stop();
  bool IsRunning() const { return running_; }

 private:
  void Run();

  SampleQueue& queue_;
  MultiVideoOutput outputs_;
  std::mutex mutex_;
  std::condition_variable cv_;
  std::atomic<bool> running_{false};
  std::thread thread_;
};

}  // namespace videosource
