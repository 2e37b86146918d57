// PCM re-blocked and resampled into fixed output frames over libswresample,
// and the NV12 scaler of the virtual camera over libyuv.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "virtual_device/decoder/audio_decoder/audio_decoder.h"

struct SwrContext;
struct AVAudioFifo;

namespace virtual_device {

class AudioResample {
 public:
  AudioResample() = default;
  virtual ~AudioResample();

  bool Init(AudioFormat in, AudioFormat out);
  void SetOutput(AudioOutputCallback output);
  // Delivers every whole output frame the input completes; leftover input
  // and converted samples wait for the next call.
  bool Resample(const void* data, uint64_t size);
  void FreeData();

  AudioResample(const AudioResample&) = delete;
  AudioResample& operator=(const AudioResample&) = delete;

 private:
  bool AllocConvertBuffer(int samples);

  uint8_t** srcData_ = nullptr;
  int srcLinesize_ = 0;
  // Converted samples of one chunk, before they are re-blocked.
  uint8_t** convData_ = nullptr;
  int convLinesize_ = 0;
  int convCapacity_ = 0;
  uint8_t** dstData_ = nullptr;
  int dstLinesize_ = 0;
  int srcNbSamples_ = 0;
  int dstNbSamples_ = 0;
  int inChannels_ = 0;
  int outChannels_ = 0;
  int inBitDepth_ = 0;
  int outBitDepth_ = 0;
  int dstFrameBytes_ = 0;
  int bufferedBytes_ = 0;
  bool initialized_ = false;
  AudioFormat outFormat_{48000, kPcm, kS32, 32, 2, 960};
  SwrContext* swrCtx_ = nullptr;
  AVAudioFifo* fifo_ = nullptr;
  AudioOutputCallback output_;
};

class Conver {
 public:
  // Scales the NV12 picture to the destination size (bilinear) and writes it
  // as I420, turned by 180 degrees when asked. 0 on success, else libyuv's
  // result.
  int NV122I420(const uint8_t* srcY, int srcStrideY, const uint8_t* srcUV, int srcStrideUV, int srcWidth,
                int srcHeight, uint8_t* dstY, int dstStrideY, uint8_t* dstU, int dstStrideU, uint8_t* dstV,
                int dstStrideV, int dstWidth, int dstHeight, bool rotate180);

  size_t ScratchSize() const;

 private:
  mutable std::mutex mutex_;
  std::vector<uint8_t> scratch_;
};

}  // namespace virtual_device
