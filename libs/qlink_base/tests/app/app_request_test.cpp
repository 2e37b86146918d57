// Requests, binds, incoming pushes and calls, and their dispatch to the
// modules' callbacks.
#include <gtest/gtest.h>

#include <ostream>

#include <atomic>
#include <set>
#include <thread>

#include "app_fixture.h"

namespace apptest {
namespace {

using qlinkpeer::Answer;

class QlinkAppRequests : public AppFixture {};

TEST_F(QlinkAppRequests, OnewayArrivesAsPush) {
  ASSERT_TRUE(ConnectAndWait());
  EXPECT_EQ(app().oneway("im/data", "mid-1", "hello"), 0);
  ASSERT_TRUE(server_->WaitReceived(qlink::PUSH));
  const auto* push = server_->received(qlink::PUSH)[0].as<qlink::Push>();
  ASSERT_NE(push, nullptr);
  EXPECT_EQ(push->topic, "im/data");
  EXPECT_EQ(push->traceId, "mid-1");
  EXPECT_EQ(push->data, "hello");
}

struct SyncCase {
  const char* name;
  enum { kAnswered, kUnanswered, kNoConnection } kind;
  int result;
  const char* response;
};
std::ostream& operator<<(std::ostream& os, const SyncCase& c) { return os << c.name; }

class QlinkAppSyncCall : public AppFixture, public ::testing::WithParamInterface<SyncCase> {};

TEST_P(QlinkAppSyncCall, ReturnsCodeAndFillsResponseOnlyAfterAnAnswer) {
  const SyncCase& c = GetParam();
  Answer a;
  a.code = 3;
  a.data = "answer-data";
  if (c.kind == SyncCase::kUnanswered) a.mode = Answer::kNever;
  server_->SetAnswer(qlink::PULL, a);
  if (c.kind != SyncCase::kNoConnection) {
    ASSERT_TRUE(ConnectAndWait());
  }
  std::string response = "untouched";
  EXPECT_EQ(app().syncCall("im/data", "mid-2", "question", response, 300), c.result);
  EXPECT_EQ(response, c.response);
  if (c.kind != SyncCase::kNoConnection) {
    ASSERT_TRUE(server_->WaitReceived(qlink::PULL));
    const auto* pull = server_->received(qlink::PULL)[0].as<qlink::Pull>();
    EXPECT_EQ(pull->traceId, "mid-2");
    EXPECT_EQ(pull->data, "question");
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, QlinkAppSyncCall,
                         ::testing::Values(SyncCase{"Answered", SyncCase::kAnswered, 3, "answer-data"},
                                           SyncCase{"Unanswered", SyncCase::kUnanswered, -1, "untouched"},
                                           SyncCase{"NoConnection", SyncCase::kNoConnection, -4, "untouched"}),
                         [](const ::testing::TestParamInfo<SyncCase>& i) { return std::string(i.param.name); });

struct AsyncCall {
  std::string response;
  std::string user;
  int code;
  uint32_t thread;
};
std::mutex g_asyncMutex;
std::vector<AsyncCall> g_async;

void OnCall(const std::string& response, const std::string& user, const ms::AppException& e) {
  std::lock_guard<std::mutex> lock(g_asyncMutex);
  g_async.push_back({response, user, e.code, nub::getThreadId()});
}

std::vector<AsyncCall> AsyncCalls() {
  std::lock_guard<std::mutex> lock(g_asyncMutex);
  return g_async;
}

TEST_F(QlinkAppRequests, AsyncCallCallsBackExactlyOnce) {
  std::string ignored;
  EXPECT_EQ(app().asyncCall("im/data", "m0", "q", "user-0", &OnCall, 300), -4);

  Answer a;
  a.code = 9;  // not passed on: the callback gets the transport status
  a.data = "async-answer";
  server_->SetAnswer(qlink::PULL, a);
  ASSERT_TRUE(ConnectAndWait());
  EXPECT_EQ(app().asyncCall("im/data", "m1", "q", "user-1", &OnCall, 5000), 0);
  ASSERT_TRUE(testsupport::WaitFor([] { return AsyncCalls().size() >= 1; }));

  Answer never;
  never.mode = Answer::kNever;
  server_->SetAnswer(qlink::PULL, never);
  EXPECT_EQ(app().asyncCall("im/data", "m2", "q", "user-2", &OnCall, 300), 0);
  ASSERT_TRUE(testsupport::WaitFor([] { return AsyncCalls().size() >= 2; }));
  // A later synchronous round trip: nothing more arrives for the first three.
  server_->SetAnswer(qlink::PULL, a);
  EXPECT_EQ(app().syncCall("im/data", "m3", "q", ignored, 5000), 9);

  const auto calls = AsyncCalls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].code, 0);
  EXPECT_EQ(calls[0].response, "async-answer");
  EXPECT_EQ(calls[0].user, "user-1");
  EXPECT_EQ(calls[1].code, -1);
  EXPECT_EQ(calls[1].response, "");
  EXPECT_EQ(calls[1].user, "user-2");
}

TEST_F(QlinkAppRequests, BindSetsUidAndRejectionChangesNothing) {
  ASSERT_TRUE(ConnectAndWait());
  EXPECT_EQ(app().bind("u-bound", "bind-token", "auth", 5000), 0);
  EXPECT_EQ(app().uid(), "u-bound");
  EXPECT_TRUE(app().isBinded());

  Answer reject;
  reject.code = 7;
  reject.msg = "no";
  server_->SetAnswer(qlink::BIND, reject);
  EXPECT_EQ(app().bind("u-other", "bind-token", "auth", 5000), 7);
  EXPECT_EQ(app().uid(), "u-bound");
  EXPECT_TRUE(app().isBinded());
  EXPECT_TRUE(LoggedPrefix(nub::LOG_WARN, " bind fail. rsp code:7 msg:no mid:"));

  // While the bind is in force the next Connect carries no uid.
  EXPECT_EQ(app().reconnect(), 0);
  ASSERT_TRUE(server_->WaitReceived(qlink::CONNECT, 2));
  std::vector<qlinkpeer::Received> keep;
  EXPECT_EQ(Connects(keep)[1]->uid, "");
}

TEST_F(QlinkAppRequests, FailedUnbindStillClearsTheBind) {
  ASSERT_TRUE(ConnectAndWait());
  ASSERT_EQ(app().bind("u-bound", "t", "a", 5000), 0);
  Answer never;
  never.mode = Answer::kNever;
  server_->SetAnswer(qlink::UNBIND, never);
  EXPECT_EQ(app().unbind("u-bound", 200), -1);
  EXPECT_EQ(app().uid(), "");
  EXPECT_FALSE(app().isBinded());
  const auto unbinds = server_->received(qlink::UNBIND);
  ASSERT_EQ(unbinds.size(), 1u);
  EXPECT_EQ(unbinds[0].as<qlink::Unbind>()->uid, "u-bound");
}

TEST_F(QlinkAppRequests, ServerDropClearsTheBind) {
  app().setAutoConnect(false);
  ASSERT_TRUE(ConnectAndWait());
  ASSERT_EQ(app().bind("u-bound", "t", "a", 5000), 0);
  app().subscribe(&OnStatus<0>, 0);
  ASSERT_TRUE(server_->CloseConnection());
  ASSERT_TRUE(WaitStatuses(1, 0));
  EXPECT_FALSE(app().isBinded());
  EXPECT_EQ(app().uid(), "");
  EXPECT_TRUE(LoggedPrefix(nub::LOG_INFO, "clean bind info."));
}

TEST_F(QlinkAppRequests, PushWithoutOwnHandlerGoesToDefaultOrIsDropped) {
  ASSERT_TRUE(ConnectAndWait());
  qlink::Push push;
  push.traceId = "p1";
  push.topic = "im/data";
  push.data = "one";
  ASSERT_TRUE(server_->SendPush(push, 41));
  ASSERT_TRUE(WaitLoggedPrefix(nub::LOG_WARN, "topic: im/data no handler"));
  EXPECT_TRUE(Data().empty());

  ASSERT_TRUE(app().subscribe("*", &OnData<0>, 0));
  push.data = "two";
  ASSERT_TRUE(server_->SendPush(push, 42));
  ASSERT_TRUE(WaitData(1));
  const auto d = Data()[0];
  EXPECT_EQ(d.key, 0);
  EXPECT_EQ(d.data, "two");
  EXPECT_EQ(d.context.kind, 1);
  EXPECT_EQ(d.context.sequence, 42u);
  EXPECT_EQ(d.context.topic, "im/data");
  EXPECT_EQ(d.context.mid, "p1");
  EXPECT_EQ(d.context.platform, 3);
  EXPECT_EQ(d.context.cid, "c1");
  EXPECT_EQ(d.context.token, kServerToken);
  EXPECT_EQ(d.thread, CoreWorkerThread());
}

void ReplyToCall(const std::string& data, const ms::Context& context) {
  OnData<3>(data, context);
  ms::App::instance().reply("re:" + data, context);
}

void OtherHandler(const std::string& data, const ms::Context& context) { OnData<4>(data, context); }

TEST_F(QlinkAppRequests, ServerCallReachesItsHandlerAndReplyAnswersIt) {
  ASSERT_TRUE(app().subscribe("rtc/data", &ReplyToCall, 3));
  EXPECT_FALSE(app().subscribe("rtc/data", &OtherHandler, 3));
  ASSERT_TRUE(ConnectAndWait());
  qlink::Pull pull;
  pull.traceId = "call-1";
  pull.topic = "rtc/data";
  pull.data = "ping";
  ASSERT_TRUE(server_->SendPull(pull, 5000));
  ASSERT_TRUE(server_->WaitPullResults(1));
  const auto result = server_->pullResults()[0];
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.answer.data, "re:ping");
  const auto d = Data();
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d[0].key, 3);  // the first registration stayed
  EXPECT_EQ(d[0].context.kind, 2);
  EXPECT_EQ(d[0].context.mid, "call-1");
  EXPECT_NE(d[0].context.sequence, 0u);

  // Removed, the topic takes a new callback.
  EXPECT_TRUE(app().subscribe("rtc/data", nullptr, 3));
  EXPECT_TRUE(app().subscribe("rtc/data", &OtherHandler, 4));
  EXPECT_FALSE(app().subscribe(&OnStatus<9>, 9));
}

