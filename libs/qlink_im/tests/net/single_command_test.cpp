// Single commands against the test IM server: limits and sequence numbers,
// the server's reply on both paths, and every way a command can fail.
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "qlink_im/im_api.h"
#include "im/src/im_call.h"
#include "logged_in_fixture.h"
#include "im_hooks.h"

namespace single_cmd_cases {

using impeer::ImRequest;

struct AsyncOutcome {
  ms::im::SingleCmdReq req;
  ms::im::SingleCmdRsp rsp;
  int code = 0;
  long long seq = 0;
};

imtest::Recorder<AsyncOutcome>& Outcomes() {
  static imtest::Recorder<AsyncOutcome> r;
  return r;
}

void OnAsyncCmd(const ms::im::SingleCmdReq& req, const ms::im::SingleCmdRsp& rsp, int code, long long seq) {
  Outcomes().Add({req, rsp, code, seq});
}

ms::im::SingleCmdReq MakeReq(size_t dataSize) {
  ms::im::SingleCmdReq req;
  req.appid = "im-app";
  req.uids = {"u2", "u3"};
  req.platforms = {1, 3};
  req.data = std::string(dataSize, 'c');
  req.ttl = 60;
  return req;
}

void ExpectSameReq(const ms::im::SingleCmdReq& a, const ms::im::SingleCmdReq& b) {
  EXPECT_EQ(a.appid, b.appid);
  EXPECT_EQ(a.uids, b.uids);
  EXPECT_EQ(a.platforms, b.platforms);
  EXPECT_EQ(a.data, b.data);
  EXPECT_EQ(a.ttl, b.ttl);
}

bool IsMid(const std::string& mid) { return std::regex_match(mid, std::regex("^[0-9a-f]{24}$")); }

const char kTooBig[] = "cmd packet size must less than 32k.";
const char kTooFast[] = "cmd big packet sending too frequently(1 t/s).";

class SingleCommands : public imtest::LoggedInFixture {
 protected:
  void SetUp() override {
    LoggedInFixture::SetUp();
    if (HasFatalFailure()) return;
    ms::im::SetIMSingleCommandAsyncCallback(&OnAsyncCmd);
    impeer::WireSingleCmdRsp rsp;
    rsp.msg = "ok";
    rsp.mid = "srv";
    rsp.offline = {{"u3", 2}};
    rsp.ext = "e";
    server_.SetSingleCmdRsp(rsp);
  }
};

TEST_F(SingleCommands, PayloadPacketAndRateLimits) {
  struct Case {
    size_t size;
    bool async;
    int code;
    std::string msg;
    bool midSet;
    long long seq;
  } const cases[] = {
      {32769, false, -5, kTooBig, false, 0},  // refused before packing
      {32769, true, -5, kTooBig, false, 0},   // and takes no seq
      {32768, false, -5, kTooBig, true, 0},   // the packet check refuses it
      {20000, true, 0, "", true, 1},
      {20000, true, -6, kTooFast, true, 2},  // within 1000 ms: uses up seq 2
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.size) + (c.async ? " async" : " blocking"));
    ms::im::SingleCmdReq req = MakeReq(c.size);
    if (c.async) {
      auto rsp = ms::im::SendIMSingleCommandAsync(req, 0);
      ASSERT_TRUE(rsp);
      EXPECT_EQ(rsp->code, c.code);
      EXPECT_EQ(rsp->msg, c.msg);
      EXPECT_EQ(IsMid(rsp->mid), c.midSet) << rsp->mid;
      EXPECT_EQ(rsp->seq, c.seq);
    } else {
      auto rsp = ms::im::SendIMSingleCommand(req, 0);
      ASSERT_TRUE(rsp);
      EXPECT_EQ(rsp->code, c.code);
      EXPECT_EQ(rsp->msg, c.msg);
      EXPECT_EQ(IsMid(rsp->mid), c.midSet) << rsp->mid;
    }
  }
  ms::im::SingleCmdReq small = MakeReq(10);
  auto next = ms::im::SendIMSingleCommandAsync(small, 0);
  EXPECT_EQ(next->code, 0);
  EXPECT_EQ(next->seq, 3);

  ASSERT_TRUE(Outcomes().WaitCount(2));
  ASSERT_TRUE(WaitSent("singleCmd", 2));
  std::set<long long> seqs;
  for (const auto& o : Outcomes().Get()) {
    EXPECT_EQ(o.code, 0);
    seqs.insert(o.seq);
  }
  EXPECT_EQ(seqs, (std::set<long long>{1, 3}));
  // Only the two commands that passed reached the server.
  const auto sent = Sent("singleCmd");
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(impeer::Read<impeer::WireSingleCmdReq>(sent[0].pack.data).data.size(), 20000u);
  EXPECT_EQ(impeer::Read<impeer::WireSingleCmdReq>(sent[1].pack.data).data.size(), 10u);
  EXPECT_EQ(Outcomes().Get().size(), 2u);
}

