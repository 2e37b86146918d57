// Panel packets through the Opus decoder and the resampler to the driver's
// format. Input: rate index, channels and depth bits, frame size (16 bits,
// little endian), then packets each preceded by a one-byte length.
#include <cstddef>
#include <cstdint>

#include "kvlog/log.h"
#include "virtual_device/decoder/audio_decoder/opus/opus_audio_decoder.h"
#include "virtual_device/utils/resample/audio_resample.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace virtual_device;
  static const int kRates[] = {8000, 12000, 16000, 24000, 48000};
  static bool quiet = [] {
    kvlog::v3::SetLevel(kvlog::v3::kOff);
    return true;
  }();
  (void)quiet;
  if (size < 4) return 0;
  AudioFormat format;
  format.sampleRate = kRates[data[0] % 5];
  format.channels = (data[1] & 1) + 1;
  format.bitDepth = (data[1] & 2) ? 32 : 16;
  format.frameSize = data[2] | (data[3] << 8);
  data += 4;
  size -= 4;

  OpusAudioDecoder decoder;
  AudioResample resample;
  decoder.Init(format);
  AudioFormat decoded = format;
  decoded.formatId = kPcm;
  decoded.formatType = format.bitDepth == 32 ? kFlt : kS16;
  resample.Init(decoded, AudioFormat{48000, kPcm, kFlt, 32, 2, 960});
  uint64_t delivered = 0;
  resample.SetOutput([&](const void* pcm, uint64_t bytes, const AudioFormat&) {
    // Touch the whole block so out-of-bounds sizes show up.
    const auto* b = static_cast<const uint8_t*>(pcm);
    for (uint64_t i = 0; i < bytes; i += 64) delivered += b[i];
  });
  decoder.SetOutput([&](const void* pcm, uint64_t bytes, const AudioFormat&) { resample.Resample(pcm, bytes); });
  while (size > 0) {
    const size_t length = data[0] < size - 1 ? data[0] : size - 1;
    decoder.Decode(data + 1, length);
    data += 1 + length;
    size -= 1 + length;
  }
  return delivered == 1 ? 1 : 0;
}
