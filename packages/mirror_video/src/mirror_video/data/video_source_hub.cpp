#include "mirror_video/data/video_source_hub.h"

#include <string>
#include <utility>

#include "kvlog/log_fmt.h"
#include "mirror_video/log_tag.h"

namespace vexa {
namespace video {

VideoSourceHub::VideoSourceHub(std::shared_ptr<IVideoSource> source) : source_(std::move(source)) {
  source_->SetOutput([this](const IVideoSource::VideoData& frame) { return OutputVideo(frame); },
                     [this](const IVideoSource::CursorData& cursor) { OutputCursor(cursor); });
}

VideoSourceHub::~VideoSourceHub() {
  // The source may outlive the hub; it must not call into it any more.
  source_->SetOutput(nullptr, nullptr);
}

bool VideoSourceHub::AnyStarted() const {
  for (const auto& entry : started_) {
    if (entry.second) return true;
  }
  return false;
}

size_t VideoSourceHub::PortCount() {
  std::lock_guard<std::mutex> lock(mutex_);
  return started_.size();
}

void VideoSourceHub::AddPort(Key key) {
  std::lock_guard<std::mutex> lock(mutex_);
  outputs_[key] = {};
  started_[key] = false;
}

void VideoSourceHub::RemovePort(Key key) {
  bool stop_source = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = started_.find(key);
    const bool was_started = it != started_.end() && it->second;
    if (it != started_.end()) started_.erase(it);
    outputs_.erase(key);
    stop_source = was_started && !AnyStarted();
  }
  // Stopping joins the source's output thread, which may wait for the mutex.
  if (stop_source) source_->Stop();
}

void VideoSourceHub::SetOutput(Key key, IVideoSource::VideoCallback video, IVideoSource::CursorCallback cursor) {
  std::lock_guard<std::mutex> lock(mutex_);
  outputs_[key] = {std::move(video), std::move(cursor)};
}

void VideoSourceHub::Start(Key key) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = started_.find(key);
  if (it == started_.end() || it->second) return;
  if (!AnyStarted()) {
    source_->SetBitrate(0);
    source_->Start();
  } else {
    source_->SetFramerate(kSharedFramerate);
    source_->SetBitrate(kSharedBitrate);
    source_->SetMaxOutputSize(kSharedWidth, kSharedHeight);
    source_->RequestKeyFrame();
  }
  it->second = true;
}

void VideoSourceHub::Stop(Key key) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = started_.find(key);
    if (it == started_.end() || !it->second) return;
    it->second = false;
    if (AnyStarted()) return;
  }
  source_->Stop();
}

void VideoSourceHub::SetFramerate(uint32_t fps) {
  if (fps < kSharedFramerate || PortCount() == 1) {
    source_->SetFramerate(fps);
    return;
  }
  source_->SetFramerate(kSharedFramerate);
  KVLOGW(kLogTag, "Video source hub limit frame rate to {}, ignore SetFramerate {}", kSharedFramerate, fps);
}

void VideoSourceHub::SetBitrate(uint32_t rate) {
  if (rate < kSharedBitrate || PortCount() == 1) {
    source_->SetBitrate(rate);
    return;
  }
  source_->SetBitrate(kSharedBitrate);
  KVLOGW(kLogTag, "Video source hub limit bitrate to {}, ignore SetBitrate{}", kSharedBitrate, rate);
}

void VideoSourceHub::SetMaxOutputSize(uint16_t width, uint16_t height) {
  const uint32_t pixels = static_cast<uint32_t>(width) * static_cast<uint32_t>(height);
  if (PortCount() == 1 || pixels < static_cast<uint32_t>(kSharedWidth) * kSharedHeight) {
    source_->SetMaxOutputSize(width, height);
    return;
  }
  source_->SetMaxOutputSize(kSharedWidth, kSharedHeight);
  KVLOGW(kLogTag, "Video source hub limit max output size to {}x{}, ignore SetFramerate {}x{}", kSharedWidth,
         kSharedHeight, width, height);
}

