// Two stations in one process, "client" and "panel", each on its own
// executor with every body run on its Core unit. Channel 0 is a TCP line
// through a loopback TCP relay, channel 1 a UDP line (the panel's made with
// ("", 0)), optionally through a switchable UDP relay.
#pragma once

#include <cstddef>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

#include "../test_util.h"
#include "relay/tcp_relay.h"
#include "relay/udp_relay.h"
#include "testsupport/log_file.h"
#include "vexa/base/config.h"
#include "vexa/executor/executor.h"
#include "vexa/network/line/line_factory.h"
#include "vexa/network/station/port_proxy.h"
#include "vexa/network/station/station.h"

namespace station_test {

using Bytes = std::vector<uint8_t>;
using vexa_test::WaitFor;

constexpr uint32_t kFlowPid = 1;
constexpr uint32_t kHeartBeatPid = 7;
constexpr uint32_t kRepairPid = 9;

// One end: an executor, its station, its ports and what arrived.
struct End {
  explicit End(const std::string& n) : name(n), executor(std::make_unique<vexa::v1::Executor>(n)) {}
  ~End() { Drop(); }

  void Drop() {
    if (!executor) return;
    executor->Exec("test", [this] {
      proxies.clear();
      station.reset();
    });
    executor.reset();
  }

  void Core(std::function<void()> f) { executor->Exec("test", std::move(f)); }

  std::string CoreThreadName() {
    std::string n;
    Core([&] { n = vexa_test::CurrentThreadName(); });
    return n;
  }

  std::shared_ptr<vexa::PortProxy> Port(uint32_t pid, vexa::v1::Requirement requirement,
                                        const std::string& consigner = "") {
    std::shared_ptr<vexa::PortProxy> proxy;
    Core([&] {
      proxy = station->CreatePort(pid, vexa::v1::Executor::GetCoreContext(), requirement);
      if (!consigner.empty()) proxy->SetConsigner(consigner);
    });
    proxies[pid] = proxy;
    return proxy;
  }

  // Collects every batch of the port from now on, re-arming after each.
  void Listen(uint32_t pid) {
    Core([this, pid] { Arm(pid); });
  }
  void Arm(uint32_t pid) {
    auto it = proxies.find(pid);
    if (it == proxies.end()) return;
    it->second->Recv(&life, [this, pid](std::vector<Bytes>&& batch) {
      {
        std::lock_guard<std::mutex> lock(mutex);
        for (auto& m : batch) {
          messages[pid].emplace_back(m.begin(), m.end());
          auto& s = streams[pid];
          s.insert(s.end(), m.begin(), m.end());
        }
      }
      Arm(pid);
    });
  }

  // Sends on Core; the result lands in results (1 true, 0 false).
  void Send(uint32_t pid, const Bytes& data) {
    Core([&] {
      proxies[pid]->Send(data, &life, [this](bool ok) {
        std::lock_guard<std::mutex> lock(mutex);
        results.push_back(ok);
      });
    });
  }
  void Send(uint32_t pid, const std::string& text) { Send(pid, Bytes(text.begin(), text.end())); }

  std::vector<std::string> Messages(uint32_t pid) {
    std::lock_guard<std::mutex> lock(mutex);
    return messages[pid];
  }
  size_t StreamSize(uint32_t pid) {
    std::lock_guard<std::mutex> lock(mutex);
    return streams[pid].size();
  }
  Bytes Stream(uint32_t pid) {
    std::lock_guard<std::mutex> lock(mutex);
    return streams[pid];
  }
  std::vector<bool> Results() {
    std::lock_guard<std::mutex> lock(mutex);
    return results;
  }

  // Close-down and down-time notices with the thread they ran on.
  void WatchNotices() {
    Core([this] {
      station->SetCloseDownNotify([this](const std::error_code& ec) {
        std::lock_guard<std::mutex> lock(mutex);
        closes.push_back(ec);
        close_threads.push_back(vexa_test::CurrentThreadName());
      });
      station->SetDownTimeNotify([this](std::chrono::milliseconds ms) {
        std::lock_guard<std::mutex> lock(mutex);
        downs.push_back(ms);
        down_threads.push_back(vexa_test::CurrentThreadName());
        down_close_counts.push_back(closes.size());
      });
    });
  }
  std::vector<std::error_code> Closes() {
    std::lock_guard<std::mutex> lock(mutex);
    return closes;
  }

