// A client half session over a loopback TCP line to a bare accepting
// station (each on its own executor), turned into a session by the session
// manager. The accepting side speaks on pid 1 through a control pipe and
// records what it receives.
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

#include "vexa_fixtures/wait_on_core.h"
#include "vexa/base/base64.h"
#include "vexa/base/config.h"
#include "vexa/executor/executor.h"
#include "vexa/modules/crypto/crypto.h"
#include "vexa/modules/crypto/crypto_factory.h"
#include "vexa/network/line/i_line.h"
#include "vexa/network/line/line_factory.h"
#include "vexa/network/station/station.h"
#include "vexa/network/udc/control_pipe.h"
#include "vexa/network/udc/message_pipe.h"
#include "vexa/network/udc/unified_data_channel.h"
#include "vexa/protocol/half_session.h"
#include "vexa/protocol/i_service.h"
#include "vexa/protocol/service_manager.h"
#include "vexa/protocol/session.h"
#include "vexa/protocol/session_manager.h"
#include "vexa/protocol/vexa_establish_flow.h"

namespace session_test {

using nlohmann::json;

// A service whose answers the test chooses; records every call.
class FakeService : public vexa::v1::IService {
 public:
  FakeService(std::string id, std::string partner, std::string initText, std::vector<std::string> features = {})
      : id_(std::move(id)), partner_(std::move(partner)), init_text_(std::move(initText)),
        features_(std::move(features)) {}

  std::string GetId() const override { return id_; }
  std::string GetPartnerId() const override { return partner_; }
  std::vector<std::string> GetFeatures() const override { return features_; }
  json GetConfigInfo() const override { return json{{"of", id_}}; }
  std::string GetVersionName() const override { return "1.0"; }
  std::string InitSession(const std::string& sessionId, const vexa::v1::Context& context) override {
    inits.push_back(sessionId);
    contexts.push_back(context);
    if (on_init) on_init(context);
    return init_text_;
  }
  bool SetupSession(const std::string& sessionId, const std::string& config) override {
    setups.push_back(sessionId + ":" + config);
    return true;
  }
  void Disconnect(const std::string& sessionId) override { disconnects.push_back(sessionId); }
  void Shutdown() override {}

  std::vector<std::string> inits;
  std::vector<vexa::v1::Context> contexts;
  std::vector<std::string> setups;
  std::vector<std::string> disconnects;
  std::function<void(const vexa::v1::Context&)> on_init;

 private:
  std::string id_;
  std::string partner_;
  std::string init_text_;
  std::vector<std::string> features_;
};

// Records the session's events; optionally closes the session on OnBroken,
// as the facade does.
class Listener : public vexa::Session::IListener {
 public:
  void OnHeartBeatLostDurationChanged(const std::string&, uint32_t milliseconds) override {
    events.push_back("down");
    durations.push_back(milliseconds);
  }
  void OnBroken(const std::string& id) override {
    events.push_back("broken");
    if (on_broken) on_broken(id);
  }
  void OnClosed(const std::string&, std::error_code ec) override {
    events.push_back("closed");
    closed = ec;
  }
  size_t Count(const std::string& event) const {
    size_t n = 0;
    for (const auto& e : events) n += e == event ? 1 : 0;
    return n;
  }

  std::vector<std::string> events;
  std::vector<uint32_t> durations;
  std::error_code closed;
  std::function<void(const std::string&)> on_broken;
};

// The test cipher of encrypted sessions.
inline vexa::v1::Cipher TestCipher() {
  vexa::v1::Cipher cipher;
  cipher.method = "aes-128-ctr-pkcs7";
  for (uint8_t i = 0; i < 16; ++i) {
    cipher.key.push_back(static_cast<uint8_t>(0x10 + i));
    cipher.iv.push_back(static_cast<uint8_t>(0x80 + i));
  }
  return cipher;
}

// base64(encrypt(number big-endian + filler)), plaintext of size bytes.
inline std::string MakeToken(const vexa::v1::Cipher& cipher, uint32_t number, size_t size = 16) {
  std::vector<uint8_t> plain(size, 0x42);
  plain[0] = static_cast<uint8_t>(number >> 24);
  plain[1] = static_cast<uint8_t>(number >> 16);
  plain[2] = static_cast<uint8_t>(number >> 8);
  plain[3] = static_cast<uint8_t>(number);
  if (cipher.method.empty()) return vexa::base64::Encode(plain);
  auto encryptor = vexa::v1::CreateEncryptor(cipher, false);
  return vexa::base64::Encode(encryptor->Crypto(plain.data(), static_cast<uint32_t>(plain.size())));
}

// What an establish handler heard: the first call's id and code, and how
// many calls there were. Written on the client's Core.
struct Outcome {
  int calls = 0;
  std::string id;
  std::error_code ec;
};

class RecordingHandler : public vexa::VexaEstablishFlow::IHandler {
 public:
  explicit RecordingHandler(std::shared_ptr<Outcome> outcome) : outcome_(std::move(outcome)) {}
  void OnEstablished(const std::string& id, std::error_code ec) override {
    if (outcome_->calls++ > 0) return;
    outcome_->id = id;
    outcome_->ec = ec;
  }

