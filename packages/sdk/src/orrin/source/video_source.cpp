#include "orrin/source/video_source.h"

#include <algorithm>
#include <utility>

#include "kvlog/log_fmt.h"
#include "orrin/log_tag.h"

namespace kvs {

VideoSource::VideoSource(std::shared_ptr<videosource::IVideoSource> source) : source_(std::move(source)) {
  thread_ = std::thread([this] { Run(); });
}

VideoSource::~VideoSource() {
  running_ = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    pending_ = nullptr;
  }
  cv_.notify_all();
  if (thread_.joinable()) {
    KVLOGI(kLogTag, "join begin");
    thread_.join();
    KVLOGI(kLogTag, "join end");
  }
  // The engine stops its output thread when released; this must happen while
  // the members its callbacks use are still alive.
  source_.reset();
}

video_common::Capability VideoSource::GetCurrentCapability() { return source_->GetPreferredSinkCapability(); }

void VideoSource::DisableCapability(const video_common::Capability&) {}

void VideoSource::SetOutput(VideoCallback output, CursorCallback cursor_output) {
  {
    std::lock_guard<std::mutex> lock(output_mutex_);
    output_ = std::move(output);
  }
  auto cursor = [cursor_output = std::move(cursor_output)](const videosource::CursorFrame& frame) {
    // No cursor output: the update is dropped.
    if (!cursor_output) return;
    CursorData data;
    data.data = frame.image;
    data.timestamp = frame.timestamp;
    data.cursor = frame.rect;
    data.video = frame.resolution;
    data.scale = frame.scale;
    cursor_output(data);
  };
  source_->SetOutput([this](const videosource::VideoFrame& frame) { return OnOutput(frame); }, std::move(cursor));
}

void VideoSource::UpdateEncodeOption(const std::function<void(videosource::EncodeOption&)>& change) {
  auto option = source_->GetEncodeOption();
  change(option);
  source_->ChangeEncodeOption(option);
}

void VideoSource::UpdateCaptureOption(const std::function<void(videosource::CaptureOption&)>& change) {
  auto option = source_->GetCaptureOption();
  change(option);
  source_->ChangeCaptureOption(option);
}

void VideoSource::SetFramerate(uint32_t fps) {
  std::lock_guard<std::mutex> lock(option_mutex_);
  UpdateCaptureOption([fps](videosource::CaptureOption& o) { o.frame_rate = fps; });
  UpdateEncodeOption([fps](videosource::EncodeOption& o) { o.frame_rate = static_cast<uint8_t>(fps); });
}

uint32_t VideoSource::EffectiveBitrate() const {
  const uint32_t smaller = std::min(local_bitrate_, remote_bitrate_);
  return smaller != 0 ? smaller : std::max(local_bitrate_, remote_bitrate_);
}

void VideoSource::ApplyBitrate() {
  const uint32_t bitrate = EffectiveBitrate();
  UpdateEncodeOption([bitrate](videosource::EncodeOption& o) {
    o.bitrate = bitrate;
    o.max_bitrate = static_cast<uint32_t>(static_cast<uint64_t>(bitrate) * 3 / 2);
  });
}

void VideoSource::SetBitrate(uint32_t bitrate) {
  KVLOGI(kLogTag, "SetRemoteBitRate = {}", bitrate);
  std::lock_guard<std::mutex> lock(option_mutex_);
  remote_bitrate_ = bitrate;
  ApplyBitrate();
}

void VideoSource::SetLocalBitRate(uint32_t bitrate) {
  KVLOGI(kLogTag, "SetLocalBitRate = {}", bitrate);
  std::lock_guard<std::mutex> lock(option_mutex_);
  local_bitrate_ = bitrate;
  ApplyBitrate();
}

void VideoSource::SetMaxOutputSize(uint16_t width, uint16_t height) {
  KVLOGI(kLogTag, "SetRemoteOutSize = ({}, {})", width, height);
  std::lock_guard<std::mutex> lock(option_mutex_);
  remote_max_width_ = width;
  remote_max_height_ = height;
  const int32_t w = std::min(width, local_max_width_);
  const int32_t h = std::min(height, local_max_height_);
  UpdateEncodeOption([w, h](videosource::EncodeOption& o) {
    o.max_resolution.width = w;
    o.max_resolution.height = h;
  });
}

