// Two repairmen whose ports the test wires together (and can drop or rewrite
// what passes), over real loopback TCP lines.
#include <cstddef>

#include <asio/io_context.hpp>
#include <asio/post.hpp>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "../test_util.h"
#include "testsupport/log_file.h"
#include "vexa/base/config.h"
#include "vexa/executor/executor.h"
#include "vexa/network/channel/tcp_repairman.h"
#include "vexa/network/line/line_factory.h"
#include "vexa/network/line/tcp_line.h"
#include "vexa/network/station/port.h"

namespace {

using Bytes = std::vector<uint8_t>;
using vexa_test::WaitFor;

constexpr std::chrono::milliseconds kPeriod{20};

// One repairman with its port, its broken line and what it delivered.
struct Side {
  std::shared_ptr<vexa::Port> port;
  std::unique_ptr<vexa::TcpRepairman> repairman;
  std::unique_ptr<vexa::v1::ILine> line;
  // What the port sends passes through here; an empty result drops it.
  std::function<std::string(const std::string&)> wire = [](const std::string& s) { return s; };
  bool send_ok = true;
  std::vector<std::string> sent;
  std::atomic<int> notifies{0};
  std::atomic<int> results{0};
  bool result_line = false;
  Bytes resend;
  std::unique_ptr<vexa::v1::ILine> repaired;
};

class RepairmanTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Ephemeral ports: a fixed range on one host fills with TIME_WAIT entries
    // that a listener without address reuse cannot take.
    ASSERT_TRUE(vexa::v1::Config::SetPortRange({0, 0}));
    vexa::v1::Config::SetBindIp("127.0.0.1");
    OnIo([this] {
      Make(a_, "127.0.0.1", b_);
      Make(b_, "", a_);
    });
  }
  void TearDown() override {
    OnIo([this] {
      for (Side* side : {&a_, &b_}) {
        side->repairman.reset();
        side->line.reset();
        side->repaired.reset();
        side->port.reset();
      }
    });
    executor_.reset();
  }

  void OnIo(std::function<void()> f) { executor_->Io("test", std::move(f)); }

  void Make(Side& side, const std::string& remoteIp, Side& peer) {
    auto& io = vexa::v1::Executor::GetIoContext();
    side.port = std::make_shared<vexa::Port>(9, vexa::v1::Requirement{false, 3, -1});
    side.port->SetOutput(nullptr, [this, &side, &peer, &io](uint32_t, std::shared_ptr<Bytes> data,
                                                            std::function<void(bool)> done) {
      const std::string text(data->begin(), data->end());
      {
        std::lock_guard<std::mutex> lock(mutex_);
        side.sent.push_back(text);
      }
      const bool ok = side.send_ok;
      asio::post(io, [done, ok] { done(ok); });
      if (!ok) return;
      const std::string out = side.wire(text);
      if (out.empty() || !peer.port) return;
      asio::post(io, [&peer, out] {
        if (peer.port) peer.port->Input(std::make_shared<Bytes>(out.begin(), out.end()));
      });
    });
    side.repairman = std::make_unique<vexa::TcpRepairman>(io, side.port, kPeriod);
    side.repairman->SetRemoteIp(remoteIp);
    side.repairman->SetRepairNotify([&side] { ++side.notifies; });
    side.repairman->SetRepairResult([&side](std::unique_ptr<vexa::v1::ILine> line, Bytes&& resend) {
      side.result_line = line != nullptr;
      side.resend = std::move(resend);
      side.repaired = std::move(line);
      ++side.results;
    });
    side.repairman->Run();
  }

  // A connected pair of lines; a sends toB bytes, b sends toA bytes, and both
  // have read everything.
  void ConnectLines(size_t toB, size_t toA) {
    std::atomic<int> accepted{0}, connected{0};
    executor_->Exec("test", [&] {
      b_.line = vexa::CreateServerTcpLine(nullptr, [&](bool ok) { accepted = ok ? 1 : -1; }, true);
    });
    ASSERT_TRUE(b_.line);
    uint16_t port = 0;
    OnIo([&] { port = b_.line->GetLocalEndpoint().second; });
    executor_->Exec("test", [&] {
      a_.line = vexa::CreateClientTcpLine(nullptr, "127.0.0.1", port, [&](bool ok) { connected = ok ? 1 : -1; });
    });
    ASSERT_TRUE(WaitFor([&] { return accepted == 1 && connected == 1; }));
    std::atomic<size_t> read_a{0}, read_b{0};
    OnIo([&] {
      Read(a_.line.get(), &read_a);
      Read(b_.line.get(), &read_b);
      sent_to_b_ = std::make_shared<Bytes>(toB);
      for (size_t i = 0; i < toB; ++i) (*sent_to_b_)[i] = static_cast<uint8_t>(i * 7 + 3);
      if (toB > 0) a_.line->Send(false, sent_to_b_, [](const std::error_code&) {});
      if (toA > 0) b_.line->Send(false, std::make_shared<Bytes>(toA, 0x5A), [](const std::error_code&) {});
    });
    ASSERT_TRUE(WaitFor([&] { return read_a == toA && read_b == toB; }));
  }
  static void Read(vexa::v1::ILine* line, std::atomic<size_t>* total) {
    line->Receive([line, total](const std::error_code& ec, uint8_t, const Bytes& bytes) {
      if (ec) return true;
      *total += bytes.size();
      Read(line, total);
      return true;
    });
  }
  void Repair(Side& side) {
    OnIo([&side] { side.repairman->Repair(std::move(side.line)); });
  }
  void Input(Side& side, const std::string& text) {
    OnIo([&] { side.port->Input(std::make_shared<Bytes>(text.begin(), text.end())); });
  }
  std::vector<std::string> Sent(Side& side) {
    std::lock_guard<std::mutex> lock(mutex_);
    return side.sent;
  }
  uint32_t Count(Side& side) {
    uint32_t n = 0;
    OnIo([&] { n = side.repairman->GetRepairCount(); });
    return n;
  }
  bool Repairing(Side& side) {
    bool r = false;
    OnIo([&] { r = side.repairman->IsRepairing(); });
    return r;
  }
  // Both sides lose the line; waits for both results.
  void RepairBoth() {
    const int ra = a_.results, rb = b_.results;
    Repair(a_);
    Repair(b_);
    ASSERT_TRUE(WaitFor([&] { return a_.results > ra && b_.results > rb; }));
  }
  static std::string WithRx(const std::string& text, uint64_t rx) {
    auto json = nlohmann::json::parse(text);
    json["rx"] = rx;
    return json.dump();
  }

  std::unique_ptr<vexa::v1::Executor> executor_ = std::make_unique<vexa::v1::Executor>("Vexa");
  std::mutex mutex_;
  Side a_;  // connecting side
  Side b_;  // listening side
  std::shared_ptr<Bytes> sent_to_b_;
};

