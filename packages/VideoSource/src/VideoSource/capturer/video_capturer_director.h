// The capture thread of a video source: at the capture frame rate it asks the
// current capturer for a picture and queues it for the encode thread; a
// capturer that announces its pictures wakes it for each one, so a picture
// does not wait for the next tick. It
// re-creates the capturer when the content, the hardware-acceleration option
// or the capturer itself changes, and reports a lost content once.
#pragma once

#include <spsc_queue/spsc_queue.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "VideoSource/capturer/video_capturer_factory.h"
#include "VideoSource/video_frame.h"
#include "tracyplus/profiler.h"

namespace videosource {

using PixmapQueue = spsc_queue::SpscQueue<std::shared_ptr<IPixmap>>;

class VideoCapturerDirector {
 public:
  using CursorOutput = std::function<void(const CursorFrame&)>;

  VideoCapturerDirector(std::shared_ptr<MacosResource> resource, PixmapQueue& queue);
  // Tests: a factory over these builders.
  VideoCapturerDirector(std::shared_ptr<MacosResource> resource, PixmapQueue& queue,
                        VideoCapturerFactory::Builders builders);
  ~VideoCapturerDirector();

  // The factory's option, read under the director's mutex (the capture thread
  // reads it when it makes a capturer).
  CaptureOption GetOption();
  void ChangeOption(const CaptureOption& option);
  // The cursor callback is not used.
  void SetCursorOutput(CursorOutput output);
  void SetContentLostNotify(std::function<void()> notify) { content_lost_ = std::move(notify); }
  std::function<void()> GetContentLostNotify() const { return content_lost_; }
  void SetCapturerChangedNotify(std::function<void(const std::string&)> notify) {
    capturer_changed_ = std::move(notify);
  }
  void ChangeContent(std::shared_ptr<IVideoContent> content);
  std::shared_ptr<IVideoContent> GetContent();

  bool Start();
  void Stop();
  void Pause() { paused_ = true; }
  void Resume() { paused_ = false; }

  uint16_t GetInterval() const { return interval_; }

 private:
  static uint16_t IntervalOf(uint32_t frame_rate);
  void Run();
  void CreateCapturer();
  void AnnounceCapturer();

  PixmapQueue& queue_;
  VideoCapturerFactory factory_;
  std::unique_ptr<IVideoCapturer> capturer_;
  std::shared_ptr<IVideoContent> content_;
  std::atomic<uint16_t> interval_{33};
  std::chrono::steady_clock::time_point deadline_;
  std::function<void()> content_lost_;
  std::string capturer_name_;
  std::string pending_name_;  // capture thread only
  std::function<void(const std::string&)> capturer_changed_;
  std::atomic<bool> running_{false};
  std::atomic<bool> paused_{false};
  // Set by the capturer's frame notify (its own thread, without mutex_: a
  // capturer's teardown under mutex_ waits for that thread).
  std::atomic<bool> frame_ready_{false};
  bool recreate_ = false;
  std::condition_variable_any cv_;
  tracyplus::Lockable<std::mutex> mutex_{"VideoCapturerDirector"};
  std::thread thread_;
};

}  // namespace videosource
