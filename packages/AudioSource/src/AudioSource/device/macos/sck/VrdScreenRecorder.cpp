#include "AudioSource/device/macos/sck/VrdScreenRecorder.h"

#include <algorithm>

#include "AudioSource/log_tag.h"
#include "kvlog/log_fmt.h"
#include "platform/display_list.h"

namespace audiosource {
namespace {
constexpr const char* kNotificationCenter = "com.apple.notificationcenterui";

double MainScale() {
  auto list = platform::DisplayList::Get();
  const uint32_t main = list->MainDisplayId();
  for (const auto& d : list->Displays()) {
    if (d.id == main) return d.scale > 0 ? d.scale : 1.0;
  }
  return 1.0;
}
}  // namespace

std::shared_ptr<VrdScreenRecorder> VrdScreenRecorder::Create() {
  std::shared_ptr<VrdScreenRecorder> r(new VrdScreenRecorder());
  r->engine_->delegate = r;
  r->converter_->delegate = r;
  return r;
}

VrdScreenRecorder::VrdScreenRecorder()
    : display_id_(platform::DisplayList::Get()->MainDisplayId()),
      scale_factor_(MainScale()),
      engine_(std::make_shared<VrdCaptureEngine>()),
      converter_(std::make_shared<VrdAudioConverter>()) {}

VrdScreenRecorder::~VrdScreenRecorder() { KVLOGI(kLogTag, "~VrdScreenRecorder"); }

std::shared_ptr<VrdCaptureRecorderDelegate> VrdScreenRecorder::Delegate() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return delegate_.lock();
}

void VrdScreenRecorder::setDelegate(std::weak_ptr<VrdCaptureRecorderDelegate> d) {
  std::lock_guard<std::mutex> lock(mutex_);
  delegate_ = std::move(d);
}

void VrdScreenRecorder::startCapture() {
  uint64_t generation = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (running_ || starting_) return;
    if (capture_type_ == 1) scale_factor_ = 1.0;
    starting_ = true;
    generation = generation_;
  }
  std::weak_ptr<VrdScreenRecorder> weak = weak_from_this();
  getContentFilter([weak, generation](std::optional<platform::ContentFilter> filter, std::optional<VrdError> error) {
    auto self = weak.lock();
    if (!self) return;
    {
      std::lock_guard<std::mutex> lock(self->mutex_);
      if (self->generation_ != generation) return;  // stopped during the lookup
      self->starting_ = false;
    }
    if (!error && !filter) error = VrdError{kSckCaptureErrorDomain, kSckErrorNoWindow, "No window to capture"};
    if (error) {
      if (auto d = self->Delegate()) d->captureRecorderWithStartCaptureWithError(*self, *error);
      return;
    }
    KVLOGI(kLogTag, "start capture");
    {
      std::lock_guard<std::mutex> lock(self->mutex_);
      self->running_ = true;
    }
    self->engine_->startCapture(self->getStreamConfiguration(), *filter);
  });
}

void VrdScreenRecorder::stopCapture() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (starting_) {
      starting_ = false;
      ++generation_;
      return;
    }
    if (!running_) return;
    running_ = false;
    ++generation_;
  }
  engine_->stopCapture();
}

void VrdScreenRecorder::getContentFilter(FilterCompletion completion) {
  int64_t type;
  uint32_t display_id, window_id;
  bool notifications;
  std::vector<std::string> apps;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    type = capture_type_;
    display_id = display_id_;
    window_id = window_id_;
    notifications = excluded_notifications_;
    apps = app_excluded_;
  }
  std::weak_ptr<VrdScreenRecorder> weak = weak_from_this();
  auto layer = platform::StreamCapture::Get();
  if (type == 0) {
    layer->GetShareableContent(
        false, false,
        [weak, completion, display_id, notifications, apps](std::shared_ptr<const platform::ShareableContent> content,
                                                            std::optional<platform::StreamError> error) {
          auto self = weak.lock();
          if (!self) return;
          if (error || !content) {
            completion(std::nullopt,
                       VrdError{kSckStreamErrorDomain, error ? error->code : -3801, error ? error->description : ""});
            return;
          }
          auto it = std::find_if(content->displays.begin(), content->displays.end(),
                                 [&](const platform::ShareableDisplay& d) { return d.id == display_id; });
          if (it == content->displays.end()) {
            completion(std::nullopt, VrdError{kSckCaptureErrorDomain, kSckErrorNoDisplay, "No display to capture"});
            return;
          }
          {
            std::lock_guard<std::mutex> lock(self->mutex_);
            self->selected_display_ = *it;
          }
          std::vector<platform::ShareableApplication> excluded;
          if (!apps.empty() || notifications) {
            for (const auto& app : content->applications) {
              const bool listed = std::find(apps.begin(), apps.end(), app.bundle_id) != apps.end();
              if (listed || (notifications && app.bundle_id == kNotificationCenter)) excluded.push_back(app);
            }
          }
          completion(platform::ContentFilter::DisplayExcludingApplications(*it, std::move(excluded), {}), std::nullopt);
        });
  } else if (type == 1) {
    if (window_id == 0) {
      completion(std::nullopt, VrdError{kSckCaptureErrorDomain, kSckErrorNoWindowId, "No window id"});
      return;
    }
    layer->GetShareableContent(false, true,
                               [weak, completion, window_id](std::shared_ptr<const platform::ShareableContent> content,
                                                             std::optional<platform::StreamError> error) {
                                 auto self = weak.lock();
                                 if (!self) return;
                                 if (error || !content) {
                                   completion(std::nullopt, VrdError{kSckStreamErrorDomain, error ? error->code : -3801,
                                                                     error ? error->description : ""});
                                   return;
                                 }
                                 std::optional<platform::ShareableWindow> found;
                                 for (const auto& w : content->windows) {
                                   if (w.id == window_id) {
                                     found = w;
                                     break;
                                   }
                                 }
                                 {
                                   std::lock_guard<std::mutex> lock(self->mutex_);
                                   self->selected_window_ = found;
                                 }
                                 if (!found) {
                                   completion(std::nullopt, std::nullopt);
                                   return;
                                 }
                                 completion(platform::ContentFilter::DesktopIndependentWindow(*found), std::nullopt);
                               });
  } else {
    // Any other type: a start error, so that nobody waits for a lookup.
    completion(std::nullopt, VrdError{kSckCaptureErrorDomain, kSckErrorNoWindowId, "Unknown capture type"});
  }
}

