// Reading a blocking call's result and reply into a response record, the
// error texts and the command-rate check, without a server.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "im/src/im_call.h"
#include "im_log_capture.h"

namespace {

using imtest::ImLogCapture;

// The JSON library's own text for what f does.
template <typename F>
std::string JsonText(F f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "no exception";
}

struct ParseCase {
  const char* name;
  int result;
  std::string reply;
  bool throwing;
  int code;
  std::string msg;
  bool parserCalled;
  int logLevel;  // -1: no line expected
  std::string logPrefix;
};

TEST(QlinkImCallParse, ResultAndReplyToResponse) {
  const ParseCase cases[] = {
      {"empty reply", 0, "", false, -1, "data parse to json fail.", false, nub::LOG_WARN, "parse failed. data:"},
      {"not json", 0, "{nope", false, -1, "data parse to json fail.", false, nub::LOG_WARN, "parse failed. data:{nope"},
      {"server code", 0, R"({"data":{"code":7,"message":"m7"}})", false, 7, "m7", false, -1, ""},
      {"no data member", 0, "{}", false, 0, "", true, -1, ""},
      {"code is text", 0, R"({"data":{"code":"x"}})", false, -2,
       JsonText([] { return nub::Json::Value("x").asInt(); }), false, nub::LOG_ERROR, "exception:"},
      {"reply not an object", 0, "[1,2]", false, -2,
       JsonText([] {
         const nub::Json::Value v(nub::Json::arrayValue);
         return v["data"].isNull();
       }),
       false, nub::LOG_ERROR, "exception:"},
      {"parser throws", 0, R"({"data":{"code":0,"message":""}})", true, -2, "p", true, nub::LOG_ERROR, "exception:p"},
      {"code 200 passes whole", 200, "ignored", false, 200, "rpc sync call failed", false, -1, ""},
      {"code 255 passes whole", 255, "", false, 255, "rpc sync call failed", false, -1, ""},
      {"time-out", -1, "", false, -1, "rpc sync call failed", false, -1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ImLogCapture log;
    auto response = std::make_shared<ms::BaseResponse>();
    bool called = false;
    nub::Json::Value seen;
    ms::im::CommonSyncCallParse(c.result, "mid-1", c.reply, response,
                                [&](const nub::Json::Value& data, std::shared_ptr<ms::BaseResponse> r) {
                                  called = true;
                                  seen = data;
                                  EXPECT_EQ(r, response);
                                  if (c.throwing) throw std::runtime_error("p");
                                });
    EXPECT_EQ(response->code, c.code);
    EXPECT_EQ(response->msg, c.msg);
    EXPECT_EQ(response->mid, "mid-1");
    EXPECT_EQ(called, c.parserCalled);
    if (called && !c.throwing) {
      EXPECT_FALSE(seen.isMember("code"));
      EXPECT_EQ(seen.size(), 0u);
    }
    if (c.logLevel >= 0) {
      EXPECT_TRUE(ImLogCapture::Has(c.logLevel, c.logPrefix)) << c.logPrefix;
    }
    if (c.logLevel == nub::LOG_ERROR) {
      EXPECT_TRUE(ImLogCapture::Has(nub::LOG_ERROR, "exception:" + response->msg));
    }
  }
}

TEST(QlinkImCallParse, ParserSeesTheResultMembers) {
  auto response = std::make_shared<ms::BaseResponse>();
  std::vector<unsigned> platforms;
  ms::im::CommonSyncCallParse(0, "m", R"({"data":{"code":0,"message":"ok","platforms":[1,3]}})", response,
                              [&](const nub::Json::Value& data, std::shared_ptr<ms::BaseResponse>) {
                                for (const auto& p : data["platforms"]) platforms.push_back(p.asUInt());
                              });
  EXPECT_EQ(response->code, 0);
  EXPECT_EQ(response->msg, "ok");
  EXPECT_EQ(platforms, (std::vector<unsigned>{1, 3}));
  // Without a parser.
  auto plain = std::make_shared<ms::BaseResponse>();
  ms::im::CommonSyncCallParse(0, "m2", R"({"data":{"code":0,"message":"fine"}})", plain);
  EXPECT_EQ(plain->code, 0);
  EXPECT_EQ(plain->msg, "fine");
  EXPECT_EQ(plain->mid, "m2");
}

TEST(QlinkImErrors, TextsOfCodes) {
  const std::pair<int, const char*> cases[] = {
      {-201, "module no init. please call ms::im::init() init first."},
      {-6, "cmd big packet sending too frequently(1 t/s)."},
      {-5, "cmd packet size must less than 32k."},
      {-123, "sdk not open singchat/groupchat feature. please open it."},
      {-1, "call timeout."},
      {-202, "(err no msg.)"},
      {-21, "(err no msg.)"},
      {0, "(err no msg.)"},
  };
  for (const auto& c : cases) EXPECT_EQ(ms::im::GetErrorMessage(c.first), c.second) << c.first;
  EXPECT_EQ(ms::im::NOT_OPEN_S_OR_G_FEATURE_MSG, ms::im::GetErrorMessage(-123));
}

int64_t g_now = 0;
int64_t FakeNow() { return g_now; }

TEST(QlinkImCmdLimit, SizesAndSpacing) {
  auto& rate = ms::im::cmdRate();
  rate.clock = &FakeNow;
  g_now = 5000000;
  EXPECT_EQ(ms::im::cmdLimitCheck(10240), 0);
  EXPECT_EQ(rate.stamp.load(), 0);
  EXPECT_EQ(ms::im::cmdLimitCheck(32769), -5);
  EXPECT_EQ(rate.stamp.load(), 0);
  EXPECT_EQ(ms::im::cmdLimitCheck(10241), 0);
  EXPECT_EQ(rate.stamp.load(), g_now);
  g_now += 999;
  EXPECT_EQ(ms::im::cmdLimitCheck(32768), -6);
  EXPECT_EQ(rate.stamp.load(), 5000000);
  g_now += 1;
  EXPECT_EQ(ms::im::cmdLimitCheck(32768), 0);
  EXPECT_EQ(rate.stamp.load(), 5001000);
  // An injected spacing.
  rate.intervalMs = 10;
  g_now += 10;
  EXPECT_EQ(ms::im::cmdLimitCheck(20000), 0);
  rate.intervalMs = ms::im::CMD_BIG_INTERVAL_MS;
  rate.clock = nullptr;
  rate.stamp = 0;
}

TEST(QlinkImCallLayer, EnvelopeAndConstants) {
  nub::Json::Value data(nub::Json::objectValue);
  data["uid"] = "u1";
  const nub::Json::Value pack = ms::im::CreatePack(ms::im::NetMethod::GET_LOGIN_PLATFROM, data);
  EXPECT_EQ(pack.size(), 2u);
  EXPECT_EQ(pack["method"].asString(), "getLoginPlatform");
  EXPECT_EQ(pack["data"], data);
  EXPECT_EQ(ms::im::QLINK_IM_MESSAGE, "im/data");
  EXPECT_EQ(ms::im::requestTimeoutMs(), 5000);
  EXPECT_EQ(ms::im::CMD_BIG_INTERVAL_MS, 1000);
}

}  // namespace