bool VideoSourceHub::OutputVideo(const IVideoSource::VideoData& frame) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (pending_.empty()) {
    for (auto& entry : outputs_) {
      if (entry.second.first && !entry.second.first(frame)) pending_.push_back(entry.first);
    }
  } else {
    std::list<Key> retry;
    retry.swap(pending_);
    for (Key key : retry) {
      auto it = outputs_.find(key);
      if (it == outputs_.end() || !it->second.first) continue;
      if (!it->second.first(frame)) pending_.push_back(key);
    }
  }
  return pending_.empty();
}

void VideoSourceHub::OutputCursor(const IVideoSource::CursorData& cursor) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto& entry : outputs_) {
    if (entry.second.second) entry.second.second(cursor);
  }
}

VideoSourceHubPort::VideoSourceHubPort(std::shared_ptr<VideoSourceHub> hub, const video_common::Capability& capability)
    : hub_(std::move(hub)), capability_(capability) {
  hub_->AddPort(this);
  // Only ports own the hub, so its owner count is the port count.
  KVLOGI(kLogTag, "Create VideoSourceHubPort, now hub has {} ports", hub_.use_count());
}

VideoSourceHubPort::~VideoSourceHubPort() {
  KVLOGI(kLogTag, "Destroy VideoSourceHubPort, now hub has {} ports", hub_.use_count() - 1);
  hub_->RemovePort(this);
}

void VideoSourceHubPort::DisableCapability(const video_common::Capability& capability) {
  hub_->source()->DisableCapability(capability);
}
void VideoSourceHubPort::SetOutput(VideoCallback video, CursorCallback cursor) {
  hub_->SetOutput(this, std::move(video), std::move(cursor));
}
void VideoSourceHubPort::SetFramerate(uint32_t fps) { hub_->SetFramerate(fps); }
void VideoSourceHubPort::SetBitrate(uint32_t rate) { hub_->SetBitrate(rate); }
void VideoSourceHubPort::SetMaxOutputSize(uint16_t width, uint16_t height) { hub_->SetMaxOutputSize(width, height); }
void VideoSourceHubPort::Start() { hub_->Start(this); }
void VideoSourceHubPort::Stop() { hub_->Stop(this); }
void VideoSourceHubPort::Pause() { hub_->source()->Pause(); }
void VideoSourceHubPort::Resume() { hub_->source()->Resume(); }
void VideoSourceHubPort::RequestKeyFrame() { hub_->source()->RequestKeyFrame(); }

class VideoSourceHubFactory::VideoSourceHubFactoryImpl {
 public:
  explicit VideoSourceHubFactoryImpl(std::shared_ptr<IVideoSourceFactory> inner) : inner_(std::move(inner)) {}

  std::shared_ptr<IVideoSource> Create(const std::vector<video_common::Capability>& sink_capabilities) {
    if (auto hub = hub_.lock()) {
      for (const auto& capability : sink_capabilities) {
        if (capability.codec == capability_.codec && capability.pixfmt == capability_.pixfmt) {
          return std::make_shared<VideoSourceHubPort>(std::move(hub), capability);
        }
      }
      KVLOGI(kLogTag, "Current capability is not supported: {}", static_cast<std::string>(capability_));
      return nullptr;
    }
    if (!inner_) return nullptr;
    auto source = inner_->Create(sink_capabilities);
    if (!source) return nullptr;
    capability_ = source->GetCurrentCapability();
    KVLOGI(kLogTag, "Create VideoSourceHub, capability = {}", static_cast<std::string>(capability_));
    auto hub = std::make_shared<VideoSourceHub>(std::move(source));
    hub_ = hub;
    return std::make_shared<VideoSourceHubPort>(std::move(hub), capability_);
  }

 private:
  std::shared_ptr<IVideoSourceFactory> inner_;
  video_common::Capability capability_;
  std::weak_ptr<VideoSourceHub> hub_;
};

VideoSourceHubFactory::VideoSourceHubFactory(std::shared_ptr<IVideoSourceFactory> inner)
    : impl_(std::make_unique<VideoSourceHubFactoryImpl>(std::move(inner))) {}

VideoSourceHubFactory::~VideoSourceHubFactory() = default;

std::shared_ptr<IVideoSource> VideoSourceHubFactory::Create(
    const std::vector<video_common::Capability>& sink_capabilities) {
  return impl_->Create(sink_capabilities);
}

}  // namespace video
}  // namespace vexa
