#include "client_fixture.h"

#include "vexa_fixtures/wait_on_core.h"
#include "vexa/base/config.h"
#include "vexa/network/line/i_line.h"
#include "vexa/network/line/line_factory.h"

namespace establish_test {

void ClientFixture::SetUp() {
  ReceiverFixture::SetUp();
  saved_timeout_ = vexa::v1::Config::GetEstablishTimeout();
  saved_user_wait_ = vexa::v1::Config::GetEstablishUserWaitTimeout();
  vexa::v1::Config::SetEstablishTimeout(establish_timeout_);
  vexa::v1::Config::SetEstablishUserWaitTimeout(user_wait_timeout_);
  client_ = std::make_unique<vexa::v1::Executor>("Client");
}

void ClientFixture::TearDown() {
  StopClient();
  relay_.reset();
  ReceiverFixture::TearDown();
  vexa::v1::Config::SetEstablishTimeout(saved_timeout_);
  vexa::v1::Config::SetEstablishUserWaitTimeout(saved_user_wait_);
}

void ClientFixture::StopClient() {
  if (!client_) return;
  client_->Exec("test teardown", [this] {
    flow_.reset();
    manager_.CloseAll();
  });
  client_.reset();
}

void ClientFixture::ClientExec(std::function<void()> fn) { client_->Exec("test", std::move(fn)); }

bool ClientFixture::WaitClient(const std::function<bool()>& pred, std::chrono::milliseconds limit) {
  return udctest::WaitOnCore(*client_, pred, limit);
}

void ClientFixture::AddService(std::shared_ptr<vexa::v1::IService> service) {
  ClientExec([&] { services_.Add(std::move(service)); });
}

std::shared_ptr<FakeService> ClientFixture::AddPairedService(
    testpeer::ReceiverConfig& config, std::shared_ptr<testpeer::SimpleReceiverService>* receiverEnd,
    const std::string& answer) {
  auto service = std::make_shared<FakeService>("svc-a", "rcv-a", R"({"init":1})", std::vector<std::string>{"c", "a", "b"});
  AddService(service);
  auto end = std::make_shared<testpeer::SimpleReceiverService>("rcv-a", "svc-a", std::vector<std::string>{"d", "c", "a"},
                                                              answer, json{{"rx", true}});
  config.services.push_back(end);
  if (receiverEnd) *receiverEnd = end;
  return service;
}

void ClientFixture::UseRelay(bool recording) {
  ASSERT_TRUE(receiver_);
  relay_ = std::make_unique<test_relay::TcpRelay>(kLocalhost, receiver_->Port());
  relay_->SetRecording(recording);
}

uint16_t ClientFixture::TargetPort() const { return relay_ ? relay_->Port() : receiver_->Port(); }

std::string ClientFixture::RelayText(test_relay::TcpRelay::Direction direction) const {
  const auto bytes = relay_->Recorded(direction);
  return std::string(bytes.begin(), bytes.end());
}

void ClientFixture::Establish(std::function<void(vexa::HalfSession&)> before) {
  const uint16_t port = TargetPort();
  ClientExec([&] {
    auto connected = std::make_shared<bool>(false);
    connected_ = connected;
    auto half = std::make_shared<vexa::HalfSession>(
        uuid_, services_,
        vexa::CreateClientTcpLine(nullptr, kLocalhost, port, [connected](bool ok) { *connected = ok; }));
    half->SetConnected(connected);
    half->SetMaxPermissibleDownTime(down_time_);
    if (before) before(*half);
    flow_ = std::make_unique<vexa::VexaEstablishFlow>(manager_, services_, security_);
    flow_->EstablishClient(std::move(half), std::make_shared<RecordingHandler>(outcome_));
  });
}

bool ClientFixture::WaitOutcome(std::chrono::milliseconds limit) {
  return WaitClient([this] { return outcome_->calls > 0; }, limit);
}

Outcome ClientFixture::GetOutcome() {
  Outcome out;
  ClientExec([&] { out = *outcome_; });
  return out;
}

void ClientFixture::EstablishOk(const std::string& receiverUuid) {
  Establish();
  ASSERT_TRUE(WaitOutcome());
  const Outcome out = GetOutcome();
  ASSERT_EQ(out.ec.value(), 0) << out.ec.message();
  ASSERT_EQ(out.id, receiverUuid);
  ASSERT_EQ(out.calls, 1);
}

bool ClientFixture::HasSession(const std::string& id) {
  bool found = false;
  ClientExec([&] { found = manager_.Find(id) != nullptr; });
  return found;
}

std::shared_ptr<Listener> ClientFixture::Listen(const std::string& id) {
  auto listener = std::make_shared<Listener>();
  ClientExec([&] {
    auto session = manager_.Find(id);
    ASSERT_TRUE(session);
    session->SetListener(listener);
  });
  return listener;
}

std::vector<std::string> ClientFixture::Sessions() {
  std::vector<std::string> ids;
  ClientExec([&] { ids = manager_.GetAllSessions(); });
  return ids;
}

bool ClientFixture::HalfSessionHeld() {
  bool held = false;
  const uint16_t port = TargetPort();
  ClientExec([&] { held = manager_.Find(vexa::SessionManager::Endpoint{kLocalhost, port}) != nullptr; });
  return held;
}

}  // namespace establish_test