platform::StreamConfiguration VrdScreenRecorder::getStreamConfiguration() const {
  std::lock_guard<std::mutex> lock(mutex_);
  platform::StreamConfiguration c;
  if (SckAudioAvailable()) {
    c.captures_audio = true;
    c.excludes_current_process_audio = true;
  }
  if (capture_type_ == 0 && selected_display_) {
    c.width = static_cast<uint32_t>(selected_display_->width * scale_factor_);
    c.height = static_cast<uint32_t>(selected_display_->height * scale_factor_);
  } else if (capture_type_ == 1 && selected_window_) {
    c.width = static_cast<uint32_t>(selected_window_->width * scale_factor_);
    c.height = static_cast<uint32_t>(selected_window_->height * scale_factor_);
  }
  c.minimum_frame_interval_value = 1;
  c.minimum_frame_interval_timescale = capture_fps_;
  c.queue_depth = 5;
  return c;
}

void VrdScreenRecorder::updateEngine() {
  uint64_t generation;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!running_) return;
    generation = generation_;
  }
  std::weak_ptr<VrdScreenRecorder> weak = weak_from_this();
  getContentFilter([weak, generation](std::optional<platform::ContentFilter> filter, std::optional<VrdError> error) {
    auto self = weak.lock();
    if (!self || error || !filter) return;
    {
      std::lock_guard<std::mutex> lock(self->mutex_);
      if (!self->running_ || self->generation_ != generation) return;
    }
    self->engine_->udpate(self->getStreamConfiguration(), *filter);
  });
}

#define VRD_SETTER(name, field, type)           \
  void VrdScreenRecorder::name(type value) {    \
    {                                           \
      std::lock_guard<std::mutex> lock(mutex_); \
      if (field == value) return;               \
      field = value;                            \
    }                                           \
    updateEngine();                             \
  }
VRD_SETTER(setCaptureType, capture_type_, int64_t)
VRD_SETTER(setDisplayID, display_id_, uint32_t)
VRD_SETTER(setExcluedNotifications, excluded_notifications_, bool)
VRD_SETTER(setCaptureFps, capture_fps_, int32_t)
VRD_SETTER(setCapturesAudio, captures_audio_, bool)
#undef VRD_SETTER

void VrdScreenRecorder::setAppExcludedArray(std::vector<std::string> apps) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    app_excluded_ = std::move(apps);
  }
  updateEngine();
}

void VrdScreenRecorder::setWindowId(uint32_t id) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (id == 0 || id == window_id_) return;
    window_id_ = id;
    if (running_) scale_factor_ = 1.0;
  }
  updateEngine();
}

bool VrdScreenRecorder::excluedNotifications() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return excluded_notifications_;
}
bool VrdScreenRecorder::capturesAudio() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return captures_audio_;
}
bool VrdScreenRecorder::isRunning() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return running_;
}
uint32_t VrdScreenRecorder::displayID() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return display_id_;
}
uint32_t VrdScreenRecorder::windowId() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return window_id_;
}
int32_t VrdScreenRecorder::captureFps() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return capture_fps_;
}
int64_t VrdScreenRecorder::captureType() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return capture_type_;
}
double VrdScreenRecorder::scaleFactor() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return scale_factor_;
}
std::optional<platform::ShareableDisplay> VrdScreenRecorder::selectedDisplay() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return selected_display_;
}
std::optional<platform::ShareableWindow> VrdScreenRecorder::selectedWindow() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return selected_window_;
}

void VrdScreenRecorder::captureEngineWithFrame(VrdCaptureEngine&, const VrdCapturedFrame* frame) {
  if (auto d = Delegate()) d->captureRecorderWithFrame(*this, frame);
}
void VrdScreenRecorder::captureEngineWithDidStopWithError(VrdCaptureEngine&, const std::optional<VrdError>& error) {
  if (auto d = Delegate()) d->captureRecorderWithDidStopWithError(*this, error);
}
void VrdScreenRecorder::captureEngineWithStartCaptureWithError(VrdCaptureEngine&, const VrdError& error) {
  if (auto d = Delegate()) d->captureRecorderWithStartCaptureWithError(*this, error);
}
void VrdScreenRecorder::captureEngineWithAudioSampleBuffer(VrdCaptureEngine&,
                                                           const platform::AudioSampleBuffer& buffer) {
  converter_->convertPcmData(buffer);
}
void VrdScreenRecorder::audioConverterWithPcmData(const PcmDesc& desc, const uint8_t* data, int32_t length) {
  if (auto d = Delegate()) d->captureRecorderWithPcmBuffer(*this, data, length, desc);
}

}  // namespace audiosource
