#pragma once

#include <memory>
#include <vector>

#include "virtual_device/decoder/audio_decoder/audio_decoder.h"

namespace virtual_device {

class AudioDecoderSet {
 public:
  AudioDecoderSet();

  // The first decoder that supports the codec; empty when none does.
  std::shared_ptr<IAudioDecoder> FindDecoder(const AudioFormatID& id) const;

 private:
  std::vector<std::shared_ptr<IAudioDecoder>> decoders_;
};

}  // namespace virtual_device