  std::string name;
  std::unique_ptr<vexa::v1::Executor> executor;
  std::shared_ptr<vexa::Station> station;
  std::map<uint32_t, std::shared_ptr<vexa::PortProxy>> proxies;
  vexa::v1::Life life;
  std::mutex mutex;
  std::map<uint32_t, std::vector<std::string>> messages;
  std::map<uint32_t, Bytes> streams;
  std::vector<bool> results;
  std::vector<std::error_code> closes;
  std::vector<std::string> close_threads;
  std::vector<std::chrono::milliseconds> downs;
  std::vector<std::string> down_threads;
  std::vector<size_t> down_close_counts;
};

class StationPair : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(vexa::v1::Config::SetPortRange({0, 0}));
    vexa::v1::Config::SetBindIp("127.0.0.1");
  }
  void TearDown() override {
    client_.Drop();
    panel_.Drop();
    tcp_relay_.reset();
    udp_relay_.reset();
  }

  // Channel 0 through the TCP relay, channel 1 over UDP (through the UDP
  // relay when asked), and the flow port pid 1 ("VEXA") on both ends.
  void Build(bool udpRelay = false) {
    std::atomic<int> accepted{0}, connected{0};
    std::unique_ptr<vexa::v1::ILine> server;
    panel_.Core([&] {
      panel_.station = std::make_shared<vexa::Station>();
      server = vexa::CreateServerTcpLine(nullptr, [&](bool ok) { accepted = ok ? 1 : -1; }, true);
    });
    ASSERT_TRUE(server);
    uint16_t tcp_port = 0;
    panel_.executor->Io("test", [&] { tcp_port = server->GetLocalEndpoint().second; });
    panel_.Core([&] { ASSERT_TRUE(panel_.station->CreateChannel(0, std::move(server))); });
    tcp_relay_ = std::make_unique<test_relay::TcpRelay>("127.0.0.1", tcp_port);
    client_.Core([&] {
      client_.station = std::make_shared<vexa::Station>();
      auto line = vexa::CreateClientTcpLine(nullptr, "127.0.0.1", tcp_relay_->Port(),
                                            [&](bool ok) { connected = ok ? 1 : -1; });
      ASSERT_TRUE(client_.station->CreateChannel(0, std::move(line)));
    });
    ASSERT_TRUE(WaitFor([&] { return accepted != 0 && connected != 0; }));
    ASSERT_EQ(accepted, 1);
    ASSERT_EQ(connected, 1);

    uint16_t udp_port = 0;
    panel_.Core([&] {
      auto line = vexa::CreateUdpLine("", 0);
      ASSERT_TRUE(line);
      panel_.executor->Io("test", [&] { udp_port = line->GetLocalEndpoint().second; });
      ASSERT_TRUE(panel_.station->CreateChannel(1, std::move(line)));
    });
    uint16_t target = udp_port;
    if (udpRelay) {
      udp_relay_ = std::make_unique<test_relay::UdpRelay>("127.0.0.1", udp_port);
      target = udp_relay_->Port();
    }
    client_.Core([&] { ASSERT_TRUE(client_.station->CreateChannel(1, vexa::CreateUdpLine("127.0.0.1", target))); });

    client_.Port(kFlowPid, {true, 0, -1}, "VEXA");
    panel_.Port(kFlowPid, {true, 0, -1}, "VEXA");
    client_.Listen(kFlowPid);
    panel_.Listen(kFlowPid);
  }

  // n messages each way on pid 1 in V1, then the switch on both ends.
  void SwitchToV2(int n = 1) {
    for (int i = 0; i < n; ++i) {
      client_.Send(kFlowPid, R"({"id":1,"from":"client"})");
      ASSERT_TRUE(WaitFor([&] { return panel_.Messages(kFlowPid).size() == static_cast<size_t>(i + 1); }));
      panel_.Send(kFlowPid, R"({"id":2,"from":"panel"})");
      ASSERT_TRUE(WaitFor([&] { return client_.Messages(kFlowPid).size() == static_cast<size_t>(i + 1); }));
    }
    client_.Core([&] { client_.station->ChangeToV2Packet(n == 2); });
    panel_.Core([&] { panel_.station->ChangeToV2Packet(n == 2); });
  }

  // Heart beats on channel 1, repairmen on channel 0 (the client's with the
  // remote ip), the down-time limit, notices, then Run.
  void Start(std::chrono::milliseconds maxDownTime) {
    for (End* end : {&client_, &panel_}) {
      end->WatchNotices();
      end->Core([&] {
        end->station->CreateHeartBeat(1, kHeartBeatPid);
        end->station->SetMaxPermissibleDownTime(maxDownTime);
        end->station->CreateRepaireman(0, kRepairPid, end == &client_);
        end->station->Run();
      });
    }
  }

  End client_{"Client"};
  End panel_{"Panel"};
  std::unique_ptr<test_relay::TcpRelay> tcp_relay_;
  std::unique_ptr<test_relay::UdpRelay> udp_relay_;
};

}  // namespace station_test
