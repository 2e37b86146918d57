// The call layer against the test IM server through the client core: size
// and rate limits, what a request carries, replies, time-outs and the
// call statistics.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <regex>
#include <string>
#include <vector>

#include "../unit/im_log_capture.h"
#include "base/deps/monitor/m_monitor.h"
#include "qlink_base/nub_uuid.h"
#include "qlink_im/im_api.h"
#include "im/src/im_call.h"
#include "im_peer/im_client_fixture.h"
#include "testsupport/wait.h"
#include "im_hooks.h"

namespace {

using impeer::CmdReply;
using impeer::DataReply;
using impeer::ImRequest;

class QlinkImCalls : public impeer::ImClientFixture {
 protected:
  // A command packet of exactly n bytes ("singleCmd" and 17 bytes of frame).
  static std::string CmdOfSize(size_t n) { return ms::im::CreateCmdPack("singleCmd", std::string(n - 17, 'p')); }

  std::vector<ImRequest> Requests() { return server_.Requests(); }

  // Waits until the server has recorded n requests.
  bool WaitRequests(size_t n) { return server_.WaitRequests(n); }
};

struct AsyncResult {
  std::string reply;
  std::string user;
  int code = 0;
};

std::mutex g_async_mutex;
std::vector<AsyncResult> g_async;

void OnAsync(const std::string& reply, const std::string& user, const ms::AppException& status) {
  std::lock_guard<std::mutex> lock(g_async_mutex);
  g_async.push_back({reply, user, status.code});
}

std::vector<AsyncResult> AsyncResults() {
  std::lock_guard<std::mutex> lock(g_async_mutex);
  return g_async;
}

std::atomic<int64_t> g_now{7000000};
int64_t FakeNow() { return g_now.load(); }

TEST_F(QlinkImCalls, DataSizeLimit) {
  imtest::ImLogCapture log;
  std::string out = "untouched";
  EXPECT_EQ(ms::im::IMDataSyncCall("big", "mid-big", std::string(5121, 'd'), out, 5000), -5);
  EXPECT_EQ(out, "untouched");
  // Refused before any log line or statistic.
  mo::PerfStat::PerfItem item;
  EXPECT_FALSE(mo::PerfStat::instance().getResult("big:1", item));
  for (const auto& l : imtest::Lines()) EXPECT_EQ(l.text.find("mid-big"), std::string::npos) << l.text;
  EXPECT_EQ(ms::im::IMDataSyncCall("fits", "mid-fits", std::string(5120, 'd'), out, 5000), 0);
  EXPECT_EQ(out, R"({"data":{"code":0,"message":""}})");
  const auto requests = Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].mid, "mid-fits");
  EXPECT_EQ(requests[0].data.size(), 5120u);
}

TEST_F(QlinkImCalls, CommandSizeAndRateLimits) {
  auto& rate = ms::im::cmdRate();
  rate.clock = &FakeNow;
  CmdReply reply;
  reply.bytes = std::string("\x00\x01\x02", 3);
  server_.SetCmdReply("singleCmd", reply);

  std::string out;
  // Small packets never touch the rate stamp.
  EXPECT_EQ(ms::im::IMCmdSyncCall("singleCmd", "small-1", CmdOfSize(10240), out, 5000), 0);
  EXPECT_EQ(out, reply.bytes);
  EXPECT_EQ(ms::im::IMCmdSyncCall("singleCmd", "small-2", CmdOfSize(10240), out, 5000), 0);
  EXPECT_EQ(rate.stamp.load(), 0);

  EXPECT_EQ(ms::im::IMCmdSyncCall("singleCmd", "big-1", CmdOfSize(10241), out, 5000), 0);
  EXPECT_EQ(rate.stamp.load(), g_now.load());
  g_now += 999;
  EXPECT_EQ(ms::im::IMCmdSyncCall("singleCmd", "big-2", CmdOfSize(10241), out, 5000), -6);
  EXPECT_EQ(rate.stamp.load(), g_now.load() - 999);
  g_now += 1;
  EXPECT_EQ(ms::im::IMCmdSyncCall("singleCmd", "big-3", CmdOfSize(32768), out, 5000), 0);
  g_now += 5000;
  EXPECT_EQ(ms::im::IMCmdSyncCall("singleCmd", "huge", CmdOfSize(32769), out, 5000), -5);
  mo::PerfStat::PerfItem item;
  ASSERT_TRUE(mo::PerfStat::instance().getResult("singleCmd:1", item));
  EXPECT_EQ(item.cnt, 4u);  // the refused packets are not counted

  const auto requests = Requests();
  ASSERT_EQ(requests.size(), 4u);
  const char* const mids[] = {"small-1", "small-2", "big-1", "big-3"};
  for (size_t i = 0; i < requests.size(); ++i) {
    EXPECT_EQ(requests[i].topic, "im/cmd");
    EXPECT_EQ(requests[i].mid, mids[i]);
    EXPECT_TRUE(requests[i].parsed);
    EXPECT_EQ(requests[i].method, "singleCmd");
    EXPECT_EQ(requests[i].pack.flag, std::optional<uint16_t>(0));
  }
}