TEST_F(SingleCommands, SequenceStartsAtOneAndSendersNeverShareANumber) {
  ms::im::SingleCmdReq req = MakeReq(8);
  auto first = ms::im::SendIMSingleCommandAsync(req, 0);
  auto second = ms::im::SendIMSingleCommandAsync(req, 0);
  EXPECT_EQ(first->code, 0);
  EXPECT_EQ(first->seq, 1);
  EXPECT_EQ(second->seq, 2);
  ASSERT_TRUE(Outcomes().WaitCount(2));
  std::set<long long> called;
  for (const auto& o : Outcomes().Get()) called.insert(o.seq);
  EXPECT_EQ(called, (std::set<long long>{1, 2}));

  // Four senders at once draw 48 distinct numbers.
  std::mutex m;
  std::vector<long long> drawn;
  std::vector<std::thread> senders;
  for (int t = 0; t < 4; ++t)
    senders.emplace_back([&] {
      for (int i = 0; i < 12; ++i) {
        ms::im::SingleCmdReq r = MakeReq(8);
        auto rsp = ms::im::SendIMSingleCommandAsync(r, 0);
        std::lock_guard<std::mutex> lock(m);
        drawn.push_back(rsp->seq);
      }
    });
  for (auto& s : senders) s.join();
  std::set<long long> distinct(drawn.begin(), drawn.end());
  EXPECT_EQ(distinct.size(), 48u);
  EXPECT_EQ(*distinct.begin(), 3);
  EXPECT_EQ(*distinct.rbegin(), 50);
  ASSERT_TRUE(Outcomes().WaitCount(50));
}

TEST_F(SingleCommands, ServerReplyOnBothPaths) {
  ms::im::SingleCmdReq req = MakeReq(40);
  auto rsp = ms::im::SendIMSingleCommand(req, 3);
  EXPECT_EQ(rsp->code, 0);
  EXPECT_EQ(rsp->msg, "ok");
  EXPECT_TRUE(IsMid(rsp->mid)) << rsp->mid;  // the call's, not the server's "srv"
  ASSERT_EQ(rsp->offline.size(), 1u);
  EXPECT_EQ(rsp->offline[0].uid, "u3");
  EXPECT_EQ(rsp->offline[0].platform, 2);
  EXPECT_EQ(rsp->ext, "e");

  auto sent = Sent("singleCmd");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].kind, qlink::PULL);
  EXPECT_EQ(sent[0].topic, "im/cmd");
  EXPECT_EQ(sent[0].mid, rsp->mid);
  EXPECT_EQ(sent[0].pack.flag, std::optional<uint16_t>(3));
  EXPECT_EQ(sent[0].pack.ext, "");
  const auto body = impeer::Read<impeer::WireSingleCmdReq>(sent[0].pack.data);
  EXPECT_EQ(body.appid, req.appid);
  EXPECT_EQ(body.uids, req.uids);
  EXPECT_EQ(body.platforms, req.platforms);
  EXPECT_EQ(body.data, req.data);
  EXPECT_EQ(body.ttl, req.ttl);

  auto async = ms::im::SendIMSingleCommandAsync(req, 3);
  EXPECT_EQ(async->code, 0);
  EXPECT_EQ(async->msg, "");
  ASSERT_TRUE(Outcomes().WaitCount(1));
  const auto got = Outcomes().Get()[0];
  ExpectSameReq(got.req, req);
  EXPECT_EQ(got.code, 0);
  EXPECT_EQ(got.seq, async->seq);
  EXPECT_EQ(got.rsp.mid, "srv");
  EXPECT_EQ(got.rsp.msg, "ok");
  ASSERT_EQ(got.rsp.offline.size(), 1u);
  EXPECT_EQ(got.rsp.offline[0].uid, "u3");
  sent = Sent("singleCmd");
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1].mid, async->mid);
  EXPECT_EQ(sent[1].pack.flag, std::optional<uint16_t>(3));
}

TEST_F(SingleCommands, Failures) {
  struct Case {
    std::string name;
    std::function<void()> arrange;
    int code;
    std::string msg;
    bool callback;  // the asynchronous path reports through the callback
  } const cases[] = {
      {"unreadable reply",
       [&] {
         impeer::CmdReply bad;
         bad.bytes = std::string("\x09\x00sin", 5);
         server_.SetCmdReply("singleCmd", bad);
       },
       -12, "json parse fail.", true},
      {"never answered",
       [&] {
         ms::im::setRequestTimeoutMs(300);
         impeer::CmdReply silent;
         silent.answer = false;
         server_.SetCmdReply("singleCmd", silent);
       },
       -1, "call timeout.", true},
      {"no connection",
       [&] {
         ms::stop();
         ASSERT_TRUE(testsupport::WaitFor([] { return !ms::isOnline(); }, std::chrono::seconds(20)));
       },
       -4, "call fail.", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.arrange();
    ms::im::SingleCmdReq req = MakeReq(16);
    auto rsp = ms::im::SendIMSingleCommand(req, 1);
    EXPECT_EQ(rsp->code, c.code);
    EXPECT_EQ(rsp->msg, c.msg);
    EXPECT_TRUE(IsMid(rsp->mid)) << rsp->mid;

    const size_t before = Outcomes().Get().size();
    auto async = ms::im::SendIMSingleCommandAsync(req, 1);
    EXPECT_TRUE(IsMid(async->mid));
    if (!c.callback) {
      EXPECT_EQ(async->code, c.code);
      EXPECT_EQ(async->msg, c.msg);
      continue;
    }
    EXPECT_EQ(async->code, 0);
    ASSERT_TRUE(Outcomes().WaitCount(before + 1));
    const auto got = Outcomes().Get()[before];
    EXPECT_EQ(got.code, c.code);
    EXPECT_EQ(got.seq, async->seq);
    ExpectSameReq(got.req, req);  // rebuilt from the context
    if (c.code == -1) {
      EXPECT_EQ(got.rsp.mid, "");
      EXPECT_TRUE(got.rsp.offline.empty());
    }
  }
  // Nothing more reached the callback: the refused call has none.
  EXPECT_EQ(Outcomes().Get().size(), 2u);
  EXPECT_TRUE(imtest::ImLogCapture::Has(nub::LOG_ERROR, "rsponse unpack fail. mid:"));
  EXPECT_TRUE(imtest::ImLogCapture::Has(nub::LOG_ERROR, "asyncCall fail. mid:"));
}

}  // namespace single_cmd_cases
