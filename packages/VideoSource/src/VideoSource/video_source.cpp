#include "VideoSource/video_source.h"

#include <cstdlib>
#include <utility>

#include "VideoSource/output/file/file_video_output.h"
#include "VideoSource/output/single_video_output.h"
#include "VideoSource/policy/macos/ppt_monitor.h"
#include "VideoSource/resource/macos/macos_resource.h"
#include "kvlog/log.h"
#include "kvlog/log_fmt.h"
#include "tracyplus/profiler.h"
#include "tracyplus/tracy_addon.h"

namespace videosource {

std::unique_ptr<IVideoSource> IVideoSource::Create(const std::vector<video_common::Capability>& sink_capabilities) {
  return std::make_unique<VideoSource>(std::make_shared<MacosResource>(), sink_capabilities);
}

VideoSource::VideoSource(std::shared_ptr<MacosResource> resource,
                         const std::vector<video_common::Capability>& capabilities)
    : resource_(std::move(resource)),
      pixmap_queue_(kFrameQueueCapacity),
      sample_queue_(kFrameQueueCapacity),
      capturer_director_(resource_, pixmap_queue_),
      encoder_director_(resource_, pixmap_queue_, sample_queue_),
      output_director_(sample_queue_) {
  static std::once_flag version_once;
  std::call_once(version_once, [] {
    KVLOGI("VIDEO_SOURCE", "VideoSource version: {}", kVideoSourceVersion);
    if (tracyplus::Preprocess()) {
      const std::string info = fmt::format("{}-{}", "VIDEO_SOURCE", kVideoSourceVersion);
      tracyplus::profiler::Message(info.data(), info.size());
    }
  });
  encoder_director_.SetSinkCapabilities(capabilities);
}

VideoSource::~VideoSource() {
  Stop();
  std::lock_guard<std::mutex> lock(control_mutex_);
  ppt_monitor_.reset();
}

void VideoSource::SetOutput(FrameOutput output, CursorOutput cursor_output) {
  if (!output) KVLOGW("VIDEO_SOURCE", "video output is null");
  if (!cursor_output) KVLOGW("VIDEO_SOURCE", "cursor output is null");
  output_director_.AddOutput(std::make_shared<SingleVideoOutput>(std::move(output)));
  if (std::getenv("VIDEO_SOURCE_OUTPUT_USE_FILE") != nullptr) {
    KVLOGI("VIDEO_SOURCE", "Add file output");
    std::shared_ptr<IVideoOutput> file;
    {
      std::lock_guard<std::mutex> lock(control_mutex_);
      if (!file_output_) file_output_ = std::make_shared<FileVideoOutput>();
      file = file_output_;
    }
    output_director_.AddOutput(std::move(file));
  }
  capturer_director_.SetCursorOutput(std::move(cursor_output));
}

void VideoSource::SetContentLostNotify(Notify notify) { capturer_director_.SetContentLostNotify(std::move(notify)); }

IVideoSource::Notify VideoSource::GetContentLostNotify() { return capturer_director_.GetContentLostNotify(); }

void VideoSource::ChangeCaptureOption(const CaptureOption& option) {
  if (!IsValid(option)) {
    KVLOGE("VIDEO_SOURCE", "Invalid capture option: {}", ToString(option));
    return;
  }
  KVLOGI("VIDEO_SOURCE", "Change capture option to {}", ToString(option));
  capturer_director_.ChangeOption(option);
}

void VideoSource::ChangeEncodeOption(const EncodeOption& option) {
  if (!IsValid(option)) {
    KVLOGE("VIDEO_SOURCE", "Invalid encode option: {}", ToString(option));
    return;
  }
  KVLOGI("VIDEO_SOURCE", "Change encode option to {}", ToString(option));
  encoder_director_.ChangeOption(option);
}

CaptureOption VideoSource::GetCaptureOption() { return capturer_director_.GetOption(); }

EncodeOption VideoSource::GetEncodeOption() { return encoder_director_.GetOption(); }

void VideoSource::SetSinkCapabilities(const std::vector<video_common::Capability>& capabilities) {
  encoder_director_.SetSinkCapabilities(capabilities);
}

video_common::Capability VideoSource::GetPreferredSinkCapability() {
  return encoder_director_.GetPreferredSinkCapability();
}

void VideoSource::SetCapturerChangedNotify(NameNotify notify) {
  capturer_director_.SetCapturerChangedNotify(std::move(notify));
}

void VideoSource::SetEncoderChangedNotify(NameNotify notify) {
  encoder_director_.SetEncoderChangedNotify(std::move(notify));
}

bool VideoSource::IsSupportIQO() { return encoder_director_.IsSupportIQO(); }

void VideoSource::ChangeContent(std::shared_ptr<IVideoContent> content) {
  KVLOGI("VIDEO_SOURCE", "Change content to {}", content ? content->GetDescription() : std::string("nullptr"));
  capturer_director_.ChangeContent(content);
  if (!content) return;
  const video_common::Rect rect = content->GetRect();
  encoder_director_.ChangeContentSize({static_cast<uint32_t>(rect.width > 0 ? rect.width : 0),
                                       static_cast<uint32_t>(rect.height > 0 ? rect.height : 0)});
  std::lock_guard<std::mutex> lock(control_mutex_);
  if (ppt_monitor_) ppt_monitor_->ChangeContent(content);
}

bool VideoSource::Start() {
  std::lock_guard<std::mutex> lock(control_mutex_);
  if (!capturer_director_.GetContent()) {
    KVLOGE("VIDEO_SOURCE", "video content is nullptr");
    return false;
  }
  KVLOGI("VIDEO_SOURCE", "Video source start");
  encoder_director_.Start();
  capturer_director_.Start();
  output_director_.Start();
  return true;
}

void VideoSource::Stop() {
  std::lock_guard<std::mutex> lock(control_mutex_);
  output_director_.Stop();
  encoder_director_.Stop();
  capturer_director_.Stop();
  ppt_monitor_.reset();
  KVLOGI("VIDEO_SOURCE", "Video source stop");
}

void VideoSource::Pause() {
  KVLOGI("VIDEO_SOURCE", "Video source pause");
  capturer_director_.Pause();
}

void VideoSource::Resume() {
  KVLOGI("VIDEO_SOURCE", "Video source resume");
  capturer_director_.Resume();
}

void VideoSource::RequestKeyFrame() {
  KVLOGI("VIDEO_SOURCE", "Request key frame");
  encoder_director_.RequestKeyFrame();
}

}  // namespace videosource
