// The client built from the transport's parts (executor, service, session
// and security managers, a client TCP line, a half session and the establish
// flow) against the in-process test receiver over loopback, optionally
// through a recording TCP relay. The establish waits are short settings.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "../protocol/session_fixture.h"
#include "receiver/receiver_fixture.h"
#include "receiver/test_receiver.h"
#include "relay/tcp_relay.h"
#include "vexa/executor/executor.h"
#include "vexa/protocol/half_session.h"
#include "vexa/protocol/security_manager.h"
#include "vexa/protocol/service_manager.h"
#include "vexa/protocol/session.h"
#include "vexa/protocol/session_manager.h"
#include "vexa/protocol/vexa_establish_flow.h"

namespace establish_test {

using nlohmann::json;
using session_test::FakeService;
using session_test::Listener;
using session_test::Outcome;
using session_test::RecordingHandler;

// The test receiver's uuid in the cases.
inline constexpr char kReceiverUuid[] = "receiver-uuid";

class ClientFixture : public testpeer::ReceiverFixture {
 protected:
  static constexpr const char* kLocalhost = "127.0.0.1";
  static constexpr const char* kClientUuid = "client-uuid";

  void SetUp() override;
  void TearDown() override;

  // Runs on the client's Core and returns after it.
  void ClientExec(std::function<void()> fn);
  // Polls pred on the client's Core.
  bool WaitClient(const std::function<bool()>& pred, std::chrono::milliseconds limit = std::chrono::seconds(20));

  // A client service (before Establish).
  void AddService(std::shared_ptr<vexa::v1::IService> service);
  // A fake client service "svc-a" with partner "rcv-a" and its receiver end
  // (a SimpleReceiverService "rcv-a" answering answer) in config.
  std::shared_ptr<FakeService> AddPairedService(testpeer::ReceiverConfig& config,
                                                std::shared_ptr<testpeer::SimpleReceiverService>* receiverEnd = nullptr,
                                                const std::string& answer = R"({"peer":2})");

  // Puts a relay before the receiver (after StartReceiver, before
  // Establish); with recording it keeps every byte per direction.
  void UseRelay(bool recording = true);
  uint16_t TargetPort() const;
  std::string RelayText(test_relay::TcpRelay::Direction direction) const;

  // Builds the half session towards the receiver (or the relay) and starts
  // the flow. before runs on Core with the half session just ahead of it.
  void Establish(std::function<void(vexa::HalfSession&)> before = {});
  // The handler was called (once or more).
  bool WaitOutcome(std::chrono::milliseconds limit = std::chrono::seconds(20));
  Outcome GetOutcome();
  // Start, wait, expect success with the receiver's uuid.
  void EstablishOk(const std::string& receiverUuid = "receiver-uuid");

  // Session queries, run on the client's Core.
  bool HasSession(const std::string& id);
  std::vector<std::string> Sessions();
  // Gives the session a fresh recording listener (read it on Core).
  std::shared_ptr<Listener> Listen(const std::string& id);
  // A half session is held for the receiver's endpoint (or the relay's).
  bool HalfSessionHeld();

  // Ends the client side (flow, sessions, executor) before the receiver.
  void StopClient();

  std::unique_ptr<vexa::v1::Executor> client_;
  std::unique_ptr<test_relay::TcpRelay> relay_;
  std::chrono::milliseconds establish_timeout_{3000};
  std::chrono::milliseconds user_wait_timeout_{10000};
  std::chrono::milliseconds down_time_{10000};
  std::string uuid_ = kClientUuid;
  // Client Core only.
  vexa::ServiceManager services_;
  vexa::SessionManager manager_;
  vexa::SecurityManager security_;
  std::unique_ptr<vexa::VexaEstablishFlow> flow_;
  std::shared_ptr<Outcome> outcome_ = std::make_shared<Outcome>();
  std::shared_ptr<bool> connected_;

 private:
  std::chrono::milliseconds saved_timeout_{0};
  std::chrono::milliseconds saved_user_wait_{0};
};

}  // namespace establish_test
