// The protocol client against the test qlink server over loopback: connect
// exchange, PING and PONG, keep-alive, stream cutting and dispatch, pending
// requests, framing errors, detach and close.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "qlink_base/nub_uuid.h"
#include "qlink_fixture.h"
#include "qlink_golden.h"

namespace qlink_client_cases {

using golden::Packet;
using golden::Text;
using golden::U32;
using golden::U8;
using qlinkpeer::Answer;
using qlinktest::Calls;
using qlinktest::Session;

class QlinkClientLoop : public qlinktest::QlinkFixture {};

qlink::Connect FullConnect() {
  qlink::Connect c;
  c.mid = nub::Uuid::instance().create();
  c.appid = "app-1";
  c.cid = "client-7";
  c.uid = "user-3";
  c.token = "login-token";
  c.option = 0;
  c.platform = 2;
  c.heartbeat = 30;
  c.serverToken = "srv-token";
  c.version = "3.1.4";
  c.group = "room";
  c.data = "{\"start\":true}";
  return c;
}

TEST_F(QlinkClientLoop, ConnectExchange) {
  Session* s = Open();
  ASSERT_NE(s->id, 0u);
  // onConnected once, logged with the connection's dump text.
  EXPECT_EQ(s->events.connectedCount(), 1u);
  const std::string dump = s->events.connected[0].second;
  EXPECT_TRUE(qlinktest::Logged(nub::LOG_INFO, "qlink connection init " + dump)) << dump;

  Answer accept;
  accept.cid = "assigned-cid";
  accept.token = "session-token";
  server_->SetAnswer(qlink::CONNECT, accept);
  const qlink::Connect request = FullConnect();
  Calls<qlink::ConnectAck> calls;
  int result = -99;
  OnClient(s, [&] {
    result = s->client->connect(request, &calls, &Calls<qlink::ConnectAck>::OnAnswer<qlink::Connect>, 5000);
  });
  EXPECT_EQ(result, 0);
  ASSERT_TRUE(calls.Wait());
  ASSERT_TRUE(server_->WaitReceived(qlink::CONNECT));
  const auto got = server_->received(qlink::CONNECT)[0];
  const qlink::Connect* body = got.as<qlink::Connect>();
  ASSERT_NE(body, nullptr) << got.error;
  // The twelve fields as sent, and the bytes as the hand-written encoder has them.
  EXPECT_EQ(got.raw, Packet(1, got.sn,
                            Text(request.mid) + Text("app-1") + Text("client-7") + Text("user-3") +
                                Text("login-token") + U32(0) + U8(2) + U32(30) + Text("srv-token") +
                                Text("3.1.4") + Text("room") + Text("{\"start\":true}")));
  EXPECT_EQ(body->mid, request.mid);
  EXPECT_EQ(body->serverToken, "srv-token");
  EXPECT_EQ(body->data, request.data);
  EXPECT_TRUE(qlinktest::Logged(nub::LOG_INFO, "begin send qlink CONNECT(auth) pack. sn:" +
                                                   std::to_string(got.sn) + " mid:" + request.mid));

  OnClient(s, [] {});
  const auto list = calls.list();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].status, 0);
  EXPECT_EQ(list[0].answer.code, 0);
  EXPECT_EQ(list[0].answer.cid, "assigned-cid");
  EXPECT_EQ(list[0].answer.token, "session-token");
  EXPECT_EQ(list[0].answer.mid, request.mid);
  EXPECT_TRUE(s->events.requestList().empty());
}

