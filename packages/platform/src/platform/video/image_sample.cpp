#include "platform/video/image_sample.h"

#include <chrono>

namespace platform {

namespace {
std::atomic<long> g_live_descriptions{0};
std::atomic<long> g_live_samples{0};
}  // namespace

MediaTime HostClockTime() {
  MediaTime t;
  t.value = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
                .count();
  t.timescale = 1000000000;
  t.flags = kMediaTimeFlagValid;
  return t;
}

int32_t ImageFormatDescription::CreateForImageBuffer(PixelBuffer* buffer, ImageFormatDescription** out) {
  if (out == nullptr) return kImageSampleInvalidParameter;
  *out = nullptr;
  if (buffer == nullptr) return kImageSampleInvalidParameter;
  *out = new ImageFormatDescription(buffer->Width(), buffer->Height(), buffer->PixelFormat());
  return kImageSampleSuccess;
}

ImageFormatDescription::ImageFormatDescription(uint32_t width, uint32_t height, PixelFormatType format)
    : width_(width), height_(height), format_(format) {
  g_live_descriptions.fetch_add(1);
}

ImageFormatDescription::~ImageFormatDescription() { g_live_descriptions.fetch_sub(1); }

ImageFormatDescription* ImageFormatDescription::Retain() {
  refs_.fetch_add(1, std::memory_order_relaxed);
  return this;
}

void ImageFormatDescription::Release() {
  if (refs_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

long ImageFormatDescription::LiveCount() { return g_live_descriptions.load(); }

int32_t ImageSampleBuffer::CreateForImageBuffer(PixelBuffer* buffer, bool dataReady, ImageFormatDescription* format,
                                                const SampleTimingInfo& timing, ImageSampleBuffer** out) {
  if (out == nullptr) return kImageSampleInvalidParameter;
  *out = nullptr;
  if (buffer == nullptr || format == nullptr) return kImageSampleInvalidParameter;
  if (format->Width() != buffer->Width() || format->Height() != buffer->Height() ||
      format->PixelFormat() != buffer->PixelFormat()) {
    return kImageSampleInvalidMediaFormat;
  }
  *out = new ImageSampleBuffer(buffer, dataReady, format, timing);
  return kImageSampleSuccess;
}

ImageSampleBuffer::ImageSampleBuffer(PixelBuffer* buffer, bool dataReady, ImageFormatDescription* format,
                                     const SampleTimingInfo& timing)
    : buffer_(buffer->Retain()), format_(format->Retain()), timing_(timing), data_ready_(dataReady) {
  g_live_samples.fetch_add(1);
}

ImageSampleBuffer::~ImageSampleBuffer() {
  format_->Release();
  buffer_->Release();
  g_live_samples.fetch_sub(1);
}

ImageSampleBuffer* ImageSampleBuffer::Retain() {
  refs_.fetch_add(1, std::memory_order_relaxed);
  return this;
}

void ImageSampleBuffer::Release() {
  if (refs_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

long ImageSampleBuffer::LiveCount() { return g_live_samples.load(); }

}  // namespace platform
