#include "AudioSource/device/macos/sck/VrdCaptureEngine.h"

#include <atomic>
#include <cmath>
#include <cstring>

#include "AudioSource/log_tag.h"
#include "kvlog/log_fmt.h"
#include "platform/serial_queue.h"
#include "platform/system_version.h"

namespace audiosource {
namespace {
std::atomic<uint64_t> g_audio_buffers{0};

VrdError FromStream(const platform::StreamError& e) { return VrdError{kSckStreamErrorDomain, e.code, e.description}; }
}  // namespace

bool SckAudioAvailable() { return platform::SystemVersion::Current().major >= 13; }

// ---- stream output ----

VrdCaptureEngineStreamOutput::~VrdCaptureEngineStreamOutput() { KVLOGI(kLogTag, "~VrdCaptureEngineStreamOutput"); }

void VrdCaptureEngineStreamOutput::StreamDidOutputSampleBuffer(platform::Stream&, platform::PixelBuffer* image,
                                                               uint64_t, platform::StreamOutputType type) {
  if (type != platform::StreamOutputType::kScreen) return;
  auto frame = getFrameWidthSampleBuffer(image);
  if (capturedFrameHandler) capturedFrameHandler(frame ? &*frame : nullptr);
}

void VrdCaptureEngineStreamOutput::StreamDidOutputAudioSampleBuffer(platform::Stream&,
                                                                    const platform::AudioSampleBuffer& buffer) {
  if (buffer.planes.empty() && buffer.frames == 0 && !buffer.format) return;  // not a valid buffer
  if (++g_audio_buffers % 500 == 0) KVLOGI(kLogTag, "be recieved 500 packets of audio");
  if (capturedAudioHandler) capturedAudioHandler(buffer);
}

void VrdCaptureEngineStreamOutput::StreamDidStopWithError(platform::Stream&,
                                                          const std::optional<platform::StreamError>& error) {
  KVLOGI(kLogTag, "stream did stop");
  std::optional<VrdError> e;
  if (error) {
    KVLOGE(kLogTag, "stream did stop with error = {}", error->code);
    e = FromStream(*error);
  }
  if (capturedDidStopedHandler) capturedDidStopedHandler(e);
}

std::optional<VrdCapturedFrame> VrdCaptureEngineStreamOutput::getFrameWidthSampleBuffer(platform::PixelBuffer* image) {
  if (!image || image->Width() == 0 || image->Height() == 0) return std::nullopt;
  VrdCapturedFrame frame;
  frame.pixelBuffer = image;
  frame.contentRect = {0, 0, static_cast<double>(image->Width()), static_cast<double>(image->Height())};
  return frame;
}

// ---- engine ----

VrdCaptureEngine::VrdCaptureEngine()
    : videoSampleBufferQueue(std::make_shared<platform::SerialQueue>(kVideoQueueLabel)),
      audioSampleBufferQueue(std::make_shared<platform::SerialQueue>(kAudioQueueLabel)) {}

VrdCaptureEngine::~VrdCaptureEngine() {
  std::shared_ptr<platform::Stream> stream;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stream = std::move(stream_);
  }
  stream.reset();  // a destroyed running stream stops without a completion
  KVLOGI(kLogTag, "~VrdCaptureEngine");
}

std::shared_ptr<platform::Stream> VrdCaptureEngine::stream() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return stream_;
}

std::shared_ptr<VrdCaptureEngineStreamOutput> VrdCaptureEngine::streamOutput() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return stream_output_;
}

