// Capture through the platform's microphone layer. Device work runs as tasks
// on a worker thread of its own; the data callback watches for silence and
// moves on to the next microphone when one stays silent.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <future>
#include <memory>
#include <mutex>
#include <queue>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/microphone_capture.h"
#include "ultrasound/audio_capturer/audio_capturer.h"

namespace ultrasound {

class MiniAudioCapturer : public IAudioCapturer {
 public:
  MiniAudioCapturer();
  ~MiniAudioCapturer() override;
  MiniAudioCapturer(const MiniAudioCapturer&) = delete;
  MiniAudioCapturer& operator=(const MiniAudioCapturer&) = delete;

  void SetStatusCallback(std::unique_ptr<StatusCallback>&& callback) override;
  void SetHandler(AudioHandler&& handler) override;
  void Init() override;
  void Start() override;
  void Stop() override;

 private:
  std::future<void> RunTask(std::function<void()> task);
  void Run();
  void InitTask();
  void StartTask();
  void StopTask();
  // The chosen microphone's identifier, or null for the system default.
  const std::string* GetDeviceId();
  static void OnAudio(MiniAudioCapturer* self, const int16_t* samples, uint32_t frames);
  static void OnNotification(MiniAudioCapturer* self, platform::MicrophoneNotification type);
  bool NoSoundForAWhile(int16_t peak, int64_t duration_ms);
  void ReportError(ErrorCode code);
  int DeviceState() const;

  AudioHandler handler_;
  std::mutex handler_mutex_;
  // Chosen on the worker thread at the first device task: no sound system is
  // probed before a microphone is wanted.
  platform::MicrophoneCapture* Backend();
  std::shared_ptr<platform::MicrophoneCapture> backend_;
  bool backend_chosen_ = false;
  std::unique_ptr<platform::MicrophoneStream> device_;
  std::string device_name_;
  int switch_count_ = 0;
  int64_t no_sound_ms_ = 0;
  int64_t no_sound_threshold_ms_ = 500;
  bool thread_named_ = false;
  bool running_ = true;
  std::thread thread_;
  std::thread::id thread_id_;
  std::queue<std::packaged_task<void()>> tasks_;
  std::mutex mutex_;
  std::condition_variable cv_;
  std::vector<platform::MicrophoneDeviceInfo> devices_;
  std::string chosen_id_;
  std::unique_ptr<StatusCallback> status_callback_;
  std::mutex status_mutex_;
  std::atomic<int> ignore_notifications_{0};
};

}  // namespace ultrasound
