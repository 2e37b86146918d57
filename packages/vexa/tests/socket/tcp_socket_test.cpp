#include <gtest/gtest.h>

#include <asio/error.hpp>
#include <asio/read.hpp>
#include <asio/write.hpp>

#include <thread>

#include "socket_test_util.h"
#include "vexa/network/socket/asio/asio_tcp_socket.h"

namespace socket_test {

using vexa::AsioTcpSocket;

namespace {

struct Received {
  std::error_code ec;
  size_t n = 0;
};

// An AsioTcpSocket on Io connected to a plain socket of the test.
class TcpSocketTest : public IoFixture {
 protected:
  void SetUp() override {
    IoFixture::SetUp();
    peer_io_ = std::make_unique<asio::io_context>();
    asio::ip::tcp::acceptor listener(*peer_io_, {asio::ip::make_address("127.0.0.1"), 0});
    const auto at = listener.local_endpoint();
    OnIo([&] {
      vexa::TcpStream stream(Io());
      stream.connect(at);
      socket_ = std::make_unique<AsioTcpSocket>(std::move(stream));
    });
    peer_ = std::make_unique<asio::ip::tcp::socket>(*peer_io_);
    listener.accept(*peer_);
  }
  void TearDown() override {
    OnIo([&] { socket_.reset(); });
    peer_.reset();
    IoFixture::TearDown();
  }

  void ReceiveInto(const std::shared_ptr<std::vector<uint8_t>>& buffer, size_t count) {
    OnIo([&] { socket_->AsyncReceive(buffer, count, [this](const std::error_code& ec, size_t n) { got_.Add({ec, n}); }); });
  }

  void ResetPeer() {
    peer_->set_option(asio::socket_base::linger(true, 0));
    peer_->close();
  }

