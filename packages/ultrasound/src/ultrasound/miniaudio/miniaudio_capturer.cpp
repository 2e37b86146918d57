#include "ultrasound/miniaudio/miniaudio_capturer.h"

#include <algorithm>
#include <chrono>

#include "kvlog/log_fmt.h"
#include "ultrasound/tag.h"
#include "ultrasound/version.h"

namespace ultrasound {

namespace {

// The suite's own virtual devices are never listened to.
constexpr char kOwnDeviceName[] = "Dodezud-Iriri";
constexpr int64_t kMaxNoSoundThresholdMs = 1000;

int NotificationType(platform::MicrophoneNotification type) {
  return type == platform::MicrophoneNotification::kStarted ? 0 : 1;
}

}  // namespace

MiniAudioCapturer::MiniAudioCapturer() {
  thread_ = std::thread([this] { Run(); });
}

MiniAudioCapturer::~MiniAudioCapturer() {
  KVLOGI(kTag, "miniAudioCapturer destructor start");
  std::future<void> done = RunTask([this] {
    if (device_) {
      auto state = device_->State();
      if (state == platform::MicrophoneState::kStarted || state == platform::MicrophoneState::kStarting) {
        int rc = device_->Stop();
        if (rc == 0) {
          KVLOGI(kTag, "succ");
        } else {
          KVLOGE(kTag, "ec: {}", rc);
        }
      }
      device_.reset();
    }
  });
  if (done.valid()) done.wait();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    running_ = false;
  }
  cv_.notify_one();
  if (thread_.joinable()) thread_.join();
  KVLOGI(kTag, "miniAudioCapturer destructor end");
}

void MiniAudioCapturer::SetStatusCallback(std::unique_ptr<StatusCallback>&& callback) {
  std::unique_ptr<StatusCallback> previous;
  {
    std::lock_guard<std::mutex> lock(status_mutex_);
    previous = std::move(status_callback_);
    status_callback_ = std::move(callback);
  }
}

void MiniAudioCapturer::SetHandler(AudioHandler&& handler) {
  std::future<void> done = RunTask([this, &handler] {
    std::lock_guard<std::mutex> lock(handler_mutex_);
    handler_ = std::move(handler);
  });
  if (done.valid()) done.wait();
}

void MiniAudioCapturer::Init() { RunTask([this] { InitTask(); }); }

void MiniAudioCapturer::Start() { RunTask([this] { StartTask(); }); }

void MiniAudioCapturer::Stop() { RunTask([this] { StopTask(); }); }

std::future<void> MiniAudioCapturer::RunTask(std::function<void()> task) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (std::this_thread::get_id() == thread_id_) {
    lock.unlock();
    task();
    return {};
  }
  std::packaged_task<void()> packaged(std::move(task));
  std::future<void> result = packaged.get_future();
  tasks_.push(std::move(packaged));
  lock.unlock();
  cv_.notify_one();
  return result;
}

void MiniAudioCapturer::Run() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    thread_id_ = std::this_thread::get_id();
  }
  SetCurrentThreadName("ultrasound::MiniAudioCapturer::Run");
  KVLOGI(kTag, "ultrasound::MiniAudioCapturer::Run thread is running");
  while (true) {
    std::packaged_task<void()> task;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      if (!running_) break;
      KVLOGI(kTag, "waiting");
      cv_.wait(lock, [this] { return !tasks_.empty() || !running_; });
      if (!running_) break;
      task = std::move(tasks_.front());
      tasks_.pop();
    }
    KVLOGI(kTag, "run a task");
    task();
  }
}

platform::MicrophoneCapture* MiniAudioCapturer::Backend() {
  if (!backend_chosen_) {
    backend_ = platform::MicrophoneCapture::Get();
    backend_chosen_ = true;
  }
  return backend_.get();
}

void MiniAudioCapturer::InitTask() {
  if (device_) {
    StopTask();
    device_.reset();
  }
  const std::string* id = GetDeviceId();
  // The audio thread of a new device is named on its first block.
  thread_named_ = false;
  std::unique_ptr<platform::MicrophoneStream> device;
  int rc = Backend() ? backend_->Open(
                          id, [this](const int16_t* samples, uint32_t frames) { OnAudio(this, samples, frames); },
                          [this](platform::MicrophoneNotification type) { OnNotification(this, type); }, &device)
                    : platform::kMicrophoneNoDevice;
  if (rc != 0 || !device) {
    KVLOGE(kTag, "error({}) when ma_device_init", rc != 0 ? rc : platform::kMicrophoneError);
    ReportError(kInitMicError);
    return;
  }
  device_ = std::move(device);
  device_name_ = device_->Name();
  KVLOGI(kTag, "Device Name = {}, format: {}, channels: {}", device_name_, "s16", 1);
}

void MiniAudioCapturer::StartTask() {
  KVLOGI(kTag, "state = {}", DeviceState());
  if (!device_) InitTask();
  thread_named_ = false;
  int rc = device_ ? device_->Start() : platform::kMicrophoneInvalidOperation;
  if (rc != 0) {
    KVLOGE(kTag, "error({}) when ma_device_start", rc);
    ReportError(kOpenMicError);
  }
}

