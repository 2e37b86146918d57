#include "AudioSource/recorder/audio_recorder_factory.h"

#include <algorithm>

#include "AudioSource/config.h"
#include "AudioSource/recorder/network/network_recorder.h"
#include "AudioSource/recorder/sck/sck_recorder.h"
#include "AudioSource/recorder/virtual_driver/virtual_driver_recorder.h"
#include "kvlog/log_fmt.h"

namespace audiosource {

AudioRecorderFactory::AudioRecorderFactory() {
  if (Config::GetNetworkRecorderEnabled()) {
    builders_.push_back(std::make_shared<NetworkRecorder::Builder>());
  } else {
    builders_.push_back(std::make_shared<VirtualDriverRecorder::Builder>());
    builders_.push_back(std::make_shared<SCKRecorder::Builder>());
  }
  SortAndLog();
}

AudioRecorderFactory::AudioRecorderFactory(Builders builders) : builders_(std::move(builders)) { SortAndLog(); }

void AudioRecorderFactory::SortAndLog() {
  std::stable_sort(builders_.begin(), builders_.end(),
                   [](const auto& a, const auto& b) { return a->GetPriority() > b->GetPriority(); });
  for (const auto& b : builders_)
    KVLOGI("AUDIO_SOURCE", "Load Recorder {}, priority: {}", b->GetName(), b->GetPriority());
}

AudioRecorderFactory::Builders AudioRecorderFactory::GetBuilders() const {
  Builders out;
  for (const auto& b : builders_) {
    if (b->GetPriority() < 0) break;
    out.push_back(b);
  }
  return out;
}

}  // namespace audiosource
