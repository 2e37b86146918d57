// The connector chain and the TCP check against loopback listeners.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "connection/connector/tcp_connector/tcp_connector.h"
#include "connector_test_support.h"
#include "testsupport/ports.h"

namespace {

using connection::IpInfo;
using connection::TcpConnector;
using contest::LogCount;
using contest::RecordingHook;
using contest::StubConnector;
using Calls = std::vector<std::pair<int, int>>;

constexpr int kRefused = 111;  // ECONNREFUSED

TEST(TcpConnectorTest, OutcomesAndTheHooksSay) {
  testsupport::OpenListener listener;
  const uint16_t closed = testsupport::ClosedPort();
  enum class Hook { kAgree, kRefuse, kNone };
  const struct {
    const char* what;
    IpInfo ip;
    uint32_t retries;
    Hook hook;
    int result;
    Calls calls;
    int next_runs;
    size_t timeouts;  // new "check network arrive timeout" lines
  } cases[] = {
      {"listening", {"127.0.0.1", listener.Port()}, 10, Hook::kAgree, 7, {{0, 1}}, 1, 0},
      {"closed, hook goes on", {"127.0.0.1", closed}, 10, Hook::kAgree, 7, {{kRefused, 1}}, 1, 1},
      {"closed, hook stops", {"127.0.0.1", closed}, 10, Hook::kRefuse, 1, {{kRefused, 1}}, 0, 1},
      {"no probe", {"127.0.0.1", listener.Port()}, 0, Hook::kAgree, 7, {{255, 1}}, 1, 0},
      {"empty ip", {"", listener.Port()}, 5, Hook::kAgree, 2, {}, 0, 0},
      {"port 0", {"127.0.0.1", 0}, 5, Hook::kAgree, 2, {}, 0, 0},
      {"hook refuses success", {"127.0.0.1", listener.Port()}, 10, Hook::kRefuse, 1, {{0, 1}}, 0, 0},
      {"no hook", {"127.0.0.1", listener.Port()}, 10, Hook::kNone, 1, {}, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A budget of 1 s: a first pause that overruns it (a loaded machine) is not the case here.
    auto tcp = std::make_shared<TcpConnector>(c.ip, c.retries, 100);
    auto next = std::make_shared<StubConnector>(7);
    tcp->next = next;
    RecordingHook hook(c.hook == Hook::kAgree);
    if (c.hook != Hook::kNone) tcp->SetStepHook(hook.Hook());
    const size_t timeouts = LogCount("check network arrive timeout");
    EXPECT_EQ(tcp->SyncConnect(), c.result);
    EXPECT_EQ(hook.Calls(), c.calls);
    EXPECT_EQ(next->runs, c.next_runs);
    EXPECT_EQ(LogCount("check network arrive timeout"), timeouts + c.timeouts);
  }
}

TEST(TcpConnectorTest, RunsAgainAfterACancel) {
  testsupport::OpenListener listener;
  TcpConnector tcp({"127.0.0.1", listener.Port()}, 10, 100);
  RecordingHook hook;
  tcp.SetStepHook(hook.Hook());
  tcp.Cancel();
  EXPECT_EQ(tcp.SyncConnect(), 1) << "the last step needs a successor";
  EXPECT_EQ(hook.Calls(), (Calls{{0, 1}})) << "a run clears an earlier cancel";
}

TEST(TcpConnectorTest, CancelFromAnotherThreadStopsWithoutHookOrNext) {
  // A port that refuses at once: the check would go on for 100 s.
  TcpConnector* raw = nullptr;
  auto tcp = std::make_shared<TcpConnector>(IpInfo{"127.0.0.1", testsupport::ClosedPort()}, 10000, 10);
  raw = tcp.get();
  auto next = std::make_shared<StubConnector>(7);
  tcp->next = next;
  RecordingHook hook;
  tcp->SetStepHook(hook.Hook());
  std::atomic<bool> done{false};
  // A cancel that lands before the run clears the flag is lost: keep cancelling.
  std::thread canceller([&] {
    while (!done) {
      raw->Cancel();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });
  const int result = tcp->SyncConnect();
  done = true;
  canceller.join();
  EXPECT_EQ(result, 1);
  EXPECT_TRUE(hook.Calls().empty());
  EXPECT_EQ(next->runs, 0);
  EXPECT_GE(next->cancels, 1) << "a cancel reaches the next connector";
}

TEST(TcpConnectorTest, OneHookForTheWholeChain) {
  testsupport::OpenListener listener;
  std::shared_ptr<TcpConnector> chain[3];
  for (auto& c : chain) c = std::make_shared<TcpConnector>(IpInfo{"127.0.0.1", listener.Port()}, 10, 100);
  chain[0]->next = chain[1];
  chain[1]->next = chain[2];
  RecordingHook hook;
  chain[0]->SetStepHook(hook.Hook());
  for (auto& c : chain) EXPECT_TRUE(static_cast<bool>(c->step_hook));
  EXPECT_EQ(chain[0]->SyncConnect(), 1);
  EXPECT_EQ(hook.Calls(), (Calls{{0, 1}, {0, 1}, {0, 1}}));
}

TEST(TcpConnectorTest, BaseConnectorHandsOver) {
  connection::IConnector base(connection::kStepStart);
  EXPECT_EQ(base.SyncConnect(), 1);
  EXPECT_FALSE(base.RunHook(0));
  EXPECT_TRUE(base.GetSupportDynamicKeys().empty());
  auto next = std::make_shared<StubConnector>(0);
  base.next = next;
  EXPECT_EQ(base.SyncConnect(), 0);
  base.Cancel();
  EXPECT_EQ(next->cancels, 1);
}

}  // namespace
