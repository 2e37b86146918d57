#include "AudioSource/encoder/raw/raw_encoder.h"

#include <cstring>
#include <memory>

#include "kvlog/log_fmt.h"

namespace audiosource {

std::string RawEncoder::Builder::GetName() const { return "RAW"; }
std::vector<std::string> RawEncoder::Builder::GetSupportedCodecs() const { return {"pcm"}; }
int32_t RawEncoder::Builder::GetPriority() const { return 1; }

std::unique_ptr<IAudioEncoder> RawEncoder::Builder::Build(const std::string& codec, const PcmFormat& format) {
  if (codec == "pcm") return std::make_unique<RawEncoder>(format);
  KVLOGI("AUDIO_SOURCE", "Fail to create {} encoder", "RAW");
  return nullptr;
}

std::string RawEncoder::GetName() const { return "RAW"; }

void RawEncoder::SetOutput(AudioOutputCallback output) { output_ = std::move(output); }

bool RawEncoder::Init(const std::string& codec, const PcmFormat& format) {
  if (codec != "pcm") return false;
  format_ = format;
  return true;
}

bool RawEncoder::Encode(const uint8_t* data, uint32_t size) {
  std::unique_ptr<uint8_t[]> buffer(new uint8_t[size ? size : 1]);
  if (size) std::memcpy(buffer.get(), data, size);
  uint32_t out_size = size;
  if (format_.bitDepth == 32) {
    // In place: each 16-bit result lands at or before the float it came from.
    const uint32_t count = size / 4;
    for (uint32_t i = 0; i < count; ++i) {
      float x;
      std::memcpy(&x, buffer.get() + i * 4, 4);
      float scaled = x * 32767.0f;
      // Clamp first: out-of-range floats have no 16-bit value (NaN gives 0).
      if (!(scaled > -32767.0f)) scaled = scaled != scaled ? 0.0f : -32767.0f;
      if (scaled > 32767.0f) scaled = 32767.0f;
      int16_t s = static_cast<int16_t>(scaled);
      std::memcpy(buffer.get() + i * 2, &s, 2);
    }
    out_size = size / 2;
  }
  if (output_) output_(buffer.get(), out_size);
  return true;
}

}  // namespace audiosource
