// Routed calls between two clients through the test server's relay: client
// B runs in a child process forked before this process starts any thread,
// binds "echo" and answers; this process is client A.
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <memory>
#include <string>

#include "app_fixture.h"
#include "base/app/src/api.h"
#include "base/app/src/router.h"
#include "testsupport/child_process.h"

namespace relaytest {
namespace {

const char kCidB[] = "cid-B";
const char kUidB[] = "uid-B";

void EchoB(const std::string&, const std::string& data, const ms::Context& ctx) {
  ms::rpcReply("B:" + data, ctx);
}

// Reads until a newline or the end; false at the end without a line.
bool ReadLine(int fd, std::string& line) {
  char c;
  for (;;) {
    const ssize_t n = ::read(fd, &c, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    if (c == '\n') return true;
    line += c;
  }
}

// Client B: waits for the gateway's address, connects, binds "echo" and
// serves until the parent closes the pipe.
void RunClientB(int in) {
  apptest::ScriptedReachability reachability;
  std::string url;
  if (!ReadLine(in, url)) return;
  ms::init("app1", 4, 2, 1);
  ms::setSslEnable(false);
  ms::rpcBind("echo", &EchoB);
  ASSERT_EQ(ms::start(url, kCidB, kUidB, "user-token-B", ""), 0);
  std::string rest;
  ReadLine(in, rest);  // the parent's end of the pipe closes
}

// Forks client B first: a base class, so it runs before the fixture's
// members start any thread.
class ForkClientB {
 protected:
  ForkClientB() {
    if (::pipe(pipe_) != 0) return;
    const int in = pipe_[0];
    const int out = pipe_[1];
    child_.reset(new testsupport::ChildProcess({}, [in, out] {
      ::close(out);
      RunClientB(in);
    }));
    ::close(pipe_[0]);
  }
  ~ForkClientB() { ReleaseChild(); }

  void Tell(const std::string& line) {
    const std::string text = line + "\n";
    ASSERT_EQ(::write(pipe_[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }

  // Ends B and checks how it ended.
  void ReleaseChild() {
    if (pipe_[1] >= 0) ::close(pipe_[1]);
    pipe_[1] = -1;
    if (!child_) return;
    const auto& result = child_->Wait();
    EXPECT_TRUE(result.Ok()) << "client B exit " << result.exit_code << " signal " << result.signal << "\n"
                             << result.err;
    child_.reset();
  }

  int pipe_[2] = {-1, -1};
  std::unique_ptr<testsupport::ChildProcess> child_;
};

class QlinkRouteRelay : public ForkClientB, public apptest::AppFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(child_);
    apptest::AppFixture::SetUp();
    qlinkpeer::Answer ack;
    ack.cid = "srv-cid";
    ack.token = apptest::kServerToken;
    ack.perConnection = true;
    server_->SetAnswer(qlink::CONNECT, ack);
    ASSERT_TRUE(ConnectAndWait());
    Tell(gateway_.Url());
    ASSERT_TRUE(server_->WaitPeers(2));
    for (const auto& p : server_->peers())
      if (p.cid == kCidB) b_ = p;
    ASSERT_EQ(b_.cid, kCidB);
  }

  void TearDown() override {
    ReleaseChild();
    apptest::AppFixture::TearDown();
  }

  qlinkpeer::Peer b_;
};

TEST_F(QlinkRouteRelay, CallsReachTheOtherClientByCidUidAndToken) {
  ms::Router& r = ms::Router::instance();
  EXPECT_NE(b_.token, ms::getToken());
  struct Case {
    const char* mid;
    std::function<int(std::string&)> call;
    const char* reply;
  } const cases[] = {
      {"mid-cid", [&](std::string& out) { return r.rpcSyncCallByCid(b_.cid, "echo", "mid-cid", "by-cid", out, 20000); },
       "B:by-cid"},
      {"mid-uid",
       [&](std::string& out) { return r.rpcSyncCallByUid(b_.uid, 258, "echo", "mid-uid", "by-uid", out, 20000); },
       "B:by-uid"},
      {"mid-token",
       [&](std::string& out) { return r.rpcSyncCallByToken(b_.token, "echo", "mid-token", "by-token", out, 20000); },
       "B:by-token"},
  };
  for (const auto& c : cases) {
    std::string response = "untouched";
    EXPECT_EQ(c.call(response), 0) << c.mid;
    EXPECT_EQ(response, c.reply) << c.mid;
  }

  // As the server read them: A's by-uid request and B's replies.
  std::string byUid;
  for (const auto& p : server_->received(qlink::PULL)) {
    const auto* pull = p.as<qlink::Pull>();
    if (pull && pull->traceId == "mid-uid" && p.connId != b_.connId) byUid = pull->data;
  }
  ASSERT_GE(byUid.size(), 5u);
  EXPECT_EQ(byUid.substr(0, 5), std::string("\x02\x03\x00\x00\x00", 5));
  int replies = 0;
  for (const auto& p : server_->received(qlink::PULL_ACK)) {
    if (p.connId != b_.connId) continue;
    const auto* ack = p.as<qlink::PullAck>();
    ASSERT_NE(ack, nullptr);
    ASSERT_GE(ack->data.size(), 12u);
    EXPECT_EQ(ack->data.substr(0, 12), std::string("\x00\x00\x00\x00\x06\x00sccess", 12));
    ++replies;
  }
  EXPECT_EQ(replies, 3);
}

}  // namespace
}  // namespace relaytest
