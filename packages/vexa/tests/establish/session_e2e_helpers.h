// Session tests on the client fixture: the receiver's handshake reply, a
// listener that closes on OnBroken as the facade does, and a second flow of
// the same client towards another receiver.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "client_fixture.h"
#include "vexa/network/line/i_line.h"
#include "vexa/network/line/line_factory.h"

namespace establish_test {

class SessionE2eTest : public ClientFixture {
 protected:
  // The handshake reply the receiver sent on its first connection.
  json SentReply() const {
    for (const auto& m : receiver_->Sent(0)) {
      if (m.id == 100) return m.content;
    }
    return json();
  }

  // A listener that closes the session on OnBroken.
  std::shared_ptr<Listener> ListenAndCloseOnBroken(const std::string& id) {
    auto listener = Listen(id);
    ClientExec([&] { listener->on_broken = [this](const std::string& broken) { manager_.Close(broken); }; });
    return listener;
  }

  // Another half session and flow of this client, towards port. Ends on the
  // client's Core.
  class SecondFlow {
   public:
    SecondFlow(SessionE2eTest& test, uint16_t port) : test_(test) {
      test_.ClientExec([&] {
        auto half = std::make_shared<vexa::HalfSession>(
            test_.uuid_, test_.services_, vexa::CreateClientTcpLine(nullptr, kLocalhost, port, [](bool) {}));
        half->SetMaxPermissibleDownTime(test_.down_time_);
        flow_ = std::make_unique<vexa::VexaEstablishFlow>(test_.manager_, test_.services_, test_.security_);
        flow_->EstablishClient(std::move(half), std::make_shared<RecordingHandler>(outcome_));
      });
    }
    ~SecondFlow() {
      test_.ClientExec([this] { flow_.reset(); });
    }
    SecondFlow(const SecondFlow&) = delete;
    SecondFlow& operator=(const SecondFlow&) = delete;

    bool Wait(std::chrono::milliseconds limit = std::chrono::seconds(20)) {
      return test_.WaitClient([this] { return outcome_->calls > 0; }, limit);
    }
    Outcome Get() {
      Outcome out;
      test_.ClientExec([&] { out = *outcome_; });
      return out;
    }

   private:
    SessionE2eTest& test_;
    std::unique_ptr<vexa::VexaEstablishFlow> flow_;
    std::shared_ptr<Outcome> outcome_ = std::make_shared<Outcome>();
  };
};

}  // namespace establish_test