 private:
  std::shared_ptr<Outcome> outcome_;
};

class SessionFixture : public ::testing::Test {
 protected:
  static constexpr const char* kLocalhost = "127.0.0.1";

  void SetUp() override {
    vexa::v1::Config::SetBindIp(kLocalhost);
    ASSERT_TRUE(vexa::v1::Config::SetPortRange({0, 0}));
    listener_ = std::make_shared<Listener>();
  }

  void TearDown() override {
    if (client_) {
      ClientExec([this] {
        manager_.CloseAll();
        session_.reset();
      });
    }
    if (peer_) {
      PeerExec([this] {
        control_.reset();
        station_.reset();
      });
    }
    client_.reset();
    peer_.reset();
  }

  void ClientExec(std::function<void()> fn) { client_->Exec("test", std::move(fn)); }
  void PeerExec(std::function<void()> fn) { peer_->Exec("test", std::move(fn)); }
  bool WaitClient(const std::function<bool()>& pred, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    return udctest::WaitOnCore(*client_, pred, limit);
  }
  bool WaitPeer(const std::function<bool()>& pred, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    return udctest::WaitOnCore(*peer_, pred, limit);
  }

  // The accepting station and its control pipe on pid 1.
  uint16_t StartPeer() {
    peer_ = std::make_unique<vexa::v1::Executor>("Peer");
    uint16_t port = 0;
    PeerExec([&] {
      station_ = std::make_shared<vexa::Station>();
      auto tcp = vexa::CreateServerTcpLine(nullptr, [](bool) {}, false);
      ASSERT_TRUE(tcp);
      port = tcp->GetLocalEndpoint().second;
      station_->CreateChannel(0, std::move(tcp));
      auto udp = vexa::CreateUdpLine("", 0);
      ASSERT_TRUE(udp);
      peer_udp_port_ = udp->GetLocalEndpoint().second;
      station_->CreateChannel(1, std::move(udp));
      control_ = std::make_unique<vexa::v1::ControlPipe>(
          vexa::UnifiedDataChannel(station_, "VEXA", "VEXA").CreateMessagePipe(1),
          std::make_unique<vexa::v1::IdContentConverter>());
      for (uint32_t id : {103u, 203u, 60000u}) {
        control_->Register(id, [this, id](const json& content) { received_.emplace_back(id, content); });
      }
      station_->Run();
    });
    return port;
  }

  // A half session towards port (or a port nobody listens on).
  std::shared_ptr<vexa::HalfSession> MakeHalf(uint16_t port) {
    std::shared_ptr<vexa::HalfSession> half;
    ClientExec([&] {
      half = std::make_shared<vexa::HalfSession>("client-uuid", services_,
                                                 vexa::CreateClientTcpLine(nullptr, kLocalhost, port, [](bool) {}));
    });
    return half;
  }

  // Peer plus an established session with the given id and cipher; with
  // heart beats the client beats on channel 1 (the peer stays silent).
  void Establish(const std::string& id, const vexa::v1::Cipher& cipher = {}, bool heartBeat = false) {
    const uint16_t port = StartPeer();
    client_ = std::make_unique<vexa::v1::Executor>("Client");
    auto half = MakeHalf(port);
    ClientExec([&] {
      if (heartBeat) {
        half->GetStation()->CreateChannel(1, vexa::CreateUdpLine(kLocalhost, peer_udp_port_));
        half->GetStation()->CreateHeartBeat(1, 777);
      }
      half->SetId(id);
      half->GetCipher() = cipher;
      manager_.Add(std::shared_ptr<vexa::HalfSession>(half));
      ASSERT_TRUE(manager_.Finish(std::move(half)));
      auto session = manager_.Find(id);
      ASSERT_TRUE(session);
      session->SetListener(listener_);
      session_ = session;
    });
  }

  void PeerSend(uint32_t id, const json& content) {
    PeerExec([&] { control_->Send(id, "test", content); });
  }

  std::unique_ptr<vexa::v1::Executor> client_;
  std::unique_ptr<vexa::v1::Executor> peer_;
  // Client Core only.
  vexa::ServiceManager services_;
  vexa::SessionManager manager_;
  std::weak_ptr<vexa::Session> session_;
  std::shared_ptr<Listener> listener_;
  // Peer Core only.
  std::shared_ptr<vexa::Station> station_;
  std::unique_ptr<vexa::v1::ControlPipe> control_;
  uint16_t peer_udp_port_ = 0;
  std::vector<std::pair<uint32_t, json>> received_;
};

}  // namespace session_test