void MiniAudioCapturer::StopTask() {
  KVLOGI(kTag, "call Stop");
  int rc = device_ ? device_->Stop() : platform::kMicrophoneInvalidOperation;
  if (rc != 0) {
    ReportError(kCloseMicError);
    KVLOGE(kTag, "error({}) when ma_device_stop", rc);
  }
}

const std::string* MiniAudioCapturer::GetDeviceId() {
  std::vector<platform::MicrophoneDeviceInfo> found;
  if (!Backend()) {
    KVLOGE(kTag, "error({}) when ma_context_init", platform::kMicrophoneNoDevice);
  } else if (int rc = backend_->ListDevices(&found)) {
    KVLOGE(kTag, "error({}) when ma_context_get_devices", rc);
    found.clear();
  }
  devices_.clear();
  for (auto& device : found) {
    if (device.name.find(kOwnDeviceName) != std::string::npos) {
      KVLOGW(kTag, "ignore own mic,name is [{}]", device.name);
    } else if (device.is_default) {
      devices_.insert(devices_.begin(), std::move(device));
    } else {
      devices_.push_back(std::move(device));
    }
  }
  if (devices_.empty()) {
    KVLOGW(kTag, "avaliable mic list empty!");
    return nullptr;
  }
  KVLOGI(kTag, "all {} device:", devices_.size());
  for (const auto& device : devices_) {
    KVLOGI(kTag, "name: {}, is default: {}, native data format count: {},", device.name, device.is_default,
           device.native_format_count);
  }
  const auto& chosen = devices_[static_cast<size_t>(switch_count_) % devices_.size()];
  KVLOGI(kTag, "choosed device: name is {}, isDefault is {}, asapi id = `{}`", chosen.name, chosen.is_default,
         chosen.id);
  chosen_id_ = chosen.id;
  return &chosen_id_;
}

void MiniAudioCapturer::OnAudio(MiniAudioCapturer* self, const int16_t* samples, uint32_t frames) {
  if (!self->thread_named_) {
    SetCurrentThreadName("ultra-ma_cap");
    self->thread_named_ = true;
  }
  if (samples == nullptr) frames = 0;
  int16_t peak = frames > 0 ? samples[0] : 0;
  for (uint32_t i = 1; i < frames; ++i) {
    if (samples[i] > peak) peak = samples[i];
  }
  KVLOG_THROTTLE(std::chrono::milliseconds(10000), kTag, "mic volume = {}", peak / 32768.0);
  const int64_t duration_ms = frames / (platform::kMicrophoneSampleRate / 1000);
  if (self->NoSoundForAWhile(peak, duration_ms)) {
    self->switch_count_ += 1;
    if (static_cast<int>(self->devices_.size()) > self->switch_count_) {
      self->ignore_notifications_ += 1;
      self->RunTask([self] { self->StopTask(); });
      self->RunTask([self] { self->InitTask(); });
      self->ignore_notifications_ += 1;
      self->RunTask([self] { self->StartTask(); });
    } else {
      self->ReportError(kNoSound);
      self->RunTask([self] { self->StopTask(); });
    }
    return;
  }
  std::lock_guard<std::mutex> lock(self->handler_mutex_);
  if (self->handler_) self->handler_(samples, frames);
}

void MiniAudioCapturer::OnNotification(MiniAudioCapturer* self, platform::MicrophoneNotification type) {
  KVLOGI(kTag, "`{}` notificationCallback, type: {}", self->device_name_, NotificationType(type));
  int pending = self->ignore_notifications_.load();
  while (pending > 0) {
    if (self->ignore_notifications_.compare_exchange_weak(pending, pending - 1)) return;
  }
  std::lock_guard<std::mutex> lock(self->status_mutex_);
  if (!self->status_callback_) return;
  if (type == platform::MicrophoneNotification::kStarted) {
    self->status_callback_->OnStarted();
  } else {
    self->status_callback_->OnStoped();
  }
}

bool MiniAudioCapturer::NoSoundForAWhile(int16_t peak, int64_t duration_ms) {
  if (peak != 0) {
    no_sound_ms_ = 0;
    return false;
  }
  KVLOGD(kTag, "no_sound, duration = {}", no_sound_ms_);
  no_sound_ms_ += duration_ms;
  if (no_sound_ms_ <= no_sound_threshold_ms_) return false;
  KVLOGW(kTag, "device `{}` has no sound for {}ms", device_name_, no_sound_threshold_ms_);
  if (no_sound_threshold_ms_ < kMaxNoSoundThresholdMs) {
    no_sound_threshold_ms_ = std::min(no_sound_threshold_ms_ * 2, kMaxNoSoundThresholdMs);
  }
  no_sound_ms_ = 0;
  return true;
}

void MiniAudioCapturer::ReportError(ErrorCode code) {
  std::lock_guard<std::mutex> lock(status_mutex_);
  if (status_callback_) status_callback_->OnError(code);
}

int MiniAudioCapturer::DeviceState() const {
  // Numbered as the capture library's states; 0 is uninitialised.
  return device_ ? static_cast<int>(device_->State()) : 0;
}

}  // namespace ultrasound