TEST_F(RepairmanTest, RequestIsCompactJsonWithSortedKeys) {
  EXPECT_EQ(vexa::TcpRepairman::MakeRequest(0, 1234, 0), R"({"port":0,"rx":1234,"seq":0})");
  ConnectLines(10, 1234);
  OnIo([&] { b_.wire = [](const std::string&) { return std::string(); }; });
  Repair(a_);
  ASSERT_TRUE(WaitFor([&] { return !Sent(a_).empty(); }));
  EXPECT_EQ(Sent(a_).front(), R"({"port":0,"rx":1234,"seq":0})");
  EXPECT_EQ(testsupport::GrepOwnLog("Start repair broken line: 0").size(), 1u);
  ASSERT_TRUE(WaitFor([&] { return b_.notifies >= 1; })) << "the idle side is told";
  ASSERT_TRUE(WaitFor([&] { return Sent(a_).size() >= 3; })) << "requests go on at the request period";
}

TEST_F(RepairmanTest, BothSidesRepairAndTheSecondCycleRetriesTheOldPort) {
  ConnectLines(3000, 100);
  RepairBoth();
  ASSERT_TRUE(a_.result_line);
  ASSERT_TRUE(b_.result_line);
  EXPECT_TRUE(a_.resend.empty());
  EXPECT_TRUE(b_.resend.empty());
  vexa::v1::ILine::Endpoint a_local, b_remote;
  uint16_t old_port = 0;
  OnIo([&] {
    a_local = a_.repaired->GetLocalEndpoint();
    b_remote = b_.repaired->GetRemoteEndpoint();
    old_port = b_.repairman->GetListenPort();
  });
  EXPECT_EQ(a_local, b_remote);
  ASSERT_NE(old_port, 0);
  EXPECT_EQ(testsupport::GrepOwnLog("Repair server, port = " + std::to_string(old_port)).size(), 1u);
  EXPECT_EQ(testsupport::GrepOwnLog("Repair client, port = " + std::to_string(old_port)).size(), 1u);
  EXPECT_EQ(testsupport::GrepOwnLog("resend bytes = 0").size(), 2u);
  EXPECT_EQ(Count(a_), 1u);
  EXPECT_EQ(Count(b_), 1u);

  // Second cycle: the listening side still advertises its old port, where
  // nothing listens now, until it has opened a new acceptor.
  OnIo([&] {
    a_.line = std::move(a_.repaired);
    b_.line = std::move(b_.repaired);
  });
  std::atomic<bool> hold{true};
  OnIo([&] { a_.wire = [&hold](const std::string& s) { return hold ? std::string() : s; }; });
  const size_t b_sent = Sent(b_).size();
  const size_t client_lines = testsupport::GrepOwnLog("Repair client, port = ").size();
  Repair(a_);
  Repair(b_);
  ASSERT_TRUE(WaitFor([&] { return testsupport::GrepOwnLog("Repair client, port = ").size() >= client_lines + 2; }))
      << "a failed connect is dropped and tried again";
  const auto cycle2 = Sent(b_);
  ASSERT_GT(cycle2.size(), b_sent);
  EXPECT_EQ(cycle2[b_sent], R"({"port":)" + std::to_string(old_port) + R"(,"rx":0,"seq":1})");
  EXPECT_EQ(a_.results, 1) << "no line from the old port";
  hold = false;
  ASSERT_TRUE(WaitFor([&] { return a_.results == 2 && b_.results == 2; }));
  EXPECT_TRUE(a_.result_line);
  EXPECT_TRUE(b_.result_line);
  EXPECT_EQ(Count(a_), 2u);
  EXPECT_EQ(Count(b_), 2u);
  for (const auto& text : Sent(a_)) {
    if (text.find("\"seq\":1") != std::string::npos) return;
  }
  ADD_FAILURE() << "the connecting side sent no request of the second cycle";
}

