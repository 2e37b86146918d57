#include "virtual_device/utils/resample/audio_resample.h"

extern "C" {
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/mathematics.h>
#include <libavutil/opt.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
}

#include <libyuv/rotate.h>
#include <libyuv/scale.h>

#include <algorithm>
#include <cstring>
#include <limits>

#include "kvlog/log_fmt.h"
#include "virtual_device/log_tag.h"

namespace virtual_device {

namespace {

void FreeSamples(uint8_t**& data) {
  if (data != nullptr) {
    av_freep(&data[0]);
    av_freep(&data);
  }
}

// The bit depth a format's samples really have; 0 for an unknown format.
int SampleBits(AudioFormatType type) {
  const int bytes = av_get_bytes_per_sample(static_cast<AVSampleFormat>(as_integer(type)));
  return bytes * 8;
}

}  // namespace

AudioResample::~AudioResample() {
  FreeData();
  output_ = nullptr;
}

void AudioResample::FreeData() {
  FreeSamples(srcData_);
  FreeSamples(convData_);
  FreeSamples(dstData_);
  convCapacity_ = 0;
  if (fifo_ != nullptr) {
    av_audio_fifo_free(fifo_);
    fifo_ = nullptr;
  }
  swr_free(&swrCtx_);
}

bool AudioResample::AllocConvertBuffer(int samples) {
  FreeSamples(convData_);
  convCapacity_ = 0;
  const int ret = av_samples_alloc_array_and_samples(&convData_, &convLinesize_, outFormat_.channels, samples,
                                                     static_cast<AVSampleFormat>(as_integer(outFormat_.formatType)), 0);
  if (ret < 0) {
    convData_ = nullptr;
    return false;
  }
  convCapacity_ = samples;
  return true;
}

bool AudioResample::Init(AudioFormat in, AudioFormat out) {
  // The chunk is counted from the bit depth and the buffer sized from the
  // sample format: they must agree or the copy overruns the buffer.
  if (in.bitDepth != SampleBits(in.formatType) || out.bitDepth != SampleBits(out.formatType)) {
    KVLOGE(kLogTag, "init failed, bit depth {} / {} does not match sample format {} / {}", in.bitDepth, out.bitDepth,
           as_integer(in.formatType), as_integer(out.formatType));
    return false;
  }
  FreeData();
  initialized_ = false;
  bufferedBytes_ = 0;

  const int64_t chunk = (out.sampleRate > 0 && in.sampleRate >= 0)
                            ? av_rescale_rnd(out.frameSize, in.sampleRate, out.sampleRate, AV_ROUND_UP)
                            : 0;

  swrCtx_ = swr_alloc();
  if (swrCtx_ == nullptr) {
    KVLOGE(kLogTag, "Could not allocate resampler context\n");
    return false;
  }
  AVChannelLayout inLayout;
  AVChannelLayout outLayout;
  av_channel_layout_default(&inLayout, in.channels);
  av_channel_layout_default(&outLayout, out.channels);
  av_opt_set_chlayout(swrCtx_, "in_chlayout", &inLayout, 0);
  av_opt_set_chlayout(swrCtx_, "out_chlayout", &outLayout, 0);
  av_channel_layout_uninit(&inLayout);
  av_channel_layout_uninit(&outLayout);
  av_opt_set_int(swrCtx_, "in_sample_rate", in.sampleRate, 0);
  av_opt_set_int(swrCtx_, "out_sample_rate", out.sampleRate, 0);
  av_opt_set_sample_fmt(swrCtx_, "in_sample_fmt", static_cast<AVSampleFormat>(as_integer(in.formatType)), 0);
  av_opt_set_sample_fmt(swrCtx_, "out_sample_fmt", static_cast<AVSampleFormat>(as_integer(out.formatType)), 0);
  if (swr_init(swrCtx_) < 0) {
    KVLOGE(kLogTag, "Failed to initialize the resampling context\n");
    FreeData();
    return false;
  }

  const int64_t chunkBytes = chunk * in.channels * (in.bitDepth / 8);
  int ret = -1;
  if (chunk > 0 && chunkBytes <= std::numeric_limits<int>::max()) {
    ret = av_samples_alloc_array_and_samples(&srcData_, &srcLinesize_, in.channels, static_cast<int>(chunk),
                                             static_cast<AVSampleFormat>(as_integer(in.formatType)), 0);
  }
  if (ret < 0) {
    srcData_ = nullptr;
    KVLOGE(kLogTag, "Could not allocate source sample\n");
    FreeData();
    return false;
  }
  KVLOGI(kLogTag, "create src data buffer:{} ", ret);

  ret = av_samples_alloc_array_and_samples(&dstData_, &dstLinesize_, out.channels, out.frameSize,
                                           static_cast<AVSampleFormat>(as_integer(out.formatType)), 0);
  if (ret < 0) {
    dstData_ = nullptr;
    KVLOGE(kLogTag, "Could not allocate destination samples");
    FreeData();
    return false;
  }
  KVLOGI(kLogTag, "create dst data buffer:{}", ret);
  const int dstFrameBytes = ret;

  outFormat_ = out;
  // Converted samples are gathered and handed on in whole frames only:
  // with differing rates a chunk converts to more or fewer than one frame.
  fifo_ = av_audio_fifo_alloc(static_cast<AVSampleFormat>(as_integer(out.formatType)), out.channels,
                              out.frameSize * 2);
  if (fifo_ == nullptr || !AllocConvertBuffer(swr_get_out_samples(swrCtx_, static_cast<int>(chunk)) + 16)) {
    KVLOGE(kLogTag, "Could not allocate destination samples");
    FreeData();
    return false;
  }

  srcNbSamples_ = static_cast<int>(chunk);
  dstNbSamples_ = out.frameSize;
  inChannels_ = in.channels;
  outChannels_ = out.channels;
  inBitDepth_ = in.bitDepth;
  outBitDepth_ = out.bitDepth;
  dstFrameBytes_ = dstFrameBytes;
  initialized_ = true;
  KVLOGI(kLogTag,
         "init success, src(rate:{} bitDepth:{} channels:{} framesize:{}) to dst(rate:{} bitDepth:{} channels:{} "
         "framesize:{})",
         in.sampleRate, in.bitDepth, in.channels, srcNbSamples_, out.sampleRate, out.bitDepth, out.channels,
         out.frameSize);
  return true;
}

void AudioResample::SetOutput(AudioOutputCallback output) { output_ = std::move(output); }

bool AudioResample::Resample(const void* data, uint64_t size) {
  if (!initialized_ || data == nullptr) return true;
  const auto* bytes = static_cast<const uint8_t*>(data);
  const uint64_t chunkBytes = static_cast<uint64_t>(srcNbSamples_) * inChannels_ * (inBitDepth_ / 8);
  uint64_t offset = 0;
  for (;;) {
    const uint64_t needed = chunkBytes - static_cast<uint64_t>(bufferedBytes_);
    if (size - offset < needed) {
      const uint64_t rest = size - offset;
      if (rest > 0) {
        std::memcpy(srcData_[0] + bufferedBytes_, bytes + offset, rest);
        bufferedBytes_ += static_cast<int>(rest);
      }
      break;
    }
    std::memcpy(srcData_[0] + bufferedBytes_, bytes + offset, needed);
    bufferedBytes_ = 0;
    offset += needed;

    const int room = swr_get_out_samples(swrCtx_, srcNbSamples_);
    if (room > convCapacity_ && !AllocConvertBuffer(room + 16)) {
      KVLOGE(kLogTag, "Error while converting \n");
      continue;
    }
    const int converted = swr_convert(swrCtx_, convData_, convCapacity_, const_cast<const uint8_t**>(srcData_),
                                      srcNbSamples_);
    if (converted < 0) {
      KVLOGE(kLogTag, "Error while converting \n");
      continue;
    }
    if (converted > 0 && av_audio_fifo_write(fifo_, reinterpret_cast<void**>(convData_), converted) < converted) {
      KVLOGE(kLogTag, "Error while converting \n");
      continue;
    }
    while (av_audio_fifo_size(fifo_) >= dstNbSamples_) {
      av_audio_fifo_read(fifo_, reinterpret_cast<void**>(dstData_), dstNbSamples_);
      if (output_) output_(dstData_[0], static_cast<uint64_t>(dstFrameBytes_), outFormat_);
    }
  }
  return true;
}

int Conver::NV122I420(const uint8_t* srcY, int srcStrideY, const uint8_t* srcUV, int srcStrideUV, int srcWidth,
                      int srcHeight, uint8_t* dstY, int dstStrideY, uint8_t* dstU, int dstStrideU, uint8_t* dstV,
                      int dstStrideV, int dstWidth, int dstHeight, bool rotate180) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (dstWidth <= 0 || dstHeight <= 0) return -1;
  // The chroma plane of an odd size has rounded-up rows and columns.
  const int64_t uvStride = 2 * ((static_cast<int64_t>(dstWidth) + 1) / 2);
  const int64_t ySize = static_cast<int64_t>(dstWidth) * dstHeight;
  const int64_t needed = ySize + uvStride * ((static_cast<int64_t>(dstHeight) + 1) / 2);
  if (needed > std::numeric_limits<int>::max()) return -1;
  if (scratch_.size() < static_cast<size_t>(needed)) scratch_.resize(static_cast<size_t>(needed));
  uint8_t* scaledY = scratch_.data();
  uint8_t* scaledUV = scratch_.data() + ySize;
  int ret = libyuv::NV12Scale(srcY, srcStrideY, srcUV, srcStrideUV, srcWidth, srcHeight, scaledY, dstWidth, scaledUV,
                              static_cast<int>(uvStride), dstWidth, dstHeight, libyuv::kFilterBilinear);
  if (ret != 0) return ret;
  return libyuv::NV12ToI420Rotate(scaledY, dstWidth, scaledUV, static_cast<int>(uvStride), dstY, dstStrideY, dstU,
                                  dstStrideU, dstV, dstStrideV, dstWidth, dstHeight,
                                  rotate180 ? libyuv::kRotate180 : libyuv::kRotate0);
}

size_t Conver::ScratchSize() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return scratch_.size();
}

}  // namespace virtual_device
