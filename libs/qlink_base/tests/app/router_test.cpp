// The router of routed calls: its payload limit on an injected clock, the
// route records on the wire, calls answered by the server, and calls the
// server relays back to this same client by its cid, uid or token.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "app_fixture.h"
#include "base/app/src/router.h"

namespace routetest {
namespace {

using apptest::LoggedPrefix;
using apptest::WaitLoggedPrefix;
using qlinkpeer::Answer;

ms::Router& router() { return ms::Router::instance(); }

std::atomic<int64_t> g_now{0};
int64_t FakeNow() { return g_now.load(); }

// ---------------------------------------------------------------- limits

struct LimitStep {
  const char* what;
  int64_t at;
  size_t size;
  int result;
  int64_t lastTime;
};

TEST(QlinkRouterLimit, OneTableOnTheInjectedClock) {
  ms::LimitCheck& limit = ms::LimitCheck::instance();
  limit.setClock(&FakeNow);
  const LimitStep steps[] = {
      {"the first large payload passes", 100000, 61440, 0, 100000},
      {"one byte over the maximum", 100100, 61441, ms::ROUTE_ERR_TOO_BIG, 100000},
      {"16,384 bytes are never limited", 100200, 16384, 0, 100000},
      {"16,385 bytes 999 ms after", 100999, 16385, ms::ROUTE_ERR_TOO_SOON, 100000},
      {"16,385 bytes 1000 ms after", 101000, 16385, 0, 101000},
      {"16,384 bytes right after", 101001, 16384, 0, 101000},
      {"16,385 bytes 999 ms after that", 101999, 16385, ms::ROUTE_ERR_TOO_SOON, 101000},
      {"16,385 bytes 1000 ms after that", 102000, 16385, 0, 102000},
  };
  for (const auto& s : steps) {
    g_now = s.at;
    EXPECT_EQ(limit.check(s.size), s.result) << s.what;
    EXPECT_EQ(limit.lastTime(), s.lastTime) << s.what;
  }
  limit.setClock(nullptr);
}

int g_replyCalls = 0;
void NeverCalled(const std::string&, const std::string&, const ms::AppException&) { ++g_replyCalls; }

TEST(QlinkRouterLimit, RequestsAndRepliesShareOneTimeStamp) {
  nub::Log::setLogCallback(&qlinktest::CaptureA, "");
  ms::LimitCheck& limit = ms::LimitCheck::instance();
  limit.setClock(&FakeNow);
  const int64_t t = 5000000;
  g_now = t;
  ms::Context ctx;
  ctx.kind = 2;
  ctx.sequence = 41;
  ctx.mid = "reply-mid";
  // The reply passes the limit (and fails later: no connection).
  EXPECT_EQ(router().rpcReply(std::string(20000, 'r'), ctx), -4);
  EXPECT_EQ(limit.lastTime(), t);

  g_now = t + 500;
  std::string response = "untouched";
  EXPECT_EQ(router().rpcOnewayServer("m", "mid-1", std::string(20000, 'q')), ms::ROUTE_ERR_TOO_SOON);
  EXPECT_EQ(router().rpcSyncCallServer("m", "mid-2", std::string(20000, 'q'), response, 100),
            ms::ROUTE_ERR_TOO_SOON);
  EXPECT_EQ(router().rpcAsyncCallServer("m", "mid-3", std::string(20000, 'q'), "ctx", &NeverCalled, 100),
            ms::ROUTE_ERR_TOO_SOON);
  EXPECT_EQ(router().rpcReply(std::string(20000, 'r'), ctx), ms::ROUTE_ERR_TOO_SOON);
  EXPECT_EQ(response, "untouched");
  EXPECT_TRUE(LoggedPrefix(nub::LOG_ERROR, "sn:41 mid:reply-midp2p data limit. size:20000"));
  EXPECT_TRUE(LoggedPrefix(nub::LOG_ERROR, "method:m type:1 target:p2p data limit. size:20000"));

  g_now = t + 1000;
  EXPECT_EQ(router().rpcOnewayServer("m", "mid-4", std::string(20000, 'q')), -4);
  EXPECT_EQ(limit.lastTime(), t + 1000);
  EXPECT_EQ(g_replyCalls, 0);
  limit.setClock(nullptr);
  nub::Log::setLogCallback(nullptr, "");
}

// ---------------------------------------------------------------- records

TEST(QlinkRouterRecords, RoundTripAndCutInputs) {
  ms::RouteReq req;
  req.platform = 2;
  req.type = ms::ROUTE_UID;
  req.method = "echo";
  req.target = "uid-9";
  req.data = std::string("a\0b", 3);
  nub::Pack pk(nub::ORDER_LITTLE);
  req.serialize(pk);
  const std::string bytes = pk.str();
  EXPECT_EQ(bytes.size(), 11u + 4 + 5 + 3);
  EXPECT_EQ(bytes.substr(0, 7), std::string("\x02\x03\x00\x00\x00\x04\x00", 7));
  ms::RouteReq back;
  nub::Unpack up(bytes.data(), bytes.size(), nub::ORDER_LITTLE);
  back.deserialize(up);
  EXPECT_EQ(back.platform, 2);
  EXPECT_EQ(back.type, 3u);
  EXPECT_EQ(back.method, "echo");
  EXPECT_EQ(back.target, "uid-9");
  EXPECT_EQ(back.data, req.data);
  // Every cut ends inside a field.
  for (size_t n = 0; n < bytes.size(); ++n) {
    ms::RouteReq cut;
    nub::Unpack part(bytes.data(), n, nub::ORDER_LITTLE);
    EXPECT_THROW(cut.deserialize(part), std::exception) << n;
  }

  ms::RouteRsp rsp;
  rsp.code = -7;
  rsp.message = "sccess";
  rsp.data = "payload";
  nub::Pack rp(nub::ORDER_LITTLE);
  rsp.serialize(rp);
  EXPECT_EQ(rp.str().substr(0, 6), std::string("\xF9\xFF\xFF\xFF\x06\x00", 6));
  for (size_t n = 0; n < rp.size(); ++n) {
    ms::RouteRsp cut;
    nub::Unpack part(rp.data(), n, nub::ORDER_LITTLE);
    EXPECT_THROW(cut.deserialize(part), std::exception) << n;
  }
}

// ---------------------------------------------------------------- secrets in the log

const char kRouteToken[] = "route-token-7f3a9c2e41d5";

std::string TokenRequestBytes(const std::string& method, const std::string& data) {
  ms::RouteReq req;
  req.type = ms::ROUTE_TOKEN;
  req.target = kRouteToken;
  req.method = method;
  req.data = data;
  nub::Pack pk(nub::ORDER_LITTLE);
  req.serialize(pk);
  return pk.str();
}

struct TokenCase {
  const char* name;
  std::function<void()> run;
  const char* line;  // the ERROR line the case writes, token masked
};

// Every line of each case, at every level: the token shows only as its
// length and last four characters.
TEST(QlinkRouterSecrets, ErrorLinesMaskTheToken) {
  nub::Log::setLevel(0);
  nub::Log::setLogCallback(&qlinktest::CaptureA, "");
  mo::probe::setRemoteLogObserver(&qlinktest::CaptureFull);
  const std::string big(61441, 'b');
  const std::string full = TokenRequestBytes("nobody-tok", "data");
  const TokenCase cases[] = {
      {"oneway over the limit",
       [&] { EXPECT_EQ(router().rpcOnewayByToken(kRouteToken, "m", "mid-t1", big), ms::ROUTE_ERR_TOO_BIG); },
       "method:m type:4 target:(24)***41d5p2p data limit. size:61441"},
      {"sync call over the limit",
       [&] {
         std::string response;
         EXPECT_EQ(router().rpcSyncCallByToken(kRouteToken, "m", "mid-t2", big, response, 100),
                   ms::ROUTE_ERR_TOO_BIG);
       },
       "method:m type:4 target:(24)***41d5p2p data limit. size:61441"},
      {"async call over the limit",
       [&] {
         EXPECT_EQ(router().rpcAsyncCallByToken(kRouteToken, "m", "mid-t3", big, "ctx", &NeverCalled, 100),
                   ms::ROUTE_ERR_TOO_BIG);
       },
       "method:m type:4 target:(24)***41d5p2p data limit. size:61441"},
      {"request cut inside its data",
       [&] { ms::route_data_callabck(full.substr(0, full.size() - 2), ms::Context()); },
       "up pack data error:pop_fetch_ptr: not enough data. request data: (47 bytes)"},
      {"request for an unbound method",
       [&] { ms::route_data_callabck(full, ms::Context()); },
       "method: nobody-tok no handler. req:type:4 target:(24)***41d5 data:(4 bytes)"},
  };
  const std::string token = kRouteToken;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t before = qlinktest::Captured().size();
    const size_t beforeFull = qlinktest::CapturedFull().size();
    c.run();
    const auto lines = qlinktest::Captured();
    bool found = false;
    for (size_t i = before; i < lines.size(); ++i)
      found = found || (lines[i].level == nub::LOG_ERROR && lines[i].text.rfind(c.line, 0) == 0);
    EXPECT_TRUE(found) << c.line;
    const auto full = qlinktest::CapturedFull();
    EXPECT_GT(full.size(), beforeFull);
    for (size_t i = beforeFull; i < full.size(); ++i)
      EXPECT_EQ(full[i].find(token.substr(0, token.size() - 4)), std::string::npos) << full[i];
  }
  EXPECT_EQ(g_replyCalls, 0);
  mo::probe::setRemoteLogObserver(nullptr);
  nub::Log::setLogCallback(nullptr, "");
}

// ---------------------------------------------------------------- calls over the server

struct Completion {
  std::string response;
  std::string context;
  int code;
  std::string what;
  uint32_t thread;
};
std::mutex g_mutex;
std::vector<Completion> g_completions;

void OnCompletion(const std::string& response, const std::string& context, const ms::AppException& status) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_completions.push_back({response, context, status.code, status.what(), nub::getThreadId()});
}

