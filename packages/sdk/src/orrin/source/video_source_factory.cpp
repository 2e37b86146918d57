#include "orrin/source/video_source_factory.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "VideoSource/content/screen_content_manager.h"
#include "kvlog/log_fmt.h"
#include "orrin/log_tag.h"
#include "orrin/utils/env/env.h"

namespace kvs {

namespace {

// Shared by every factory of the process; atomic because the application
// and the executor may subscribe at the same time.
std::atomic<int> g_subscription_counter{0};

std::mutex g_maker_mutex;
VideoSourceFactory::EngineMaker g_maker;

std::unique_ptr<videosource::IVideoSource> MakeEngine(const std::vector<video_common::Capability>& caps) {
  VideoSourceFactory::EngineMaker maker;
  {
    std::lock_guard<std::mutex> lock(g_maker_mutex);
    maker = g_maker;
  }
  if (maker) return maker(caps);
  return videosource::IVideoSource::Create(caps);
}

}  // namespace

VideoSourceFactory::EngineMaker VideoSourceFactory::SetEngineMaker(EngineMaker maker) {
  std::lock_guard<std::mutex> lock(g_maker_mutex);
  return std::exchange(g_maker, std::move(maker));
}

VideoSourceFactory::VideoSourceFactory() { SetEncodeMode(0); }

VideoSourceFactory::~VideoSourceFactory() = default;

std::shared_ptr<VideoSource> VideoSourceFactory::GetCurrentSource() {
  std::lock_guard<std::mutex> lock(mutex_);
  return current_.lock();
}

VideoSource::RawDataCallback VideoSourceFactory::FanOut() {
  return [subscribers = subscribers_](const uint8_t* data, uint32_t size) { subscribers->Call(data, size); };
}

int VideoSourceFactory::SubscribeVideoData(DataCallback callback) {
  if (!callback) {
    KVLOGE(kLogTag, "SubscribeVideoData callback is null");
    return -1;
  }
  std::lock_guard<std::mutex> order(subscribe_mutex_);
  const int id = ++g_subscription_counter;
  {
    std::lock_guard<std::mutex> lock(subscribers_->mutex);
    subscribers_->map[id] = std::move(callback);
  }
  if (auto source = GetCurrentSource()) source->SetRawDataCallback(FanOut());
  return id;
}

void VideoSourceFactory::UnsubscribeVideoData(int id) {
  std::lock_guard<std::mutex> order(subscribe_mutex_);
  bool empty = false;
  DataCallback removed;
  {
    std::lock_guard<std::mutex> lock(subscribers_->mutex);
    auto it = subscribers_->map.find(id);
    if (it != subscribers_->map.end()) {
      // Destroyed outside the lock.
      removed = std::move(it->second);
      subscribers_->map.erase(it);
    }
    empty = subscribers_->map.empty();
  }
  if (empty) {
    if (auto source = GetCurrentSource()) source->SetRawDataCallback(nullptr);
  }
}

void VideoSourceFactory::OnVideoData(const uint8_t* data, uint32_t size) { subscribers_->Call(data, size); }

void VideoSourceFactory::Subscribers::Call(const uint8_t* data, uint32_t size) {
  std::lock_guard<std::mutex> lock(mutex);
  for (auto& entry : map) entry.second(data, size);
}

void VideoSourceFactory::SetEncoderChangedNotify(NameNotify notify) {
  std::shared_ptr<VideoSource> source;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    encoder_changed_ = notify;
    source = current_.lock();
  }
  if (source) source->Engine()->SetEncoderChangedNotify(std::move(notify));
}

void VideoSourceFactory::SetCapturerChangedNotify(NameNotify notify) {
  std::shared_ptr<VideoSource> source;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    capturer_changed_ = notify;
    source = current_.lock();
  }
  if (source) source->Engine()->SetCapturerChangedNotify(std::move(notify));
}

void VideoSourceFactory::SetVideoContent(std::shared_ptr<videosource::IVideoContent> content) {
  std::shared_ptr<VideoSource> source;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    content_ = content;
    source = current_.lock();
  }
  KVLOGI(kLogTag, "set video content, has source: {}", source != nullptr);
  if (source) source->ChangeContent(std::move(content));
}

std::shared_ptr<videosource::IVideoContent> VideoSourceFactory::GetVideoContent() {
  std::lock_guard<std::mutex> lock(mutex_);
  return content_;
}

void VideoSourceFactory::SetScreenOutPutMode(utils::OutputMode mode) {
  std::shared_ptr<VideoSource> source;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    output_mode_ = mode;
    source = current_.lock();
  }
  if (source) source->UpdateEncodeOption([mode](videosource::EncodeOption& o) { o.hd_mode = mode == 0; });
}

void VideoSourceFactory::SetIQOMode(bool on) {
  std::shared_ptr<VideoSource> source;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    iqo_mode_ = on;
    source = current_.lock();
  }
  if (source) source->UpdateEncodeOption([on](videosource::EncodeOption& o) { o.iqo_mode = on; });
}

void VideoSourceFactory::SetMinFrameRate(int fps) {
  std::shared_ptr<VideoSource> source;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    min_frame_rate_ = fps;
    source = current_.lock();
  }
  if (source) {
    source->UpdateEncodeOption([fps](videosource::EncodeOption& o) { o.min_frame_rate = static_cast<uint8_t>(fps); });
  }
}

void VideoSourceFactory::SetEncodeMode(utils::EncodeMode mode) {
  std::shared_ptr<VideoSource> source;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    encode_mode_ = mode;
    source = current_.lock();
  }
  if (!source) return;
  source->UpdateEncodeOption([mode](videosource::EncodeOption& o) { o.hardware_accelerate = mode == 0; });
  source->UpdateCaptureOption([mode](videosource::CaptureOption& o) { o.hardware_accelerate = mode == 0; });
}

