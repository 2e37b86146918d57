// Two stations in one process, each on its own executor, joined by a
// loopback TCP line (channel 0) and a UDP line (channel 1), switched to V2
// packets by one establish message each way on pid 1. Each side has a pipe
// factory: svc/peer on side A, peer/svc on side B. Lines bind 127.0.0.1 on
// ephemeral ports.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "vexa_fixtures/wait_on_core.h"
#include "vexa/base/config.h"
#include "vexa/executor/executor.h"
#include "vexa/network/line/i_line.h"
#include "vexa/network/line/line_factory.h"
#include "vexa/network/station/station.h"
#include "vexa/network/udc/message_pipe.h"
#include "vexa/network/udc/unified_data_channel.h"

namespace udc_test {

struct Side {
  explicit Side(const std::string& name) : executor(std::make_unique<vexa::v1::Executor>(name)) {}

  void Exec(std::function<void()> fn) { executor->Exec("test", std::move(fn)); }

  // Polls pred on Core until it holds.
  bool WaitOnCore(const std::function<bool()>& pred, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    return udctest::WaitOnCore(*executor, pred, limit);
  }

  // Releases the station (and with it channels and ports) on its executor.
  void ReleaseStation() {
    Exec([this] { station.reset(); });
  }

  std::unique_ptr<vexa::v1::Executor> executor;
  std::shared_ptr<vexa::Station> station;
  std::shared_ptr<vexa::UnifiedDataChannel> udc;
};

class TwoStations : public ::testing::Test {
 protected:
  static constexpr const char* kLocalhost = "127.0.0.1";

  void SetUp() override {
    vexa::v1::Config::SetBindIp(kLocalhost);
    ASSERT_TRUE(vexa::v1::Config::SetPortRange({0, 0}));
    Join();
  }

  void TearDown() override {
    for (Side* side : {&a_, &b_}) {
      side->Exec([side] {
        side->udc.reset();
        side->station.reset();
      });
    }
    a_.executor.reset();
    b_.executor.reset();
  }

  // The port side A's TCP line connects to; a fixture may put a relay there.
  virtual uint16_t ClientTcpPort(uint16_t serverPort) { return serverPort; }

  // Channels 0 and 1 between the stations and the V2 switch.
  void Join() {
    uint16_t tcp_port = 0;
    uint16_t udp_port = 0;
    b_.Exec([&] {
      b_.station = std::make_shared<vexa::Station>();
      auto tcp = vexa::CreateServerTcpLine(nullptr, [](bool) {}, false);
      ASSERT_TRUE(tcp);
      tcp_port = tcp->GetLocalEndpoint().second;
      b_.station->CreateChannel(0, std::move(tcp));
      auto udp = vexa::CreateUdpLine("", 0);
      udp_port = udp->GetLocalEndpoint().second;
      b_.station->CreateChannel(1, std::move(udp));
      b_.station->ChangeToV2Packet(false);
      b_.udc = std::make_shared<vexa::UnifiedDataChannel>(b_.station, "peer", "svc");
    });
    const uint16_t connect_port = ClientTcpPort(tcp_port);
    a_.Exec([&] {
      a_.station = std::make_shared<vexa::Station>();
      a_.station->CreateChannel(0, vexa::CreateClientTcpLine(nullptr, kLocalhost, connect_port, [](bool) {}));
      a_.station->CreateChannel(1, vexa::CreateUdpLine(kLocalhost, udp_port));
      a_.station->ChangeToV2Packet(false);
      a_.udc = std::make_shared<vexa::UnifiedDataChannel>(a_.station, "svc", "peer");
    });
    // One establish message each way on pid 1, as the half sessions do.
    std::unique_ptr<vexa::v1::MessagePipe> a_flow;
    std::unique_ptr<vexa::v1::MessagePipe> b_flow;
    std::string a_got;
    std::string b_got;
    a_.Exec([&] { a_flow = vexa::UnifiedDataChannel(a_.station, "VEXA", "VEXA").CreateMessagePipe(1); });
    b_.Exec([&] {
      b_flow = vexa::UnifiedDataChannel(b_.station, "VEXA", "VEXA").CreateMessagePipe(1);
      b_flow->Recv([&](const std::string& text, std::error_code) { b_got = text; });
    });
    a_.Exec([&] {
      a_flow->Recv([&](const std::string& text, std::error_code) { a_got = text; });
      a_flow->Send(R"({"content":{},"id":0,"idDesc":"Handshake"})");
    });
    ASSERT_TRUE(b_.WaitOnCore([&] { return !b_got.empty(); }));
    b_.Exec([&] { b_flow->Send(R"({"content":{},"id":1,"idDesc":"HandshakeReply"})"); });
    ASSERT_TRUE(a_.WaitOnCore([&] { return !a_got.empty(); }));
    a_.Exec([&] { a_flow.reset(); });
    b_.Exec([&] { b_flow.reset(); });
  }

  Side a_{"Svc"};
  Side b_{"Peer"};
};

}  // namespace udc_test
