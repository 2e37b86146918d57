// The older entry points beside the current interface: the scheme Init puts
// in front of a domain, the legacy status numbering and its once-only
// reports, the warning-only calls, the legacy data callbacks, the routed
// calls, the media calls on their io workers and the two utilities.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app_fixture.h"
#include "base/app/src/api.h"
#include "testsupport/dns_fixture.h"
#include "testsupport/namespaces.h"

namespace legacytest {
namespace {

using apptest::CountLogged;
using apptest::LoggedPrefix;
using apptest::WaitLoggedPrefix;

std::mutex g_mutex;
std::vector<std::pair<int, std::string>> g_disconnects;
std::vector<std::pair<std::string, std::string>> g_connects;

void OnDisconnect(int code, const std::string& text) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_disconnects.emplace_back(code, text);
}
void OnConnect(const std::string& cid, const std::string& token) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_connects.emplace_back(cid, token);
}
std::vector<std::pair<int, std::string>> LegacyDisconnects() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_disconnects;
}
std::vector<std::pair<std::string, std::string>> LegacyConnects() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_connects;
}

void StopReachabilityWatch() {
  if (auto monitor = AppleReachAdapater::ReachabilityImpl::shareInstance()) monitor->stop();
}

// ---- the status numbering, fed straight to the legacy status callback

struct StatusStep {
  int code;  // 0 success; 1000: reset as start and stop do
  const char* text;
  bool reported;  // the disconnect callback ran
  int legacy;
  const char* legacyText;
};

TEST(QlinkLegacyStatus, OneTableOfMappingsAndOnceOnlyReports) {
  ASSERT_TRUE(ms::SetConnectCallBack(&OnConnect));
  ms::SetDisconnectCallback(&OnDisconnect);
  ms::Context ctx;
  ctx.cid = "cid-9";
  ctx.token = "tok-9";
  const StatusStep steps[] = {
      {-2000, "io thread busy", true, -22, "io thread busy"},
      {-2000, "io thread busy", false, -22, "io thread busy"},
      {0, "", false, 0, "connect success."},
      {-2000, "io thread busy", true, -22, "io thread busy"},
      {1000, "", false, 0, ""},
      {-2000, "io thread busy", true, -22, "io thread busy"},
      {2, "denied", true, -11, "denied"},
      {2, "denied", true, -11, "denied"},
      {1000, "", false, 0, ""},
      {-4, "connection error", true, -15, "connection error err:-4"},
      {-4, "connection error", false, -15, "connection error err:-4"},
      {-3, "read error", false, -15, "read error err:-3"},
      {-11, "closed", true, -16, "closed"},
      {-1, "timeout", false, -14, "timeout"},
      {-1000, "url is invalid", false, -17, "url is invalid"},
      {7, "server says no", true, 7, "server says no"},
      {-9, "other", false, -9, "other"},
  };
  size_t expected = 0;
  for (size_t i = 0; i < sizeof(steps) / sizeof(steps[0]); ++i) {
    const StatusStep& s = steps[i];
    SCOPED_TRACE(i);
    if (s.code == 1000) {
      ms::resetRecentStatus();
    } else {
      ms::oldSdkOnStatus(ms::AppException(s.code, s.text), ctx);
    }
    if (s.reported) ++expected;
    const auto d = LegacyDisconnects();
    ASSERT_EQ(d.size(), expected);
    if (s.reported) {
      EXPECT_EQ(d.back(), std::make_pair(s.legacy, std::string(s.legacyText)));
    }
    EXPECT_EQ(ms::GetRecentlyLoginErrMsg(), std::make_pair(s.legacy, std::string(s.legacyText)));
  }
  EXPECT_EQ(LegacyConnects(), (std::vector<std::pair<std::string, std::string>>{{"cid-9", "tok-9"}}));
}

TEST(QlinkLegacyStatus, WithoutCallbacksOnlyTheRecordAndAWarning) {
  nub::Log::setLogCallback(&qlinktest::CaptureA, "");
  ms::oldSdkOnStatus(ms::AppException(0, ""), ms::Context());
  ms::oldSdkOnStatus(ms::AppException(-4, "connection error"), ms::Context());
  nub::Log::setLogCallback(nullptr, "");
  EXPECT_EQ(CountLogged(nub::LOG_WARN, "didn't set connect callback."), 1);
  EXPECT_EQ(CountLogged(nub::LOG_WARN, "didn't set disconnect callback."), 1);
  EXPECT_EQ(ms::GetRecentlyLoginErrMsg(), std::make_pair(-15, std::string("connection error err:-4")));
}

