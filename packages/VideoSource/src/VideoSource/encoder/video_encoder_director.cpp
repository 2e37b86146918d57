#include "VideoSource/encoder/video_encoder_director.h"

#include <algorithm>
#include <utility>

#include "VideoSource/director_thread.h"
#include "VideoSource/pixmap/pixmap_utils.h"
#include "kvlog/log.h"
#include "kvlog/log_fmt.h"
#include "tracyplus/tracy_addon.h"

namespace videosource {

using Clock = std::chrono::steady_clock;
using video_common::Resolution;

namespace {
constexpr float kSnapThreshold = 0.95f;
constexpr float kIouThreshold = 0.9f;
constexpr size_t kSampleBacklog = 3;
constexpr auto kBacklogWait = std::chrono::milliseconds(20);
}  // namespace

VideoEncoderDirector::VideoEncoderDirector(std::shared_ptr<MacosResource> resource, PixmapQueue& pixmaps,
                                           SampleQueue& samples)
    : pixmaps_(pixmaps), samples_(samples), factory_(std::move(resource)), option_(GetDefaultOption().encode) {
  factory_.SetOutput([this](std::shared_ptr<ISample> sample) { HandleSample(std::move(sample)); });
}

VideoEncoderDirector::~VideoEncoderDirector() { Stop(); }

EncodeOption VideoEncoderDirector::GetOption() {
  std::lock_guard<std::mutex> lock(state_mutex_);
  return option_;
}

EncodeOption VideoEncoderDirector::GetFactoryOption() {
  std::lock_guard<std::mutex> lock(state_mutex_);
  return factory_.GetOption();
}

Resolution VideoEncoderDirector::GetContentSize() {
  std::lock_guard<std::mutex> lock(state_mutex_);
  return content_size_;
}

void VideoEncoderDirector::ChangeOption(const EncodeOption& option) {
  std::lock_guard<std::mutex> lock(state_mutex_);
  if (option == option_) return;
  EncodeOption old = option_;
  option_ = option;
  pacer_.SetFrameRate(option.frame_rate);
  pacer_.SetMinFrameRate(option.min_frame_rate);
  old.max_resolution = option.max_resolution;
  if (old == option) return;  // only the bound moved: the next frame's size check applies it
  requests_.fetch_or(kRecreateBit);
  if (!running_) UpdateOption(content_size_);
}

void VideoEncoderDirector::ChangeContentSize(Resolution size) {
  KVLOGI("VIDEO_SOURCE", "Change content size to ({}, {})", size.width, size.height);
  std::lock_guard<std::mutex> lock(state_mutex_);
  content_size_ = size;
  if (size.width > 0 && size.height > 0) factory_.SetOption(option_, size);
}

void VideoEncoderDirector::SetSinkCapabilities(const std::vector<video_common::Capability>& capabilities) {
  std::lock_guard<std::mutex> lock(state_mutex_);
  factory_.SetSinkCapabilities(capabilities);
}

video_common::Capability VideoEncoderDirector::GetPreferredSinkCapability() {
  std::lock_guard<std::mutex> lock(state_mutex_);
  return factory_.GetPreferredSinkCapability();
}

bool VideoEncoderDirector::IsSupportIQO() {
  std::lock_guard<std::mutex> lock(state_mutex_);
  return factory_.IsSupportIQO();
}

void VideoEncoderDirector::SetEncoderChangedNotify(NameNotify notify) {
  std::lock_guard<std::mutex> lock(state_mutex_);
  notify_ = std::move(notify);
}

void VideoEncoderDirector::RequestKeyFrame() { requests_.fetch_or(kKeyFrameBit); }

bool VideoEncoderDirector::Start() {
  if (running_) return true;
  if (thread_.joinable()) thread_.join();
  running_ = true;
  std::promise<bool> started;
  std::future<bool> report = started.get_future();
  thread_ = std::thread([this, p = std::move(started)]() mutable { Run(std::move(p)); });
  return report.get();
}

void VideoEncoderDirector::Stop() { StopDirectorThread(running_, mutex_, cv_, thread_); }

void VideoEncoderDirector::HandleSample(std::shared_ptr<ISample> sample) {
  if (!sample) return;
  if (tracyplus::Preprocess() && tracyplus::profiler::IsConnected()) {
    tracyplus::profiler::Plot("Sample length", static_cast<int64_t>(sample->GetSize()));
    tracyplus::profiler::FrameMark("Encode frame");
  }
  samples_.enqueue(std::move(sample));
}

bool VideoEncoderDirector::UpdateOption(Resolution displayed) {
  const Resolution bound = option_.max_resolution;
  const Resolution target = Snap(ZoomOut(displayed, bound), bound, kSnapThreshold);
  EncodeOption current = factory_.GetOption();
  const Resolution factory_size = current.max_resolution;
  current.max_resolution = bound;
  const bool snapped_now = IsSimilar(target, bound);
  const bool snapped_before = IsSimilar(factory_size, bound);
  const float iou = CalcIou(target, factory_size);
  if (current == option_ && snapped_now == snapped_before && iou > kIouThreshold) return false;

  EncodeOption applied = option_;
  applied.max_resolution = target;
  KVLOGI("VIDEO_SOURCE",
         "Change factory pixmap resolution = {}x{}, max_resolution = {}x{}, option: {}, IOU: {}, snapped: {}",
         displayed.width, displayed.height, bound.width, bound.height, ToString(applied), iou,
         snapped_now != snapped_before ? "true" : "false");
  factory_.SetOption(applied, displayed);
  return true;
}

void VideoEncoderDirector::CreateEncoder() {
  std::unique_ptr<IVideoEncoder> made;
  NameNotify notify;
  {
    std::lock_guard<std::mutex> lock(state_mutex_);
    made = factory_.Create();
    notify = notify_;
  }
  std::unique_ptr<IVideoEncoder> old = std::move(encoder_);
  encoder_ = std::move(made);
  old.reset();
  encoder_fresh_ = encoder_ != nullptr;
  if (!encoder_) return;
  const std::string name = encoder_->GetName();
  if (name == encoder_name_) return;
  encoder_name_ = name;
  if (notify) notify(name);
}

uint32_t VideoEncoderDirector::NextWait() {
  std::lock_guard<std::mutex> lock(state_mutex_);
  return pacer_.Gen();
}

void VideoEncoderDirector::ResetPacer() {
  std::lock_guard<std::mutex> lock(state_mutex_);
  pacer_.Reset();
}

bool VideoEncoderDirector::WaitPixmap(std::shared_ptr<IPixmap>& pixmap, uint32_t wait_us) {
  const auto end = Clock::now() + std::chrono::microseconds(wait_us);
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::microseconds>(end - Clock::now());
    const auto slice = std::max(std::chrono::microseconds(0), std::min<std::chrono::microseconds>(left, kStopSlice));
    if (pixmaps_.wait_dequeue_timed(pixmap, slice)) return true;
    if (!running_ || Clock::now() >= end) return false;
  }
}

