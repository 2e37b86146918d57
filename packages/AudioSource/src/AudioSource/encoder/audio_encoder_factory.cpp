#include "AudioSource/encoder/audio_encoder_factory.h"

#include <algorithm>

#include "AudioSource/encoder/file/file_saver.h"
#include "AudioSource/encoder/opus/opus_encoder.h"
#include "AudioSource/encoder/raw/raw_encoder.h"
#include "kvlog/log_fmt.h"

namespace audiosource {

AudioEncoderFactory::AudioEncoderFactory() {
  builders_.push_back(std::make_shared<FileSaver::Builder>());
  builders_.push_back(std::make_shared<OpusEncoder::Builder>());
  builders_.push_back(std::make_shared<RawEncoder::Builder>());
  std::stable_sort(builders_.begin(), builders_.end(),
                   [](const auto& a, const auto& b) { return a->GetPriority() > b->GetPriority(); });
  for (const auto& b : builders_)
    KVLOGI("AUDIO_SOURCE", "Load encoder {}, priority: {}", b->GetName(), b->GetPriority());
}

AudioEncoderFactory::Builders AudioEncoderFactory::GetBuilders() const {
  Builders out;
  for (const auto& b : builders_) {
    if (b->GetPriority() < 0) break;
    out.push_back(b);
  }
  return out;
}

std::vector<std::string> AudioEncoderFactory::GetSupportedCodecs() const {
  std::vector<std::string> codecs;
  for (const auto& b : builders_) {
    for (const auto& codec : b->GetSupportedCodecs()) {
      if (std::find(codecs.begin(), codecs.end(), codec) == codecs.end()) codecs.push_back(codec);
    }
  }
  return codecs;
}

}  // namespace audiosource