// ---- against the test qlink server

class QlinkLegacy : public apptest::AppFixture {
 protected:
  int Start() { return ms::start(gateway_.Url(), "c1", "u1", apptest::kUserToken, ""); }
};

TEST_F(QlinkLegacy, RefusedConnectIsReportedEveryTimeAndSuccessCallsTheConnectCallback) {
  app().setConnectTimeout(300);
  app().subscribe(&apptest::OnStatus<0>, 0);
  ms::SetConnectCallBack(&OnConnect);
  ms::SetDisconnectCallback(&OnDisconnect);
  qlinkpeer::Answer refuse;
  refuse.code = 2;
  refuse.msg = "bad token";
  server_->SetAnswer(qlink::CONNECT, refuse);
  ASSERT_EQ(Start(), 0);
  ASSERT_TRUE(testsupport::WaitFor([] { return LegacyDisconnects().size() >= 2; }, std::chrono::seconds(30)));
  for (const auto& d : LegacyDisconnects()) EXPECT_EQ(d, std::make_pair(-11, std::string("bad token")));

  qlinkpeer::Answer ack;
  ack.cid = "srv-cid";
  ack.token = apptest::kServerToken;
  server_->SetAnswer(qlink::CONNECT, ack);
  ASSERT_TRUE(testsupport::WaitFor([] { return !LegacyConnects().empty(); }, std::chrono::seconds(30)));
  EXPECT_EQ(LegacyConnects()[0], std::make_pair(std::string("srv-cid"), std::string(apptest::kServerToken)));
  EXPECT_EQ(ms::GetRecentlyLoginErrMsg(), std::make_pair(0, std::string("connect success.")));
}

TEST_F(QlinkLegacy, FirstConnectionErrorAfterStartOnly) {
  app().setConnectTimeout(300);
  app().subscribe(&apptest::OnStatus<0>, 0);
  ms::SetDisconnectCallback(&OnDisconnect);
  ms::oldSdkOnStatus(ms::AppException(-4, "connection error"), ms::Context());  // before start
  ASSERT_EQ(LegacyDisconnects().size(), 1u);
  qlinkpeer::Answer never;
  never.mode = qlinkpeer::Answer::kNever;
  server_->SetAnswer(qlink::CONNECT, never);
  ASSERT_EQ(Start(), 0);  // resets the record
  ASSERT_TRUE(apptest::WaitStatuses(2, 0));  // two failed attempts
  ASSERT_TRUE(testsupport::WaitFor([] { return LegacyDisconnects().size() >= 2; }));
  const auto d = LegacyDisconnects();
  ASSERT_EQ(d.size(), 2u);
  EXPECT_EQ(d[1], std::make_pair(-15, std::string("connection error err:-4")));
}

TEST_F(QlinkLegacy, SendDataResults) {
  ASSERT_TRUE(ConnectAndWait());
  ms::Context noTopic;
  noTopic.mid = "m-1";
  auto r = ms::SendData("d", noTopic);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->code, -111);
  EXPECT_EQ(r->msg, "no topic: ");
  EXPECT_EQ(r->mid, "");
  EXPECT_TRUE(LoggedPrefix(nub::LOG_WARN, "no set topic."));

  ms::Context noMid;
  noMid.topic = "t/legacy";
  r = ms::SendData("payload", noMid);
  EXPECT_EQ(r->code, 0);
  EXPECT_EQ(r->mid.size(), 24u);
  EXPECT_EQ(r->msg, r->mid);
  ASSERT_TRUE(server_->WaitReceived(qlink::PUSH));
  bool seen = false;
  for (const auto& p : server_->received(qlink::PUSH))
    if (const auto* push = p.as<qlink::Push>())
      seen |= push->traceId == r->mid && push->topic == "t/legacy" && push->data == "payload";
  EXPECT_TRUE(seen);
  EXPECT_EQ(CountLogged(nub::LOG_WARN,
                        "this function was not recommended, please read the manual to replace it."),
            2);
}

std::atomic<int> g_asyncCalls{0};
void OnAsync(const std::string&, int, int64_t) { ++g_asyncCalls; }

