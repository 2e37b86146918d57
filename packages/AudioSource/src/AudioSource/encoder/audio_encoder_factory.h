// The encoder builders of this system ranked by priority, highest first:
// Opus, RAW, FileSaver.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "AudioSource/encoder/i_audio_encoder.h"

namespace audiosource {

class AudioEncoderFactory {
 public:
  using Builders = std::vector<std::shared_ptr<IAudioEncoder::IBuilder>>;

  AudioEncoderFactory();

  // The ranked list, cut before the first builder of negative priority.
  Builders GetBuilders() const;
  // Every builder's codecs in rank order, each name once.
  std::vector<std::string> GetSupportedCodecs() const;

 private:
  Builders builders_;
};

}  // namespace audiosource