  std::unique_ptr<asio::io_context> peer_io_;
  std::unique_ptr<asio::ip::tcp::socket> peer_;
  std::unique_ptr<AsioTcpSocket> socket_;
  Records<Received> got_;
};

TEST_F(TcpSocketTest, ReceiveCompletion) {
  struct Case {
    const char* name;
    size_t room;
    size_t requested;
    size_t sent;
    bool peer_closes;
    std::error_code ec;
    size_t n;
  };
  // One connection per case: the fixture is rebuilt below.
  const Case cases[] = {
      {"peer closes after 40 of 100", 100, 100, 40, true, asio::error::eof, 40},
      {"count beyond the vector", 10, 20, 10, false, {}, 10},
      {"exact count", 64, 32, 40, false, {}, 32},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    got_.Clear();
    SetUp();
    auto buffer = std::make_shared<std::vector<uint8_t>>(c.room);
    ReceiveInto(buffer, c.requested);
    std::vector<uint8_t> data(c.sent);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i + 1);
    asio::write(*peer_, asio::buffer(data));
    if (c.peer_closes) peer_->shutdown(asio::socket_base::shutdown_send);
    ASSERT_TRUE(got_.WaitSize(1));
    EXPECT_TRUE(SameCode(got_.Get()[0].ec, c.ec)) << got_.Get()[0].ec.message();
    EXPECT_EQ(got_.Get()[0].n, c.n);
    for (size_t i = 0; i < c.n; ++i) EXPECT_EQ((*buffer)[i], data[i]);
  }
}

TEST_F(TcpSocketTest, LargeAsyncSendArrivesInOrder) {
  auto data = std::make_shared<std::vector<uint8_t>>(1 << 20);
  for (size_t i = 0; i < data->size(); ++i) (*data)[i] = static_cast<uint8_t>(i * 7 + (i >> 11));
  const auto expected = *data;
  Records<std::error_code> sent;
  OnIo([&] { socket_->AsyncSend(std::move(data), [&](const std::error_code& ec) { sent.Add(ec); }); });
  std::vector<uint8_t> in(expected.size());
  asio::read(*peer_, asio::buffer(in));
  EXPECT_TRUE(in == expected);
  ASSERT_TRUE(sent.WaitSize(1));
  EXPECT_FALSE(sent.Get()[0]);
}

// A gathered write: empty and null blocks add nothing, more blocks than one
// writev takes and more bytes than the socket buffer still arrive whole and
// in order, with one completion.
TEST_F(TcpSocketTest, GatheredSendArrivesInOrder) {
  std::vector<std::shared_ptr<std::vector<uint8_t>>> blocks;
  std::vector<uint8_t> expected;
  for (size_t i = 0; i < 150; ++i) {
    if (i % 50 == 7) {
      blocks.push_back(i % 100 == 7 ? nullptr : std::make_shared<std::vector<uint8_t>>());
      continue;
    }
    const size_t size = i == 3 ? (1 << 20) : 1 + i * 37 % 1500;
    auto block = std::make_shared<std::vector<uint8_t>>(size);
    for (size_t k = 0; k < size; ++k) (*block)[k] = static_cast<uint8_t>(i * 31 + k);
    expected.insert(expected.end(), block->begin(), block->end());
    blocks.push_back(std::move(block));
  }
  Records<std::error_code> sent;
  OnIo([&] { socket_->AsyncSendGathered(std::move(blocks), [&](const std::error_code& ec) { sent.Add(ec); }); });
  std::vector<uint8_t> in(expected.size());
  asio::read(*peer_, asio::buffer(in));
  EXPECT_TRUE(in == expected);
  ASSERT_TRUE(sent.WaitSize(1));
  EXPECT_FALSE(sent.Get()[0]);
  EXPECT_EQ(sent.Get().size(), 1u);
}

TEST_F(TcpSocketTest, BlockingSendAndReceive) {
  std::error_code ec;
  OnIo([&] { ec = socket_->Send({1, 2, 3}); });
  EXPECT_FALSE(ec);
  std::vector<uint8_t> in(3);
  asio::read(*peer_, asio::buffer(in));
  EXPECT_EQ(in, (std::vector<uint8_t>{1, 2, 3}));
  asio::write(*peer_, asio::buffer(std::vector<uint8_t>{9, 8}));
  size_t n = 0;
  std::vector<uint8_t> room(16);
  OnIo([&] { ec = socket_->Receive(room, n); });
  EXPECT_FALSE(ec);
  EXPECT_EQ(n, 2u);
  EXPECT_EQ(room[0], 9);
}

TEST_F(TcpSocketTest, CancelledReceiveIsAborted) {
  auto buffer = std::make_shared<std::vector<uint8_t>>(8);
  ReceiveInto(buffer, 8);
  OnIo([&] { socket_->Cancel(); });
  ASSERT_TRUE(got_.WaitSize(1));
  EXPECT_EQ(got_.Get()[0].ec, asio::error::operation_aborted);
}

TEST_F(TcpSocketTest, DestroyedWithReceivePendingCallsNothing) {
  LogMark mark;
  auto buffer = std::make_shared<std::vector<uint8_t>>(8);
  std::weak_ptr<std::vector<uint8_t>> watch = buffer;
  ReceiveInto(buffer, 8);
  buffer.reset();
  OnIo([&] { socket_.reset(); });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(got_.Size(), 0u);
  EXPECT_EQ(mark.Count("close tcp socket"), 1u);
  // The pending operation's buffer is released with the handler.
  EXPECT_TRUE(WaitFor([&] { return watch.expired(); }, std::chrono::seconds(2)));
}

TEST_F(TcpSocketTest, RemoteEndpointAfterReset) {
  const auto peer_local = peer_->local_endpoint();
  const Endpoint expected(peer_local.address().to_string(), peer_local.port());

  // A second pair whose peer was reported before the reset.
  asio::ip::tcp::acceptor listener(*peer_io_, {asio::ip::make_address("127.0.0.1"), 0});
  std::unique_ptr<AsioTcpSocket> seen;
  OnIo([&] {
    vexa::TcpStream stream(Io());
    stream.connect(listener.local_endpoint());
    seen = std::make_unique<AsioTcpSocket>(std::move(stream));
  });
  asio::ip::tcp::socket seen_peer(*peer_io_);
  listener.accept(seen_peer);
  Endpoint seen_before;
  OnIo([&] { seen_before = seen->GetRemoteEndpoint(); });
  EXPECT_EQ(seen_before.second, seen_peer.local_endpoint().port());

  ResetPeer();
  seen_peer.set_option(asio::socket_base::linger(true, 0));
  seen_peer.close();
  // Wait until the reset has arrived.
  auto buffer = std::make_shared<std::vector<uint8_t>>(8);
  OnIo([&] { socket_->AsyncReceiveSome(buffer, [this](const std::error_code& ec, size_t n) { got_.Add({ec, n}); }); });
  ASSERT_TRUE(got_.WaitSize(1));
  EXPECT_EQ(got_.Get()[0].ec, asio::error::connection_reset);

  Endpoint first, seen_after;
  OnIo([&] {
    first = socket_->GetRemoteEndpoint();
    seen_after = seen->GetRemoteEndpoint();
    seen.reset();
  });
  EXPECT_EQ(first, Endpoint("0.0.0.0", 0));
  EXPECT_EQ(seen_after, seen_before);
  (void)expected;
}

}  // namespace
}  // namespace socket_test
