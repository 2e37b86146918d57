// Request futures and the request helpers, over a small request codec (a
// 64-bit key and a body) against a responder built on the library's server.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "../utils/log_capture.h"
#include "base/deps/net/net_future.h"
#include "base/deps/net/net_interface.h"
#include "base/deps/net/net_tcp_client.h"
#include "tcp_peers.h"

namespace future_cases {

using tcppeer::OnWorker;

// u32 total length (with this 12-byte header), u64 key, body.
struct Request {
  uint64_t sn = 0;
  std::string body;
  void encode(nub::Pack& pk) const {
    pk.push_uint32(static_cast<uint32_t>(12 + body.size()));
    pk.push_uint32(static_cast<uint32_t>(sn >> 32));
    pk.push_uint32(static_cast<uint32_t>(sn));
    for (char c : body) pk.push_uint8(static_cast<uint8_t>(c));
  }
};

std::string Frame(uint64_t sn, const std::string& body) {
  nub::Pack pk;
  Request{sn, body}.encode(pk);
  return pk.str();
}

// Calls f(sn, body) for every whole frame; the bytes consumed.
template <typename F>
int ParseFrames(const char* data, unsigned int size, F f) {
  unsigned int at = 0;
  while (size - at >= 12) {
    nub::Unpack up(data + at, size - at);
    const uint32_t total = up.pop_uint32();
    if (total < 12) return -1;
    if (size - at < total) break;
    const uint64_t high = up.pop_uint32();
    const uint64_t sn = (high << 32) | up.pop_uint32();
    f(sn, std::string(data + at + 12, total - 12));
    at += total;
  }
  return static_cast<int>(at);
}

// Answers "hold" later (when released), closes on "close", echoes the rest.
class Responder : public net::ClientHandler {
 public:
  int onData(net::Connection* c, const char* data, unsigned int size) override {
    return ParseFrames(data, size, [&](uint64_t sn, const std::string& body) {
      ++frames;
      if (body == "hold") {
        held.push_back({c->getConnId(), sn});
      } else if (body == "close") {
        c->close();
      } else {
        c->send(Frame(sn, body));
      }
    });
  }
  void onClose(net::Connection*, int, const char*) override {}
  void onConnected(net::Connection*) override {}
  void onHeartbeat(net::Connection*) override {}
  // On the worker: answers every held request with "late".
  void releaseHeld() {
    for (const auto& h : held) {
      net::Connection* c = net::Manager::get(0)->getConnection(h.first);
      if (c) c->send(Frame(h.second, "late"));
    }
    held.clear();
  }

  std::atomic<int> frames{0};
  std::vector<std::pair<unsigned int, uint64_t>> held;
};

// The reply path of a protocol client: takes the future out of the pending
// table by key, copies the reply in and completes it.
class Caller : public tcppeer::Recorder {
 public:
  int onData(net::Connection* c, const char* data, unsigned int size) override {
    return ParseFrames(data, size, [&](uint64_t sn, const std::string& body) {
      nub::RcVar<net::IFuture> f;
      if (!c->pop(sn, f)) {
        ++unmatched;
        return;
      }
      std::string reply = body;
      net::Promise::VariedResponse<std::string> holder(&reply);
      if (f->getResponse()) f->getResponse()->copy(&holder);
      f->done();
    });
  }
  std::atomic<int> unmatched{0};
};

struct Probe {
  std::atomic<int> calls{0};
  std::atomic<int> code{0};
  std::string reply;
};

void OnReply(int code, Probe*& probe, std::string& reply) {
  probe->code = code;
  probe->reply = reply;
  ++probe->calls;
}

std::atomic<int64_t> g_offset{0};
int64_t ShiftedClock() { return nub::nowMs() + g_offset.load(); }
std::atomic<int64_t> g_fake{0};
int64_t FakeClock() { return g_fake.load(); }

struct Failure {
  int code = 0;
  std::string text;
  bool threw = false;
};

template <typename F>
Failure Catch(F f) {
  Failure out;
  try {
    f();
  } catch (const nub::Exception& e) {
    out.threw = true;
    out.code = e.getCode();
    out.text = e.what();
  }
  return out;
}

class QlinkFuture : public ::testing::Test {
 protected:
  void SetUp() override { nub::Log::setLogCallback(qlinktest::CaptureA, ""); }
  void TearDown() override {
    latch_.release = true;
    tcppeer::StopWorkers();
    net::IFuture::setClock(nullptr);
    nub::Log::setLogCallback(nullptr, "");
  }