TEST_F(QlinkClientLoop, ServerPingIsAnsweredAndIgnoredCodesChangeNothing) {
  Session* s = Open();
  ASSERT_TRUE(server_->SendPing(77));
  ASSERT_TRUE(server_->WaitReceived(qlink::PONG));
  const auto pong = server_->received(qlink::PONG)[0];
  EXPECT_EQ(pong.sn, 77u);
  EXPECT_EQ(pong.raw, Packet(12, 77));

  qlink::SetParam param;
  param.mid = "p";
  param.param = 1;
  param.value = "v";
  qlink::SetParamAck paramAck;
  ASSERT_TRUE(server_->SendPacket(qlink::PUSH_ACK, 5, nullptr));
  ASSERT_TRUE(server_->SendPacket(qlink::SET_PARAM, 6, &param));
  ASSERT_TRUE(server_->SendPacket(qlink::SET_PARAM_ACK, 7, &paramAck));
  ASSERT_TRUE(server_->SendPacket(qlink::PONG, 8, nullptr));
  ASSERT_TRUE(server_->SendPing(78));
  ASSERT_TRUE(server_->WaitReceived(qlink::PONG, 2));
  EXPECT_EQ(server_->received(qlink::PONG)[1].sn, 78u);
  // Only the PONGs went back; the handler heard of nothing; the link is up.
  EXPECT_EQ(server_->received().size(), 2u);
  EXPECT_TRUE(s->events.requestList().empty());
  EXPECT_TRUE(s->events.disconnectList().empty());
  EXPECT_FALSE(qlinktest::LoggedPrefix(nub::LOG_ERROR, "not support code: "));
}

TEST_F(QlinkClientLoop, KeepalivePingsWhileTheServerAnswers) {
  Session* s = Open();
  OnClient(s, [s] { s->client->keealive(1); });
  ASSERT_TRUE(server_->WaitReceived(qlink::PING, 3));
  const auto pings = server_->received(qlink::PING);
  std::set<unsigned long long> sns;
  for (const auto& p : pings) {
    EXPECT_EQ(p.raw.size(), 14u);
    sns.insert(p.sn);
  }
  EXPECT_EQ(sns.size(), pings.size()) << "every PING takes a new sn";
  EXPECT_TRUE(s->events.disconnectList().empty());
}

TEST_F(QlinkClientLoop, SilentServerEndsTheLinkWithKeepaliveTimeout) {
  Session* s = Open();
  server_->SetAnswerPing(false);
  OnClient(s, [s] { s->client->keealive(1); });
  ASSERT_TRUE(WaitDisconnected(s));
  const auto closes = s->events.disconnectList();
  ASSERT_EQ(closes.size(), 1u);
  EXPECT_EQ(closes[0], std::make_pair(-1, std::string("keepalive timeout")));
  EXPECT_GE(server_->received(qlink::PING).size(), 1u) << "it pinged before it gave up";
  OnClient(s, [s] { EXPECT_EQ(s->client->connection(), nullptr); });
}

