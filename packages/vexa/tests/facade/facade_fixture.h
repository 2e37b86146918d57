// Shared parts of the facade tests: a recording listener, the "echo" test
// service with its receiver partner "echo.s", and loopback listeners.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "vexa/context/context.h"
#include "vexa/network/udc/control_pipe.h"
#include "vexa/protocol/i_service.h"
#include "vexa/protocol/vexa.h"

namespace facade_test {

using Clock = std::chrono::steady_clock;

// One call of a connect handler or listener, with the thread it ran on.
struct Event {
  std::string kind;  // "connect", "closed", "lost"
  std::string id;
  std::error_code ec;
  uint32_t duration = 0;
  std::string thread;
};

class Recorder {
 public:
  void Add(Event event);
  std::vector<Event> Events() const;
  std::vector<Event> Events(const std::string& kind) const;
  size_t Count(const std::string& kind) const;
  // Waits until at least count events of the kind arrived.
  bool WaitFor(const std::string& kind, size_t count = 1,
               std::chrono::milliseconds limit = std::chrono::seconds(20)) const;
  vexa::v1::Vexa::ConnectHandler Handler();

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable cv_;
  std::vector<Event> events_;
};

class RecordingListener : public vexa::v1::Vexa::IListener {
 public:
  explicit RecordingListener(Recorder& recorder) : recorder_(recorder) {}
  void OnHeartBeatLostDurationChanged(const std::string& id, uint32_t duration) override;
  void OnClosed(const std::string& id, std::error_code ec) override;

 private:
  Recorder& recorder_;
};

// The client's test service: a control pipe on a generated pid, the pid in
// the launch text; id 1 goes out, id 2 comes back from the partner.
class EchoService : public vexa::v1::IService {
 public:
  explicit EchoService(std::string id = "echo", std::string partner = "echo.s");
  ~EchoService() override;

  std::string GetId() const override { return id_; }
  std::string GetPartnerId() const override { return partner_; }
  std::vector<std::string> GetFeatures() const override { return {"echo_a", "echo_b"}; }
  nlohmann::json GetConfigInfo() const override { return {{"side", "client"}}; }
  std::string GetVersionName() const override { return "R.1.2.3-abcdef"; }
  std::string InitSession(const std::string& sessionId, const vexa::v1::Context& context) override;
  bool SetupSession(const std::string& sessionId, const std::string& config) override;
  void Disconnect(const std::string& sessionId) override;
  void Shutdown() override;

  // Core thread only (the facade's executor).
  void Send(const std::string& text);

  std::vector<std::string> Calls() const;
  std::vector<vexa::v1::Context> Contexts() const;
  std::vector<std::string> Replies() const;
  uint32_t Pid() const;
  // What SetupSession answers (true by default).
  void SetSetupResult(bool result);
  // Runs on Core inside Disconnect, once.
  void OnDisconnect(std::function<void(const std::string&)> f);

 private:
  const std::string id_;
  const std::string partner_;
  mutable std::mutex mutex_;
  std::vector<std::string> calls_;
  std::vector<vexa::v1::Context> contexts_;
  std::vector<std::string> replies_;
  uint32_t pid_ = 0;
  bool setup_result_ = true;
  std::function<void(const std::string&)> on_disconnect_;
  // Core only.
  std::unique_ptr<vexa::v1::ControlPipe> pipe_;
};

// The receiver's partner: opens the control pipe named in the client's launch
// text and answers each id 1 with id 2 and the same text.
class EchoPartner : public vexa::v1::IService {
 public:
  std::string GetId() const override { return "echo.s"; }
  std::string GetPartnerId() const override { return "echo"; }
  std::vector<std::string> GetFeatures() const override { return {"echo_b", "echo_c"}; }
  nlohmann::json GetConfigInfo() const override { return {{"side", "receiver"}}; }
  std::string GetVersionName() const override { return "R.1.2.3-abcdef"; }
  std::string InitSession(const std::string& sessionId, const vexa::v1::Context& context) override;
  bool SetupSession(const std::string& sessionId, const std::string& config) override;
  void Disconnect(const std::string& sessionId) override;
  void Shutdown() override {}

  std::vector<std::string> Received() const;

 private:
  // One per session: receivers sharing the partner call it on their own
  // threads.
  struct Session {
    std::shared_ptr<vexa::v1::IUnifiedDataChannel> udc;
    std::unique_ptr<vexa::v1::ControlPipe> pipe;
  };
  mutable std::mutex mutex_;
  std::vector<std::string> received_;
  std::map<std::string, Session> sessions_;
};

}  // namespace facade_test
