#include "virtual_device/decoder/audio_decoder/audio_decoder_set.h"

#include <algorithm>

#include "kvlog/log_fmt.h"
#include "virtual_device/decoder/audio_decoder/opus/opus_audio_decoder.h"
#include "virtual_device/log_tag.h"

namespace virtual_device {

AudioDecoderSet::AudioDecoderSet() {
  decoders_.push_back(std::make_shared<OpusAudioDecoder>());
  for (const auto& decoder : decoders_) {
    KVLOGI(kLogTag, "Load Audio Decoder {}", decoder->GetName());
  }
}

std::shared_ptr<IAudioDecoder> AudioDecoderSet::FindDecoder(const AudioFormatID& id) const {
  for (const auto& decoder : decoders_) {
    const auto codecs = decoder->GetSupportedCodecs();
    if (std::find(codecs.begin(), codecs.end(), id) != codecs.end()) return decoder;
  }
  return nullptr;
}

}  // namespace virtual_device