TEST_F(RepairmanTest, ResendIsTheTailTheSenderHasAndThePeerLacks) {
  ConnectLines(3000, 0);
  OnIo([&] { b_.wire = [](const std::string& s) { return WithRx(s, 2900); }; });
  RepairBoth();
  ASSERT_TRUE(a_.result_line);
  ASSERT_EQ(a_.resend.size(), 100u);
  EXPECT_TRUE(std::equal(a_.resend.begin(), a_.resend.end(), sent_to_b_->end() - 100));
  EXPECT_EQ(testsupport::GrepOwnLog("remote rx = 2900, resend bytes = 100").size(), 1u);
}

TEST_F(RepairmanTest, RemoteRxAboveLocalTxGivesNoLine) {
  ConnectLines(3000, 0);
  OnIo([&] { b_.wire = [](const std::string& s) { return WithRx(s, 3001); }; });
  RepairBoth();
  EXPECT_FALSE(a_.result_line);
  EXPECT_FALSE(a_.repaired);
  EXPECT_EQ(Count(a_), 1u);
  EXPECT_FALSE(Repairing(a_));
}

TEST_F(RepairmanTest, OldSeqIsIgnored) {
  ConnectLines(10, 10);
  RepairBoth();
  const int notifies = a_.notifies;
  Input(a_, R"({"port":0,"rx":0,"seq":0})");
  EXPECT_EQ(testsupport::GrepOwnLog("Ignore old repair request").size(), 1u);
  EXPECT_EQ(a_.notifies, notifies);
  Input(a_, R"({"port":0,"rx":0,"seq":1})");
  EXPECT_EQ(a_.notifies, notifies + 1) << "the current seq is taken";
}

