#include "AudioSource/encoder/opus/opus_encoder.h"

#include <opus/opus.h>

#include "kvlog/log_fmt.h"

namespace audiosource {

std::string OpusEncoder::Builder::GetName() const { return "Opus"; }
std::vector<std::string> OpusEncoder::Builder::GetSupportedCodecs() const { return {"opus"}; }
int32_t OpusEncoder::Builder::GetPriority() const { return 60; }

std::unique_ptr<IAudioEncoder> OpusEncoder::Builder::Build(const std::string& codec, const PcmFormat& format) {
  auto encoder = std::make_unique<OpusEncoder>();
  if (encoder->Init(codec, format)) return encoder;
  KVLOGI("AUDIO_SOURCE", "Fail to create {} encoder", encoder->GetName());
  return nullptr;
}

OpusEncoder::~OpusEncoder() {
  if (encoder_) opus_encoder_destroy(encoder_);
}

std::string OpusEncoder::GetName() const { return "Opus"; }

void OpusEncoder::SetOutput(AudioOutputCallback output) { output_ = std::move(output); }

bool OpusEncoder::Init(const std::string& codec, const PcmFormat& format) {
  if (codec != "opus") return false;
  format_ = format;
  int error = OPUS_OK;
  ::OpusEncoder* created = opus_encoder_create(static_cast<opus_int32>(format_.sampleRate),
                                               static_cast<int>(format_.channels), OPUS_APPLICATION_AUDIO, &error);
  if (error != OPUS_OK || !created) {
    if (created) opus_encoder_destroy(created);
    return false;
  }
  if (encoder_) opus_encoder_destroy(encoder_);
  encoder_ = created;
  opus_encoder_ctl(encoder_, OPUS_SET_BITRATE(128000));
  opus_encoder_ctl(encoder_, OPUS_SET_VBR(1));
  return true;
}

bool OpusEncoder::Encode(const uint8_t* data, uint32_t size) {
  if (!encoder_) return false;
  const uint32_t bits = format_.channels * format_.bitDepth;
  const uint32_t frames = bits ? (size * 8u) / bits : 0;
  opus_int32 n;
  if (format_.bitDepth == 16) {
    n = opus_encode(encoder_, reinterpret_cast<const opus_int16*>(data), static_cast<int>(frames), packet_,
                    kMaxPacketSize);
  } else {
    n = opus_encode_float(encoder_, reinterpret_cast<const float*>(data), static_cast<int>(frames), packet_,
                          kMaxPacketSize);
  }
  if (n > 0) {
    if (output_) output_(packet_, static_cast<uint32_t>(n));
    return true;
  }
  KVLOGE("AUDIO_SOURCE", "Error({}) when opus_encode, {}", n, opus_strerror(n));
  return false;
}

}  // namespace audiosource
