// Two ends of a channel in one process: an executor, a port list and one
// channel each, with the station's part played by a small glue (port output
// -> Channel::Send, channel receive -> Port::Input).
#pragma once

#include <cstddef>

#include <asio/io_context.hpp>
#include <asio/ip/udp.hpp>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <algorithm>

#include "testsupport/log_file.h"
#include "testsupport/wait.h"
#include "vexa/base/config.h"
#include "vexa/data/packet/heart_beat_packet.h"
#include "vexa/executor/executor.h"
#include "vexa/network/channel/channel.h"
#include "vexa/network/channel/heart_beat_v1_packet_processor.h"
#include "vexa/network/channel/simple_heart_beat.h"
#include "vexa/network/channel/vexa_v1_packet_processor.h"
#include "vexa/network/channel/vexa_v2_packet_processor.h"
#include "vexa/network/line/line_factory.h"
#include "vexa/network/station/port.h"

namespace channel_test {


using Bytes = std::vector<uint8_t>;
using Batch = std::vector<Bytes>;

constexpr uint16_t kLow = 23600;
constexpr uint16_t kHigh = 23659;

inline bool WaitFor(const std::function<bool()>& pred, std::chrono::milliseconds limit = std::chrono::seconds(10)) { return testsupport::WaitFor(pred, limit); }

inline size_t CountLog(const std::string& text) { return testsupport::GrepOwnLog(text).size(); }

// Beats received by both ends so far (each logs every beat once at trace).
inline size_t ReceivedBeats() {
  size_t n = 0;
  for (const auto& line : testsupport::GrepOwnLog("[7] Receive No.")) n += line.find("[T]") != std::string::npos;
  return n;
}

// One end: an executor, its port list and one channel.
struct End {
  explicit End(const std::string& name) : executor(std::make_unique<vexa::v1::Executor>(name)) {}
  ~End() {
    executor->Io("test", [this] {
      heart_beat_port.reset();
      channel.reset();
      ports.clear();
      line.reset();
    });
    executor.reset();
  }

  std::shared_ptr<vexa::Port> AddPort(uint32_t pid, const std::string& consigner, const std::string& consignee,
                                      vexa::v1::Requirement requirement = {true, 1, 0}) {
    std::shared_ptr<vexa::Port> port;
    executor->Io("test", [&] {
      port = std::make_shared<vexa::Port>(pid, requirement);
      port->SetConsigner(consigner);
      port->SetConsignee(consignee);
      port->SetOutput(nullptr, [this, requirement](uint32_t p, std::shared_ptr<Bytes> data,
                                                   std::function<void(bool)> done) {
        if (channel) channel->Send(p, !requirement.reliable, requirement.priority, std::move(data), std::move(done));
      });
      ports.push_back(port);
    });
    return port;
  }

  // Builds the channel on Io over the line and arms its first read.
  void Open(std::unique_ptr<vexa::IProcessor> processor) {
    executor->Io("test", [&] {
      channel = std::make_unique<vexa::Channel>(vexa::v1::Executor::GetIoContext(), std::move(line),
                                                std::move(processor), nullptr);
      channel->SetCloseHandler([this](const std::error_code& ec) {
        std::lock_guard<std::mutex> lock(mutex);
        closes.push_back(ec);
      });
      channel->Recv([this](uint32_t pid, std::shared_ptr<Bytes> payload) {
        for (auto& port : ports) {
          if (port->GetPid() == pid) {
            port->Input(std::move(payload));
            return true;
          }
        }
        return false;
      });
    });
  }

  // Records every batch of the port, re-arming after each.
  void Listen(const std::shared_ptr<vexa::Port>& port) {
    executor->Io("test", [&] { ArmOn(port); });
  }
  // The handler lives in the port, so it holds the port weakly.
  void ArmOn(const std::shared_ptr<vexa::Port>& port) {
    port->Recv([this, weak = std::weak_ptr<vexa::Port>(port)](Batch&& batch) {
      auto p = weak.lock();
      if (!p) return;
      {
        std::lock_guard<std::mutex> lock(mutex);
        for (auto& m : batch) got.emplace_back(p->GetPid(), std::string(m.begin(), m.end()));
      }
      ArmOn(p);
    });
  }
  void Send(const std::shared_ptr<vexa::Port>& port, const std::string& text) {
    executor->Io("test", [&] { port->Send(std::make_shared<Bytes>(text.begin(), text.end()), [](bool) {}); });
  }
  std::vector<std::pair<uint32_t, std::string>> Got() {
    std::lock_guard<std::mutex> lock(mutex);
    return got;
  }

  std::unique_ptr<vexa::v1::Executor> executor;
  std::unique_ptr<vexa::v1::ILine> line;
  vexa::PortList ports;
  std::unique_ptr<vexa::Channel> channel;
  std::shared_ptr<vexa::Port> heart_beat_port;
  std::mutex mutex;
  std::vector<std::pair<uint32_t, std::string>> got;
  std::vector<std::error_code> closes;
};

class ChannelNetTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(vexa::v1::Config::SetPortRange({kLow, kHigh})); }
  void TearDown() override {
    a_.reset();
    b_.reset();
  }

  void ConnectTcp() {
    std::atomic<int> accepted{0};
    std::atomic<int> connected{0};
    b_->executor->Exec("test", [&] {
      b_->line = vexa::CreateServerTcpLine(nullptr, [&](bool ok) { accepted = ok ? 1 : -1; }, true);
    });
    ASSERT_TRUE(b_->line);
    uint16_t port = 0;
    b_->executor->Io("test", [&] { port = b_->line->GetLocalEndpoint().second; });
    a_->executor->Exec("test", [&] {
      a_->line = vexa::CreateClientTcpLine(nullptr, "127.0.0.1", port, [&](bool ok) { connected = ok ? 1 : -1; });
    });
    ASSERT_TRUE(a_->line);
    ASSERT_TRUE(WaitFor([&] { return accepted != 0 && connected != 0; }));
    ASSERT_EQ(accepted, 1);
    ASSERT_EQ(connected, 1);
  }

  void ConnectUdp() {
    a_->executor->Exec("test", [&] { a_->line = vexa::CreateUdpLine("", 0); });
    ASSERT_TRUE(a_->line);
    a_->executor->Io("test", [&] { a_port_ = a_->line->GetLocalEndpoint().second; });
    b_->executor->Exec("test", [&] { b_->line = vexa::CreateUdpLine("127.0.0.1", a_port_); });
    ASSERT_TRUE(b_->line);
  }

  // Heart-beat port 7 and a beat every interval on both ends.
  void StartHeartBeats(std::chrono::milliseconds interval) {
    for (End* end : {a_.get(), b_.get()}) {
      end->heart_beat_port = end->AddPort(7, "HeartBeat", "HeartBeat", {false, 0, 1});
      auto processor = std::make_unique<vexa::HeartBeatV1PacketProcessor>(end->ports);
      processor->SetValidityCheckPolicy(vexa::IProcessor::kLenient);
      end->Open(std::move(processor));
      end->executor->Io("test", [&] {
        end->channel->SetheartBeat(std::make_unique<vexa::SimpleHeartBeat>(vexa::v1::Executor::GetIoContext(),
                                                                           end->heart_beat_port, interval));
        end->channel->Run();
      });
    }
  }

  std::unique_ptr<End> a_ = std::make_unique<End>("Vexa");
  std::unique_ptr<End> b_ = std::make_unique<End>("Panel");
  uint16_t a_port_ = 0;
};

}  // namespace channel_test
