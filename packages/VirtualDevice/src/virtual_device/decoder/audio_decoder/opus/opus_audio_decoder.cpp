#include "virtual_device/decoder/audio_decoder/opus/opus_audio_decoder.h"

#include <opus/opus.h>

#include <atomic>
#include <limits>

#include "kvlog/log_fmt.h"
#include "virtual_device/log_tag.h"

namespace virtual_device {

namespace {

// Calls left before the next failure may be logged; shared by all decoders.
std::atomic<int> g_failureLogCountdown{0};

void CountDecodeCall() {
  int left = g_failureLogCountdown.load(std::memory_order_relaxed);
  while (left > 0 && !g_failureLogCountdown.compare_exchange_weak(left, left - 1, std::memory_order_relaxed)) {
  }
}

void LogDecodeFailure() {
  int expected = 0;
  if (g_failureLogCountdown.compare_exchange_strong(expected, OpusAudioDecoder::kFailureLogPeriod,
                                                    std::memory_order_relaxed)) {
    KVLOGE(kLogTag, "opus decode failed");
  }
}

}  // namespace

OpusAudioDecoder::~OpusAudioDecoder() {
  if (decoder_ != nullptr) opus_decoder_destroy(decoder_);
}

std::string OpusAudioDecoder::GetName() const { return "opus"; }

void OpusAudioDecoder::SetOutput(AudioOutputCallback output) { output_ = std::move(output); }

std::vector<AudioFormatID> OpusAudioDecoder::GetSupportedCodecs() const { return {kOpus}; }

bool OpusAudioDecoder::Init(const AudioFormat& format) {
  if (format.formatId != kOpus) {
    KVLOGE(kLogTag, "opus decoder init failed, format codec not valid");
    return false;
  }
  // Output is 16-bit or float: other depths would not match the buffer.
  if (format.bitDepth != 16 && format.bitDepth != 32) {
    KVLOGE(kLogTag, "opus decoder init failed, bit depth {} not supported", format.bitDepth);
    return false;
  }
  if (format.frameSize < 1 || format.frameSize > kMaxFrameSize) {
    KVLOGE(kLogTag, "opus decoder init failed, frame size {} out of range", format.frameSize);
    return false;
  }
  int error = 0;
  OpusDecoder* decoder = opus_decoder_create(format.sampleRate, format.channels, &error);
  if (error != 0 || decoder == nullptr) {
    KVLOGE(kLogTag, "create opus decoder failed, error = {}", error);
    if (decoder != nullptr) opus_decoder_destroy(decoder);
    return false;
  }
  if (decoder_ != nullptr) opus_decoder_destroy(decoder_);
  decoder_ = decoder;
  format_ = format;
  pcm_.resize(static_cast<size_t>(format.frameSize) * static_cast<size_t>(format.bitDepth / 8) *
              static_cast<size_t>(format.channels));
  available_ = true;
  return true;
}

bool OpusAudioDecoder::Decode(const void* data, uint64_t size) {
  CountDecodeCall();
  if (!available_ || decoder_ == nullptr) return false;
  if (size > static_cast<uint64_t>(std::numeric_limits<opus_int32>::max())) {
    LogDecodeFailure();
    return false;
  }
  const auto* packet = static_cast<const unsigned char*>(data);
  const auto length = static_cast<opus_int32>(size);
  int samples = 0;
  if (format_.bitDepth == 16) {
    samples = opus_decode(decoder_, packet, length, reinterpret_cast<opus_int16*>(pcm_.data()), format_.frameSize, 0);
  } else {
    samples = opus_decode_float(decoder_, packet, length, reinterpret_cast<float*>(pcm_.data()), format_.frameSize, 0);
  }
  if (samples < 0) {
    LogDecodeFailure();
    return false;
  }
  if (samples != format_.frameSize) {
    KVLOGE(kLogTag, "opus decode framesize no valid, maybe error occured");
  }
  if (output_) {
    // Only what this packet decoded: the rest of the buffer is an older frame.
    const uint64_t bytes = static_cast<uint64_t>(samples) * static_cast<uint64_t>(format_.channels) *
                           static_cast<uint64_t>(format_.bitDepth / 8);
    output_(pcm_.data(), bytes, format_);
  }
  return true;
}

bool OpusAudioDecoder::IsAvaliable() { return available_; }

}  // namespace virtual_device
