// TLS over the library's TCP client: against openssl s_server, a silent TCP
// server and scripted loopback servers running our own TLS server side.
// Every case runs in its own process with its own io workers.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "../net/tcp_peers.h"
#include "../utils/log_capture.h"
#include "base/deps/net/net_dalvey.h"
#include "base/deps/net/net_tcp_ssl_connection.h"
#include "testsupport/child_process.h"
#include "testsupport/ports.h"
#include "tls_test_util.h"

namespace tls_tcp_cases {

using tcppeer::OnWorker;
using tcppeer::Recorder;
using tlstest::Fixture;

class QlinkTlsTcp : public ::testing::Test {
 protected:
  void SetUp() override {
    nub::Log::setLogCallback(qlinktest::CaptureA, "");
    net::TcpSslConnection::setCaFile(Fixture("ca.pem"));
    net::Framework::start(1);
  }
  void TearDown() override {
    tcppeer::StopWorkers();
    nub::Log::setLogCallback(nullptr, "");
  }
};

// openssl s_server answering each line reversed; "CLOSE" makes it send its
// close_notify and end the connection.
std::unique_ptr<testsupport::ChildProcess> ReverseServer(uint16_t* port) {
  for (int attempt = 0; attempt < 5; ++attempt) {
    *port = testsupport::FreePort();
    auto server = testsupport::ChildProcess::Spawn(
        {"openssl", "s_server", "-tls1_2", "-accept", "127.0.0.1:" + std::to_string(*port), "-cert",
         Fixture("leaf.pem"), "-key", Fixture("leaf_key_pkcs1.pem"), "-cipher",
         "AES128-SHA256:AES128-SHA:@SECLEVEL=0", "-rev", "-quiet"});
    if (server->WaitForPort(*port)) return server;
    server->Stop();
  }
  return nullptr;
}

// A loopback server that accepts one connection and runs body on it.
class OneShotServer {
 public:
  explicit OneShotServer(std::function<void(int)> body) {
    listener_ = testsupport::ListenLoopback(1, port_);
    thread_ = std::thread([this, body] {
      pollfd p{listener_, POLLIN, 0};
      if (::poll(&p, 1, 30000) != 1) return;
      const int fd = ::accept(listener_, nullptr, nullptr);
      if (fd < 0) return;
      body(fd);
      ::close(fd);
    });
  }
  ~OneShotServer() {
    thread_.join();
    ::close(listener_);
  }
  uint16_t port() const { return port_; }