// onData called directly on the io thread with a buffer of several packets.
TEST_F(QlinkClientLoop, OnDataDispatchesEveryWholePacketInOrder) {
  Session* s = Open();
  const std::string push1 = Packet(13, 101, Text("a") + U8(0) + Text("t1") + Text("one"));
  const std::string pull2 = Packet(15, 102, Text("b") + Text("t2") + Text("two"));
  const std::string push3 = Packet(13, 103, Text("c") + U8(0) + Text("t3") + Text(""));
  const std::string code0 = Packet(0, 104);
  const std::string code17 = Packet(17, 105, "xyz");
  const std::string push4 = Packet(13, 106, Text("d") + U8(0) + Text("t4") + Text("four"));
  const std::string half = Packet(13, 107, Text("e") + U8(0) + Text("t5") + Text("five")).substr(0, 20);
  struct Row {
    const char* name;
    std::string bytes;
    int result;
    std::vector<unsigned long long> dispatched;
  };
  const Row rows[] = {
      {"three packets", push1 + pull2 + push3, static_cast<int>(push1.size() + pull2.size() + push3.size()),
       {101, 102, 103}},
      {"unknown codes are skipped", code0 + code17 + push4, static_cast<int>(code0.size() + code17.size() + push4.size()),
       {106}},
      {"a partial packet waits", push1 + half, static_cast<int>(push1.size()), {101}},
      {"only a partial packet", half, 0, {}},
      {"empty", std::string(), 0, {}},
      {"a length over the limit", U32(65537) + std::string(10, '\0'), -1, {}},
      {"a length under the header", push1 + U32(13) + std::string(10, '\0'), -1, {101}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const size_t before = s->events.requestList().size();
    int result = -99;
    OnClient(s, [&] {
      result = s->client->onData(s->client->connection(), r.bytes.data(), static_cast<unsigned int>(r.bytes.size()));
    });
    EXPECT_EQ(result, r.result);
    const auto requests = s->events.requestList();
    std::vector<unsigned long long> sns;
    for (size_t i = before; i < requests.size(); ++i) sns.push_back(requests[i].sn);
    EXPECT_EQ(sns, r.dispatched);
  }
  const auto requests = s->events.requestList();
  ASSERT_GE(requests.size(), 3u);
  EXPECT_EQ(requests[1].code, qlink::PULL);
  EXPECT_EQ(requests[1].topic, "t2");
  EXPECT_EQ(requests[1].data, "two");
  EXPECT_TRUE(qlinktest::Logged(nub::LOG_ERROR, "not support code: 0"));
  EXPECT_TRUE(qlinktest::Logged(nub::LOG_ERROR, "not support code: 17"));
  EXPECT_TRUE(qlinktest::LoggedPrefix(nub::LOG_INFO, "qlink pack size: " + std::to_string(push1.size()) +
                                                          " last size: " + std::to_string(pull2.size() + push3.size())));
}

// Over the wire, three packets in one write reach the handler in order.
TEST_F(QlinkClientLoop, PacketsOfOneWriteArriveInOrder) {
  Session* s = Open();
  std::string bytes;
  for (unsigned long long sn = 1; sn <= 3; ++sn)
    bytes += Packet(13, 200 + sn, Text("x") + U8(0) + Text("im/data") + Text(std::to_string(sn)));
  bytes += Packet(99, 300) + Packet(15, 204, Text("y") + Text("route/data") + Text("4"));
  ASSERT_TRUE(server_->SendRaw(bytes));
  ASSERT_TRUE(WaitRequests(s, 4));
  const auto requests = s->events.requestList();
  ASSERT_EQ(requests.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(requests[i].sn, 201 + i);
    EXPECT_EQ(requests[i].data, std::to_string(i + 1));
  }
  EXPECT_TRUE(qlinktest::Logged(nub::LOG_ERROR, "not support code: 99"));
  EXPECT_TRUE(s->events.disconnectList().empty());
}

TEST_F(QlinkClientLoop, UnansweredPullTimesOutAndLateOrRepeatedAnswersAreDropped) {
  Session* s = Open();
  // Answered twice: the callback runs once, the second answer finds nothing.
  Answer twice;
  twice.times = 2;
  twice.data = std::string("pong");
  server_->SetAnswer(qlink::PULL, twice);
  qlink::Pull pull;
  pull.traceId = "trace";
  pull.topic = "im/data";
  pull.data = "ping";
  Calls<qlink::PullAck> answered;
  OnClient(s, [&] {
    EXPECT_EQ(s->client->pull(pull, &answered, &Calls<qlink::PullAck>::OnAnswer<qlink::Pull>, 5000), 0);
  });
  ASSERT_TRUE(answered.Wait());
  ASSERT_TRUE(server_->WaitReceived(qlink::PULL));
  const unsigned long long firstSn = server_->received(qlink::PULL)[0].sn;
  const std::string dropped1 = "pull response sn: " + std::to_string(firstSn) + " not found request context";
  ASSERT_TRUE(testsupport::WaitFor([&] { return qlinktest::Logged(nub::LOG_WARN, dropped1); }));
  EXPECT_EQ(answered.list()[0].status, 0);
  EXPECT_EQ(answered.list()[0].answer.data, "pong");

  // Held past its time-out: status -1 once, and the late answer is dropped.
  Answer hold;
  hold.mode = Answer::kHold;
  server_->SetAnswer(qlink::PULL, hold);
  Calls<qlink::PullAck> late;
  OnClient(s, [&] {
    EXPECT_EQ(s->client->pull(pull, &late, &Calls<qlink::PullAck>::OnAnswer<qlink::Pull>, 300), 0);
  });
  ASSERT_TRUE(late.Wait());
  ASSERT_TRUE(server_->WaitReceived(qlink::PULL, 2));
  const unsigned long long lateSn = server_->received(qlink::PULL)[1].sn;
  EXPECT_EQ(late.list()[0].status, -1);
  EXPECT_TRUE(qlinktest::LoggedPrefix(nub::LOG_WARN, "async future sn: " + std::to_string(lateSn) + " timeout for ",
                                      " ms"));
  ASSERT_TRUE(server_->ReleaseHeld());
  const std::string dropped2 = "pull response sn: " + std::to_string(lateSn) + " not found request context";
  ASSERT_TRUE(testsupport::WaitFor([&] { return qlinktest::Logged(nub::LOG_WARN, dropped2); }));
  OnClient(s, [] {});
  EXPECT_EQ(answered.size(), 1u);
  EXPECT_EQ(late.size(), 1u);
  EXPECT_EQ(qlinktest::CountLogged(nub::LOG_WARN, dropped1), 1);
  OnClient(s, [s] { EXPECT_EQ(s->client->connection()->pendingCount(), 0u); });
}

TEST_F(QlinkClientLoop, PendingBindEndsOnceWithMinusTwoWhenTheServerCloses) {
  Session* s = Open();
  Answer never;
  never.mode = Answer::kNever;
  server_->SetAnswer(qlink::BIND, never);
  qlink::Bind bind;
  bind.mid = "bind-mid";
  bind.uid = "u1";
  Calls<qlink::BindAck> calls;
  OnClient(s, [&] {
    EXPECT_EQ(s->client->bind(bind, &calls, &Calls<qlink::BindAck>::OnAnswer<qlink::Bind>, 10000), 0);
  });
  ASSERT_TRUE(server_->WaitReceived(qlink::BIND));
  EXPECT_EQ(server_->received(qlink::BIND)[0].as<qlink::Bind>()->uid, "u1");
  // The server closes in the middle of a packet.
  const std::string push = Packet(13, 41, Text("t") + U8(0) + Text("im/data") + Text("cut"));
  ASSERT_TRUE(server_->SendRaw(push.substr(0, push.size() - 2)));
  ASSERT_TRUE(server_->CloseConnection());
  ASSERT_TRUE(calls.Wait());
  ASSERT_TRUE(WaitDisconnected(s));
  OnClient(s, [] {});
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls.list()[0].status, -2);
  EXPECT_TRUE(s->events.requestList().empty()) << "the cut packet was dispatched";
  EXPECT_EQ(s->events.disconnectList().size(), 1u);
}

