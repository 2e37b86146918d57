#include <gtest/gtest.h>

#include <asio/error.hpp>
#include <asio/steady_timer.hpp>

#include <atomic>
#include <thread>

#include "socket_test_util.h"
#include "vexa/network/line/tcp_connector_decorator.h"
#include "vexa/network/socket/asio/asio_tcp_connector.h"

namespace socket_test {

using vexa::TcpConnectorDecorator;
using vexa::v1::ITcpConnector;
using vexa::v1::ITcpSocket;

namespace {

std::atomic<int> g_fake_sockets_alive{0};

class FakeSocket : public ITcpSocket {
 public:
  FakeSocket() { ++g_fake_sockets_alive; }
  ~FakeSocket() override { --g_fake_sockets_alive; }
  Endpoint GetLocalEndpoint() const override { return {}; }
  Endpoint GetRemoteEndpoint() const override { return {}; }
  std::error_code Receive(std::vector<uint8_t>&, size_t&) override { return {}; }
  void AsyncReceive(std::shared_ptr<std::vector<uint8_t>>, size_t, ReceiveCallback) override {}
  void AsyncReceiveSome(std::shared_ptr<std::vector<uint8_t>>, ReceiveCallback) override {}
  std::error_code Send(const std::vector<uint8_t>&) override { return {}; }
  void AsyncSend(std::shared_ptr<std::vector<uint8_t>>, SendCallback) override {}
  void Cancel() override {}
};

// Records Cancel and answers when told.
class FakeConnector : public ITcpConnector {
 public:
  std::unique_ptr<ITcpSocket> Connect(const std::string&, uint16_t, std::error_code& e) override {
    e = asio::error::operation_not_supported;
    return nullptr;
  }
  void AsyncConnect(const std::string&, uint16_t, ConnectCallback callback) override { pending = std::move(callback); }
  void Cancel() override { ++cancels; }
  Endpoint GetLocalEndpoint() const override { return {"127.0.0.9", 9}; }
  Endpoint GetRemoteEndpoint() const override { return {"127.0.0.8", 8}; }
  void Answer(bool with_socket, std::error_code ec) {
    auto callback = pending;
    callback(with_socket ? std::make_unique<FakeSocket>() : nullptr, ec);
  }

  ConnectCallback pending;
  std::atomic<int> cancels{0};
};

class DecoratorTest : public IoFixture {};

// Margins wide enough for a loaded machine.
constexpr auto kTimeout = std::chrono::milliseconds(200);

TEST_F(DecoratorTest, RaceOfAnswerAndTimeOut) {
  struct Case {
    const char* name;
    int answer_at_ms;  // -1: never (before the check)
    bool with_socket;
    bool destroy_first;
    // Expected single callback, or none.
    bool called;
    bool got_socket;
    std::error_code ec;
    int cancels;
  };
  const Case cases[] = {
      {"no answer", -1, false, false, true, false, asio::error::timed_out, 1},
      {"answer before the time-out", 100, true, false, true, true, {}, 0},
      {"refusal early", 10, false, false, true, false, asio::error::connection_refused, 0},
      {"success after the time-out", 400, true, false, true, false, asio::error::timed_out, 1},
      {"destroyed decorator", 400, true, true, false, false, {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto fake = std::make_shared<FakeConnector>();
    std::unique_ptr<TcpConnectorDecorator> decorator;
    Records<Outcome> got;
    std::unique_ptr<ITcpSocket> kept;
    std::unique_ptr<asio::steady_timer> answer;
    OnIo([&] {
      decorator = std::make_unique<TcpConnectorDecorator>(fake);
      EXPECT_EQ(decorator->GetLocalEndpoint(), Endpoint("127.0.0.9", 9));
      EXPECT_EQ(decorator->GetRemoteEndpoint(), Endpoint("127.0.0.8", 8));
      decorator->AsyncConnect(
          "127.0.0.1", 1,
          [&](std::unique_ptr<ITcpSocket> s, const std::error_code& ec) {
            EXPECT_EQ(s == nullptr, static_cast<bool>(ec));
            got.Add({s != nullptr, ec});
            kept = std::move(s);
          },
          kTimeout);
      if (c.answer_at_ms >= 0) {
        answer = std::make_unique<asio::steady_timer>(Io(), std::chrono::milliseconds(c.answer_at_ms));
        answer->async_wait([&](const std::error_code& e) {
          if (!e) fake->Answer(c.with_socket, c.with_socket ? std::error_code() : std::error_code(asio::error::connection_refused));
        });
      }
      if (c.destroy_first) decorator.reset();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    // The connector's late report of a timed-out attempt is swallowed.
    if (c.answer_at_ms < 0) OnIo([&] { fake->Answer(false, asio::error::operation_aborted); });
    const auto outcomes = got.Get();
    if (!c.called) {
      EXPECT_TRUE(outcomes.empty());
    } else {
      ASSERT_EQ(outcomes.size(), 1u);
      EXPECT_EQ(outcomes[0].has_socket, c.got_socket);
      EXPECT_EQ(outcomes[0].ec, c.ec) << outcomes[0].ec.message();
    }
    EXPECT_EQ(fake->cancels, c.cancels);
    OnIo([&] {
      kept.reset();
      answer.reset();
      decorator.reset();
    });
    // A socket that came too late was destroyed, not leaked.
    EXPECT_EQ(g_fake_sockets_alive, 0);
  }
}

TEST_F(DecoratorTest, OverTheRealConnector) {
  SilentPeer silent;
  const uint16_t refused = RefusedPort();
  struct Case {
    uint16_t port;
    std::error_code ec;
  };
  const Case cases[] = {{refused, asio::error::connection_refused}, {silent.port(), asio::error::timed_out}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ec.message());
    Records<Outcome> got;
    std::unique_ptr<TcpConnectorDecorator> decorator;
    OnIo([&] {
      decorator = std::make_unique<TcpConnectorDecorator>(std::make_shared<vexa::AsioTcpConnector>(Io()));
      decorator->AsyncConnect(
          "127.0.0.1", c.port,
          [&](std::unique_ptr<ITcpSocket> s, const std::error_code& ec) { got.Add({s != nullptr, ec}); },
          std::chrono::milliseconds(300));
    });
    ASSERT_TRUE(got.WaitSize(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_EQ(got.Size(), 1u);
    EXPECT_EQ(got.Get()[0].ec, c.ec);
    EXPECT_FALSE(got.Get()[0].has_socket);
    OnIo([&] { decorator.reset(); });
  }
}

}  // namespace
}  // namespace socket_test