 private:
  int listener_ = -1;
  uint16_t port_ = 0;
  std::thread thread_;
};

net::TcpSslConnection* SslConnection(net::Connection* c) { return dynamic_cast<net::TcpSslConnection*>(c); }

// Also keeps how many handshake steps the connection ran before it closed.
class StepRecorder : public Recorder {
 public:
  void onClose(net::Connection* c, int code, const char* reason) override {
    if (SslConnection(c)) steps = SslConnection(c)->handshakeSteps();
    Recorder::onClose(c, code, reason);
  }
  std::atomic<uint64_t> steps{0};
};

TEST_F(QlinkTlsTcp, ConnectsAfterTheHandshakeAndSendsQueuedDataFirst) {
  uint16_t port = 0;
  auto server = ReverseServer(&port);
  ASSERT_TRUE(server);
  nub::RcVar<Recorder> client(new Recorder());
  bool done_at_connect = false;
  client->onConnectedHook = [&](net::Connection* c) { done_at_connect = SslConnection(c)->handshakeDone(); };
  unsigned int id = 0;
  ASSERT_TRUE(OnWorker(0, [&] {
    id = net::Manager::get(0)->createTcpSslClient("127.0.0.1", port, 0, client.get());
    net::Connection* c = net::Manager::get(0)->getConnection(id);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(SslConnection(c)->getConnectTimeout(), 5000);
    c->send("hello\n", 6);  // before the handshake: queued
  }));
  ASSERT_NE(id, 0u);
  ASSERT_TRUE(client->WaitConnected());
  const auto events = client->connected();
  EXPECT_TRUE(done_at_connect);
  EXPECT_EQ(events[0].queuedAtConnect, 0u);
  EXPECT_EQ(events[0].sentAtConnect, 6u);
  EXPECT_FALSE(events[0].armed);  // the connect time-out was cancelled
  ASSERT_TRUE(testsupport::WaitFor([&] { return client->received() == "olleh\n"; }));
  // Larger traffic: lines out, reversed lines back.
  std::string lines, want;
  for (int i = 0; i < 200; ++i) {
    const std::string l(50, static_cast<char>('a' + i % 26));
    lines += l + std::to_string(i % 10) + "\n";
    want += std::to_string(i % 10) + l + "\n";
  }
  ASSERT_TRUE(OnWorker(id, [&] { net::Manager::get(0)->getConnection(id)->send(lines.data(), lines.size()); }));
  ASSERT_TRUE(testsupport::WaitFor([&] { return client->receivedSize() >= 6 + want.size(); }, std::chrono::seconds(30)));
  EXPECT_EQ(client->received(), "olleh\n" + want);
  // The server's close_notify and its end of the stream.
  ASSERT_TRUE(OnWorker(id, [&] { net::Manager::get(0)->getConnection(id)->send("CLOSE\n", 6); }));
  ASSERT_TRUE(client->WaitClosed());
  EXPECT_EQ(client->closes()[0].code, -3);
  EXPECT_EQ(client->closes()[0].reason, "recv failed connection has shut off");
  server->Stop();
}

TEST_F(QlinkTlsTcp, SilentServerEndsTheHandshakeAtTheConnectTimeOut) {
  testsupport::OpenListener silent;  // TCP connects, nothing answers
  nub::RcVar<Recorder> client(new Recorder());
  unsigned int id = 0;
  int stored = 0;
  ASSERT_TRUE(OnWorker(0, [&] {
    id = net::Manager::get(0)->createTcpSslClient("127.0.0.1", silent.Port(), 300, client.get());
    net::Connection* c = net::Manager::get(0)->getConnection(id);
    if (c) stored = SslConnection(c)->getConnectTimeout();
  }));
  ASSERT_NE(id, 0u);
  EXPECT_EQ(stored, 300);
  ASSERT_TRUE(client->WaitClosed());
  EXPECT_EQ(client->closes()[0].code, -1);
  EXPECT_EQ(client->closes()[0].reason, "ssl handshake timeout");
  EXPECT_TRUE(client->connected().empty());
}

// A server that answers the hello with a fatal alert, or one that fails our
// verification: the client closes at once with -4, without spinning.
TEST_F(QlinkTlsTcp, HandshakeFailureClosesAtOnce) {
  struct Case {
    const char* name;
    const char* ca;
    bool alert;
  };
  for (const Case& c : {Case{"fatal alert", "ca.pem", true}, Case{"unknown CA", "leaf.pem", false}}) {
    SCOPED_TRACE(c.name);
    net::TcpSslConnection::setCaFile(Fixture(c.ca));
    OneShotServer server([&](int fd) {
      if (c.alert) {
        uint8_t hello[65];
        size_t got = 0;
        while (got < sizeof(hello)) {
          const ssize_t n = ::recv(fd, hello + got, sizeof(hello) - got, 0);
          if (n <= 0) return;
          got += static_cast<size_t>(n);
        }
        const uint8_t alert[] = {21, 3, 3, 0, 2, 2, 40};
        ::send(fd, alert, sizeof(alert), MSG_NOSIGNAL);
      } else {
        SSL_CTX* ctx = SSL_CTX_new(TLSv1_2_server_method());
        SSL_CTX_use_certificate_chain_file(ctx, Fixture("leaf.pem").c_str());
        SSL_CTX_use_PrivateKey_file(ctx, Fixture("leaf_key_pkcs1.pem").c_str(), SSL_FILETYPE_PEM);
        SSL* ssl = SSL_new(ctx);
        SSL_set_fd(ssl, fd);
        SSL_accept(ssl);  // blocking: ends with the client's alert
        SSL_free(ssl);
        SSL_CTX_free(ctx);
      }
      // Wait for the client to close.
      char buf[256];
      while (::recv(fd, buf, sizeof(buf), 0) > 0) {
      }
    });
    nub::RcVar<StepRecorder> client(new StepRecorder());
    unsigned int id = 0;
    ASSERT_TRUE(OnWorker(0, [&] {
      id = net::Manager::get(0)->createTcpSslClient("127.0.0.1", server.port(), 20000, client.get());
    }));
    ASSERT_TRUE(client->WaitClosed());
    EXPECT_EQ(client->closes()[0].code, -4);
    EXPECT_EQ(client->closes()[0].reason, "ssl handshake failed, code:1");
    EXPECT_TRUE(client->connected().empty());
    // The hello, then one step for each readiness the session asked for.
    EXPECT_GE(client->steps.load(), 1u);
    EXPECT_LE(client->steps.load(), 4u);
  }
}

// A 16 KiB record arriving in two halves: delivered once complete, and the
// worker waits on its selector meanwhile.
TEST_F(QlinkTlsTcp, RecordInTwoHalvesIsDeliveredOnce) {
  const std::string payload(16000, 'r');
  std::atomic<bool> half_sent{false};
  std::atomic<bool> checked{false};
  OneShotServer server([&](int fd) {
    SSL_CTX* ctx = SSL_CTX_new(TLSv1_2_server_method());
    SSL_CTX_use_certificate_chain_file(ctx, Fixture("chain.pem").c_str());
    SSL_CTX_use_PrivateKey_file(ctx, Fixture("leaf_key_pkcs1.pem").c_str(), SSL_FILETYPE_PEM);
    SSL* ssl = SSL_new(ctx);
    SSL_set_fd(ssl, fd);
    if (SSL_accept(ssl) == 1) {
      // Protect the record without sending it, then send it in two halves.
      tls_send(ssl, 23, reinterpret_cast<const uint8_t*>(payload.data()), static_cast<uint32_t>(payload.size()));
      const std::string wire(reinterpret_cast<char*>(ssl->tx), ssl->tx_len);
      ssl->tx_len = 0;
      const size_t half = wire.size() / 2;
      ::send(fd, wire.data(), half, MSG_NOSIGNAL);
      half_sent = true;
      testsupport::WaitFor([&] { return checked.load(); });
      ::send(fd, wire.data() + half, wire.size() - half, MSG_NOSIGNAL);
      char buf[256];
      while (::recv(fd, buf, sizeof(buf), 0) > 0) {
      }
    }
    SSL_free(ssl);
    SSL_CTX_free(ctx);
  });
  nub::RcVar<Recorder> client(new Recorder());
  unsigned int id = 0;
  ASSERT_TRUE(OnWorker(0, [&] {
    id = net::Manager::get(0)->createTcpSslClient("127.0.0.1", server.port(), 0, client.get());
  }));
  ASSERT_TRUE(client->WaitConnected());
  ASSERT_TRUE(testsupport::WaitFor([&] { return half_sent.load(); }));
  // Let the first half arrive and be looked at by the worker.
  uint64_t passes_before = 0;
  ASSERT_TRUE(testsupport::WaitFor([&] {
    uint64_t p = 0;
    OnWorker(id, [&] {
      net::Connection* c = net::Manager::get(0)->getConnection(id);
      if (c) p = SslConnection(c)->readPasses();
    });
    passes_before = p;
    return p >= 1;
  }));
  // The worker goes back to its selector while the record is incomplete:
  // several selector rounds later the pass count has hardly moved.
  auto rounds = [&] {
    uint64_t r = 0;
    OnWorker(id, [&] { r = net::Selector::me()->rounds(); });
    return r;
  };
  const uint64_t round0 = rounds();
  ASSERT_TRUE(testsupport::WaitFor([&] { return rounds() >= round0 + 5; }));
  uint64_t passes_after = 0;
  ASSERT_TRUE(OnWorker(id, [&] {
    net::Connection* c = net::Manager::get(0)->getConnection(id);
    if (c) passes_after = SslConnection(c)->readPasses();
  }));
  EXPECT_LE(passes_after, passes_before + 2);
  auto with_data = [&] {
    size_t n = 0;
    for (const auto& call : client->calls()) n += call.data.empty() ? 0 : 1;
    return n;
  };
  EXPECT_EQ(with_data(), 0u);
  checked = true;
  ASSERT_TRUE(testsupport::WaitFor([&] { return client->receivedSize() >= payload.size(); }));
  EXPECT_EQ(client->received(), payload);
  EXPECT_EQ(with_data(), 1u);
  ASSERT_TRUE(OnWorker(id, [&] { net::Manager::get(0)->getConnection(id)->close(); }));
}

}  // namespace tls_tcp_cases
