// One capture and encoder shared by several sessions: every session gets a
// port, the hub fans frames out to the ports and holds the shared source to
// conservative limits while more than one port exists.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "mirror_video/data/video_source.h"

namespace vexa {
namespace video {

class VideoSourceHub {
 public:
  using Key = const void*;

  static constexpr uint32_t kSharedFramerate = 20;
  static constexpr uint32_t kSharedBitrate = 3000;
  static constexpr uint16_t kSharedWidth = 1920;
  static constexpr uint16_t kSharedHeight = 1080;

  explicit VideoSourceHub(std::shared_ptr<IVideoSource> source);
  ~VideoSourceHub();
  VideoSourceHub(const VideoSourceHub&) = delete;
  VideoSourceHub& operator=(const VideoSourceHub&) = delete;

  const std::shared_ptr<IVideoSource>& source() const { return source_; }

  void AddPort(Key key);
  void RemovePort(Key key);
  void SetOutput(Key key, IVideoSource::VideoCallback video, IVideoSource::CursorCallback cursor);
  void Start(Key key);
  void Stop(Key key);
  void SetFramerate(uint32_t fps);
  void SetBitrate(uint32_t rate);
  void SetMaxOutputSize(uint16_t width, uint16_t height);

  // The callbacks installed on the source.
  bool OutputVideo(const IVideoSource::VideoData& frame);
  void OutputCursor(const IVideoSource::CursorData& cursor);

 private:
  size_t PortCount();
  bool AnyStarted() const;

  std::mutex mutex_;
  std::shared_ptr<IVideoSource> source_;
  std::map<Key, std::pair<IVideoSource::VideoCallback, IVideoSource::CursorCallback>> outputs_;
  std::map<Key, bool> started_;
  std::list<Key> pending_;
};

class VideoSourceHubPort : public IVideoSource {
 public:
  VideoSourceHubPort(std::shared_ptr<VideoSourceHub> hub, const video_common::Capability& capability);
  ~VideoSourceHubPort() override;

  video_common::Capability GetCurrentCapability() override { return capability_; }
  void DisableCapability(const video_common::Capability& capability) override;
  void SetOutput(VideoCallback video, CursorCallback cursor) override;
  void SetFramerate(uint32_t fps) override;
  void SetBitrate(uint32_t rate) override;
  void SetMaxOutputSize(uint16_t width, uint16_t height) override;
  void Start() override;
  void Stop() override;
  void Pause() override;
  void Resume() override;
  void RequestKeyFrame() override;
  void SetSessionId(const std::string&) override {}

 private:
  std::shared_ptr<VideoSourceHub> hub_;
  video_common::Capability capability_;
};

class VideoSourceHubFactory : public IVideoSourceFactory {
 public:
  explicit VideoSourceHubFactory(std::shared_ptr<IVideoSourceFactory> inner);
  ~VideoSourceHubFactory() override;
  std::shared_ptr<IVideoSource> Create(const std::vector<video_common::Capability>& sink_capabilities) override;

 private:
  class VideoSourceHubFactoryImpl;
  std::unique_ptr<VideoSourceHubFactoryImpl> impl_;
};

}  // namespace video
}  // namespace vexa
