// One mirror-audio sub-session: its data and control pipes, the codec
// choice, the audio source and the start/stop messages with the receiver.
// Core thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <system_error>

#include <nlohmann/json_fwd.hpp>

#include "mirror_audio/client/audio_source.h"
#include "vexa/context/context.h"

namespace vexa {
namespace v1 {
class DataPipe;
class ControlPipe;
}  // namespace v1

namespace audio {

class ClientSession {
 public:
  class IListener {
   public:
    virtual ~IListener() = default;
    virtual void OnStarted() = 0;
    virtual void OnStopped() = 0;
    virtual void OnError(std::error_code ec) = 0;
  };

  // Milliseconds of a steady clock; the packets' timestamps come from it.
  using Clock = std::function<uint64_t()>;
  static Clock SteadyClock();

  ClientSession(std::shared_ptr<IListener> listener, std::shared_ptr<IAudioSourceFactory> factory,
                Clock clock = SteadyClock());
  ~ClientSession();
  ClientSession(const ClientSession&) = delete;
  ClientSession& operator=(const ClientSession&) = delete;

  // The local configuration text; the pipes on the unified data channel.
  std::string Init(const vexa::v1::Context& context);
  bool Setup(const std::string& remoteConfig);
  // Setup succeeded: the source and both pipes exist.
  bool IsSetUp() const { return set_up_; }
  bool IsRunning() const { return static_cast<bool>(running_); }
  void Start(Mode mode);
  void Stop();

  void HandleStartRequest(const nlohmann::json& content);
  void HandleStartReply(const nlohmann::json& content);

 private:
  void SendStartRequest(Mode mode);
  bool MakeDataPipe(uint16_t dataPort);
  bool MakeControlPipe(uint16_t cmdPort);
  void RegisterHandlers();

  vexa::v1::Context context_;
  std::string codec_;
  std::shared_ptr<IListener> listener_;
  std::unique_ptr<vexa::v1::DataPipe> data_pipe_;
  std::unique_ptr<vexa::v1::ControlPipe> control_pipe_;
  std::shared_ptr<IAudioSourceFactory> factory_;
  std::shared_ptr<IAudioSource> source_;
  // Held while audio runs; its deleter stops the source and reports OnStopped.
  std::shared_ptr<void> running_;
  Clock clock_;
  bool set_up_ = false;
};

}  // namespace audio
}  // namespace vexa