  // One io worker, the responder and a connected caller.
  void Connect() {
    net::Framework::start(1);
    responder_ = new Responder();
    server_ = new tcppeer::Server(responder_.get());
    const unsigned short port = tcppeer::Listen(server_.get());
    ASSERT_NE(port, 0);
    caller_ = new Caller();
    ASSERT_TRUE(net::Framework::createTcpClient(caller_.get(), "127.0.0.1", port, 2000, 0));
    ASSERT_TRUE(caller_->WaitConnected());
    id_ = caller_->firstId();
  }

  size_t Pending() {
    size_t n = 99;
    OnWorker(0, [&] {
      net::Connection* c = net::Manager::get(0)->getConnection(id_);
      n = c ? c->pendingCount() : 0;
    });
    return n;
  }

  nub::RcVar<Responder> responder_;
  nub::RcVar<tcppeer::Server> server_;
  nub::RcVar<Caller> caller_;
  unsigned int id_ = 0;
  tcppeer::Latch latch_;
};

TEST_F(QlinkFuture, CallGetsItsReply) {
  Connect();
  std::string reply;
  EXPECT_TRUE(net::Interface(id_).call("7", Request{7, "hello"}, reply, 5000));
  EXPECT_EQ(reply, "hello");
  EXPECT_EQ(Pending(), 0u);
  Probe probe;
  ASSERT_TRUE(net::Interface(id_).async_call("9", &probe, Request{9, "async"}, &OnReply, 5000));
  ASSERT_TRUE(testsupport::WaitFor([&] { return probe.calls.load() == 1; }));
  EXPECT_EQ(probe.code, 0);
  EXPECT_EQ(probe.reply, "async");
}

TEST_F(QlinkFuture, UnansweredCallTimesOutAndALateReplyCompletesNothing) {
  Connect();
  std::string reply;
  const Failure f = Catch([&] { net::Interface(id_).call("8", Request{8, "hold"}, reply, 300); });
  ASSERT_TRUE(f.threw);
  EXPECT_EQ(f.code, -1);
  EXPECT_EQ(f.text, "timeout");
  int warned = 0;
  for (const auto& l : qlinktest::Captured()) {
    if (l.level == nub::LOG_WARN && l.text.rfind("sync future sn: 8 timeout for ", 0) == 0 &&
        l.text.size() > 3 && l.text.compare(l.text.size() - 3, 3, " ms") == 0)
      ++warned;
  }
  EXPECT_EQ(warned, 1);
  EXPECT_EQ(Pending(), 0u) << "the key left the pending table";
  ASSERT_TRUE(OnWorker(0, [&] { responder_->releaseHeld(); }));
  ASSERT_TRUE(testsupport::WaitFor([&] { return caller_->unmatched.load() == 1; }));
  EXPECT_TRUE(reply.empty()) << "the late reply reached the caller's object";
}

TEST_F(QlinkFuture, ServerClosingFailsEveryPendingRequest) {
  Connect();
  Probe first;
  Probe second;
  ASSERT_TRUE(net::Interface(id_).async_call("1", &first, Request{1, "hold"}, &OnReply, 10000));
  ASSERT_TRUE(net::Interface(id_).async_call("2", &second, Request{2, "hold"}, &OnReply, 10000));
  std::string reply;
  const Failure f = Catch([&] { net::Interface(id_).call("3", Request{3, "close"}, reply, 10000); });
  ASSERT_TRUE(f.threw);
  EXPECT_EQ(f.code, -2);
  EXPECT_EQ(f.text, "connection closed");
  ASSERT_TRUE(testsupport::WaitFor([&] { return first.calls.load() == 1 && second.calls.load() == 1; }));
  EXPECT_EQ(first.code, -2);
  EXPECT_EQ(second.code, -2);
  ASSERT_TRUE(OnWorker(0, [] {}));
  EXPECT_EQ(first.calls, 1);
  EXPECT_EQ(second.calls, 1);
  // A request for the gone connection fails at its send task.
  const Failure gone = Catch([&] { net::Interface(id_).call("4", Request{4, "x"}, reply, 10000); });
  EXPECT_EQ(gone.code, -2);
}

TEST_F(QlinkFuture, WaitWithoutConnectionIdThrowsAndLogs) {
  std::string reply;
  const Failure f = Catch([&] { net::Interface(0).call("1", Request{1, "x"}, reply, 1000); });
  ASSERT_TRUE(f.threw);
  EXPECT_EQ(f.code, -4);
  EXPECT_EQ(f.text, "no connection id");
  bool logged = false;
  for (const auto& l : qlinktest::Captured())
    if (l.level == nub::LOG_ERROR && l.text == "no set connection id") logged = true;
  EXPECT_TRUE(logged);
  Probe probe;
  EXPECT_FALSE(net::Interface(0).async_call("2", &probe, Request{2, "x"}, &OnReply, 1000));
  EXPECT_EQ(probe.calls, 0);
}

TEST_F(QlinkFuture, RefusedScheduleFailsAtOnce) {
  // No io worker runs: every send task is refused.
  std::string reply;
  const Failure f = Catch([&] { net::Interface(5).call("1", Request{1, "x"}, reply, 1000); });
  ASSERT_TRUE(f.threw);
  EXPECT_EQ(f.code, -3);
  EXPECT_EQ(f.text, "schedule failed");
  Probe probe;
  EXPECT_FALSE(net::Interface(5).async_call("2", &probe, Request{2, "x"}, &OnReply, 1000));
  EXPECT_EQ(probe.calls, 0) << "a refused request never calls back";
  EXPECT_FALSE(net::Interface(5).oneway(Request{3, "x"}));
}

TEST_F(QlinkFuture, EmptySequenceIsRefused) {
  std::string reply;
  EXPECT_FALSE(net::Interface(5).call("", Request{1, "x"}, reply, 1000));
}

struct TickCase {
  const char* name;
  bool sync;
  int timeout;
  int late;
  int64_t expected;
  int armed;  // -1: nothing armed
};

void PrintTo(const TickCase& c, std::ostream* os) { *os << c.name; }

class QlinkFutureTick : public QlinkFuture, public ::testing::WithParamInterface<TickCase> {};

TEST_P(QlinkFutureTick, ArmsWhatIsLeftOfTheTimeOut) {
  const TickCase& c = GetParam();
  g_fake = 1000000;
  net::IFuture::setClock(&FakeClock);
  int code = 0;
  nub::RcVar<net::IFuture> f;
  if (c.sync)
    f = new net::Future(c.timeout);
  else
    f = new net::AsyncFuture(c.timeout, nullptr, code);
  g_fake += c.late;
  EXPECT_EQ(f->tick(), c.expected);
  EXPECT_EQ(f->armedMs(), c.armed);
  g_fake += 100000;
  EXPECT_EQ(f->tick(), c.expected) << "only the first tick acts";
}

INSTANTIATE_TEST_SUITE_P(Table, QlinkFutureTick,
                         ::testing::Values(TickCase{"Sync300Late", true, 5000, 300, 4700, 4700},
                                           TickCase{"Sync4500Late", true, 5000, 4500, 1000, 1000},
                                           TickCase{"SyncSameMillisecond", true, 500, 0, 500, 500},
                                           TickCase{"Async50Late", false, 200, 50, 150, 150},
                                           TickCase{"Async250Late", false, 200, 250, -50, -1}),
                         [](const ::testing::TestParamInfo<TickCase>& i) { return std::string(i.param.name); });

TEST_F(QlinkFuture, AsyncRequestPastItsTimeOutFailsUnsentAndCallsBackOnce) {
  Connect();
  net::IFuture::setClock(&ShiftedClock);
  ASSERT_TRUE(tcppeer::HoldWorker(0, &latch_));
  Probe probe;
  ASSERT_TRUE(net::Interface(id_).async_call("11", &probe, Request{11, "x"}, &OnReply, 200));
  g_offset += 250;  // the send task starts 250 ms after the request was made
  latch_.release = true;
  ASSERT_TRUE(testsupport::WaitFor([&] { return probe.calls.load() >= 1; }));
  ASSERT_TRUE(OnWorker(0, [] {}));
  EXPECT_EQ(probe.calls, 1);
  EXPECT_EQ(probe.code, -3);
  int busy = 0;
  for (const auto& l : qlinktest::Captured())
    if (l.level == nub::LOG_WARN && l.text == "connid " + std::to_string(id_) + " io busy") ++busy;
  EXPECT_EQ(busy, 1);
  uint64_t sent = 99;
  ASSERT_TRUE(OnWorker(0, [&] { sent = net::Manager::get(0)->getConnection(id_)->getSendBytes(); }));
  EXPECT_EQ(sent, 0u) << "the request went out";
  EXPECT_EQ(Pending(), 0u);
}

TEST_F(QlinkFuture, SendTasksDroppedAtStopReleaseTheirCallers) {
  Connect();
  ASSERT_TRUE(tcppeer::HoldWorker(0, &latch_));
  std::atomic<bool> finished{false};
  Failure f;
  std::thread caller([&] {
    std::string reply;
    f = Catch([&] { net::Interface(id_).call("21", Request{21, "x"}, reply, 5000); });
    finished = true;
  });
  Probe probe;
  ASSERT_TRUE(testsupport::WaitFor([] {
    std::vector<std::pair<unsigned int, unsigned int>> q;
    net::Scheduler::instance().getQueueSize(q);
    return q.size() == 2 && q[1].second == 1;
  }));
  ASSERT_TRUE(net::Interface(id_).async_call("22", &probe, Request{22, "x"}, &OnReply, 5000));
  net::Framework::stop();
  latch_.release = true;
  const bool released = testsupport::WaitFor([&] { return finished.load(); });
  if (!released) caller.detach();
  ASSERT_TRUE(released) << "the synchronous caller hangs";
  caller.join();
  EXPECT_TRUE(f.threw);
  EXPECT_EQ(f.code, -3);
  EXPECT_EQ(f.text, "schedule failed");
  ASSERT_TRUE(testsupport::WaitFor([&] { return probe.calls.load() >= 1; }));
  EXPECT_EQ(probe.code, -3);
  tcppeer::StopWorkers();
  EXPECT_EQ(probe.calls, 1);
}

TEST(QlinkCondition, ResumeBeforeYieldIsNotLost) {
  net::ConditionWrapper c;
  EXPECT_TRUE(c.resume());
  c.yield();  // returns at once
  EXPECT_FALSE(c.resume()) << "nobody waits any more";
  c.init();
  std::atomic<bool> back{false};
  std::thread waiter([&] {
    c.yield();
    back = true;
  });
  EXPECT_TRUE(testsupport::WaitFor([&] { return c.resume() || back.load(); }));
  waiter.join();
  EXPECT_TRUE(back);
}

TEST(QlinkFutureErrors, ExceptionTexts) {
  EXPECT_STREQ(nub::Exception(-1, "timeout").what(), "timeout");
  EXPECT_EQ(std::string(nub::Exception(5, "").what()), nub::getErrorStr(5));
}

}  // namespace future_cases
