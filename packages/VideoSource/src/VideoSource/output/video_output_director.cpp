#include "VideoSource/output/video_output_director.h"

#include "VideoSource/director_thread.h"
#include "kvlog/log.h"
#include "kvlog/log_fmt.h"

namespace videosource {

VideoOutputDirector::VideoOutputDirector(SampleQueue& queue) : queue_(queue) {}

VideoOutputDirector::~VideoOutputDirector() { Stop(); }

void VideoOutputDirector::Start() {
  if (running_) return;
  if (thread_.joinable()) thread_.join();
  running_ = true;
  thread_ = std::thread([this] { Run(); });
}

void VideoOutputDirector::Stop() { StopDirectorThread(running_, mutex_, cv_, thread_); }

void VideoOutputDirector::Run() {
  kvlog::v3::SetCurrentThreadName("VideoOutputDirector");
  KVLOGI("VIDEO_SOURCE", "output thread run");
  video_common::Resolution last{0, 0};
  while (running_) {
    std::shared_ptr<ISample> sample;
    if (!queue_.wait_dequeue_timed(sample, kSampleWait)) continue;
    if (!sample) continue;
    const video_common::Resolution resolution = sample->GetResolution();
    if (resolution != last) {
      KVLOGI("VIDEO_SOURCE", "Sample resolution changed to {}x{}", resolution.width, resolution.height);
      last = resolution;
    }
    if (running_) {
      int attempt = 0;
      for (;;) {
        if (outputs_.Feed(*sample)) {
          if (attempt >= kRetryLogThreshold) {
            KVLOGT("VIDEO_SOURCE", "output {} bytes sample retried {} times", sample->GetSize(), attempt);
          }
          break;
        }
        {
          std::unique_lock<std::mutex> lock(mutex_);
          cv_.wait_for(lock, kRetryWait, [this] { return !running_; });
        }
        ++attempt;
        if (!running_) {
          outputs_.Abandon();
          break;
        }
      }
    }
    sample.reset();
  }
  KVLOGI("VIDEO_SOURCE", "output thread exit");
}

}  // namespace videosource