std::vector<Completion> Completions() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_completions;
}

struct Served {
  std::string method;
  std::string data;
  ms::Context ctx;
  uint32_t thread;
  int which;
};
std::vector<Served> g_served;
std::atomic<int> g_inFlight{0};
std::atomic<int> g_maxInFlight{0};

template <int Which>
void Serve(const std::string& method, const std::string& data, const ms::Context& ctx) {
  const int now = ++g_inFlight;
  if (now > g_maxInFlight) g_maxInFlight = now;
  // Widens the window in which a second callback could overlap this one.
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_served.push_back({method, data, ctx, nub::getThreadId(), Which});
  }
  --g_inFlight;
  if (ctx.kind == 2) ms::Router::instance().rpcReply(std::to_string(Which) + ":" + data, ctx);
}

std::vector<Served> ServedCalls() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_served;
}

std::string RouteRequestBytes(const std::string& method, const std::string& data) {
  ms::RouteReq req;
  req.type = ms::ROUTE_CID;
  req.target = "c1";
  req.method = method;
  req.data = data;
  nub::Pack pk(nub::ORDER_LITTLE);
  req.serialize(pk);
  return pk.str();
}

class QlinkRouter : public apptest::AppFixture {
 protected:
  void SetUp() override {
    apptest::AppFixture::SetUp();
    router();  // registers the route topic before any request arrives
  }

