// One transport session of the device-control service: the context, and the
// controllers the panel's setup text offers, each over its own control pipe.
// Used on the executor's Core thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <boost/signals2/trackable.hpp>
#include <nlohmann/json_fwd.hpp>

#include "vexa/context/context.h"
#include "vexa/executor/life.h"

namespace vexa {
namespace v1 {
class ControlPipe;
}

namespace ctrl {

class IMicController;
class ISpeakerController;
class ICameraController;
class IMiscController;
class IUdiController;

class ClientSession : public boost::signals2::trackable, public v1::Life {
 public:
  explicit ClientSession(std::string sessionId);
  ~ClientSession() override;
  ClientSession(const ClientSession&) = delete;
  ClientSession& operator=(const ClientSession&) = delete;

  const std::string& SessionId() const { return session_id_; }
  // Keeps the context; answers the service's init text "{}".
  std::string Init(const v1::Context& context);
  // False only for a text that is not JSON. A "messagePipeId" that does not
  // read throws the JSON library's error.
  bool Setup(const std::string& config);
  void Close();
  // Makes a controller per kind in "controllers" that names a usable pipe.
  void CreateQueryers(const nlohmann::json& controllers);
  // A control pipe on the session's data channel; null without one.
  std::unique_ptr<v1::ControlPipe> CreatePipe(uint32_t pid);

  // The controllers made so far; empty where the panel offered none.
  std::shared_ptr<IMicController> Mic() const { return mic_; }
  std::shared_ptr<ISpeakerController> Speaker() const { return speaker_; }
  std::shared_ptr<ICameraController> Camera() const { return camera_; }
  std::shared_ptr<IMiscController> Misc() const { return misc_; }
  std::shared_ptr<IUdiController> Udi() const { return udi_; }

 private:
  std::string session_id_;
  v1::Context context_;
  std::shared_ptr<IMicController> mic_;
  std::shared_ptr<ISpeakerController> speaker_;
  std::shared_ptr<ICameraController> camera_;
  std::shared_ptr<IMiscController> misc_;
  std::shared_ptr<IUdiController> udi_;
};

}  // namespace ctrl
}  // namespace vexa