TEST_F(QlinkLegacy, WarningOnlyCalls) {
  ASSERT_TRUE(ConnectAndWait());
  const size_t pulls = server_->received(qlink::PULL).size();
  EXPECT_EQ(ms::AsyncCallCommand("t", "d", 5, &OnAsync, 1000),
            std::make_pair(-1, std::string("function was not recommended")));
  ms::SetUnbind();
  EXPECT_TRUE(LoggedPrefix(nub::LOG_ERROR, "dangerous operation! please check you process logic."));
  EXPECT_TRUE(LoggedPrefix(nub::LOG_WARN, "this function was not recommended"));
  // A synchronous call afterwards is answered, and is the only PULL sent.
  std::string response;
  const auto call = ms::CallCommand("t/echo", "ping", response, 5000);
  EXPECT_EQ(call.first, 0);
  EXPECT_EQ(call.second.size(), 24u);
  EXPECT_EQ(response, "ping");
  EXPECT_EQ(server_->received(qlink::PULL).size(), pulls + 1);
  EXPECT_EQ(g_asyncCalls.load(), 0);
  EXPECT_EQ(CountLogged(nub::LOG_ERROR, "unbind"), 0);
}

std::atomic<int> g_legacyData{0};
void OnLegacyData(const std::string&, const ms::Context&) { ++g_legacyData; }

TEST_F(QlinkLegacy, NullDataCallbackDropsTheDatumWithALogLine) {
  EXPECT_EQ(ms::SetDataCallback("t/null", nullptr), 0);
  EXPECT_EQ(ms::SetDefaultDataCallback(&OnLegacyData), 0);
  ASSERT_TRUE(ConnectAndWait());
  qlink::Push push;
  push.traceId = "mid-null";
  push.topic = "t/null";
  push.data = "x";
  ASSERT_TRUE(server_->SendPush(push, 77));
  ASSERT_TRUE(WaitLoggedPrefix(nub::LOG_WARN, "no callback. topic:t/null mid:mid-null"));
  // Another topic goes to the default one.
  push.traceId = "mid-other";
  push.topic = "t/other";
  ASSERT_TRUE(server_->SendPush(push, 78));
  EXPECT_TRUE(testsupport::WaitFor([] { return g_legacyData.load() == 1; }));
}

TEST_F(QlinkLegacy, RoutedCalls) {
  ASSERT_TRUE(ConnectAndWait());
  const size_t pushes = server_->received(qlink::PUSH).size();
  EXPECT_EQ(ms::rpcOnewayServer("m", "mid-big", std::string(61441, 'x')), ms::ROUTE_ERR_TOO_BIG);
  server_->SetRouteReply(qlinkpeer::TestQlinkServer::RouteReply(0, "sccess", "fine"));
  std::string response;
  EXPECT_EQ(ms::rpcSyncCallServer("work", "mid-sync", "job", response, 5000), 0);
  EXPECT_EQ(response, "fine");
  EXPECT_EQ(server_->received(qlink::PUSH).size(), pushes);
}

// ---- the scheme in front of a domain: what the gateway's port receives first

class FirstBytes {
 public:
  FirstBytes() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0 || ::listen(fd_, 8) != 0) return;
    socklen_t len = sizeof(a);
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { Run(); });
  }
  ~FirstBytes() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    ::close(fd_);
  }
  uint16_t port() const { return port_; }
  std::string first() {
    std::lock_guard<std::mutex> lock(mutex_);
    return first_;
  }

 private:
  void Run() {
    while (!stop_) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 50) <= 0) continue;
      const int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (c < 0) continue;
      pollfd q{c, POLLIN, 0};
      char buf[8] = {};
      ssize_t n = 0;
      if (::poll(&q, 1, 10000) > 0) n = ::recv(c, buf, sizeof(buf), 0);
      ::close(c);
      std::lock_guard<std::mutex> lock(mutex_);
      if (n > 0 && first_.empty()) first_.assign(buf, static_cast<size_t>(n));
    }
  }
  int fd_ = -1;
  uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::string first_;
  std::thread thread_;
};

struct SchemeCase {
  const char* name;
  const char* prefix;  // put in front of "127.0.0.1:<port>"
  bool http;           // EnableHttpProtocol(true) first
  bool tls;            // a ClientHello arrives, else a plain GET
};

// The case's name in GoogleTest's listing.

void PrintTo(const SchemeCase& c, std::ostream* os) { *os << c.name; }

class QlinkLegacyInit : public ::testing::TestWithParam<SchemeCase> {};

