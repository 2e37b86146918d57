#include "platform/capture/stream_audio.h"

#include <mutex>
#include <vector>

#include "platform/audio/pulse_connection.h"
#include "platform/audio/pulse_stream_audio.h"
#include "platform/backend.h"

namespace platform {

namespace {

class SimulatedCapture : public StreamAudioCapture {};

class SimulatedStreamAudio : public StreamAudio {
 public:
  std::string Name() const override { return "SIMULATED"; }
  std::unique_ptr<StreamAudioCapture> Start(bool, Sink) override { return std::make_unique<SimulatedCapture>(); }
};

std::vector<BackendBuilder<StreamAudio>> StreamAudioBuilders() {
  return {
      {"PULSEAUDIO", [] { return PulseServerAnswers() ? 50 : 0; }, [] { return MakePulseStreamAudio(); }},
      {"SIMULATED", [] { return 1; }, [] { return std::make_shared<SimulatedStreamAudio>(); }},
  };
}

std::mutex g_stream_audio_mutex;
std::shared_ptr<StreamAudio> g_audio;

}  // namespace

std::shared_ptr<StreamAudio> StreamAudio::Get() {
  std::lock_guard<std::mutex> lock(g_stream_audio_mutex);
  if (!g_audio) g_audio = ChooseBackend<StreamAudio>("STREAM_AUDIO", StreamAudioBuilders());
  return g_audio;
}

std::shared_ptr<StreamAudio> StreamAudio::Set(std::shared_ptr<StreamAudio> audio) {
  std::lock_guard<std::mutex> lock(g_stream_audio_mutex);
  std::swap(g_audio, audio);
  return audio;
}

std::shared_ptr<StreamAudio> StreamAudio::Make(const std::string& name) { return MakeBackend(name, StreamAudioBuilders()); }

}  // namespace platform