void VideoEncoderDirector::Run(std::promise<bool> started) {
  kvlog::v3::SetCurrentThreadName("VideoEncoderDirector");
  KVLOGI("VIDEO_SOURCE", "VideoEncoderDirector is running");
  CreateEncoder();
  started.set_value(encoder_ != nullptr);
  std::shared_ptr<IPixmap> last;

  while (running_) {
    while (pixmaps_.size_approx() >= 2) {
      KVLOGT("VIDEO_SOURCE", "Drop a pixmap");
      pixmaps_.pop();
    }
    if (samples_.size_approx() >= kSampleBacklog) {
      std::unique_lock<tracyplus::Lockable<std::mutex>> lock(mutex_);
      if (running_) cv_.wait_for(lock, kBacklogWait);
      continue;
    }

    Timestamp previous{};
    if (last) {
      previous = last->GetTimestamp();
      last->SetTimestamp(Clock::now());
    }
    std::shared_ptr<IPixmap> next;
    if (WaitPixmap(next, NextWait())) {
      last = std::move(next);
      ResetPacer();
    }
    if (!running_) break;
    if (!last) continue;
    if (last->GetTimestamp() <= previous) continue;

    const Resolution displayed = Rotate(last->GetResolution(), Inverse(last->GetRotation()));
    {
      std::lock_guard<std::mutex> lock(state_mutex_);
      if (UpdateOption(displayed)) requests_.fetch_or(kRecreateBit);
    }

    const uint32_t bits = requests_.exchange(0);
    bool key_frame = false;
    if ((bits & kRecreateBit) != 0 || !encoder_) {
      CreateEncoder();
      if (!encoder_) continue;
      key_frame = true;
    } else {
      // A new encoder's first picture opens the stream: a key frame.
      key_frame = (bits & kKeyFrameBit) != 0 || encoder_fresh_;
    }
    encoder_fresh_ = false;
    if (key_frame) {
      ResetPacer();
      KVLOGI("VIDEO_SOURCE", "Encode key frame");
    }
    bool accepted = false;
    {
      TRACYPLUS_ZONE("Encode scope");
      accepted = encoder_->Encode(last, key_frame);
    }
    if (!accepted) encoder_.reset();
  }

  encoder_.reset();
  std::shared_ptr<ISample> left;
  while (samples_.try_dequeue(left)) left.reset();
  KVLOGI("VIDEO_SOURCE", "VideoEncoderDirector exit");
}

}  // namespace videosource
