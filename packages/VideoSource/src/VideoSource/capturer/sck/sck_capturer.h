// The preferred capturer of displays and windows, over the stream-capture
// engine. A short-lived watchdog thread checks that frames arrive after the
// start; when none do it restarts the system's capture service (at most once
// per kill interval in the process), disables the builder for a screen and
// marks the engine as given up, so that the director picks another back end.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "VideoSource/capturer/video_capturer.h"

namespace videosource {

class SckCapturerEngine;

// Set when the system is older than 13.0; never cleared. While set, every
// builder reports -1. (True means the back end is NOT available.)
extern std::atomic<bool> gSckAvaliable;

class SckCapturer : public IVideoCapturer {
 public:
  class Builder : public IVideoCapturer::IBuilder, public std::enable_shared_from_this<Builder> {
   public:
    Builder();
    std::string GetName() const override;
    // -1 while gSckAvaliable is set, in snapshot mode or after MakeDisable; else 90.
    int32_t GetPriority(const CaptureOption& option) override;
    // Throws std::bad_weak_ptr when the builder is not owned by a shared pointer.
    std::unique_ptr<IVideoCapturer> Build(std::shared_ptr<MacosResource> resource,
                                          std::shared_ptr<IVideoContent> content, const CaptureOption& option) override;
    void MakeDisable();

   private:
    std::atomic<int32_t> priority_{90};
  };

  // The watchdog's waits: `steps` sleeps of `step` before it looks, and the
  // shortest time between two restarts of the capture service.
  struct Timings {
    std::chrono::milliseconds step{150};
    int steps = 10;
    std::chrono::nanoseconds kill_interval{std::chrono::seconds(10)};
  };
  static void SetTimings(const Timings& timings);
  static Timings GetTimings();
  // Forgets the last restart, as in a fresh process.
  static void ResetKillLimit();

  explicit SckCapturer(std::shared_ptr<Builder> builder);
  // Stops the watchdog, then closes the engine.
  ~SckCapturer() override;

  // True when the engine started its query (status 0) or has already
  // started its stream (status 3); status 2 disables the builder.
  bool Init(std::shared_ptr<MacosResource> resource, std::shared_ptr<IVideoContent> content,
            const CaptureOption& option);

  std::string GetName() const override;
  std::shared_ptr<IVideoContent> GetContent() const override;
  bool SetCaptureCursorEnabled(bool enabled) override;
  bool QueryContentAvailability() override;
  bool QueryCapturerAvailability() override;
  std::shared_ptr<IPixmap> Capture() override;
  void SetFrameNotify(std::function<void()> notify) override;

  std::shared_ptr<SckCapturerEngine> GetEngine() const { return engine_; }

 private:
  void Watch(std::shared_ptr<IVideoContent> content);
  void DisableBuilder();

  std::shared_ptr<Builder> builder_;
  std::shared_ptr<SckCapturerEngine> engine_;
  std::thread watchdog_;
  std::mutex mutex_;
  std::atomic<bool> running_{false};
  std::mutex wake_mutex_;
  std::condition_variable wake_;
};

}  // namespace videosource