TEST_F(QlinkImCalls, AsyncAndPushChecksByTopic) {
  const std::string big(6000, 'r');
  // Other topics are not checked.
  EXPECT_EQ(ms::im::IMAsyncCall("rtc/data", "rtcCall", "mid-rtc-a", big, "ctx-1", &OnAsync, 5000), 0);
  EXPECT_EQ(ms::im::IMSyncPush("rtc/data", "rtcPush", "mid-rtc-p", big), 0);
  // Over the limit on "im/data" and "im/cmd": refused, nothing sent.
  EXPECT_EQ(ms::im::IMAsyncCall("im/data", "big", "mid-x", std::string(5121, 'x'), "ctx-x", &OnAsync, 5000), -5);
  EXPECT_EQ(ms::im::IMSyncPush("im/data", "big", "mid-y", std::string(5121, 'x')), -5);
  EXPECT_EQ(ms::im::IMAsyncCall("im/cmd", "big", "mid-z", CmdOfSize(32769), "ctx-z", &OnAsync, 5000), -5);
  EXPECT_EQ(ms::im::IMSyncPush("im/cmd", "big", "mid-w", CmdOfSize(32769)), -5);
  // Within the limit on "im/data".
  EXPECT_EQ(ms::im::IMAsyncCall("im/data", "fits", "mid-ok", std::string(5120, 'f'), "ctx-2", &OnAsync, 5000), 0);

  ASSERT_TRUE(testsupport::WaitFor([] { return AsyncResults().size() >= 2; }, std::chrono::seconds(20)));
  ASSERT_TRUE(server_.qlink().WaitReceived(qlink::PUSH));
  const auto results = AsyncResults();
  ASSERT_EQ(results.size(), 2u);
  for (const auto& r : results) {
    EXPECT_EQ(r.code, 0);
    if (r.user == "ctx-1") {
      EXPECT_EQ(r.reply, big);  // the server echoes other topics
    } else {
      EXPECT_EQ(r.user, "ctx-2");
      EXPECT_EQ(r.reply, R"({"data":{"code":0,"message":""}})");
    }
  }
  const auto pushes = server_.qlink().received(qlink::PUSH);
  ASSERT_EQ(pushes.size(), 1u);
  ASSERT_NE(pushes[0].as<qlink::Push>(), nullptr);
  EXPECT_EQ(pushes[0].as<qlink::Push>()->topic, "rtc/data");
  EXPECT_EQ(pushes[0].as<qlink::Push>()->data, big);
  // Of the module's topics only the fitting call arrived.
  const auto requests = Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].mid, "mid-ok");
}

TEST_F(QlinkImCalls, RequestCarriesTopicMidAndEnvelope) {
  imtest::ImLogCapture log;
  nub::Json::Value data(nub::Json::objectValue);
  data["uid"] = "u1";
  const std::string mid = nub::createUuid();
  const std::string text = ms::im::CreatePack(ms::im::NetMethod::GET_LOGIN_PLATFROM, data).toStyledString();
  DataReply reply;
  reply.message = "fine";
  reply.members["platforms"].append(1);
  reply.members["platforms"].append(4);
  server_.SetDataReply("getLoginPlatform", reply);

  std::string out;
  ASSERT_EQ(ms::im::IMDataSyncCall(ms::im::NetMethod::GET_LOGIN_PLATFROM, mid, text, out, 5000), 0);
  auto response = std::make_shared<ms::BaseResponse>();
  std::vector<unsigned> platforms;
  ms::im::CommonSyncCallParse(0, mid, out, response, [&](const nub::Json::Value& d, std::shared_ptr<ms::BaseResponse>) {
    for (const auto& p : d["platforms"]) platforms.push_back(p.asUInt());
  });
  EXPECT_EQ(response->code, 0);
  EXPECT_EQ(response->msg, "fine");
  EXPECT_EQ(response->mid, mid);
  EXPECT_EQ(platforms, (std::vector<unsigned>{1, 4}));

  const std::string pushMid = nub::createUuid();
  nub::Json::Value ack(nub::Json::objectValue);
  ack["seq"] = 5;
  ASSERT_EQ(ms::im::IMSyncPush("im/data", "recvCmdAck", pushMid, ms::im::CreatePack("recvCmdAck", ack).toStyledString()),
            0);
  ASSERT_TRUE(WaitRequests(2));

  const auto requests = Requests();
  ASSERT_EQ(requests.size(), 2u);
  const std::regex hex24("^[0-9a-f]{24}$");
  EXPECT_EQ(requests[0].kind, qlink::PULL);
  EXPECT_EQ(requests[0].topic, "im/data");
  EXPECT_TRUE(std::regex_match(requests[0].mid, hex24)) << requests[0].mid;
  EXPECT_EQ(requests[0].mid, mid);
  ASSERT_TRUE(requests[0].parsed);
  EXPECT_EQ(requests[0].envelope.size(), 2u);
  EXPECT_EQ(requests[0].envelope["method"].asString(), "getLoginPlatform");
  EXPECT_EQ(requests[0].envelope["data"], data);
  EXPECT_EQ(requests[0].method, "getLoginPlatform");

  EXPECT_EQ(requests[1].kind, qlink::PUSH);
  EXPECT_EQ(requests[1].topic, "im/data");
  EXPECT_EQ(requests[1].mid, pushMid);
  EXPECT_EQ(requests[1].method, "recvCmdAck");
  EXPECT_EQ(requests[1].envelope["data"], ack);

  EXPECT_TRUE(imtest::ImLogCapture::Has(nub::LOG_DEBUG, "topic:im/data mid:" + mid + " method:getLoginPlatform"));
  for (const auto& l : imtest::Lines()) EXPECT_EQ(l.text.find("token"), std::string::npos) << l.text;
}