  // The data of the route PULL or PUSH the server read with this mid.
  std::string WireData(int code, const std::string& mid) {
    for (const auto& r : server_->received(code)) {
      if (code == qlink::PULL) {
        const auto* pull = r.as<qlink::Pull>();
        if (pull && pull->traceId == mid) return pull->data;
      } else if (const auto* push = r.as<qlink::Push>()) {
        if (push->traceId == mid) return push->data;
      }
    }
    return "missing";
  }

  bool WaitWire(int code, const std::string& mid) {
    return testsupport::WaitFor([&] { return WireData(code, mid) != "missing"; });
  }
};

TEST_F(QlinkRouter, RequestsOnTheWire) {
  ASSERT_TRUE(ConnectAndWait());
  EXPECT_EQ(router().rpcOnewayByUid("uid-7", 258, "m1", "mid-uid", "d1"), 0);
  EXPECT_EQ(router().rpcOnewayServer("m2", "mid-srv", "d2"), 0);
  EXPECT_EQ(router().rpcOnewayByCid("cid-7", "m3", "mid-cid", ""), 0);
  EXPECT_EQ(router().rpcOnewayByToken("tok-7", "m4", "mid-tok", "d4"), 0);
  struct Expect {
    const char* mid;
    std::string bytes;
  } const expects[] = {
      {"mid-uid", std::string("\x02\x03\x00\x00\x00\x02\x00m1\x05\x00uid-7\x02\x00" "d1", 20)},
      {"mid-srv", std::string("\x00\x01\x00\x00\x00\x02\x00m2\x00\x00\x02\x00" "d2", 15)},
      {"mid-cid", std::string("\x00\x02\x00\x00\x00\x02\x00m3\x05\x00" "cid-7\x00\x00", 18)},
      {"mid-tok", std::string("\x00\x04\x00\x00\x00\x02\x00m4\x05\x00tok-7\x02\x00" "d4", 20)},
  };
  for (const auto& e : expects) {
    ASSERT_TRUE(WaitWire(qlink::PUSH, e.mid)) << e.mid;
    EXPECT_EQ(WireData(qlink::PUSH, e.mid), e.bytes) << e.mid;
  }
  for (const auto& r : server_->received(qlink::PUSH)) EXPECT_EQ(r.as<qlink::Push>()->topic, QLINK_ROUTE_MESSAGE);
}

