// A capture-and-encode engine for the SDK's video adapter tests: it records
// options, notifies and content changes, can hold a content change, and lets
// the test emit frames and cursor updates as the engine's output thread would.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "VideoSource/video_source_interface.h"
#include "kvlog/log_fmt.h"

namespace sdktest {

class TestContent : public videosource::IVideoContent {
 public:
  explicit TestContent(uint64_t id) : id_(id) {}
  videosource::ContentType GetType() const override { return videosource::ContentType::Screen; }
  uint64_t GetId() const override { return id_; }
  std::string GetName() override { return "content-" + std::to_string(id_); }
  video_common::Rect GetRect() override { return {}; }
  std::string GetDescription() override { return GetName(); }
  float GetScaleFactor() override { return 1.0f; }

 private:
  uint64_t id_;
};

class RecordingEngine : public videosource::IVideoSource {
 public:
  struct Change {
    std::shared_ptr<videosource::IVideoContent> content;
    std::string thread;
  };

  RecordingEngine() = default;
  ~RecordingEngine() override { KVLOGI("\"Test\"", "recording engine released"); }

  void SetOutput(FrameOutput output, CursorOutput cursor_output) override {
    std::lock_guard<std::mutex> lock(mutex_);
    output_ = std::move(output);
    cursor_output_ = std::move(cursor_output);
  }
  void SetContentLostNotify(Notify notify) override {
    std::lock_guard<std::mutex> lock(mutex_);
    content_lost_ = std::move(notify);
  }
  Notify GetContentLostNotify() override {
    std::lock_guard<std::mutex> lock(mutex_);
    return content_lost_;
  }
  void ChangeCaptureOption(const videosource::CaptureOption& option) override {
    std::lock_guard<std::mutex> lock(mutex_);
    capture_ = option;
  }
  void ChangeEncodeOption(const videosource::EncodeOption& option) override {
    std::lock_guard<std::mutex> lock(mutex_);
    encode_ = option;
  }
  videosource::CaptureOption GetCaptureOption() override {
    std::lock_guard<std::mutex> lock(mutex_);
    return capture_;
  }
  videosource::EncodeOption GetEncodeOption() override {
    std::lock_guard<std::mutex> lock(mutex_);
    return encode_;
  }
  void SetSinkCapabilities(const std::vector<video_common::Capability>&) override {}
  video_common::Capability GetPreferredSinkCapability() override { return preferred; }
  void SetCapturerChangedNotify(NameNotify notify) override {
    std::lock_guard<std::mutex> lock(mutex_);
    capturer_changed_ = std::move(notify);
  }
  void SetEncoderChangedNotify(NameNotify notify) override {
    std::lock_guard<std::mutex> lock(mutex_);
    encoder_changed_ = std::move(notify);
  }
  bool IsSupportIQO() override {
    ++iqo_asked;
    return iqo_supported;
  }
  void ChangeContent(std::shared_ptr<videosource::IVideoContent> content) override {
    char name[32] = {0};
    pthread_getname_np(pthread_self(), name, sizeof(name));
    {
      std::unique_lock<std::mutex> lock(mutex_);
      changes_.push_back({content, name});
      cv_.notify_all();
      cv_.wait(lock, [this] { return !hold_; });
    }
  }
  bool Start() override {
    ++starts;
    return true;
  }
  void Stop() override { ++stops; }
  void Pause() override { ++pauses; }
  void Resume() override { ++resumes; }
  void RequestKeyFrame() override { ++key_frames; }

  // Content changes wait while held.
  void Hold(bool on) {
    std::lock_guard<std::mutex> lock(mutex_);
    hold_ = on;
    cv_.notify_all();
  }
  std::vector<Change> Changes() {
    std::lock_guard<std::mutex> lock(mutex_);
    return changes_;
  }
  bool WaitChanges(size_t n) {
    std::unique_lock<std::mutex> lock(mutex_);
    return cv_.wait_for(lock, std::chrono::seconds(10), [&] { return changes_.size() >= n; });
  }
  // Emits one frame as the output thread would; false when the output is
  // missing or refused it.
  bool Emit(const videosource::VideoFrame& frame) {
    FrameOutput output;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      output = output_;
    }
    return output ? output(frame) : false;
  }
  bool EmitCursor(const videosource::CursorFrame& frame) {
    CursorOutput output;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      output = cursor_output_;
    }
    if (!output) return false;
    output(frame);
    return true;
  }
  void LoseContent() {
    Notify notify = GetContentLostNotify();
    if (notify) notify();
  }
  NameNotify EncoderNotify() {
    std::lock_guard<std::mutex> lock(mutex_);
    return encoder_changed_;
  }
  NameNotify CapturerNotify() {
    std::lock_guard<std::mutex> lock(mutex_);
    return capturer_changed_;
  }

  video_common::Capability preferred{video_common::kFourCCH264, video_common::kFourCCNV12, 1920, 1080, 30};
  std::atomic<bool> iqo_supported{true};
  std::atomic<int> iqo_asked{0};
  std::atomic<int> starts{0}, stops{0}, pauses{0}, resumes{0}, key_frames{0};

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  FrameOutput output_;
  CursorOutput cursor_output_;
  Notify content_lost_;
  NameNotify capturer_changed_;
  NameNotify encoder_changed_;
  videosource::CaptureOption capture_;
  videosource::EncodeOption encode_;
  std::vector<Change> changes_;
  bool hold_ = false;
};

}  // namespace sdktest
