// A mirror-video source over one capture-and-encode source: converts its
// frames, turns the receiver's bitrate and size limits into encode options
// and changes the captured content on a thread of its own.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "VideoSource/video_source_interface.h"
#include "mirror_video/data/video_source.h"
#include "orrin/utils/sdk_types.h"

namespace kvs {

class VideoSource : public vexa::video::IVideoSource {
 public:
  using RawDataCallback = std::function<void(const uint8_t* data, uint32_t size)>;
  using ResolutionNotify = std::function<void(uint32_t width, uint32_t height)>;

  explicit VideoSource(std::shared_ptr<videosource::IVideoSource> source);
  ~VideoSource() override;
  VideoSource(const VideoSource&) = delete;
  VideoSource& operator=(const VideoSource&) = delete;

  video_common::Capability GetCurrentCapability() override;
  void DisableCapability(const video_common::Capability& capability) override;
  void SetOutput(VideoCallback output, CursorCallback cursor_output) override;
  void SetFramerate(uint32_t fps) override;
  void SetBitrate(uint32_t bitrate) override;
  void SetMaxOutputSize(uint16_t width, uint16_t height) override;
  void Start() override;
  void Stop() override;
  void Pause() override;
  void Resume() override;
  void RequestKeyFrame() override;
  void SetSessionId(const std::string& id) override;

  // Asynchronous; only the latest request waiting for the content thread runs.
  void ChangeContent(std::shared_ptr<videosource::IVideoContent> content);
  void SetLocalBitRate(uint32_t bitrate);
  void SetEncodeOption(utils::EncodeMode mode, utils::OutputMode output_mode, uint32_t local_bitrate,
                       bool hide_cursor, bool iqo);
  void SetIQOAvaliableNotify(std::function<void(bool)> notify);
  // Asks the engine whether IQO is supported and tells the IQO notify.
  void ReportIQOAvailable();
  void SetResolutionChangedNotify(ResolutionNotify notify);
  // Called with each frame the frame output took; empty to stop.
  void SetRawDataCallback(RawDataCallback callback);
  bool HasRawDataCallback();

  // The capture-and-encode engine; never empty while this lives.
  const std::shared_ptr<videosource::IVideoSource>& Engine() const { return source_; }

  // Read-modify-write of the engine's options.
  void UpdateEncodeOption(const std::function<void(videosource::EncodeOption&)>& change);
  void UpdateCaptureOption(const std::function<void(videosource::CaptureOption&)>& change);

  // The frame path, called on the engine's output thread.
  bool OnOutput(const videosource::VideoFrame& frame);

 private:
  void Run();
  void DoChangeContent(const std::shared_ptr<videosource::IVideoContent>& content);
  // Smaller of the two; when that is 0, the larger. Under option_mutex_.
  uint32_t EffectiveBitrate() const;
  void ApplyBitrate();

  // Frame path state, read on the output thread.
  uint16_t last_width_ = 0;
  uint16_t last_height_ = 0;
  std::mutex output_mutex_;
  ResolutionNotify resolution_notify_;
  VideoCallback output_;
  RawDataCallback raw_data_;
  std::function<void(bool)> iqo_notify_;

  std::shared_ptr<videosource::IVideoSource> source_;

  std::mutex option_mutex_;
  uint32_t local_bitrate_ = 0;
  uint32_t remote_bitrate_ = 0;
  uint16_t local_max_width_ = 7680;
  uint16_t local_max_height_ = 4320;
  uint16_t remote_max_width_ = 7680;
  uint16_t remote_max_height_ = 4320;

  std::atomic<bool> running_{true};
  std::function<void()> pending_;
  std::mutex mutex_;
  std::condition_variable cv_;
  std::thread thread_;
};

}  // namespace kvs