void VrdCaptureEngine::startCapture(const platform::StreamConfiguration& configuration,
                                    const platform::ContentFilter& filter) {
  KVLOGI(kLogTag, "start capture");
  auto output = std::make_shared<VrdCaptureEngineStreamOutput>();
  std::weak_ptr<VrdCaptureEngine> weak = weak_from_this();
  output->capturedFrameHandler = [weak](const VrdCapturedFrame* frame) {
    auto self = weak.lock();
    if (!self) return;
    if (auto d = self->delegate.lock()) d->captureEngineWithFrame(*self, frame);
  };
  output->capturedAudioHandler = [weak](const platform::AudioSampleBuffer& buffer) {
    auto self = weak.lock();
    if (!self) return;
    if (auto d = self->delegate.lock()) d->captureEngineWithAudioSampleBuffer(*self, buffer);
  };
  output->capturedDidStopedHandler = [weak, configuration, filter](const std::optional<VrdError>& error) {
    auto self = weak.lock();
    if (!self) return;
    KVLOGI(kLogTag, "stream did stop");
    if (error && (error->code == -3805 || error->code == -3821)) {
      KVLOGI(kLogTag, "replayd was killed, restart the stream");
      self->startCapture(configuration, filter);
      return;
    }
    if (auto d = self->delegate.lock()) d->captureEngineWithDidStopWithError(*self, error);
  };

  auto stream = platform::StreamCapture::Get()->CreateStream(filter, configuration, output);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stream_output_ = output;
    stream_ = stream;
  }
  if (!stream) {
    VrdError e{kSckStreamErrorDomain, -3802, "The stream could not be made"};
    KVLOGE(kLogTag, "stream start capture with error = {}", e.code);
    if (auto d = delegate.lock()) d->captureEngineWithStartCaptureWithError(*this, e);
    return;
  }
  platform::StreamError error;
  stream->AddStreamOutput(output, platform::StreamOutputType::kScreen, videoSampleBufferQueue, &error);
  if (SckAudioAvailable()) {
    if (!stream->AddStreamOutput(output, platform::StreamOutputType::kAudio, audioSampleBufferQueue, &error)) {
      KVLOGE(kLogTag, "add audio stream error = {}", error.code);
    }
  }
  KVLOGI(kLogTag, "stream start capture");
  stream->StartCapture([weak](std::optional<platform::StreamError> error) {
    KVLOGI(kLogTag, "stream start capture completion handler");
    if (!error) return;
    KVLOGE(kLogTag, "stream start capture with error = {}", error->code);
    auto self = weak.lock();
    if (!self) return;
    if (auto d = self->delegate.lock()) d->captureEngineWithStartCaptureWithError(*self, FromStream(*error));
  });
}

void VrdCaptureEngine::stopCapture() {
  std::shared_ptr<platform::Stream> stream;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stream = std::move(stream_);
  }
  if (!stream) return;
  std::weak_ptr<VrdCaptureEngine> weak = weak_from_this();
  // The completion keeps the stream until it has stopped.
  stream->StopCapture([weak, stream](std::optional<platform::StreamError> error) {
    auto self = weak.lock();
    if (!self) return;
    std::optional<VrdError> e;
    if (error) e = FromStream(*error);
    if (auto d = self->delegate.lock()) d->captureEngineWithDidStopWithError(*self, e);
  });
}

void VrdCaptureEngine::udpate(const platform::StreamConfiguration& configuration,
                              const platform::ContentFilter& filter) {
  auto s = stream();
  if (!s) return;
  s->UpdateConfiguration(configuration, [](std::optional<platform::StreamError>) {});
  s->UpdateContentFilter(filter, [](std::optional<platform::StreamError>) {});
}

// ---- converter ----

PcmDesc VrdAudioConverter::convertPcmDesc(const platform::AudioSampleBuffer& buffer) {
  PcmDesc desc;
  if (!buffer.format) return desc;
  desc.formatFlags = 9;
  desc.channels = static_cast<int32_t>(buffer.format->channels);
  desc.bitsPerChannel = buffer.format->bits_per_channel;
  const double rate = buffer.format->sample_rate;
  desc.sampleRate = (std::isfinite(rate) && rate > 0 && rate < 4294967296.0) ? static_cast<uint32_t>(rate) : 0;
  desc.frames = buffer.frames;
  return desc;
}

std::vector<float> VrdAudioConverter::mergeChannelDataWithInterleaved(const platform::AudioSampleBuffer& buffer) {
  if (!buffer.format || buffer.frames == 0) return {};
  const size_t channels = buffer.format->channels;
  if (channels == 0 || buffer.planes.size() < channels) return {};
  for (size_t c = 0; c < channels; ++c) {
    if (buffer.planes[c].size() < buffer.frames) return {};
  }
  std::vector<float> out(static_cast<size_t>(buffer.frames) * channels);
  for (size_t f = 0; f < buffer.frames; ++f) {
    for (size_t c = 0; c < channels; ++c) out[f * channels + c] = buffer.planes[c][f];
  }
  return out;
}

int32_t VrdAudioConverter::calculatePcmDataSize(const platform::AudioSampleBuffer& buffer) {
  if (!buffer.format) return 0;
  const uint64_t size = uint64_t{buffer.frames} * buffer.format->channels * 4;
  return size > INT32_MAX ? 0 : static_cast<int32_t>(size);
}

void VrdAudioConverter::convertPcmData(const platform::AudioSampleBuffer& buffer) {
  const PcmDesc desc = convertPcmDesc(buffer);
  // A record without a description or without frames delivers nothing.
  const std::vector<float> data = mergeChannelDataWithInterleaved(buffer);
  if (data.empty()) return;
  const int32_t size = calculatePcmDataSize(buffer);
  if (size <= 0) return;
  if (auto d = delegate.lock()) d->audioConverterWithPcmData(desc, reinterpret_cast<const uint8_t*>(data.data()), size);
}

}  // namespace audiosource
