// A video source for tests: records the calls it gets and, when asked,
// delivers frames from its own thread, which Stop joins.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "mirror_video/data/video_source.h"

namespace fakes {

class FakeVideoSource : public vexa::video::IVideoSource {
 public:
  explicit FakeVideoSource(video_common::Capability capability = {}) : capability_(capability) {}
  ~FakeVideoSource() override { Join(); }

  video_common::Capability GetCurrentCapability() override { return capability_; }
  void DisableCapability(const video_common::Capability&) override { Record("DisableCapability"); }
  void SetOutput(VideoCallback video, CursorCallback cursor) override {
    std::lock_guard<std::mutex> lock(mutex_);
    video_ = std::move(video);
    cursor_ = std::move(cursor);
  }
  void SetFramerate(uint32_t fps) override { Record("SetFramerate(" + std::to_string(fps) + ")"); }
  void SetBitrate(uint32_t rate) override { Record("SetBitrate(" + std::to_string(rate) + ")"); }
  void SetMaxOutputSize(uint16_t w, uint16_t h) override {
    Record("SetMaxOutputSize(" + std::to_string(w) + "," + std::to_string(h) + ")");
  }
  void Start() override {
    Record("Start");
    if (produce_) {
      Join();
      running_ = true;
      thread_ = std::thread([this] {
        while (running_) produce_(*this);
      });
    }
  }
  void Stop() override {
    Record("Stop");
    Join();
  }
  void Pause() override { Record("Pause"); }
  void Resume() override { Record("Resume"); }
  void RequestKeyFrame() override { Record("RequestKeyFrame"); }
  void SetSessionId(const std::string&) override { Record("SetSessionId"); }

  // Offers one frame to the installed callback; false when none is set.
  bool Deliver(const VideoData& frame) {
    VideoCallback video;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      video = video_;
    }
    return video ? video(frame) : false;
  }
  void DeliverCursor(const CursorData& cursor) {
    CursorCallback callback;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      callback = cursor_;
    }
    if (callback) callback(cursor);
  }
  bool HasVideoCallback() {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<bool>(video_);
  }

  std::vector<std::string> Calls() {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
  }
  void ClearCalls() {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.clear();
  }
  // Run repeatedly on the source's own thread between Start and Stop.
  void SetProducer(std::function<void(FakeVideoSource&)> produce) { produce_ = std::move(produce); }

 private:
  void Record(const std::string& call) {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.push_back(call);
  }
  void Join() {
    running_ = false;
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
  }

  video_common::Capability capability_;
  std::mutex mutex_;
  VideoCallback video_;
  CursorCallback cursor_;
  std::vector<std::string> calls_;
  std::function<void(FakeVideoSource&)> produce_;
  std::atomic<bool> running_{false};
  std::thread thread_;
};

class FakeVideoSourceFactory : public vexa::video::IVideoSourceFactory {
 public:
  std::shared_ptr<vexa::video::IVideoSource> Create(const std::vector<video_common::Capability>&) override {
    ++creates;
    if (!yield) return nullptr;
    last = std::make_shared<FakeVideoSource>(capability);
    return last;
  }
  video_common::Capability capability;
  bool yield = true;
  int creates = 0;
  std::shared_ptr<FakeVideoSource> last;
};

}  // namespace fakes
