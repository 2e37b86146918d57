// A video source for tests: draws flat colours that change every few frames,
// encodes them with x264 (Annex B) and offers each sample on its own output
// thread until it is taken. Records the calls it gets and the colour of
// every frame taken.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "mirror_video/data/video_source.h"

namespace testsource {

class ColourVideoSource : public vexa::video::IVideoSource {
 public:
  // A taken frame: the drawn colour in BT.601 studio range, and whether it
  // was encoded as a requested key frame.
  struct Taken {
    double y = 0, u = 0, v = 0;
    bool key_requested = false;
  };

  ColourVideoSource(video_common::Capability capability, uint16_t width, uint16_t height);
  ~ColourVideoSource() override;

  video_common::Capability GetCurrentCapability() override { return capability_; }
  void DisableCapability(const video_common::Capability&) override { Record("DisableCapability"); }
  void SetOutput(VideoCallback video, CursorCallback cursor) override;
  void SetFramerate(uint32_t fps) override;
  void SetBitrate(uint32_t rate) override { Record("SetBitrate(" + std::to_string(rate) + ")"); }
  void SetMaxOutputSize(uint16_t width, uint16_t height) override;
  void Start() override;
  void Stop() override;
  void Pause() override;
  void Resume() override;
  void RequestKeyFrame() override;
  void SetSessionId(const std::string&) override { Record("SetSessionId"); }

  std::vector<std::string> Calls() const;
  bool Called(const std::string& call) const;
  std::vector<Taken> TakenFrames() const;
  size_t TakenCount() const;
  uint16_t Width() const { return width_; }
  uint16_t Height() const { return height_; }

 private:
  void Record(const std::string& call);
  void Run();
  void Join();

  const video_common::Capability capability_;
  const uint16_t width_;
  const uint16_t height_;
  mutable std::mutex mutex_;
  VideoCallback video_;
  std::vector<std::string> calls_;
  std::vector<Taken> taken_;
  std::atomic<bool> running_{false};
  std::atomic<bool> paused_{false};
  std::atomic<bool> key_request_{false};
  std::atomic<uint32_t> fps_{60};
  std::thread thread_;
};

// Makes one ColourVideoSource per call and keeps the last.
class ColourVideoSourceFactory : public vexa::video::IVideoSourceFactory {
 public:
  ColourVideoSourceFactory(uint16_t width, uint16_t height) : width_(width), height_(height) {}
  std::shared_ptr<vexa::video::IVideoSource> Create(const std::vector<video_common::Capability>& sinks) override;
  std::shared_ptr<ColourVideoSource> Last() const;
  int Creates() const;
  // False: Create yields nothing.
  void SetYield(bool yield);

 private:
  const uint16_t width_;
  const uint16_t height_;
  mutable std::mutex mutex_;
  std::shared_ptr<ColourVideoSource> last_;
  int creates_ = 0;
  bool yield_ = true;
};

}  // namespace testsource