void VideoSource::SetEncodeOption(utils::EncodeMode mode, utils::OutputMode output_mode, uint32_t local_bitrate,
                                  bool hide_cursor, bool iqo) {
  KVLOGI(kLogTag, "SetEncodeOption, local_bitrate={}", local_bitrate);
  std::lock_guard<std::mutex> lock(option_mutex_);
  local_bitrate_ = local_bitrate;
  const uint32_t bitrate = EffectiveBitrate();
  UpdateEncodeOption([&](videosource::EncodeOption& o) {
    o.hardware_accelerate = mode == 0;
    o.hd_mode = output_mode == 0;
    o.iqo_mode = iqo;
    o.bitrate = bitrate;
    o.max_bitrate = static_cast<uint32_t>(static_cast<uint64_t>(bitrate) * 3 / 2);
  });
  UpdateCaptureOption([&](videosource::CaptureOption& o) {
    o.hardware_accelerate = mode == 0;
    o.capture_cursor = !hide_cursor;
  });
}

void VideoSource::Start() { source_->Start(); }
void VideoSource::Stop() { source_->Stop(); }
void VideoSource::Pause() { source_->Pause(); }
void VideoSource::Resume() { source_->Resume(); }
void VideoSource::RequestKeyFrame() { source_->RequestKeyFrame(); }
void VideoSource::SetSessionId(const std::string&) {}

void VideoSource::SetIQOAvaliableNotify(std::function<void(bool)> notify) {
  if (notify) {
    KVLOGI(kLogTag, "set iqo avaliable handler");
  } else {
    KVLOGI(kLogTag, "set iqo avaliable handler, but is null");
  }
  std::lock_guard<std::mutex> lock(output_mutex_);
  iqo_notify_ = std::move(notify);
}

void VideoSource::ReportIQOAvailable() {
  const bool supported = source_->IsSupportIQO();
  std::function<void(bool)> notify;
  {
    std::lock_guard<std::mutex> lock(output_mutex_);
    notify = iqo_notify_;
  }
  if (notify) notify(supported);
}

void VideoSource::SetResolutionChangedNotify(ResolutionNotify notify) {
  std::lock_guard<std::mutex> lock(output_mutex_);
  resolution_notify_ = std::move(notify);
}

void VideoSource::SetRawDataCallback(RawDataCallback callback) {
  std::lock_guard<std::mutex> lock(output_mutex_);
  raw_data_ = std::move(callback);
}

bool VideoSource::HasRawDataCallback() {
  std::lock_guard<std::mutex> lock(output_mutex_);
  return static_cast<bool>(raw_data_);
}

bool VideoSource::OnOutput(const videosource::VideoFrame& frame) {
  std::unique_lock<std::mutex> lock(output_mutex_);
  if (resolution_notify_ && (frame.width != last_width_ || frame.height != last_height_)) {
    last_width_ = frame.width;
    last_height_ = frame.height;
    // Called unlocked: the notify may set callbacks of this source.
    auto notify = resolution_notify_;
    lock.unlock();
    notify(frame.width, frame.height);
    lock.lock();
  }
  if (!output_) return false;
  if (frame.size != 0 && frame.data == nullptr) {
    // Taken, so that the engine does not offer it again.
    KVLOGE(kLogTag, "frame of {} bytes without data, dropped", frame.size);
    return true;
  }
  VideoData data;
  data.capability = frame.capability;
  data.data = frame.data;
  data.size = frame.size;
  data.timestamp = frame.timestamp;
  if (!output_(data)) return false;
  if (raw_data_) raw_data_(frame.data, frame.size);
  return true;
}

void VideoSource::ChangeContent(std::shared_ptr<videosource::IVideoContent> content) {
  if (content) KVLOGI(kLogTag, "Async ChangeContent content: {}", content->GetId());
  {
    std::lock_guard<std::mutex> lock(mutex_);
    pending_ = [this, content = std::move(content)] { DoChangeContent(content); };
  }
  cv_.notify_all();
}

void VideoSource::DoChangeContent(const std::shared_ptr<videosource::IVideoContent>& content) {
  if (content) KVLOGI(kLogTag, "Do ChangeContent content: {}", content->GetId());
  source_->ChangeContent(content);
  ReportIQOAvailable();
}

void VideoSource::Run() {
  kvlog::v3::SetCurrentThreadName("setContent");
  KVLOGI(kLogTag, "setContent thread start");
  while (running_) {
    std::function<void()> task;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      cv_.wait(lock, [this] { return pending_ || !running_; });
      if (running_ && pending_) task = std::exchange(pending_, nullptr);
    }
    if (task) task();
  }
  KVLOGI(kLogTag, "setContent thread end");
}

}  // namespace kvs