// Callbacks of keys 2 and 6, which share one of four workers, and of key 3.
std::atomic<int> g_inside{0};
std::atomic<bool> g_overlap{false};
std::atomic<int> g_count26{0};
std::atomic<int> g_count3{0};
std::atomic<bool> g_block{false};
std::atomic<bool> g_blocked{false};
std::mutex g_threadsMutex;
std::set<uint32_t> g_threads26;

void Shared(const std::string&, const ms::Context&) {
  if (g_inside.fetch_add(1) != 0) g_overlap = true;
  {
    std::lock_guard<std::mutex> lock(g_threadsMutex);
    g_threads26.insert(nub::getThreadId());
  }
  if (g_block) {
    g_blocked = true;
    while (g_block) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  } else {
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  g_count26.fetch_add(1);
  g_inside.fetch_sub(1);
}

void Other(const std::string&, const ms::Context&) { g_count3.fetch_add(1); }

class QlinkAppDispatch : public AppFixture {
 protected:
  int WorkThreads() const override { return 4; }

  // One raw write holding n PUSH packets on the topic.
  void SendPushes(const std::string& topic, int n) {
    std::string bytes;
    for (int i = 0; i < n; ++i) {
      qlink::Push push;
      push.traceId = "m";
      push.topic = topic;
      push.data = "d";
      qlink::QlinkPacket packet(qlink::PUSH, 100 + i, &push);
      bytes.append(packet.data(), packet.size());
    }
    ASSERT_TRUE(server_->SendRaw(bytes));
  }
};

TEST_F(QlinkAppDispatch, KeysSharingAWorkerNeverOverlap) {
  ASSERT_TRUE(app().subscribe("a/data", &Shared, 2));
  ASSERT_TRUE(app().subscribe("b/data", &Shared, 6));
  ASSERT_TRUE(ConnectAndWait());
  for (int round = 0; round < 20; ++round) {
    SendPushes("a/data", 5);
    SendPushes("b/data", 5);
  }
  ASSERT_TRUE(testsupport::WaitFor([] { return g_count26 == 200; }, std::chrono::seconds(30)));
  EXPECT_FALSE(g_overlap);
  std::lock_guard<std::mutex> lock(g_threadsMutex);
  ASSERT_EQ(g_threads26.size(), 1u);
  EXPECT_EQ(CallbackWorkerThread(6), CallbackWorkerThread(2));
  EXPECT_EQ(*g_threads26.begin(), CallbackWorkerThread(2));
  EXPECT_NE(CallbackWorkerThread(2), CallbackWorkerThread(3));
}

TEST_F(QlinkAppDispatch, BlockedWorkerDropsBeyondItsLimitWhileOthersReceive) {
  ASSERT_TRUE(app().subscribe("a/data", &Shared, 2));
  ASSERT_TRUE(app().subscribe("c/data", &Other, 3));
  ASSERT_TRUE(ConnectAndWait());
  g_block = true;
  SendPushes("a/data", 1);
  ASSERT_TRUE(testsupport::WaitFor([] { return g_blocked.load(); }));
  const int sent = 5200;
  SendPushes("a/data", sent);
  SendPushes("c/data", 1);
  ASSERT_TRUE(testsupport::WaitFor([] { return g_count3 == 1; }, std::chrono::seconds(30)));
  std::vector<std::pair<unsigned int, unsigned int>> queues;
  nub::ThreadArray::instance().getQueueSize(queues);
  ASSERT_EQ(queues.size(), 4u);
  EXPECT_EQ(queues[2].second, 5001u);  // full: "more than the limit" refuses the next
  g_block = false;
  ASSERT_TRUE(testsupport::WaitFor([] { return g_count26 == 5002; }, std::chrono::seconds(30)));
  EXPECT_LT(g_count26.load(), 1 + sent);
  EXPECT_EQ(g_count3.load(), 1);
}

}  // namespace
}  // namespace apptest