TEST_P(QlinkLegacyInit, SchemeOfTheDomain) {
  const SchemeCase& c = GetParam();
  apptest::ScriptedReachability reachability;
  nub::Log::setLogCallback(&qlinktest::CaptureA, "");
  ms::setLogLevel(0);
  FirstBytes gateway;
  ASSERT_NE(gateway.port(), 0);
  if (c.http) ms::EnableHttpProtocol(true);
  const std::string domain = std::string(c.prefix) + "127.0.0.1:" + std::to_string(gateway.port());
  ASSERT_TRUE(ms::Init(domain, "app-legacy", "c1", "u1", "secret-token-0123456789", 3, "{\"k\":\"v\"}"));
  ASSERT_TRUE(testsupport::WaitFor([&] { return !gateway.first().empty(); }, std::chrono::seconds(30)));
  const std::string first = gateway.first();
  if (c.tls) {
    EXPECT_EQ(static_cast<uint8_t>(first[0]), 0x16);
  } else {
    EXPECT_EQ(first.substr(0, 4), "GET ");
  }
  // A second Init keeps the first appid.
  ms::Init(domain, "app-other", "c1", "u1", "t", 9, "");
  EXPECT_EQ(ms::getAppid(), "app-legacy");
  // The token and data stay out of the log.
  EXPECT_TRUE(LoggedPrefix(nub::LOG_DEBUG, "baseInit token:(23)***6789 data:(9 bytes)"));
  for (const auto& l : qlinktest::Captured()) EXPECT_EQ(l.text.find("secret-token"), std::string::npos) << l.text;
  ms::stop();
  ms::destroy();
  StopReachabilityWatch();
  nub::Log::setLogCallback(nullptr, "");
}

INSTANTIATE_TEST_SUITE_P(Cases, QlinkLegacyInit,
                         ::testing::Values(SchemeCase{"Bare", "", false, true},
                                           SchemeCase{"BareWithHttpEnabled", "", true, false},
                                           SchemeCase{"HttpGiven", "http://", false, false},
                                           SchemeCase{"HttpsUpperGiven", "HTTPS://", true, true}),
                         [](const ::testing::TestParamInfo<SchemeCase>& i) { return std::string(i.param.name); });

// A host name that merely contains "http" still gets the scheme: resolved
// through a private hosts file inside a network namespace of its own.
TEST(QlinkLegacyInitHosts, NameContainingHttpGetsTheScheme) {
  const auto r = testsupport::RunInNamespaces({}, [] {
    ASSERT_EQ(testsupport::BindMountText("127.0.0.1 httpbin.example\n", "/etc/hosts"), "");
    apptest::ScriptedReachability reachability;
    FirstBytes gateway;
    ASSERT_NE(gateway.port(), 0);
    ASSERT_TRUE(ms::Init("httpbin.example:" + std::to_string(gateway.port()), "app-hosts", "c1", "u1", "t", 3, ""));
    ASSERT_TRUE(testsupport::WaitFor([&] { return !gateway.first().empty(); }, std::chrono::seconds(30)));
    EXPECT_EQ(static_cast<uint8_t>(gateway.first()[0]), 0x16);
    ms::stop();
    ms::destroy();
    StopReachabilityWatch();
  });
  if (!r.skip.empty()) GTEST_SKIP() << r.skip;
  EXPECT_TRUE(r.child.Ok()) << r.child.out << r.child.err;
}

// ---- media calls

std::atomic<int> g_rtpFrames{0};
std::string g_rtpData;
std::mutex g_rtpMutex;
void OnRtpFrame(int, ms::RtpMediaInfo*, const char* data, int size, uint32_t, const std::string*) {
  std::lock_guard<std::mutex> lock(g_rtpMutex);
  g_rtpData.append(data, static_cast<size_t>(size));
  ++g_rtpFrames;
}

TEST(QlinkMediaCalls, BeforeInitNothingRuns) {
  nub::Log::setLogCallback(&qlinktest::CaptureA, "");
  EXPECT_EQ(ms::rtmpPlay(10000, "rtmp://127.0.0.1/live/x", 1000), -1);
  EXPECT_EQ(ms::rtmpSendRawStream(10000, "ab", 2, ms::RtmpCodecInfo()), -1);
  EXPECT_EQ(ms::rtpGenSsrc(1), 0u);
  ms::RtpSocketEnd end;
  end.ip = "keep";
  end.rtpPort = 7;
  EXPECT_EQ(ms::rtpGetTransport(1, end), -1);
  EXPECT_EQ(end.ip, "keep");
  EXPECT_EQ(end.rtpPort, 7);
  nub::Log::setLogCallback(nullptr, "");
  EXPECT_FALSE(LoggedPrefix(nub::LOG_WARN, "not find rtmp client"));
}

class QlinkMediaCallsLive : public ::testing::Test {
 protected:
  void SetUp() override {
    nub::Log::setLogCallback(&qlinktest::CaptureA, "");
    ASSERT_EQ(ms::init("app-media", 3, 1, 2), 0);
  }
  void TearDown() override {
    ms::destroy();
    StopReachabilityWatch();
    nub::Log::setLogCallback(nullptr, "");
  }
  apptest::ScriptedReachability reachability_;
};

