// The recorder builders of this system, ranked by priority, highest first:
// the network recorder alone when it is enabled, else the virtual-driver and
// the system-audio capture recorders.
#pragma once

#include <memory>
#include <vector>

#include "AudioSource/recorder/i_audio_recorder.h"

namespace audiosource {

class AudioRecorderFactory {
 public:
  using Builders = std::vector<std::shared_ptr<IAudioRecorder::IBuilder>>;

  AudioRecorderFactory();
  // These builders in place of the system's (tests).
  explicit AudioRecorderFactory(Builders builders);

  // The ranked list, cut before the first builder of negative priority.
  Builders GetBuilders() const;

 private:
  void SortAndLog();

  Builders builders_;
};

}  // namespace audiosource
