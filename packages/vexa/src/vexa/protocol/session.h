// An established session: answers the peer's hellos, carries heart-beat
// time-out changes both ways, verifies sub-session tokens and, when it is
// destroyed, stops its launched services and reports the end to its
// listener. Used on the Core unit only.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <system_error>

#include <nlohmann/json_fwd.hpp>

#include "vexa/context/cipher.h"
#include "vexa/executor/life.h"

namespace vexa {

class HalfSession;
class ServiceManager;
class Station;

namespace v1 {
class ControlPipe;

// Sub-session ids: main id + "##sub##" + decimal number; the last separator
// counts.
bool IsSubsessionId(const std::string& id);
// The part before the last separator; the whole id without one.
std::string GetMainSessionId(const std::string& id);
// 0 without a separator or when the number cannot be read.
uint32_t GetSubSessionNumber(const std::string& id);
}  // namespace v1

// Readers of the peer's session control messages: the limit of a 203 and
// the code of an Error (never success). A missing or mistyped member throws
// the JSON library's error, which the control pipe logs.
std::chrono::milliseconds ReadHeartBeatTimeout(const nlohmann::json& content);
std::error_code ReadPeerError(const nlohmann::json& content);

class Session : public v1::Life {
 public:
  class IListener {
   public:
    virtual ~IListener() = default;
    virtual void OnHeartBeatLostDurationChanged(const std::string& id, uint32_t milliseconds) = 0;
    virtual void OnBroken(const std::string& id) = 0;
    virtual void OnClosed(const std::string& id, std::error_code ec) = 0;
  };

  // Takes the finished half session's station and message pipe, then runs
  // the station.
  explicit Session(std::shared_ptr<HalfSession>&& halfSession);
  ~Session() override;
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  std::string GetId() const;
  std::set<std::string> GetServices() const;
  void SetListener(std::shared_ptr<IListener> listener);
  // The reason OnClosed reports.
  void MarkError(std::error_code ec);
  // Sets the station's limit and tells the peer.
  void ChangeHeartBeatTimeout(std::chrono::milliseconds timeout);
  // Each valid token opens one sub-session only.
  bool VerifySubSessionToken(uint32_t number, const std::string& token);

 private:
  void OnHearHello(const nlohmann::json& content);
  void OnChangeHeartBeatTimeout(const nlohmann::json& content);
  void HandlerError(std::error_code ec);

  ServiceManager& service_manager_;
  std::string id_;
  v1::Cipher cipher_;
  std::set<std::string> services_;
  std::shared_ptr<Station> station_;
  std::unique_ptr<v1::ControlPipe> control_pipe_;
  std::shared_ptr<IListener> listener_;
  std::set<std::string> used_tokens_;
  std::error_code error_;
};

}  // namespace vexa