TEST_F(QlinkClientLoop, FramingAndBodyErrorsCloseWithMinusFive) {
  struct Row {
    const char* name;
    std::function<std::string(unsigned long long bindSn)> bytes;
  };
  const Row rows[] = {
      {"length 65537", [](unsigned long long) { return U32(65537) + U8(13) + U8(0) + golden::U64(1); }},
      {"length 13", [](unsigned long long) { return U32(13) + U8(13) + U8(0) + golden::U64(1); }},
      {"bind ack cut after its code",
       [](unsigned long long sn) {
         return Packet(8, sn, Text("m") + Text("") + Text("") + Text("") + Text("") + U8(0));
       }},
  };
  Answer never;
  never.mode = Answer::kNever;
  server_->SetAnswer(qlink::BIND, never);
  size_t binds = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Session* s = Open();
    qlink::Bind bind;
    bind.mid = r.name;
    Calls<qlink::BindAck> calls;
    OnClient(s, [&] {
      EXPECT_EQ(s->client->bind(bind, &calls, &Calls<qlink::BindAck>::OnAnswer<qlink::Bind>, 10000), 0);
    });
    ASSERT_TRUE(server_->WaitReceived(qlink::BIND, ++binds));
    const unsigned long long sn = server_->received(qlink::BIND).back().sn;
    ASSERT_TRUE(server_->SendRaw(r.bytes(sn)));
    ASSERT_TRUE(WaitDisconnected(s));
    EXPECT_EQ(s->events.disconnectList()[0], std::make_pair(-5, std::string("handle data happen error")));
    ASSERT_TRUE(calls.Wait());
    OnClient(s, [] {});
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls.list()[0].status, -2) << "the bind result is not taken from a cut answer";
  }
  EXPECT_TRUE(qlinktest::Logged(nub::LOG_ERROR, "qlink limit 64K"));
  EXPECT_TRUE(qlinktest::Logged(nub::LOG_ERROR, "unpack error pop_fetch_ptr: not enough data") ||
              qlinktest::Logged(nub::LOG_ERROR, "unpack error Deserializer.read_uint16(): not enough data"));
}

// Listener and handler in one object, as the client core has it.
struct BothRoles : public qlink::QlinkClient::Listener, public qlinktest::RecordingHandler {
  BothRoles() : qlinktest::RecordingHandler(&events) {}
  void onConnected(qlink::QlinkClient*) override {}
  void onDisconnected(qlink::QlinkClient*, int, const char*) override {}
  qlinktest::ClientEvents events;
};

