// The video source: one content captured, encoded and handed to the output
// callbacks by three threads (capture, encode, output) joined by a pixmap
// queue and a sample queue.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "VideoSource/capturer/video_capturer_director.h"
#include "VideoSource/encoder/video_encoder_director.h"
#include "VideoSource/frame_queues.h"
#include "VideoSource/output/video_output_director.h"
#include "VideoSource/video_source_interface.h"

namespace videosource {

class MacosResource;
class PptMonitor;

inline constexpr const char* kVideoSourceVersion = "R.1.22.8-23c31c";

class VideoSource : public IVideoSource {
 public:
  VideoSource(std::shared_ptr<MacosResource> resource, const std::vector<video_common::Capability>& capabilities);
  // Stops a source that is still running.
  ~VideoSource() override;
  VideoSource(const VideoSource&) = delete;
  VideoSource& operator=(const VideoSource&) = delete;

  void SetOutput(FrameOutput output, CursorOutput cursor_output) override;
  void SetContentLostNotify(Notify notify) override;
  Notify GetContentLostNotify() override;
  void ChangeCaptureOption(const CaptureOption& option) override;
  void ChangeEncodeOption(const EncodeOption& option) override;
  CaptureOption GetCaptureOption() override;
  EncodeOption GetEncodeOption() override;
  void SetSinkCapabilities(const std::vector<video_common::Capability>& capabilities) override;
  video_common::Capability GetPreferredSinkCapability() override;
  void SetCapturerChangedNotify(NameNotify notify) override;
  void SetEncoderChangedNotify(NameNotify notify) override;
  bool IsSupportIQO() override;
  // An empty content stops capturing until a content is given again.
  void ChangeContent(std::shared_ptr<IVideoContent> content) override;
  bool Start() override;
  void Stop() override;
  void Pause() override;
  void Resume() override;
  void RequestKeyFrame() override;

  // Tests: the encode director's size-adjusted option.
  EncodeOption GetFactoryOption() { return encoder_director_.GetFactoryOption(); }

 private:
  std::shared_ptr<MacosResource> resource_;
  PixmapQueue pixmap_queue_;
  SampleQueue sample_queue_;
  VideoCapturerDirector capturer_director_;
  VideoEncoderDirector encoder_director_;
  VideoOutputDirector output_director_;
  std::mutex control_mutex_;  // Start, Stop, the monitor slot and the file output
  // One debug file per source however often SetOutput is called: files made
  // in the same second would share a name.
  std::shared_ptr<IVideoOutput> file_output_;
  std::unique_ptr<PptMonitor> ppt_monitor_;
};

}  // namespace videosource
