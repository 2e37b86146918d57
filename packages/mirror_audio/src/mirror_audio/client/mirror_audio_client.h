// The mirror-audio service: one sub-session at a time that streams the
// encoded system sound to the receiver, started and stopped by the SDK.
#pragma once

#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "mirror_audio/client/audio_source.h"
#include "mirror_audio/client/client_session.h"
#include "vexa/protocol/i_service.h"

namespace vexa {
namespace v1 {
class Executor;
}

namespace audio {

class MirrorAudioClient : public vexa::v1::IService {
 public:
  class IListener {
   public:
    virtual ~IListener() = default;
    virtual void OnError(std::error_code ec) = 0;
    virtual void OnStarted() = 0;
    virtual void OnStopped() = 0;
  };

  MirrorAudioClient(std::shared_ptr<vexa::v1::Executor> executor, std::shared_ptr<IAudioSourceFactory> factory);
  // clock: milliseconds of a steady clock for the packets' timestamps.
  MirrorAudioClient(std::shared_ptr<vexa::v1::Executor> executor, std::shared_ptr<IAudioSourceFactory> factory,
                    ClientSession::Clock clock);
  ~MirrorAudioClient() override;
  MirrorAudioClient(const MirrorAudioClient&) = delete;
  MirrorAudioClient& operator=(const MirrorAudioClient&) = delete;

  // Events go to the listener on the executor's External unit; null
  // restores the logging null listener.
  void SetClientListener(std::shared_ptr<IListener> listener);
  void Start(Mode mode);
  void Stop();

  std::string GetId() const override { return "audio_mirror.c"; }
  std::string GetPartnerId() const override { return "audio_mirror.s"; }
  std::vector<std::string> GetFeatures() const override { return {"fec", "postman", "udc", "crypto"}; }
  nlohmann::json GetConfigInfo() const override { return nullptr; }
  std::string GetVersionName() const override { return "R.3.17.3-25d860"; }
  std::string InitSession(const std::string& sessionId, const vexa::v1::Context& context) override;
  bool SetupSession(const std::string& sessionId, const std::string& config) override;
  void Disconnect(const std::string& sessionId) override;
  void Shutdown() override;

  class MirrorAudioClientImpl;

 private:
  std::shared_ptr<vexa::v1::Executor> executor_;
  std::unique_ptr<MirrorAudioClientImpl> impl_;
};

}  // namespace audio
}  // namespace vexa