TEST_F(QlinkRouter, ServerAnswerWithACode) {
  server_->SetRouteReply(qlinkpeer::TestQlinkServer::RouteReply(7, "busy", "busy-data"));
  ASSERT_TRUE(ConnectAndWait());
  std::string response = "untouched";
  EXPECT_EQ(router().rpcSyncCallServer("work", "mid-sync", "job", response, 5000), 7);
  EXPECT_EQ(response, "untouched");
  EXPECT_TRUE(LoggedPrefix(nub::LOG_WARN, "mid: mid-sync routeRsp code: 7 message: busy"));
  ASSERT_TRUE(WaitWire(qlink::PULL, "mid-sync"));
  EXPECT_EQ(WireData(qlink::PULL, "mid-sync"), std::string("\x00\x01\x00\x00\x00\x04\x00work\x00\x00\x03\x00job", 18));

  EXPECT_EQ(router().rpcAsyncCallServer("work", "mid-async", "job", "caller-text", &OnCompletion, 5000), 0);
  ASSERT_TRUE(testsupport::WaitFor([] { return !Completions().empty(); }));
  const auto c = Completions()[0];
  EXPECT_EQ(c.code, 7);
  EXPECT_EQ(c.what, "busy");
  EXPECT_EQ(c.response, "busy-data");
  EXPECT_EQ(c.context, "caller-text");
  EXPECT_TRUE(LoggedPrefix(nub::LOG_WARN, "code: 7 error: busy"));

  // A good answer fills the response.
  server_->SetRouteReply(qlinkpeer::TestQlinkServer::RouteReply(0, "sccess", "fine"));
  EXPECT_EQ(router().rpcSyncCallServer("work", "mid-ok", "job", response, 5000), 0);
  EXPECT_EQ(response, "fine");
}

struct CutReply {
  const char* name;
  size_t keep;  // bytes of the full reply kept
  const char* error;
};
std::ostream& operator<<(std::ostream& os, const CutReply& c) { return os << c.name; }

class QlinkRouterCutReply : public QlinkRouter, public ::testing::WithParamInterface<CutReply> {};

