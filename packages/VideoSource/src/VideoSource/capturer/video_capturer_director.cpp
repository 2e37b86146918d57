#include "VideoSource/capturer/video_capturer_director.h"

#include <algorithm>
#include <utility>

#include "VideoSource/director_thread.h"
#include "kvlog/log.h"
#include "kvlog/log_fmt.h"
#include "tracyplus/tracy_addon.h"

namespace videosource {

using Clock = std::chrono::steady_clock;

namespace {
thread_local const VideoCapturerDirector* tCaptureThreadOwner = nullptr;
}

// A frame rate of 0 counts as one frame per second.
uint16_t VideoCapturerDirector::IntervalOf(uint32_t frame_rate) {
  return static_cast<uint16_t>(1000 / std::max<uint32_t>(frame_rate, 1));
}

VideoCapturerDirector::VideoCapturerDirector(std::shared_ptr<MacosResource> resource, PixmapQueue& queue)
    : queue_(queue), factory_(std::move(resource)), deadline_(Clock::now()) {
  interval_ = IntervalOf(factory_.GetOption().frame_rate);
}

VideoCapturerDirector::VideoCapturerDirector(std::shared_ptr<MacosResource> resource, PixmapQueue& queue,
                                             VideoCapturerFactory::Builders builders)
    : queue_(queue), factory_(std::move(resource), std::move(builders)), deadline_(Clock::now()) {
  interval_ = IntervalOf(factory_.GetOption().frame_rate);
}

VideoCapturerDirector::~VideoCapturerDirector() { Stop(); }

CaptureOption VideoCapturerDirector::GetOption() {
  std::lock_guard<tracyplus::Lockable<std::mutex>> lock(mutex_);
  return factory_.GetOption();
}

void VideoCapturerDirector::ChangeOption(const CaptureOption& option) {
  CaptureOption old;
  {
    std::lock_guard<tracyplus::Lockable<std::mutex>> lock(mutex_);
    old = factory_.GetOption();
    if (option == old) return;
    factory_.SetOption(option);
    if (option.hardware_accelerate != old.hardware_accelerate) recreate_ = true;
  }
  if (option.frame_rate != old.frame_rate) {
    interval_ = IntervalOf(option.frame_rate);
    KVLOGI("VIDEO_SOURCE", "interval = {}", interval_.load());
  }
  cv_.notify_all();
}

void VideoCapturerDirector::SetCursorOutput(CursorOutput) {}

void VideoCapturerDirector::ChangeContent(std::shared_ptr<IVideoContent> content) {
  if (tracyplus::Preprocess() && tracyplus::profiler::IsConnected()) {
    const std::string text = content ? content->GetDescription() : "nullptr";
    tracyplus::profiler::Message(text.data(), text.size());
  }
  if (tCaptureThreadOwner == this) {
    content_ = std::move(content);
    recreate_ = true;
    return;
  }
  std::lock_guard<tracyplus::Lockable<std::mutex>> lock(mutex_);
  content_ = std::move(content);
  recreate_ = true;
  cv_.notify_all();
}

std::shared_ptr<IVideoContent> VideoCapturerDirector::GetContent() {
  std::lock_guard<tracyplus::Lockable<std::mutex>> lock(mutex_);
  return content_;
}

bool VideoCapturerDirector::Start() {
  if (running_) return true;
  if (thread_.joinable()) thread_.join();
  running_ = true;
  paused_ = false;
  thread_ = std::thread([this] { Run(); });
  return true;
}

void VideoCapturerDirector::Stop() { StopDirectorThread(running_, mutex_, cv_, thread_); }

void VideoCapturerDirector::CreateCapturer() {
  capturer_.reset();
  capturer_ = factory_.Create(content_);
  recreate_ = false;
  frame_ready_ = false;
  if (capturer_) {
    capturer_->SetFrameNotify([this] {
      frame_ready_ = true;
      cv_.notify_all();
    });
  }
  // As the encode side: a capturer of another name is announced.
  if (capturer_ && capturer_->GetName() != capturer_name_) {
    capturer_name_ = capturer_->GetName();
    pending_name_ = capturer_name_;
  }
}

// Runs the capturer-changed callback outside the director's mutex.
void VideoCapturerDirector::AnnounceCapturer() {
  if (pending_name_.empty()) return;
  std::string name;
  name.swap(pending_name_);
  if (capturer_changed_) capturer_changed_(name);
}

void VideoCapturerDirector::Run() {
  kvlog::v3::SetCurrentThreadName("VideoCapturerDirector");
  tCaptureThreadOwner = this;
  KVLOGI("VIDEO_SOURCE", "VideoCapturerDirector is running");
  {
    std::lock_guard<tracyplus::Lockable<std::mutex>> lock(mutex_);
    CreateCapturer();
  }
  AnnounceCapturer();
  while (running_) {
    auto now = Clock::now();
    if (deadline_ < now) deadline_ = now;
    if (deadline_ > now + std::chrono::seconds(1)) deadline_ = now + std::chrono::seconds(1);
    const auto wait = deadline_ - now;

    std::unique_lock<tracyplus::Lockable<std::mutex>> lock(mutex_);
    if (!running_) break;  // Stop clears it under the mutex: no lost wake-up
    // A picture announced since the last capture is taken without waiting.
    if (!frame_ready_.exchange(false)) cv_.wait_until(lock, Clock::now() + wait);
    frame_ready_ = false;
    deadline_ += std::chrono::milliseconds(interval_.load());
    if (!running_) break;
    if (paused_ || !content_ || queue_.size_approx() > 2) continue;
    if (recreate_ || !capturer_) {
      CreateCapturer();
      if (!capturer_) {
        deadline_ += std::chrono::seconds(1);
        continue;
      }
    }
    lock.unlock();
    AnnounceCapturer();
    std::shared_ptr<IPixmap> pixmap;
    {
      TRACYPLUS_ZONE("capture scope");
      pixmap = capturer_->Capture();
    }
    lock.lock();
    std::function<void()> lost;
    if (pixmap) {
      if (tracyplus::Preprocess() && tracyplus::profiler::IsConnected()) {
        tracyplus::profiler::FrameMark("Capture frame");
      }
      queue_.enqueue(std::move(pixmap));
    } else if (recreate_) {
      // The content changed during this capture: the failure was the old
      // content's; the next pass builds a capturer for the new one.
    } else if (!capturer_->QueryCapturerAvailability()) {
      KVLOGW("VIDEO_SOURCE", "capturer[{}] is not available", capturer_->GetName());
      capturer_.reset();
    } else if (!capturer_->QueryContentAvailability()) {
      KVLOGW("VIDEO_SOURCE", "content[{}] is not available", content_ ? content_->GetName() : "nullptr");
      content_.reset();
      lost = content_lost_;
    }
    lock.unlock();
    if (lost) lost();
  }
  {
    std::lock_guard<tracyplus::Lockable<std::mutex>> lock(mutex_);
    capturer_.reset();
  }
  std::shared_ptr<IPixmap> left;
  while (queue_.try_dequeue(left)) left.reset();
  tCaptureThreadOwner = nullptr;
  KVLOGI("VIDEO_SOURCE", "VideoCapturerDirector exit");
}

}  // namespace videosource