TEST_F(QlinkImCalls, UnansweredAndFailedCallsAndTheirStatistics) {
  ms::im::setRequestTimeoutMs(400);
  DataReply silent;
  silent.answer = false;
  server_.SetDataReply("silentMethod", silent);
  DataReply failing;
  failing.ackCode = 200;
  server_.SetDataReply("failingMethod", failing);

  struct Case {
    std::string method;
    int result;
    std::string statKey;
    uint32_t err;
  } const cases[] = {
      {"silentMethod", -1, "silentMethod:1", 1},
      {"failingMethod", 200, "failingMethod:1", 1},
      {"answeredMethod", 0, "answeredMethod:1", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method);
    const std::string mid = nub::createUuid();
    std::string out;
    const int result = ms::im::IMDataSyncCall(
        c.method, mid, ms::im::CreatePack(c.method, nub::Json::Value()).toStyledString(), out,
        ms::im::requestTimeoutMs());
    EXPECT_EQ(result, c.result);
    auto response = std::make_shared<ms::BaseResponse>();
    ms::im::CommonSyncCallParse(result, mid, out, response);
    EXPECT_EQ(response->code, c.result);
    EXPECT_EQ(response->msg, c.result == 0 ? "" : "rpc sync call failed");
    EXPECT_EQ(response->mid, mid);
    mo::PerfStat::PerfItem item;
    ASSERT_TRUE(mo::PerfStat::instance().getResult(c.statKey, item));
    EXPECT_EQ(item.cnt, 1u);
    EXPECT_EQ(item.err, c.err);
  }
}

TEST_F(QlinkImCalls, ServerPushesReachTheClient) {
  // The server's push helper on both topics, seen by the core's receivers.
  static std::mutex m;
  static std::vector<std::pair<std::string, std::string>> got;
  auto onData = [](const std::string& data, const ms::Context& ctx) {
    std::lock_guard<std::mutex> lock(m);
    got.push_back({ctx.topic, data});
  };
  ASSERT_TRUE(ms::setRecvCallback("im/data", onData, ms::MODULE_IM));
  ASSERT_TRUE(ms::setRecvCallback("im/cmd", onData, ms::MODULE_IM));
  const std::string cmd = impeer::Write(impeer::WireCommandPack{"singleNotify", std::string("\x02\0\0\0", 4), "", {}});
  ASSERT_TRUE(server_.Push("im/data", R"({"method":"singleChat","data":{}})", "p1"));
  ASSERT_TRUE(server_.Push("im/cmd", cmd, "p2"));
  ASSERT_TRUE(testsupport::WaitFor(
      [] {
        std::lock_guard<std::mutex> lock(m);
        return got.size() >= 2;
      },
      std::chrono::seconds(20)));
  std::lock_guard<std::mutex> lock(m);
  EXPECT_EQ(got[0].first, "im/data");
  EXPECT_EQ(got[1].first, "im/cmd");
  ms::im::CommandPack pack;
  nub::Unpack up(got[1].second.data(), got[1].second.size(), nub::ORDER_LITTLE);
  pack.unmarshal(up);
  EXPECT_EQ(pack.method, "singleNotify");
  EXPECT_EQ(pack.data.size(), 4u);
}

}  // namespace
