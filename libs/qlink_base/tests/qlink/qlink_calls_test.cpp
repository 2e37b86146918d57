// Calls by connection id from a non-io thread: results, error lines, sync
// and async answers, time-outs, closed connections and a refusing queue.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/deps/net/net_scheduler.h"
#include "qlink_fixture.h"

namespace qlink_calls_cases {

using qlinkpeer::Answer;
using qlinktest::Calls;
using qlinktest::Session;

class QlinkCalls : public qlinktest::QlinkFixture {};

qlink::Pull MakePull(const std::string& data) {
  qlink::Pull p;
  p.traceId = "tr-1";
  p.topic = "im/data";
  p.data = data;
  return p;
}

TEST_F(QlinkCalls, ConnectionIdZeroTakesNoSequenceNumber) {
  qlink::Push push;
  push.traceId = "tp";
  push.topic = "route/data";
  const qlink::Pull pull = MakePull("x");
  qlink::Bind bind;
  bind.mid = "mb";
  qlink::Unbind unbind;
  unbind.mid = "mu";
  qlink::Disconnect disconnect;
  disconnect.mid = "md";
  qlink::PullAck pullAck;
  qlink::BindAck bindAck;
  qlink::UnbindAck unbindAck;
  Calls<qlink::PullAck> pulls;
  Calls<qlink::DisconnectAck> disconnects;
  struct Row {
    const char* name;
    std::function<int()> call;
    std::string line;
  };
  const Row rows[] = {
      {"push", [&] { return qlink::QlinkClient::push(0, push); }, "qlink traceId:tp topic: route/data no connection id"},
      {"sync pull", [&] { return qlink::QlinkClient::pull(0, pull, pullAck, 1000); },
       "qlink traceId:tr-1 topic: im/data no connection id"},
      {"async pull",
       [&] { return qlink::QlinkClient::pull(0, pull, &pulls, &Calls<qlink::PullAck>::OnAnswerById, 1000); },
       "qlink traceId:tr-1 topic: im/data no connection id"},
      {"pull ack", [&] { return qlink::QlinkClient::pullAck(0, pullAck, 55); }, "qlink connid: 0 sn: 55 no connection id"},
      {"disconnect",
       [&] {
         return qlink::QlinkClient::disconnect(0, disconnect, &disconnects, &Calls<qlink::DisconnectAck>::OnAnswerById,
                                               1000);
       },
       "qlink traceId:md no connection id"},
      {"bind", [&] { return qlink::QlinkClient::bind(0, bind, bindAck, 1000); }, "qlink traceId:mb no connection id"},
      {"unbind", [&] { return qlink::QlinkClient::unbind(0, unbind, unbindAck, 1000); },
       "qlink traceId:mu no connection id"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const unsigned long long before = qlink::QlinkPacket::create_sn();
    EXPECT_EQ(r.call(), -4);
    EXPECT_EQ(qlink::QlinkPacket::create_sn(), before + 1) << "no sequence number was taken";
    EXPECT_TRUE(qlinktest::Logged(nub::LOG_ERROR, r.line));
  }
  EXPECT_EQ(pulls.size(), 0u);
  EXPECT_EQ(disconnects.size(), 0u);
}

TEST_F(QlinkCalls, OversizedPushIsNotSent) {
  Session* s = Open();
  qlink::Push push;
  push.traceId = "big";
  push.topic = "im/data";
  push.data.assign(70000, 'z');
  EXPECT_EQ(qlink::QlinkClient::push(s->id, push), 1);
  EXPECT_TRUE(qlinktest::Logged(nub::LOG_ERROR, "qlink traceId:big topic: im/data happen error: push_varstr: varstr too big"));
  push.data = "small";
  EXPECT_EQ(qlink::QlinkClient::push(s->id, push), 0);
  ASSERT_TRUE(server_->WaitReceived(qlink::PUSH));
  ASSERT_TRUE(server_->SendPing(9));
  ASSERT_TRUE(server_->WaitReceived(qlink::PONG));
  const auto pushes = server_->received(qlink::PUSH);
  ASSERT_EQ(pushes.size(), 1u) << "only the small push went out";
  EXPECT_EQ(pushes[0].as<qlink::Push>()->data, "small");
}

TEST_F(QlinkCalls, SynchronousCallsGetTheirAnswers) {
  Session* s = Open();
  Answer pullAnswer;
  pullAnswer.code = 4;
  pullAnswer.data = std::string("reply-data");
  server_->SetAnswer(qlink::PULL, pullAnswer);
  Answer bindAnswer;
  bindAnswer.code = 3;
  bindAnswer.msg = "bind refused";
  server_->SetAnswer(qlink::BIND, bindAnswer);
  Answer unbindAnswer;
  unbindAnswer.msg = "ok";
  server_->SetAnswer(qlink::UNBIND, unbindAnswer);

  qlink::PullAck pullAck;
  EXPECT_EQ(qlink::QlinkClient::pull(s->id, MakePull("q"), pullAck, 5000), 0);
  EXPECT_EQ(pullAck.data, "reply-data");
  EXPECT_EQ(pullAck.code, 4);

  qlink::Bind bind;
  bind.mid = "bind-1";
  bind.uid = "alice";
  qlink::BindAck bindAck;
  EXPECT_EQ(qlink::QlinkClient::bind(s->id, bind, bindAck, 3000), 0);
  EXPECT_EQ(bindAck.code, 3);
  EXPECT_EQ(bindAck.msg, "bind refused");
  ASSERT_TRUE(server_->WaitReceived(qlink::BIND));
  const unsigned long long bindSn = server_->received(qlink::BIND)[0].sn;
  EXPECT_TRUE(qlinktest::Logged(nub::LOG_INFO,
                                "sn:" + std::to_string(bindSn) + " start bind uid:alice sync wait:3000ms, mid:bind-1"));
  EXPECT_TRUE(qlinktest::Logged(nub::LOG_INFO, "connid: " + std::to_string(s->id) + " sn: " + std::to_string(bindSn) +
                                                   " sync wait(ms): 3000"));

  qlink::Unbind unbind;
  unbind.mid = "unbind-1";
  unbind.uid = "alice";
  qlink::UnbindAck unbindAck;
  unbindAck.code = 77;
  EXPECT_EQ(qlink::QlinkClient::unbind(s->id, unbind, unbindAck, 3000), 0);
  EXPECT_EQ(unbindAck.code, 0);
  EXPECT_EQ(unbindAck.msg, "ok");
  ASSERT_TRUE(server_->WaitReceived(qlink::UNBIND));
  EXPECT_TRUE(qlinktest::LoggedPrefix(nub::LOG_INFO, "sn:", " start unbind uid:alice sync wait:3000ms, mid:unbind-1"));

  Calls<qlink::PullAck> async;
  EXPECT_EQ(qlink::QlinkClient::pull(s->id, MakePull("a"), &async, &Calls<qlink::PullAck>::OnAnswerById, 5000), 0);
  ASSERT_TRUE(async.Wait());
  EXPECT_EQ(async.list()[0].status, 0);
  EXPECT_EQ(async.list()[0].answer.data, "reply-data");
}

TEST_F(QlinkCalls, SynchronousPullTimesOut) {
  Session* s = Open();
  Answer hold;
  hold.mode = Answer::kHold;
  server_->SetAnswer(qlink::PULL, hold);
  qlink::PullAck answer;
  answer.data = "untouched";
  EXPECT_EQ(qlink::QlinkClient::pull(s->id, MakePull("slow"), answer, 200), -1);
  ASSERT_TRUE(server_->WaitReceived(qlink::PULL));
  const std::string sn = std::to_string(server_->received(qlink::PULL)[0].sn);
  EXPECT_TRUE(qlinktest::LoggedPrefix(nub::LOG_WARN, "sync future sn: " + sn + " timeout for ", " ms"));
  EXPECT_TRUE(qlinktest::Logged(nub::LOG_ERROR, "qlink traceId:tr-1 happen error: timeout|-1"));
  ASSERT_TRUE(server_->ReleaseHeld());
  ASSERT_TRUE(testsupport::WaitFor([&] {
    return qlinktest::Logged(nub::LOG_WARN, "pull response sn: " + sn + " not found request context");
  }));
  EXPECT_EQ(answer.data, "untouched") << "the late answer reached the caller's object";
}

TEST_F(QlinkCalls, ClosedAndDestroyedConnections) {
  Session* s = Open();
  Answer never;
  never.mode = Answer::kNever;
  server_->SetAnswer(qlink::PULL, never);
  Calls<qlink::PullAck> async;
  EXPECT_EQ(qlink::QlinkClient::pull(s->id, MakePull("wait"), &async, &Calls<qlink::PullAck>::OnAnswerById, 10000), 0);
  ASSERT_TRUE(server_->WaitReceived(qlink::PULL));
  ASSERT_TRUE(server_->CloseConnection());
  ASSERT_TRUE(async.Wait());
  ASSERT_TRUE(WaitDisconnected(s));
  OnClient(s, [] {});
  ASSERT_EQ(async.size(), 1u);
  EXPECT_EQ(async.list()[0].status, -2);

  qlink::Bind bind;
  bind.mid = "late-bind";
  qlink::BindAck ack;
  EXPECT_EQ(qlink::QlinkClient::bind(s->id, bind, ack, 3000), -2);
  EXPECT_TRUE(qlinktest::Logged(nub::LOG_WARN, "connid:" + std::to_string(s->id) + " closed"));
  EXPECT_TRUE(qlinktest::Logged(nub::LOG_ERROR, "qlink traceId:late-bind happen error: connection closed|-2"));
}

struct Noop : public net::Scheduler::Task {
  int run() override { return 0; }
  const std::string& name() override { return name_; }
  std::string name_ = "noop";
};

TEST_F(QlinkCalls, RefusingQueue) {
  Session* s = Open();
  ASSERT_TRUE(tcppeer::HoldWorker(s->id, &latch_));
  int queued = 0;
  while (queued < 100000 && net::Scheduler::instance().schedule(s->id, new Noop())) ++queued;
  ASSERT_LT(queued, 100000) << "the queue never refused";

  qlink::Push push;
  push.traceId = "p";
  qlink::PullAck ack;
  Calls<qlink::PullAck> async;
  qlink::BindAck bindAck;
  qlink::UnbindAck unbindAck;
  struct Row {
    const char* name;
    std::function<int()> call;
    int result;
  };
  const Row rows[] = {
      {"push", [&] { return qlink::QlinkClient::push(s->id, push); }, 1},
      {"pull ack", [&] { return qlink::QlinkClient::pullAck(s->id, ack, 12); }, 1},
      {"async pull",
       [&] { return qlink::QlinkClient::pull(s->id, MakePull("x"), &async, &Calls<qlink::PullAck>::OnAnswerById, 1000); },
       1},
      {"sync pull", [&] { return qlink::QlinkClient::pull(s->id, MakePull("x"), ack, 1000); }, -3},
      {"bind", [&] { return qlink::QlinkClient::bind(s->id, qlink::Bind(), bindAck, 1000); }, -3},
      {"unbind", [&] { return qlink::QlinkClient::unbind(s->id, qlink::Unbind(), unbindAck, 1000); }, -3},
  };
  for (const Row& r : rows) EXPECT_EQ(r.call(), r.result) << r.name;
  EXPECT_TRUE(qlinktest::Logged(nub::LOG_ERROR, "qlink traceId: happen error: schedule failed|-3"));
  latch_.release = true;
  // The worker takes work again once its queue has drained.
  ASSERT_TRUE(testsupport::WaitFor([&] { return qlinkpeer::TestQlinkServer::OnWorker(s->id, [] {}); }));
  ASSERT_TRUE(server_->SendPing(5));
  ASSERT_TRUE(server_->WaitReceived(qlink::PONG));
  EXPECT_EQ(async.size(), 0u) << "a refused call never calls back";
  EXPECT_TRUE(server_->received(qlink::PUSH).empty());
  EXPECT_TRUE(server_->received(qlink::PULL).empty());
}

}  // namespace qlink_calls_cases