TEST_F(QlinkClientLoop, DetachAndCloseAfterTheEnd) {
  {
    nub::RcVar<qlink::QlinkClient> alone(new qlink::QlinkClient(nullptr));
    EXPECT_EQ(alone->detach(), nullptr);
    EXPECT_TRUE(qlinktest::Logged(nub::LOG_INFO, "qlink detach"));
  }
  {
    BothRoles both;
    nub::RcVar<qlink::QlinkClient> client(new qlink::QlinkClient(&both));
    client->accept(&both, &both);
    EXPECT_EQ(client->detach(), static_cast<qlink::Qlink::Handler*>(&both));
    EXPECT_EQ(client->handler(), nullptr);
    EXPECT_EQ(client->listener(), nullptr) << "the same object as listener is gone too";
  }
  Session* s = Open(false);
  qlinktest::ClientEvents other;
  auto* handler = new qlinktest::RecordingHandler(&other);
  OnClient(s, [&] {
    s->client->accept(handler, nullptr);
    EXPECT_EQ(s->client->detach(), handler);
    EXPECT_EQ(s->client->listener(), &s->events) << "a different listener stays";
  });
  delete handler;
  ASSERT_TRUE(server_->CloseConnection());
  ASSERT_TRUE(WaitDisconnected(s));
  OnClient(s, [s] {
    EXPECT_EQ(s->client->connection(), nullptr);
    EXPECT_EQ(s->client->close(), 0);
    EXPECT_EQ(s->client->close(-9, "again"), 0);
  });
  EXPECT_TRUE(qlinktest::Logged(nub::LOG_INFO, "qlink close"));
  EXPECT_TRUE(qlinktest::Logged(nub::LOG_INFO, "qlink close code: -9 reason: again"));
  EXPECT_EQ(s->events.disconnectList().size(), 1u) << "close after the end reports nothing";
}

TEST_F(QlinkClientLoop, ServerPullIsAnsweredWithItsOwnSn) {
  Session* s = Open();
  qlink::Pull pull;
  pull.traceId = "srv";
  pull.topic = "route/data";
  pull.data = "question";
  ASSERT_TRUE(server_->SendPull(pull, 5000));
  ASSERT_TRUE(WaitRequests(s, 1));
  const auto request = s->events.requestList()[0];
  EXPECT_EQ(request.code, qlink::PULL);
  EXPECT_EQ(request.data, "question");
  qlink::PullAck ack;
  ack.data = "answer";
  EXPECT_EQ(qlink::QlinkClient::pullAck(s->id, ack, request.sn), 0);
  ASSERT_TRUE(server_->WaitPullResults());
  const auto results = server_->pullResults();
  EXPECT_EQ(results[0].status, 0);
  EXPECT_EQ(results[0].answer.data, "answer");
  ASSERT_TRUE(server_->WaitReceived(qlink::PULL_ACK));
  const auto got = server_->received(qlink::PULL_ACK)[0];
  EXPECT_EQ(got.sn, request.sn);
  EXPECT_EQ(got.raw, Packet(16, request.sn, Text("") + Text("answer") + U8(0) + Text("")));
}

TEST_F(QlinkClientLoop, ServerPushReachesTheHandlerAndNotWithoutOne) {
  Session* s = Open(false);
  qlink::Push push;
  push.traceId = "t";
  push.topic = "im/data";
  ASSERT_TRUE(server_->SendPush(push, 31));
  ASSERT_TRUE(server_->SendPing(32));
  ASSERT_TRUE(server_->WaitReceived(qlink::PONG));
  EXPECT_TRUE(s->events.requestList().empty()) << "no handler: dropped";
  OnClient(s, [s] { s->client->accept(new qlinktest::RecordingHandler(&s->events), nullptr); });
  ASSERT_TRUE(server_->SendPush(push, 33));
  ASSERT_TRUE(WaitRequests(s, 1));
  const auto r = s->events.requestList()[0];
  EXPECT_EQ(r.sn, 33u);
  EXPECT_EQ(r.topic, "im/data");
  EXPECT_EQ(r.data, "") << "an empty payload still arrives";
}

}  // namespace qlink_client_cases