void VideoSourceFactory::SetEncodeOption(utils::EncodeMode mode, utils::OutputMode output_mode) {
  std::shared_ptr<VideoSource> source;
  uint32_t bitrate = 0;
  bool iqo = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    encode_mode_ = mode;
    output_mode_ = output_mode;
    bitrate = local_bitrate_;
    iqo = iqo_mode_;
    source = current_.lock();
  }
  // The cursor is always captured.
  if (source) source->SetEncodeOption(mode, output_mode, bitrate, false, iqo);
}

void VideoSourceFactory::SetContentLostNotify(std::function<void()> notify) {
  if (notify) {
    KVLOGI(kLogTag, "set content loss handler");
  } else {
    KVLOGI(kLogTag, "set content loss handler, but is null");
  }
  std::lock_guard<std::mutex> lock(mutex_);
  content_lost_ = std::move(notify);
}

void VideoSourceFactory::SetResolutionChangedNotify(std::function<void(uint32_t, uint32_t)> notify) {
  std::shared_ptr<VideoSource> source;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    resolution_changed_ = notify;
    source = current_.lock();
  }
  if (source) source->SetResolutionChangedNotify(std::move(notify));
}

void VideoSourceFactory::SetBeforeCreateHook(std::function<void()> hook) {
  std::lock_guard<std::mutex> lock(mutex_);
  before_create_ = std::move(hook);
}

void VideoSourceFactory::SetIQOAvaliableCallback(std::function<void(bool)> callback) {
  std::lock_guard<std::mutex> lock(mutex_);
  iqo_callback_ = std::move(callback);
}

void VideoSourceFactory::SetLocalBitrate(uint32_t bitrate) {
  std::lock_guard<std::mutex> lock(mutex_);
  local_bitrate_ = bitrate;
}

void VideoSourceFactory::OnContentLoss() {
  std::function<void()> notify;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    notify = content_lost_;
  }
  if (notify) {
    KVLOGI(kLogTag, "call content loss notify begin");
    notify();
    KVLOGI(kLogTag, "call content loss notify end");
  } else {
    KVLOGI(kLogTag, "content loss, but loss handler is null");
  }
}

std::shared_ptr<vexa::video::IVideoSource> VideoSourceFactory::Create(
    const std::vector<video_common::Capability>& sink_capabilities) {
  std::function<void()> hook;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    hook = before_create_;
  }
  if (hook) hook();

  std::vector<video_common::Capability> capabilities = sink_capabilities;
  const std::string h265 = utils::GetEnv("KVS_H265");
  if (!h265.empty()) {
    KVLOGI(kLogTag, "get KVS_H265: {}", h265);
    if (!utils::EnvToBool("KVS_H265")) {
      capabilities.erase(std::remove_if(capabilities.begin(), capabilities.end(),
                                        [](const video_common::Capability& c) {
                                          return c.codec == video_common::kFourCCH265;
                                        }),
                         capabilities.end());
    }
  }

  std::shared_ptr<videosource::IVideoSource> engine = MakeEngine(capabilities);
  if (!engine) {
    KVLOGE(kLogTag, "create vide source fail");
    return nullptr;
  }

  std::shared_ptr<videosource::IVideoContent> content;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    content = content_;
  }
  if (!content) {
    content = videosource::ScreenContentManager::GetDefaultScreenContent();
    KVLOGW(kLogTag, "video content is null, will use default screen, has default_screen: {}", content != nullptr);
    std::lock_guard<std::mutex> lock(mutex_);
    content_ = content;
  }
  engine->ChangeContent(content);
  engine->SetContentLostNotify([weak = weak_from_this()] {
    if (auto self = weak.lock()) self->OnContentLoss();
  });

  auto source = std::make_shared<VideoSource>(engine);

  NameNotify encoder_changed;
  NameNotify capturer_changed;
  std::function<void(uint32_t, uint32_t)> resolution_changed;
  utils::EncodeMode encode_mode = 0;
  utils::OutputMode output_mode = 0;
  uint32_t bitrate = 0;
  bool iqo = false;
  std::function<void(bool)> iqo_callback;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    encoder_changed = encoder_changed_;
    capturer_changed = capturer_changed_;
    current_ = source;
    resolution_changed = resolution_changed_;
    encode_mode = encode_mode_;
    output_mode = output_mode_;
    bitrate = local_bitrate_;
    iqo = iqo_mode_;
    iqo_callback = iqo_callback_;
  }
  if (encoder_changed) engine->SetEncoderChangedNotify(std::move(encoder_changed));
  if (capturer_changed) engine->SetCapturerChangedNotify(std::move(capturer_changed));
  source->SetResolutionChangedNotify(std::move(resolution_changed));
  source->SetEncodeOption(encode_mode, output_mode, bitrate, false, iqo);
  {
    std::lock_guard<std::mutex> order(subscribe_mutex_);
    bool any = false;
    {
      std::lock_guard<std::mutex> lock(subscribers_->mutex);
      any = !subscribers_->map.empty();
    }
    if (any) source->SetRawDataCallback(FanOut());
  }
  if (iqo_callback) {
    source->SetIQOAvaliableNotify(std::move(iqo_callback));
    source->ReportIQOAvailable();
  }

  std::shared_ptr<videosource::IVideoContent> latest;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    latest = content_;
  }
  if (latest && latest != content) {
    KVLOGW(kLogTag, "retry set video content");
    engine->ChangeContent(latest);
  }
  return source;
}

}  // namespace kvs
