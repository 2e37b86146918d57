// Fake capture back ends and contents for the director, factory and snapshot tests.
#pragma once

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "VideoSource/capturer/video_capturer.h"
#include "VideoSource/pixmap/simple_pixmap.h"

namespace capturetest {

class FakeContent : public videosource::IVideoContent {
 public:
  explicit FakeContent(std::string name, videosource::ContentType type = videosource::ContentType::Screen)
      : name_(std::move(name)), type_(type) {}
  videosource::ContentType GetType() const override { return type_; }
  uint64_t GetId() const override { return 1; }
  std::string GetName() override { return name_; }
  video_common::Rect GetRect() override { return {0, 0, 64, 32}; }
  std::string GetDescription() override { return "fake " + name_; }
  float GetScaleFactor() override { return 1.0f; }

 private:
  std::string name_;
  videosource::ContentType type_;
};

inline std::string ThreadName() {
  char name[32] = {};
  pthread_getname_np(pthread_self(), name, sizeof(name));
  return name;
}

// What the fake back end does; shared by the builder and its capturers.
struct FakeState {
  std::atomic<bool> has_picture{true};
  std::atomic<bool> capturer_available{true};
  std::atomic<bool> content_available{true};
  std::atomic<int> builds{0};
  std::atomic<int> captures{0};
  std::atomic<int> alive{0};
  std::chrono::milliseconds capture_delay{0};
  std::mutex mutex;
  std::string capture_thread;
  std::vector<std::string> captured;  // content names in capture order
  std::vector<std::weak_ptr<videosource::IPixmap>> handed_out;
  // Contents whose capturers answer unavailable (under mutex).
  std::vector<std::string> gone;
  // Runs inside each capture, on the capture thread; set before the start.
  std::function<void()> on_capture;
  // The frame notify of the newest capturer (under mutex); null once cleared.
  std::function<void()> frame_notify;

  // Calls the frame notify as a back end does after queueing a picture.
  bool Announce() {
    std::lock_guard<std::mutex> lock(mutex);
    if (!frame_notify) return false;
    frame_notify();
    return true;
  }
};

class FakeCapturer : public videosource::IVideoCapturer {
 public:
  FakeCapturer(std::string name, std::shared_ptr<videosource::IVideoContent> content,
               std::shared_ptr<FakeState> state)
      : name_(std::move(name)), content_(std::move(content)), state_(std::move(state)) {
    ++state_->alive;
  }
  ~FakeCapturer() override {
    SetFrameNotify(nullptr);
    --state_->alive;
  }
  std::string GetName() const override { return name_; }
  std::shared_ptr<videosource::IVideoContent> GetContent() const override { return content_; }
  bool SetCaptureCursorEnabled(bool) override { return true; }
  bool QueryContentAvailability() override {
    std::lock_guard<std::mutex> lock(state_->mutex);
    const std::string name = content_ ? content_->GetName() : "";
    for (const auto& g : state_->gone)
      if (g == name) return false;
    return state_->content_available;
  }
  bool QueryCapturerAvailability() override { return state_->capturer_available; }
  void SetFrameNotify(std::function<void()> notify) override {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->frame_notify = std::move(notify);
  }
  std::shared_ptr<videosource::IPixmap> Capture() override {
    ++state_->captures;
    if (state_->on_capture) state_->on_capture();
    if (state_->capture_delay.count() > 0) std::this_thread::sleep_for(state_->capture_delay);
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->capture_thread = ThreadName();
    state_->captured.push_back(content_ ? content_->GetName() : "");
    if (!state_->has_picture) return nullptr;
    auto pixmap = std::make_shared<Picture>();
    pixmap->bytes.assign(64 * 32 * 4, 0x5a);
    pixmap->pixmap = std::make_shared<videosource::SimplePixmap>(64, 32, 256, pixmap->bytes.data(),
                                                                 video_common::kFourCCBGRA, videosource::Rotation0);
    std::shared_ptr<videosource::IPixmap> out(pixmap, pixmap->pixmap.get());
    state_->handed_out.push_back(out);
    return out;
  }

 private:
  struct Picture {
    std::vector<uint8_t> bytes;
    std::shared_ptr<videosource::SimplePixmap> pixmap;
  };
  std::string name_;
  std::shared_ptr<videosource::IVideoContent> content_;
  std::shared_ptr<FakeState> state_;
};

class FakeBuilder : public videosource::IVideoCapturer::IBuilder {
 public:
  FakeBuilder(std::string name, int32_t priority, bool builds, std::shared_ptr<FakeState> state = nullptr)
      : name_(std::move(name)), priority_(priority), builds_(builds),
        state_(state ? std::move(state) : std::make_shared<FakeState>()) {}
  std::string GetName() const override { return name_; }
  int32_t GetPriority(const videosource::CaptureOption&) override { return priority_; }
  std::unique_ptr<videosource::IVideoCapturer> Build(std::shared_ptr<videosource::MacosResource>,
                                                     std::shared_ptr<videosource::IVideoContent> content,
                                                     const videosource::CaptureOption&) override {
    ++state_->builds;
    if (!builds_) return nullptr;
    return std::make_unique<FakeCapturer>(name_, std::move(content), state_);
  }
  std::shared_ptr<FakeState> State() const { return state_; }

 private:
  std::string name_;
  int32_t priority_;
  bool builds_;
  std::shared_ptr<FakeState> state_;
};

}  // namespace capturetest