TEST_P(QlinkRouterCutReply, GivesTheDecodeCode) {
  const std::string full = qlinkpeer::TestQlinkServer::RouteReply(0, "sccess", "reply-data");
  server_->SetRouteReply(full.substr(0, GetParam().keep));
  ASSERT_TRUE(ConnectAndWait());
  std::string response = "untouched";
  EXPECT_EQ(router().rpcSyncCallServer("m", "mid-cut", "q", response, 5000), ms::ROUTE_ERR_DECODE);
  EXPECT_EQ(response, "untouched");
  EXPECT_TRUE(LoggedPrefix(nub::LOG_WARN, std::string("mid: mid-cut error: ") + GetParam().error));

  EXPECT_EQ(router().rpcAsyncCallServer("m", "mid-cut-2", "q", "ctx-cut", &OnCompletion, 5000), 0);
  ASSERT_TRUE(testsupport::WaitFor([] { return !Completions().empty(); }));
  const auto c = Completions()[0];
  EXPECT_EQ(c.code, ms::ROUTE_ERR_DECODE);
  EXPECT_EQ(c.what, GetParam().error);
  EXPECT_EQ(c.response, "");
  EXPECT_EQ(c.context, "ctx-cut");
  EXPECT_EQ(Completions().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QlinkRouterCutReply,
    ::testing::Values(CutReply{"Empty", 0, "Deserializer.read_uint32(): not enough data"},
                      CutReply{"InsideCode", 3, "Deserializer.read_uint32(): not enough data"},
                      CutReply{"InsideMessageLength", 5, "Deserializer.read_uint16(): not enough data"},
                      CutReply{"InsideMessage", 9, "pop_fetch_ptr: not enough data"},
                      CutReply{"InsideData", 20, "pop_fetch_ptr: not enough data"}),
    [](const ::testing::TestParamInfo<CutReply>& i) { return std::string(i.param.name); });

TEST_F(QlinkRouter, UnboundMethodIsLoggedAndTheCallerTimesOut) {
  ASSERT_TRUE(ConnectAndWait());
  std::string response = "untouched";
  EXPECT_EQ(router().rpcSyncCallByCid("c1", "nobody", "mid-nobody", "payload", response, 400), -1);
  EXPECT_EQ(response, "untouched");
  EXPECT_TRUE(WaitLoggedPrefix(nub::LOG_ERROR, "method: nobody no handler. req:"));
  EXPECT_TRUE(LoggedPrefix(nub::LOG_WARN, "mid: mid-nobody ret: -1"));
}

TEST_F(QlinkRouter, SecondBindWinsAndNullUnbinds) {
  ASSERT_TRUE(ConnectAndWait());
  ms::rpcBind("twice", &Serve<1>);
  ms::rpcBind("twice", &Serve<2>);
  std::string response;
  EXPECT_EQ(router().rpcSyncCallByCid("c1", "twice", "mid-a", "x", response, 10000), 0);
  EXPECT_EQ(response, "2:x");
  auto served = ServedCalls();
  ASSERT_EQ(served.size(), 1u);
  EXPECT_EQ(served[0].which, 2);
  EXPECT_EQ(served[0].method, "twice");
  EXPECT_EQ(served[0].data, "x");
  EXPECT_EQ(served[0].ctx.kind, 2);
  EXPECT_EQ(served[0].ctx.topic, QLINK_ROUTE_MESSAGE);
  EXPECT_EQ(served[0].ctx.mid, "mid-a");
  EXPECT_TRUE(LoggedPrefix(nub::LOG_INFO, "bind RouteMethod:twice cb addr:"));

  ms::rpcBind("twice", nullptr);
  EXPECT_TRUE(LoggedPrefix(nub::LOG_INFO, "unbind RouteMethod:twice cb addr:0"));
  response = "untouched";
  EXPECT_EQ(router().rpcSyncCallByCid("c1", "twice", "mid-b", "y", response, 400), -1);
  EXPECT_EQ(response, "untouched");
  EXPECT_TRUE(WaitLoggedPrefix(nub::LOG_ERROR, "method: twice no handler. req:"));
  EXPECT_EQ(ServedCalls().size(), 1u);
}

TEST_F(QlinkRouter, CutRequestsAreDroppedAtTheCallee) {
  ASSERT_TRUE(ConnectAndWait());
  ms::rpcBind("m", &Serve<1>);
  const std::string full = RouteRequestBytes("m", "data");
  const size_t cuts[] = {0, 1, 4, 6, 8, full.size() - 1};
  unsigned long long sn = 900;
  for (size_t n : cuts) {
    qlink::Pull pull;
    pull.traceId = "cut-" + std::to_string(n);
    pull.topic = QLINK_ROUTE_MESSAGE;
    pull.data = full.substr(0, n);
    ASSERT_TRUE(server_->SendPull(pull, 400));
    qlink::Push push;
    push.traceId = pull.traceId;
    push.topic = QLINK_ROUTE_MESSAGE;
    push.data = pull.data;
    ASSERT_TRUE(server_->SendPush(push, sn++));
  }
  const size_t count = sizeof cuts / sizeof cuts[0];
  ASSERT_TRUE(server_->WaitPullResults(count));
  for (const auto& r : server_->pullResults()) EXPECT_EQ(r.status, -1);  // never answered
  EXPECT_TRUE(testsupport::WaitFor([&] {
    int n = 0;
    for (const auto& l : qlinktest::Captured())
      n += l.level == nub::LOG_ERROR && l.text.rfind("up pack data error:", 0) == 0;
    return n == static_cast<int>(2 * count);
  }));
  EXPECT_TRUE(ServedCalls().empty());
}

TEST_F(QlinkRouter, CallbacksRunOneAtATimeInArrivalOrderOnWorkKeyOne) {
  ASSERT_TRUE(ConnectAndWait());
  ms::rpcBind("seq", &Serve<1>);
  const int n = 30;
  for (int i = 0; i < n; ++i) {
    qlink::Push push;
    push.traceId = "seq-" + std::to_string(i);
    push.topic = QLINK_ROUTE_MESSAGE;
    push.data = RouteRequestBytes("seq", std::to_string(i));
    ASSERT_TRUE(server_->SendPush(push, 1000 + i));
  }
  ASSERT_TRUE(testsupport::WaitFor([&] { return ServedCalls().size() >= static_cast<size_t>(n); }));
  const uint32_t worker = apptest::CallbackWorkerThread(1);
  const auto served = ServedCalls();
  ASSERT_EQ(served.size(), static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    EXPECT_EQ(served[i].data, std::to_string(i));
    EXPECT_EQ(served[i].ctx.kind, 1);
    EXPECT_EQ(served[i].thread, worker);
  }
  EXPECT_EQ(g_maxInFlight.load(), 1);
}

TEST_F(QlinkRouter, AsyncCallsCallBackOnceOnAnIoThreadForEveryTarget) {
  ASSERT_TRUE(ConnectAndWait());
  ms::rpcBind("echo", &Serve<3>);
  const uint32_t io = apptest::CoreWorkerThread();
  ms::Router& r = router();
  const std::string big(61441, 'b');
  // Too large: refused at once, never called back, for every target kind.
  EXPECT_EQ(r.rpcAsyncCallServer("echo", "big-1", big, "x", &OnCompletion, 5000), ms::ROUTE_ERR_TOO_BIG);
  EXPECT_EQ(r.rpcAsyncCallByCid("c1", "echo", "big-2", big, "x", &OnCompletion, 5000), ms::ROUTE_ERR_TOO_BIG);
  EXPECT_EQ(r.rpcAsyncCallByUid("u1", 3, "echo", "big-3", big, "x", &OnCompletion, 5000), ms::ROUTE_ERR_TOO_BIG);
  EXPECT_EQ(r.rpcAsyncCallByToken(apptest::kServerToken, "echo", "big-4", big, "x", &OnCompletion, 5000),
            ms::ROUTE_ERR_TOO_BIG);
  EXPECT_TRUE(LoggedPrefix(nub::LOG_WARN, "mid: big-4 build pack error: -3004"));

  EXPECT_EQ(r.rpcAsyncCallServer("echo", "a-1", "s", "ctx-server", &OnCompletion, 10000), 0);
  EXPECT_EQ(r.rpcAsyncCallByCid("c1", "echo", "a-2", "c", "ctx-cid", &OnCompletion, 10000), 0);
  EXPECT_EQ(r.rpcAsyncCallByUid("u1", 3, "echo", "a-3", "u", "ctx-uid", &OnCompletion, 10000), 0);
  EXPECT_EQ(r.rpcAsyncCallByToken(apptest::kServerToken, "echo", "a-4", "t", "ctx-token", &OnCompletion, 10000), 0);
  ASSERT_TRUE(testsupport::WaitFor([] { return Completions().size() >= 4; }, std::chrono::seconds(20)));
  // A later round trip: nothing more arrives for the calls above.
  std::string response;
  EXPECT_EQ(r.rpcSyncCallByCid("c1", "echo", "a-5", "z", response, 10000), 0);
  EXPECT_EQ(response, "3:z");

  auto calls = Completions();
  ASSERT_EQ(calls.size(), 4u);
  std::sort(calls.begin(), calls.end(), [](const Completion& a, const Completion& b) { return a.context < b.context; });
  const struct {
    const char* context;
    const char* response;
  } expects[] = {
      {"ctx-cid", "3:c"},
      {"ctx-server", "s"},  // the server's default reply echoes the request's data
      {"ctx-token", "3:t"},
      {"ctx-uid", "3:u"},
  };
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(calls[i].context, expects[i].context);
    EXPECT_EQ(calls[i].code, 0) << calls[i].context;
    EXPECT_EQ(calls[i].response, expects[i].response) << calls[i].context;
    EXPECT_EQ(calls[i].thread, io) << calls[i].context;
  }
}

}  // namespace
}  // namespace routetest
