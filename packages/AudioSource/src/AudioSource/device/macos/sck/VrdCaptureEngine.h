// System-audio capture over the stream-capture layer: the engine owns one
// stream, its two sample queues and its output object; the converter turns an
// audio record into interleaved float PCM. Delegates are held weakly; a
// delegate that is absent or gone is skipped.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/capture/stream_capture.h"

namespace audiosource {

// The format of one converted PCM block.
struct PcmDesc {
  uint32_t formatFlags = 0;  // 9: packed float
  int32_t channels = 0;
  uint32_t bitsPerChannel = 0;
  uint32_t sampleRate = 0;
  uint32_t frames = 0;
};

inline constexpr const char* kSckCaptureErrorDomain = "com.vorta.sck.capture";
inline constexpr const char* kSckStreamErrorDomain = "com.apple.ScreenCaptureKit.SCStreamErrorDomain";
inline constexpr int64_t kSckErrorNoDisplay = 101;
inline constexpr int64_t kSckErrorNoWindowId = 102;
inline constexpr int64_t kSckErrorNoWindow = 103;

struct VrdError {
  std::string domain;
  int64_t code = 0;
  std::string description;
};

struct VrdCapturedFrame {
  platform::PixelBuffer* pixelBuffer = nullptr;  // not retained
  struct Rect {
    double x = 0, y = 0, width = 0, height = 0;
  } contentRect;
  double contentScale = 1.0;
  double scaleFactor = 1.0;
  std::pair<double, double> size() const { return {contentRect.width, contentRect.height}; }
};

class VrdCaptureEngine;

class VrdCaptureEngineDelegate {
 public:
  virtual ~VrdCaptureEngineDelegate() = default;
  virtual void captureEngineWithFrame(VrdCaptureEngine& engine, const VrdCapturedFrame* frame) = 0;
  virtual void captureEngineWithDidStopWithError(VrdCaptureEngine& engine, const std::optional<VrdError>& error) = 0;
  virtual void captureEngineWithStartCaptureWithError(VrdCaptureEngine& engine, const VrdError& error) = 0;
  virtual void captureEngineWithAudioSampleBuffer(VrdCaptureEngine& engine,
                                                  const platform::AudioSampleBuffer& buffer) = 0;
};

class VrdAudioConverterDelegate {
 public:
  virtual ~VrdAudioConverterDelegate() = default;
  virtual void audioConverterWithPcmData(const PcmDesc& desc, const uint8_t* data, int32_t length) = 0;
};

// Called by the stream-capture layer on the engine's queues.
class VrdCaptureEngineStreamOutput : public platform::StreamOutput, public platform::StreamDelegate {
 public:
  ~VrdCaptureEngineStreamOutput() override;
  std::function<void(const VrdCapturedFrame*)> capturedFrameHandler;
  std::function<void(const platform::AudioSampleBuffer&)> capturedAudioHandler;
  std::function<void(const std::optional<VrdError>&)> capturedDidStopedHandler;

  void StreamDidOutputSampleBuffer(platform::Stream& stream, platform::PixelBuffer* image, uint64_t time,
                                   platform::StreamOutputType type) override;
  void StreamDidOutputAudioSampleBuffer(platform::Stream& stream, const platform::AudioSampleBuffer& buffer) override;
  void StreamDidStopWithError(platform::Stream& stream, const std::optional<platform::StreamError>& error) override;
  // Null for an empty picture.
  static std::optional<VrdCapturedFrame> getFrameWidthSampleBuffer(platform::PixelBuffer* image);
};

class VrdCaptureEngine : public std::enable_shared_from_this<VrdCaptureEngine> {
 public:
  static constexpr const char* kVideoQueueLabel = "com.vorta.capture.VideoSampleBufferQueue";
  static constexpr const char* kAudioQueueLabel = "com.vorta.capture.AuidoSampleBufferQueue";

  VrdCaptureEngine();
  ~VrdCaptureEngine();

  void startCapture(const platform::StreamConfiguration& configuration, const platform::ContentFilter& filter);
  void stopCapture();
  void udpate(const platform::StreamConfiguration& configuration, const platform::ContentFilter& filter);

  std::weak_ptr<VrdCaptureEngineDelegate> delegate;
  std::shared_ptr<platform::SerialQueue> videoSampleBufferQueue;
  std::shared_ptr<platform::SerialQueue> audioSampleBufferQueue;
  std::shared_ptr<platform::Stream> stream() const;
  std::shared_ptr<VrdCaptureEngineStreamOutput> streamOutput() const;

 private:
  mutable std::mutex mutex_;
  std::shared_ptr<platform::Stream> stream_;
  std::shared_ptr<VrdCaptureEngineStreamOutput> stream_output_;
};

class VrdAudioConverter {
 public:
  std::weak_ptr<VrdAudioConverterDelegate> delegate;

  void convertPcmData(const platform::AudioSampleBuffer& buffer);
  static PcmDesc convertPcmDesc(const platform::AudioSampleBuffer& buffer);
  // Interleaved frames x channels floats; empty when the record is unusable.
  static std::vector<float> mergeChannelDataWithInterleaved(const platform::AudioSampleBuffer& buffer);
  static int32_t calculatePcmDataSize(const platform::AudioSampleBuffer& buffer);
};

// Whether the system can capture audio on a stream.
bool SckAudioAvailable();

}  // namespace audiosource