TEST_F(RepairmanTest, MalformedRequestsAreLoggedAndChangeNothing) {
  const std::vector<std::string> bad = {
      "not json",
      R"({"port":0,"rx":1})",
      R"({"port":"1","rx":1,"seq":0})",
      R"({"port":70000,"rx":1,"seq":0})",
      R"({"port":0,"rx":-1,"seq":0})",
      R"({"port":0,"rx":1.5,"seq":0})",
      R"([0,1,2])",
      "",
  };
  for (const auto& text : bad) Input(a_, text);
  EXPECT_EQ(testsupport::GrepOwnLog("Exception when OnRecv").size(), bad.size());
  EXPECT_EQ(a_.notifies, 0);
  EXPECT_EQ(Count(a_), 0u);
  EXPECT_FALSE(Repairing(a_));
}

TEST_F(RepairmanTest, OnlyTheFirstOfABatchIsHandled) {
  OnIo([&] {
    // A fresh port with three requests waiting before Run arms it.
    a_.repairman.reset();
    a_.port = std::make_shared<vexa::Port>(9, vexa::v1::Requirement{false, 3, -1});
    for (int i = 0; i < 3; ++i) {
      const std::string text = R"({"port":0,"rx":0,"seq":0})";
      a_.port->Input(std::make_shared<Bytes>(text.begin(), text.end()));
    }
    a_.repairman = std::make_unique<vexa::TcpRepairman>(vexa::v1::Executor::GetIoContext(), a_.port, kPeriod);
    a_.repairman->SetRepairNotify([this] { ++a_.notifies; });
    a_.repairman->Run();
  });
  EXPECT_EQ(a_.notifies, 1);
  Input(a_, R"({"port":0,"rx":0,"seq":0})");
  EXPECT_EQ(a_.notifies, 2) << "armed again after the batch";
}

TEST_F(RepairmanTest, RepairDuringACycleIsIgnoredAndTheLineStaysWithTheCaller) {
  ConnectLines(10, 10);
  OnIo([&] { b_.wire = [](const std::string&) { return std::string(); }; });
  Repair(a_);
  bool kept = false;
  OnIo([&] {
    a_.line = std::move(b_.line);
    a_.repairman->Repair(std::move(a_.line));
    kept = a_.line != nullptr;
  });
  EXPECT_TRUE(kept);
  EXPECT_EQ(testsupport::GrepOwnLog("Start repair broken line").size(), 1u);
}

TEST_F(RepairmanTest, AFailedSendEndsTheCycleWithoutALine) {
  ConnectLines(10, 10);
  OnIo([&] { a_.send_ok = false; });
  Repair(a_);
  ASSERT_TRUE(WaitFor([&] { return a_.results == 1; }));
  EXPECT_FALSE(a_.result_line);
  EXPECT_EQ(testsupport::GrepOwnLog("Fail to repair").size(), 1u);
  EXPECT_EQ(Count(a_), 1u);
  EXPECT_FALSE(Repairing(a_));
  EXPECT_EQ(Sent(a_).size(), 1u) << "no request after the failed one";
}

}  // namespace