TEST_F(QlinkMediaCallsLive, UnknownIdsAndOrderOnTheWorker) {
  EXPECT_EQ(ms::rtmpSendRawStream(12345, "abc", 3, ms::RtmpCodecInfo()), 0);
  EXPECT_EQ(ms::rtmpRelease(12346), -2026);  // waits, so the send ran before
  std::vector<std::string> order;
  for (const auto& l : qlinktest::Captured())
    if (l.text.rfind("not find rtmp client for client id:", 0) == 0) order.push_back(l.text.substr(35));
  EXPECT_EQ(order, (std::vector<std::string>{"12345", "12346"}));
  ms::RtpSocketEnd end;
  EXPECT_EQ(ms::rtpGetTransport(777, end), -1);
  EXPECT_EQ(ms::rtpGenSsrc(777), 0u);
}

TEST_F(QlinkMediaCallsLive, FramesBetweenTwoTransports) {
  ms::RtpCallback cb;
  cb.dataCallback = &OnRtpFrame;
  ms::RtpTransportInfo info;
  info.localIp = "127.0.0.1";
  const int a = ms::rtpCreateTransport(cb, info, 0, "a");
  const int b = ms::rtpCreateTransport(cb, info, 0, "b");
  if (a < 0 || b < 0)
    for (const auto& l : qlinktest::Captured()) ADD_FAILURE() << l.text;
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  ms::RtpSocketEnd ea, eb;
  ASSERT_EQ(ms::rtpGetTransport(a, ea), 0);
  ASSERT_EQ(ms::rtpGetTransport(b, eb), 0);
  ASSERT_NE(eb.rtpPort, 0);

  ms::MediaDescription send;
  send.direction = 1;
  send.ssrc = 0x1234;
  send.pt = 96;
  send.mime = "H264";
  send.remoteIp = "127.0.0.1";
  send.remoteRtpPort = eb.rtpPort;
  send.remoteRtcpPort = eb.rtcpPort;
  ASSERT_EQ(ms::rtpAddStream(a, send), 0);
  ms::MediaDescription recv = send;
  recv.direction = 2;
  recv.remoteRtpPort = ea.rtpPort;
  recv.remoteRtcpPort = ea.rtcpPort;
  ASSERT_EQ(ms::rtpAddStream(b, recv), 0);

  // Access units of one IDR NAL unit each, Annex B.
  for (uint32_t i = 0; i < 30 && g_rtpFrames.load() == 0; ++i) {
    const std::string au = std::string("\x00\x00\x00\x01\x65", 5) + std::string(200, static_cast<char>('a' + i % 26));
    EXPECT_EQ(ms::rtpSendStream(a, 0x1234, i * 3000, au.data(), static_cast<int>(au.size())), 0);
    testsupport::WaitFor([] { return g_rtpFrames.load() > 0; }, std::chrono::milliseconds(200));
  }
  ASSERT_TRUE(testsupport::WaitFor([] { return g_rtpFrames.load() > 0; }, std::chrono::seconds(20)));
  {
    std::lock_guard<std::mutex> lock(g_rtpMutex);
    EXPECT_NE(g_rtpData.find(std::string(200, 'a')), std::string::npos);
  }
  EXPECT_EQ(ms::rtpDeleteTransport(a), 1);  // transports removed
  EXPECT_EQ(ms::rtpDeleteTransport(b), 1);
}

// ---- utilities

TEST(QlinkLegacyUtil, ToHexAndFri) {
  const unsigned char src[] = {0x0A, 0xFF};
  char dst[5] = {'x', 'x', 'x', 'x', 'x'};
  ms::to_hex(src, 2, dst);
  EXPECT_EQ(std::string(dst, 5), "0AFFx");
  ms::to_hex(src, 0, dst);
  ms::to_hex(src, -1, dst);
  EXPECT_EQ(std::string(dst, 5), "0AFFx");

  nub::Log::setLogCallback(&qlinktest::CaptureA, "");
  ms::generate_fri(0x11223344);
  nub::Log::setLogCallback(nullptr, "");
  EXPECT_TRUE(LoggedPrefix(nub::LOG_INFO, "size:20"));
  EXPECT_TRUE(LoggedPrefix(nub::LOG_INFO, "hex:84 CE 00 04 11 22 33 44 11 22 33 44 11 22 33 44 08 "));
}

}  // namespace
}  // namespace legacytest
