#include <asio/error.hpp>

#include <thread>

#include "../test_util.h"
#include "line_test_util.h"
#include "vexa/data/packet/socket_factory.h"

namespace line_test {
namespace {

using vexa::TcpLine;

TcpLine* AsTcp(const std::unique_ptr<vexa::v1::ILine>& line) { return dynamic_cast<TcpLine*>(line.get()); }

class TcpLineTest : public TwoExecutors {};

TEST_F(TcpLineTest, HappyPathCallbacksOnOwnCoreAndEndpointsCrosswise) {
  LogMark mark;
  Records<std::string> accepted;
  Records<std::string> connected;
  Endpoint listening;
  const uint16_t expected = FirstFreeTcpPort();
  OnCore(*panel_, [&] {
    server_ = vexa::CreateServerTcpLine(
        nullptr, [&](bool ok) { accepted.Add((ok ? "1 " : "0 ") + vexa_test::CurrentThreadName()); }, true);
    ASSERT_TRUE(server_);
    listening = server_->GetLocalEndpoint();
  });
  EXPECT_EQ(listening.second, expected);
  OnCore(*vexa_, [&] {
    client_ = vexa::CreateClientTcpLine(nullptr, "127.0.0.1", listening.second, [&](bool ok) {
      connected.Add((ok ? "1 " : "0 ") + vexa_test::CurrentThreadName());
    });
  });
  ASSERT_TRUE(client_);
  ASSERT_TRUE(accepted.WaitSize(1));
  ASSERT_TRUE(connected.WaitSize(1));
  EXPECT_EQ(accepted.Get()[0], "1 PanelCore");
  EXPECT_EQ(connected.Get()[0], "1 VexaCore");

  Endpoint client_local, client_remote, server_local, server_remote;
  OnIo(*vexa_, [&] {
    client_local = client_->GetLocalEndpoint();
    client_remote = client_->GetRemoteEndpoint();
  });
  OnIo(*panel_, [&] {
    server_local = server_->GetLocalEndpoint();
    server_remote = server_->GetRemoteEndpoint();
  });
  EXPECT_EQ(client_remote, Endpoint("127.0.0.1", expected));
  EXPECT_EQ(server_local, client_remote);
  EXPECT_EQ(server_remote, client_local);
  EXPECT_EQ(mark.Count("Create TcpLine: "), 2u);
}

TEST_F(TcpLineTest, StoredOperationsReplayInOrderAfterConnect) {
  Records<bool> accepted;
  OnCore(*panel_, [&] { server_ = vexa::CreateServerTcpLine(nullptr, [&](bool ok) { accepted.Add(ok); }, true); });
  ASSERT_TRUE(server_);
  const uint16_t port = server_->GetLocalEndpoint().second;

  LogMark mark;
  Records<std::string> events;
  OnIo(*vexa_, [&] {
    client_ = vexa::CreateClientTcpLine(nullptr, "127.0.0.1", port, [](bool) {});
    client_->Send(false, Block("first-"), [&](const std::error_code& ec) { events.Add("done1 " + ec.message()); });
    client_->Send(false, Block("second"), [&](const std::error_code& ec) { events.Add("done2 " + ec.message()); });
    client_->Receive([&](const std::error_code& ec, uint8_t stream, const Bytes& bytes) {
      events.Add("read " + std::to_string(ec.value()) + " " + std::to_string(stream) + " " + Text(bytes));
      return true;
    });
  });
  EXPECT_EQ(mark.Count("socket is not connected, store this Send() operation"), 2u);
  EXPECT_EQ(mark.Count("socket is not connected, store this Receive() operation"), 1u);

  ASSERT_TRUE(accepted.WaitSize(1));
  Reader reader;
  OnIo(*panel_, [&] { reader.Start(server_.get()); });
  ASSERT_TRUE(WaitFor([&] { return reader.All().size() >= 12; }));
  EXPECT_EQ(Text(reader.All()), "first-second");
  OnIo(*panel_, [&] { server_->Send(false, Block("reply"), nullptr); });
  ASSERT_TRUE(events.WaitSize(3));
  const std::string ok = std::error_code().message();
  EXPECT_EQ(events.Get(), (std::vector<std::string>{"done1 " + ok, "done2 " + ok, "read 0 0 reply"}));
}

// A gathered send stored before the connection completes is replayed in its
// place; its blocks are counted and kept in the history one by one.
TEST_F(TcpLineTest, GatheredSendIsStoredCountedAndKeptInTheHistory) {
  Records<bool> accepted;
  OnCore(*panel_, [&] { server_ = vexa::CreateServerTcpLine(nullptr, [&](bool ok) { accepted.Add(ok); }, true); });
  ASSERT_TRUE(server_);
  const uint16_t port = server_->GetLocalEndpoint().second;
  Records<std::string> events;
  OnIo(*vexa_, [&] {
    client_ = vexa::CreateClientTcpLine(nullptr, "127.0.0.1", port, [](bool) {});
    EXPECT_TRUE(client_->GathersWrites());
    client_->Send(false, Block("one-"), [&](const std::error_code& ec) { events.Add("done1 " + ec.message()); });
    client_->SendGathered(false, {Block("two-"), nullptr, Block("three-")},
                          [&](const std::error_code& ec) { events.Add("done2 " + ec.message()); });
    client_->Send(false, Block("four"), [&](const std::error_code& ec) { events.Add("done3 " + ec.message()); });
  });
  ASSERT_TRUE(accepted.WaitSize(1));
  Reader reader;
  OnIo(*panel_, [&] { reader.Start(server_.get()); });
  ASSERT_TRUE(WaitFor([&] { return reader.All().size() >= 18; }));
  EXPECT_EQ(Text(reader.All()), "one-two-three-four");
  ASSERT_TRUE(events.WaitSize(3));
  const std::string ok = std::error_code().message();
  EXPECT_EQ(events.Get(), (std::vector<std::string>{"done1 " + ok, "done2 " + ok, "done3 " + ok}));
  OnIo(*vexa_, [&] {
    EXPECT_EQ(AsTcp(client_)->GetSendAndRecvBytes().first, 18u);
    auto history = AsTcp(client_)->GetHistory();
    ASSERT_TRUE(history);
    EXPECT_EQ(Text(history->GetLastBytes(18)), "one-two-three-four");
    EXPECT_EQ(Text(history->GetLastBytes(10)), "three-four");
  });
}

TEST_F(TcpLineTest, RefusedConnectFailsStoredAndLaterCalls) {
  const uint16_t refused = socket_test::RefusedPort();
  Records<bool> connected;
  Records<std::error_code> codes;
  OnCore(*vexa_, [&] {
    client_ = vexa::CreateClientTcpLine(nullptr, "127.0.0.1", refused, [&](bool ok) { connected.Add(ok); });
  });
  OnIo(*vexa_, [&] {
    client_->Send(false, Block("x"), [&](const std::error_code& ec) { codes.Add(ec); });
    client_->Receive([&](const std::error_code& ec, uint8_t, const Bytes& bytes) {
      codes.Add(bytes.empty() ? ec : std::error_code());
      return true;
    });
  });
  ASSERT_TRUE(connected.WaitSize(1));
  EXPECT_FALSE(connected.Get()[0]);
  ASSERT_TRUE(codes.WaitSize(2));
  const std::error_code refusedCode = asio::error::connection_refused;
  EXPECT_EQ(codes.Get()[0], refusedCode);
  EXPECT_EQ(codes.Get()[1], refusedCode);

  // Later calls are answered at once, inside the call.
  OnIo(*vexa_, [&] {
    std::error_code sent;
    client_->Send(false, Block("y"), [&](const std::error_code& ec) { sent = ec; });
    EXPECT_EQ(sent, refusedCode);
    bool read = false;
    client_->Receive([&](const std::error_code& ec, uint8_t stream, const Bytes& bytes) {
      read = true;
      EXPECT_EQ(ec, refusedCode);
      EXPECT_EQ(stream, 0);
      EXPECT_TRUE(bytes.empty());
      return true;
    });
    EXPECT_TRUE(read);
  });
}

TEST_F(TcpLineTest, UnparsableAddressGivesFalseCallback) {
  Records<bool> connected;
  OnCore(*vexa_, [&] {
    client_ = vexa::CreateClientTcpLine(nullptr, "not an address", 80, [&](bool ok) { connected.Add(ok); });
  });
  ASSERT_TRUE(client_);
  ASSERT_TRUE(connected.WaitSize(1));
  EXPECT_FALSE(connected.Get()[0]);
}

TEST_F(TcpLineTest, DeadOwnerSilencesCallbackNullOwnerDoesNot) {
  Records<bool> accepted;
  OnCore(*panel_, [&] { server_ = vexa::CreateServerTcpLine(nullptr, [&](bool ok) { accepted.Add(ok); }, true); });
  const uint16_t port = server_->GetLocalEndpoint().second;
  Records<bool> connected;
  OnCore(*vexa_, [&] {
    auto owner = std::make_unique<vexa::v1::Life>();
    client_ = vexa::CreateClientTcpLine(owner.get(), "127.0.0.1", port, [&](bool ok) { connected.Add(ok); });
    owner.reset();
  });
  ASSERT_TRUE(accepted.WaitSize(1));
  EXPECT_TRUE(accepted.Get()[0]);
  // Let any stray post through both units.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  OnIo(*vexa_, [] {});
  OnCore(*vexa_, [] {});
  EXPECT_EQ(connected.Size(), 0u);
}

TEST_F(TcpLineTest, NoFreePortGivesEmptyLineAndNoCallback) {
  RangeHolder holder;
  Records<bool> accepted;
  OnCore(*panel_, [&] { server_ = vexa::CreateServerTcpLine(nullptr, [&](bool ok) { accepted.Add(ok); }, true); });
  EXPECT_FALSE(server_);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  OnCore(*panel_, [] {});
  EXPECT_EQ(accepted.Size(), 0u);
}

TEST_F(TcpLineTest, ReadsCountersEndOfFileAndHistory) {
  Connect();
  Reader reader;
  OnIo(*panel_, [&] { reader.Start(server_.get()); });
  std::pair<uint64_t, uint64_t> counted;
  OnIo(*vexa_, [&] {
    client_->Send(false, Block("0123456789"), nullptr);
    counted = AsTcp(client_)->GetSendAndRecvBytes();
  });
  EXPECT_EQ(counted, std::make_pair(uint64_t{10}, uint64_t{0}));
  ASSERT_TRUE(reader.reads->WaitSize(1));
  EXPECT_EQ(reader.reads->Get()[0].bytes.size(), 10u);
  EXPECT_EQ(reader.reads->Get()[0].stream, 0);
  EXPECT_FALSE(reader.reads->Get()[0].ec);

  const size_t big = 300000;
  auto block = std::make_shared<Bytes>(big);
  for (size_t i = 0; i < big; ++i) (*block)[i] = static_cast<uint8_t>(i * 7);
  OnIo(*vexa_, [&] {
    client_->Send(false, block, nullptr);
    counted = AsTcp(client_)->GetSendAndRecvBytes();
  });
  EXPECT_EQ(counted.first, 10u + big);
  ASSERT_TRUE(WaitFor([&] { return reader.All().size() >= 10 + big; }));
  size_t largest = 0;
  for (const auto& r : reader.reads->Get()) largest = std::max(largest, r.bytes.size());
  EXPECT_LE(largest, TcpLine::kReceiveBufferSize);
  const Bytes all = reader.All();
  EXPECT_EQ(Bytes(all.begin() + 10, all.end()), *block);
  OnIo(*panel_, [&] { counted = AsTcp(server_)->GetSendAndRecvBytes(); });
  EXPECT_EQ(counted, std::make_pair(uint64_t{0}, uint64_t{10 + big}));

  // History of the last three sends, handed over once.
  OnIo(*vexa_, [&] {
    client_->Send(false, Block("abc"), nullptr);
    client_->Send(false, Block("de"), nullptr);
    client_->Send(false, Block("fgh"), nullptr);
    auto history = AsTcp(client_)->GetHistory();
    ASSERT_TRUE(history);
    EXPECT_EQ(Text(history->GetLastBytes(8)), "abcdefgh");
    EXPECT_FALSE(AsTcp(client_)->GetHistory());
  });

  // The peer closes: end of file reaches the handler.
  LogMark mark;
  Reader clientReader;
  OnIo(*vexa_, [&] { clientReader.Start(client_.get()); });
  Drop(*panel_, server_);
  ASSERT_TRUE(clientReader.reads->WaitSize(1));
  EXPECT_EQ(clientReader.reads->Get()[0].ec, std::error_code(asio::error::eof));
  EXPECT_EQ(mark.Count(" Error(" + std::to_string(static_cast<int>(asio::error::eof)) + ") when AsyncReceiveSome: "),
            1u);
}

// Holder of a line made on Io that a callback may destroy.
struct Doomed {
  std::unique_ptr<vexa::v1::ILine> line;
};

TEST_F(TcpLineTest, LineDestroyedByItsOwnOnConnectedRunsNothingMore) {
  const uint16_t refused = socket_test::RefusedPort();
  Doomed doomed;
  Records<std::string> events;
  OnIo(*vexa_, [&] {
    std::shared_ptr<vexa::v1::ITcpConnector> connector =
        vexa::v1::CreateTcpConnector(vexa::v1::Executor::GetIoContext());
    doomed.line = std::make_unique<TcpLine>(connector, "127.0.0.1", refused, [&](bool ok) {
      events.Add(ok ? "connected" : "failed");
      doomed.line.reset();
    });
    doomed.line->Send(false, Block("x"), [&](const std::error_code&) { events.Add("done"); });
    doomed.line->Receive([&](const std::error_code&, uint8_t, const Bytes&) {
      events.Add("read");
      return true;
    });
  });
  ASSERT_TRUE(events.WaitSize(1));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  OnIo(*vexa_, [] {});
  EXPECT_EQ(events.Get(), std::vector<std::string>{"failed"});
  EXPECT_FALSE(doomed.line);
}

TEST_F(TcpLineTest, LineDestroyedByAStoredDoneRunsNoFurtherOperation) {
  const uint16_t refused = socket_test::RefusedPort();
  Doomed doomed;
  Records<std::string> events;
  OnIo(*vexa_, [&] {
    doomed.line = vexa::CreateClientTcpLine(nullptr, "127.0.0.1", refused, [](bool) {});
    doomed.line->Send(false, Block("x"), [&](const std::error_code&) {
      events.Add("done1");
      doomed.line.reset();
    });
    doomed.line->Send(false, Block("y"), [&](const std::error_code&) { events.Add("done2"); });
    doomed.line->Receive([&](const std::error_code&, uint8_t, const Bytes&) {
      events.Add("read");
      return true;
    });
  });
  ASSERT_TRUE(events.WaitSize(1));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  OnIo(*vexa_, [] {});
  EXPECT_EQ(events.Get(), std::vector<std::string>{"done1"});
}

TEST_F(TcpLineTest, LineDestroyedByReadHandlerAndLateCompletionsDoNothing) {
  Connect();
  Records<std::string> events;
  OnIo(*vexa_, [&] {
    client_->Receive([&](const std::error_code&, uint8_t, const Bytes& bytes) {
      events.Add("read " + Text(bytes));
      client_.reset();
      return true;
    });
  });
  OnIo(*panel_, [&] { server_->Send(false, Block("bye"), nullptr); });
  ASSERT_TRUE(events.WaitSize(1));
  EXPECT_EQ(events.Get()[0], "read bye");

  // A read armed on the server, then the server line destroyed before data arrives.
  Records<std::string> late;
  OnIo(*panel_, [&] {
    server_->Receive([&](const std::error_code&, uint8_t, const Bytes&) {
      late.Add("read");
      return true;
    });
    server_.reset();
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  OnIo(*panel_, [] {});
  EXPECT_EQ(late.Size(), 0u);
}

TEST(RequirementTest, EqualExactlyWhenAllFieldsEqualAndHashAlike) {
  const vexa::v1::Requirement base{true, 3, 1};
  struct Case {
    vexa::v1::Requirement other;
    bool equal;
  };
  const Case cases[] = {
      {{true, 3, 1}, true},
      {{false, 3, 1}, false},
      {{true, 4, 1}, false},
      {{true, 3, -1}, false},
  };
  const std::hash<vexa::v1::Requirement> hash;
  for (const auto& c : cases) {
    EXPECT_EQ(base == c.other, c.equal);
    EXPECT_EQ(base != c.other, !c.equal);
    if (c.equal) {
      EXPECT_EQ(hash(base), hash(c.other));
    }
  }
  // Changing one field alone changes the hash here.
  EXPECT_NE(hash(base), hash(cases[1].other));
  EXPECT_NE(hash(base), hash(cases[2].other));
  EXPECT_NE(hash(base), hash(cases[3].other));
}

class ScoreShadowTest : public TwoExecutors {};

TEST_F(ScoreShadowTest, ScoresAndShadowsOfBothKinds) {
  Connect();
  std::unique_ptr<vexa::v1::ILine> udp;
  OnCore(*vexa_, [&] { udp = vexa::CreateUdpLine("127.0.0.1", 9); });
  ASSERT_TRUE(udp);
  LogMark mark;
  OnIo(*vexa_, [&] {
    struct Case {
      vexa::v1::ILine* line;
      uint8_t reliable;
      uint8_t unreliable;
    };
    const Case cases[] = {{client_.get(), 90, 60}, {udp.get(), 0, 70}};
    for (const auto& c : cases) {
      EXPECT_EQ(c.line->Score({true, 0, -1}), c.reliable);
      EXPECT_EQ(c.line->Score({false, 5, 2}), c.unreliable);
      auto shadow = c.line->Shadow();
      ASSERT_TRUE(shadow);
      EXPECT_EQ(shadow->GetLocalEndpoint(), Endpoint("", 0));
      EXPECT_EQ(shadow->GetRemoteEndpoint(), Endpoint("", 0));
      EXPECT_EQ(shadow->Score({true, 0, -1}), c.reliable);
    }
    auto shadow = client_->Shadow();
    bool done = false;
    shadow->Send(false, Block("x"), [&](const std::error_code&) { done = true; });
    EXPECT_FALSE(done);
    udp.reset();
  });
  OnIo(*vexa_, [] {});
  EXPECT_EQ(mark.Count("socket is not connected, store this Send() operation"), 1u);
}

}  // namespace
}  // namespace line_test
