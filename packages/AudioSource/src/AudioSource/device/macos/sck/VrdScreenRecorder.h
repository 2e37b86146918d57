// Capture settings, the content lookup and the stream configuration over the
// capture engine; reports frames, stops, start errors and converted PCM to
// its delegate.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "AudioSource/device/macos/sck/VrdCaptureEngine.h"

namespace audiosource {

class VrdScreenRecorder;

class VrdCaptureRecorderDelegate {
 public:
  virtual ~VrdCaptureRecorderDelegate() = default;
  virtual void captureRecorderWithFrame(VrdScreenRecorder& recorder, const VrdCapturedFrame* frame) = 0;
  virtual void captureRecorderWithDidStopWithError(VrdScreenRecorder& recorder,
                                                   const std::optional<VrdError>& error) = 0;
  virtual void captureRecorderWithStartCaptureWithError(VrdScreenRecorder& recorder, const VrdError& error) = 0;
  virtual void captureRecorderWithPcmBuffer(VrdScreenRecorder& recorder, const uint8_t* data, int32_t length,
                                            const PcmDesc& desc) = 0;
};

class VrdScreenRecorder : public VrdCaptureEngineDelegate,
                          public VrdAudioConverterDelegate,
                          public std::enable_shared_from_this<VrdScreenRecorder> {
 public:
  // Made shared so that the engine and the converter can hold it weakly.
  static std::shared_ptr<VrdScreenRecorder> Create();
  ~VrdScreenRecorder() override;

  void startCapture();
  void stopCapture();
  using FilterCompletion = std::function<void(std::optional<platform::ContentFilter>, std::optional<VrdError>)>;
  void getContentFilter(FilterCompletion completion);
  platform::StreamConfiguration getStreamConfiguration() const;
  void updateEngine();

  void setCaptureType(int64_t type);
  void setDisplayID(uint32_t id);
  void setExcluedNotifications(bool exclude);
  void setAppExcludedArray(std::vector<std::string> apps);
  void setWindowId(uint32_t id);
  void setCaptureFps(int32_t fps);
  void setCapturesAudio(bool audio);
  void setDelegate(std::weak_ptr<VrdCaptureRecorderDelegate> d);

  bool excluedNotifications() const;
  bool capturesAudio() const;
  bool isRunning() const;
  uint32_t displayID() const;
  uint32_t windowId() const;
  int32_t captureFps() const;
  int64_t captureType() const;
  double scaleFactor() const;
  std::optional<platform::ShareableDisplay> selectedDisplay() const;
  std::optional<platform::ShareableWindow> selectedWindow() const;
  std::shared_ptr<VrdCaptureEngine> captureEngine() const { return engine_; }
  std::shared_ptr<VrdAudioConverter> audioConverter() const { return converter_; }

  void captureEngineWithFrame(VrdCaptureEngine& engine, const VrdCapturedFrame* frame) override;
  void captureEngineWithDidStopWithError(VrdCaptureEngine& engine, const std::optional<VrdError>& error) override;
  void captureEngineWithStartCaptureWithError(VrdCaptureEngine& engine, const VrdError& error) override;
  void captureEngineWithAudioSampleBuffer(VrdCaptureEngine& engine, const platform::AudioSampleBuffer& buffer) override;
  void audioConverterWithPcmData(const PcmDesc& desc, const uint8_t* data, int32_t length) override;

 private:
  VrdScreenRecorder();
  std::shared_ptr<VrdCaptureRecorderDelegate> Delegate() const;

  mutable std::mutex mutex_;
  bool excluded_notifications_ = true;
  bool captures_audio_ = false;
  bool running_ = false;
  // A content lookup of startCapture is under way; a stop bumps the
  // generation so that its completion starts nothing.
  bool starting_ = false;
  uint64_t generation_ = 0;
  uint32_t display_id_ = 0;
  uint32_t window_id_ = 0xFFFFFFFFu;
  int32_t capture_fps_ = 30;
  int64_t capture_type_ = 0;
  std::vector<std::string> app_excluded_;
  std::weak_ptr<VrdCaptureRecorderDelegate> delegate_;
  std::optional<platform::ShareableDisplay> selected_display_;
  std::optional<platform::ShareableWindow> selected_window_;
  double scale_factor_ = 1.0;
  std::shared_ptr<VrdCaptureEngine> engine_;
  std::shared_ptr<VrdAudioConverter> converter_;
};

}  // namespace audiosource
