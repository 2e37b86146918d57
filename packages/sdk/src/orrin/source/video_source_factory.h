// Makes the mirror-video source over a capture-and-encode source, remembers
// every video setting for the sources it makes, and fans the encoded bytes
// out to its subscribers. Own it by a shared pointer: the sources reach it
// back through a weak reference.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "VideoSource/video_source_interface.h"
#include "mirror_video/data/video_source.h"
#include "orrin/source/video_source.h"
#include "orrin/utils/sdk_types.h"

namespace kvs {

class VideoSourceFactory : public vexa::video::IVideoSourceFactory,
                           public std::enable_shared_from_this<VideoSourceFactory> {
 public:
  using DataCallback = std::function<void(const uint8_t* data, uint32_t size)>;
  using NameNotify = std::function<void(const std::string& name)>;
  // Makes the capture-and-encode engine; null when none can be made.
  using EngineMaker =
      std::function<std::unique_ptr<videosource::IVideoSource>(const std::vector<video_common::Capability>&)>;

  // Replaces the process-wide engine maker (empty: the video source's own
  // Create); returns the previous one.
  static EngineMaker SetEngineMaker(EngineMaker maker);

  VideoSourceFactory();
  ~VideoSourceFactory() override;

  std::shared_ptr<vexa::video::IVideoSource> Create(
      const std::vector<video_common::Capability>& sink_capabilities) override;

  // -1 for an empty callback; ids are never reused within the process.
  int SubscribeVideoData(DataCallback callback);
  void UnsubscribeVideoData(int id);

  void SetEncoderChangedNotify(NameNotify notify);
  void SetCapturerChangedNotify(NameNotify notify);
  void SetVideoContent(std::shared_ptr<videosource::IVideoContent> content);
  std::shared_ptr<videosource::IVideoContent> GetVideoContent();
  void SetScreenOutPutMode(utils::OutputMode mode);
  void SetIQOMode(bool on);
  // Applied to the live source only, never to later ones.
  void SetMinFrameRate(int fps);
  void SetEncodeMode(utils::EncodeMode mode);
  void SetEncodeOption(utils::EncodeMode mode, utils::OutputMode output_mode);
  void SetContentLostNotify(std::function<void()> notify);
  void SetResolutionChangedNotify(std::function<void(uint32_t, uint32_t)> notify);
  void SetBeforeCreateHook(std::function<void()> hook);
  // Reaches sources made after it is stored.
  void SetIQOAvaliableCallback(std::function<void(bool)> callback);
  // Stored for later sources; the live one is changed separately.
  void SetLocalBitrate(uint32_t bitrate);

  // The source of the last successful Create while it lives.
  std::shared_ptr<VideoSource> GetCurrentSource();

  void OnVideoData(const uint8_t* data, uint32_t size);
  void OnContentLoss();

 private:
  VideoSource::RawDataCallback FanOut();

  // Guards the settings below (not the subscribers).
  std::mutex mutex_;
  std::shared_ptr<videosource::IVideoContent> content_;
  NameNotify capturer_changed_;
  NameNotify encoder_changed_;
  std::weak_ptr<VideoSource> current_;
  utils::OutputMode output_mode_ = 0;
  utils::EncodeMode encode_mode_ = 0;
  bool iqo_mode_ = false;
  int min_frame_rate_ = 0;
  uint32_t local_bitrate_ = 0;
  std::function<void()> content_lost_;
  std::function<void(uint32_t, uint32_t)> resolution_changed_;
  std::function<void()> before_create_;
  std::function<void(bool)> iqo_callback_;

  // Serialises subscription changes with the raw-data callback they install.
  std::mutex subscribe_mutex_;
  // Shared with the raw-data callbacks of the sources, so that a frame
  // reaches it without locking the factory.
  struct Subscribers {
    // Guards the map; held while a frame is fanned out.
    std::mutex mutex;
    std::map<int, DataCallback> map;
    void Call(const uint8_t* data, uint32_t size);
  };
  std::shared_ptr<Subscribers> subscribers_ = std::make_shared<Subscribers>();
};

}  // namespace kvs
