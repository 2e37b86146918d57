#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../test_util.h"
#include "vexa/base/error_code.h"
#include "vexa/base/version.h"
#include "vexa/protocol/establish_helper.h"

using nlohmann::json;
using vexa::MessageId;

namespace {

vexa::HandShakeRequest SampleRequest() {
  vexa::HandShakeRequest request;
  request.uuid = "u1";
  request.version_name = vexa::kVersionName;
  request.features = {"crypto"};
  request.heart_beat_timeout = 4000;
  request.client_public_key.assign(32, 0x01);
  request.supported_encrypt_methods = {"aes-128-cbc"};
  request.auth_policies["dynamic_pin_code"] = json{{"code", "ABC123"}};
  return request;
}

json Normalised(json j) {
  j["heartBeatConv"] = 0;
  j["pid"] = 0;
  return j;
}

TEST(EstablishHelperTest, HandShakeRequestDump) {
  EXPECT_EQ(Normalised(vexa::Dump(SampleRequest())).dump(),
            R"({"authKey":"ABC123","authPolicies":{"dynamic_pin_code":{"code":"ABC123"}},)"
            R"("clientPublicKey":"AQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQE=","cryptoMethods":["aes-128-cbc"],)"
            R"("encrypt":"AQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQE=","features":["crypto"],"heartBeatConv":0,)"
            R"("heartBeatTimeout":4000,"key":"vorta","pid":0,"safeModeNeeded":false,"servicesInfo":[],)"
            R"("supportedEncryptMethods":["aes-128-cbc"],"uuid":"u1","version":0,"versionName":"R.5.20.12-2264cd"})");
  const json raw = vexa::Dump(SampleRequest());
  EXPECT_EQ(raw.at("pid").get<int>(), vexa::GetPid());
  EXPECT_TRUE(raw.at("heartBeatConv").is_number_unsigned());
}

TEST(EstablishHelperTest, HandShakeRequestOptionalMembers) {
  auto request = SampleRequest();
  auto plain = vexa::Dump(request);
  EXPECT_FALSE(plain.contains("subsessionToken"));
  EXPECT_FALSE(plain.contains("brandInfo"));

  request.auth_policies["subsession_token"] = json{{"token", "T0K"}, {"uuid", "u1"}};
  request.auth_policies["verification_code"] = nullptr;
  request.brand_info = vexa::BrandInfo{"camp", "name"};
  request.services.push_back(vexa::ServiceInfo{"svc", "peer", "R.4.29.0-cc00a5", {"a"}, nullptr});
  const json full = vexa::Dump(request);
  EXPECT_EQ(full.at("subsessionToken"), "T0K");
  EXPECT_EQ(full.at("brandInfo"), json({{"brandCamp", "camp"}, {"brandName", "name"}}));
  EXPECT_EQ(full.at("safeModeNeeded"), true);
  EXPECT_EQ(full.at("authPolicies").at("verification_code"), nullptr);
  EXPECT_EQ(full.at("servicesInfo").at(0).at("majorVersion"), 4);

  // Empty pin code and token are not repeated at the top level.
  request.auth_policies["subsession_token"] = json{{"token", ""}, {"uuid", "u1"}};
  request.auth_policies["dynamic_pin_code"] = json{{"code", ""}};
  request.client_public_key.clear();
  const json empty = vexa::Dump(request);
  EXPECT_FALSE(empty.contains("subsessionToken"));
  EXPECT_FALSE(empty.contains("authKey"));
  EXPECT_EQ(empty.at("encrypt"), "");
  EXPECT_EQ(empty.at("clientPublicKey"), "");
}

TEST(EstablishHelperTest, TwoDumpsDifferOnlyInHeartBeatConv) {
  json first = vexa::Dump(SampleRequest());
  json second = vexa::Dump(SampleRequest());
  first.erase("heartBeatConv");
  second.erase("heartBeatConv");
  EXPECT_EQ(first, second);
}

TEST(EstablishHelperTest, KeyExchangeRequestAndErrorObject) {
  const std::vector<uint8_t> sign{0xde, 0xad, 0xbe, 0xef};
  EXPECT_EQ(vexa::Dump(vexa::KeyExchangeRequest{sign}).dump(), R"({"clientSign":"3q2+7w==","client_sign":"3q2+7w=="})");
  EXPECT_EQ(vexa::Dump(vexa::make_error_code(vexa::Errc::kDeniedByUser)).dump(),
            R"({"category":"vexa","code":-24,"message":"Connection is denied by user"})");
  vexa::ServiceLaunchRequest launch{{"peer", R"({"a":1})"}, {"b", ""}};
  EXPECT_EQ(vexa::Dump(launch).dump(), R"({"b":"","peer":"{\"a\":1}"})");
  EXPECT_EQ(vexa::Dump(vexa::ServiceLaunchRequest{}).dump(), "{}");
}

TEST(EstablishHelperTest, MessageIdDescriptions) {
  const struct {
    uint32_t id;
    const char* text;
  } cases[] = {{0, "ShakeHandRequest"},        {1, "HelloRequest"},           {4, "LaunchServiceRequest"},
               {5, "ExchangeKeyRequest"},      {6, "BrandAuthResult"},        {100, "ShakeHandResponse"},
               {101, "LaunchServiceResponse"}, {103, "HelloResponse"},        {105, "ExchangeKeyResponse"},
               {106, "BrandAuthReply"},        {202, "TransferNotify"},       {203, "HeartBeatTimeoutNotify"},
               {60000, "Error"},               {2, "Unknown"},                {7, "Unknown"},
               {102, "Unknown"},               {60001, "Unknown"},            {0xffffffffu, "Unknown"}};
  for (const auto& c : cases) {
    EXPECT_STREQ(vexa::ToString(static_cast<MessageId>(c.id)), c.text) << c.id;
  }
}

TEST(EstablishHelperTest, HandShakeReplyTable) {
  const std::string key = "AQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQE=";
  const std::vector<uint8_t> key_bytes(32, 0x01);
  const struct {
    const char* name;
    json content;
    std::function<void(const vexa::HandShakeReply&)> check;
  } cases[] = {
      {"first-choice keys",
       json{{"uuid", "r1"},          {"versionName", "R.1.2.3-abcdef"}, {"features", {"a", "b"}},
            {"udpPort", 7000},       {"heartBeatPid", 11},              {"repairmanPid", 12},
            {"multiPathConv", 13},   {"servicesInfo", {{{"id", "peer"}, {"partnerId", "svc"}}}},
            {"serverPublicKey", key}, {"cryptoMethod", "aes-128-ctr"},   {"ips", {"10.0.0.1"}}},
       [&](const vexa::HandShakeReply& r) {
         EXPECT_EQ(r.uuid, "r1");
         EXPECT_EQ(r.version_name, "R.1.2.3-abcdef");
         EXPECT_EQ(r.features, (std::vector<std::string>{"a", "b"}));
         EXPECT_EQ(r.udp_port, 7000);
         EXPECT_EQ(r.heart_beat_pid, 11u);
         EXPECT_EQ(r.repairman_pid, 12u);
         EXPECT_EQ(r.multi_path_conv, 13u);
         ASSERT_EQ(r.services.size(), 1u);
         EXPECT_EQ(r.services[0].id, "peer");
         EXPECT_EQ(r.server_public_key, key_bytes);
         EXPECT_EQ(r.crypto_method, "aes-128-ctr");
         EXPECT_EQ(r.auth_policy_name, "none");
         EXPECT_TRUE(r.auth_policy_content.is_null());
         EXPECT_EQ(r.addresses, (std::vector<std::string>{"10.0.0.1"}));
       }},
      {"alternative keys",
       json{{"uuid", "r1"},     {"version_name", "R.1.2.3-abcdef"}, {"heartBeatPort", 7000}, {"heartBeatConv", 11},
            {"decrypt", key},   {"encryptMethod", "aes-128-ctr"},   {"services", {"svc"}}},
       [&](const vexa::HandShakeReply& r) {
         EXPECT_EQ(r.version_name, "R.1.2.3-abcdef");
         EXPECT_EQ(r.udp_port, 7000);
         EXPECT_EQ(r.heart_beat_pid, 11u);
         ASSERT_EQ(r.services.size(), 1u);
         EXPECT_EQ(r.services[0].id, "");
         EXPECT_EQ(r.services[0].partnerId, "svc");
         EXPECT_EQ(r.server_public_key, key_bytes);
         EXPECT_EQ(r.crypto_method, "aes-128-ctr");
       }},
      {"key without method", json{{"uuid", "r1"}, {"serverPublicKey", key}},
       [](const vexa::HandShakeReply& r) { EXPECT_EQ(r.crypto_method, "aes-128-cbc"); }},
      {"neither key nor method", json{{"uuid", "r1"}},
       [](const vexa::HandShakeReply& r) {
         EXPECT_TRUE(r.crypto_method.empty());
         EXPECT_TRUE(r.server_public_key.empty());
         EXPECT_TRUE(r.services.empty());
         EXPECT_EQ(r.udp_port, 0);
       }},
      {"empty method stays empty", json{{"uuid", "r1"}, {"serverPublicKey", key}, {"cryptoMethod", ""}},
       [](const vexa::HandShakeReply& r) { EXPECT_EQ(r.crypto_method, ""); }},
      {"first-choice key wins", json{{"uuid", "r1"}, {"udpPort", 1}, {"heartBeatPort", 2}, {"versionName", "n"},
                                     {"version_name", "o"}},
       [](const vexa::HandShakeReply& r) {
         EXPECT_EQ(r.udp_port, 1);
         EXPECT_EQ(r.version_name, "n");
       }},
      {"two-member authPolicy",
       json{{"uuid", "r1"}, {"authPolicy", {{"none", nullptr}, {"dynamic_pin_code", {{"x", 1}}}}}},
       [](const vexa::HandShakeReply& r) {
         EXPECT_EQ(r.auth_policy_name, "dynamic_pin_code");
         EXPECT_EQ(r.auth_policy_content, json({{"x", 1}}));
       }},
      {"safeModeCode alone", json{{"uuid", "r1"}, {"safeModeCode", "D1"}},
       [](const vexa::HandShakeReply& r) {
         EXPECT_EQ(r.auth_policy_name, "verification_code");
         EXPECT_EQ(r.auth_policy_content, json({{"code", "D1"}}));
       }},
      {"empty authPolicy falls back to safeModeCode",
       json{{"uuid", "r1"}, {"authPolicy", json::object()}, {"safeModeCode", "D1"}},
       [](const vexa::HandShakeReply& r) { EXPECT_EQ(r.auth_policy_name, "verification_code"); }},
      {"servicesInfo empty", json{{"uuid", "r1"}, {"servicesInfo", json::array()}},
       [](const vexa::HandShakeReply& r) { EXPECT_TRUE(r.services.empty()); }},
      {"largest numbers", json{{"uuid", "r1"}, {"udpPort", 65535}, {"repairmanPid", 4294967295u}},
       [](const vexa::HandShakeReply& r) {
         EXPECT_EQ(r.udp_port, 65535);
         EXPECT_EQ(r.repairman_pid, 4294967295u);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    vexa::HandShakeReply reply;
    ASSERT_TRUE(vexa::Parse(c.content, reply));
    c.check(reply);
  }
}

TEST(EstablishHelperTest, HandShakeReplyFailuresNeverThrow) {
  const char* bad[] = {
      R"({})",
      R"({"uuid":5})",
      R"([])",
      R"("text")",
      R"(null)",
      R"({"uuid":"r","features":"a"})",
      R"({"uuid":"r","features":[1]})",
      R"({"uuid":"r","versionName":7})",
      R"({"uuid":"r","udpPort":"1"})",
      R"({"uuid":"r","udpPort":70000})",
      R"({"uuid":"r","udpPort":-1})",
      R"({"uuid":"r","udpPort":1.5})",
      R"({"uuid":"r","heartBeatPid":4294967296})",
      R"({"uuid":"r","serverPublicKey":"abc"})",
      R"({"uuid":"r","decrypt":"AQ E="})",
      R"({"uuid":"r","serverPublicKey":5})",
      R"({"uuid":"r","cryptoMethod":null})",
      R"({"uuid":"r","authPolicy":[]})",
      R"({"uuid":"r","safeModeCode":1})",
      R"({"uuid":"r","servicesInfo":{}})",
      R"({"uuid":"r","servicesInfo":[{"id":"a"}]})",
      R"({"uuid":"r","services":[1]})",
      R"({"uuid":"r","ips":"1.2.3.4"})",
  };
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    vexa::HandShakeReply reply;
    reply.uuid = "unchanged";
    bool ok = true;
    EXPECT_NO_THROW(ok = vexa::Parse(json::parse(text), reply));
    EXPECT_FALSE(ok);
    EXPECT_EQ(reply.uuid, "unchanged");
  }
  EXPECT_EQ(vexa_test::LogLines("Exception when parse hand share reply: ").size(), std::size(bad));
}

TEST(EstablishHelperTest, ParseLogHidesSecrets) {
  vexa::HandShakeReply reply;
  EXPECT_FALSE(vexa::Parse(json{{"safeModeCode", "SECRETDIGEST"}, {"authPolicy", {{"x", {{"code", "PINPIN"}}}}}},
                           reply));
  EXPECT_TRUE(vexa_test::LogLines("SECRETDIGEST").empty());
  EXPECT_TRUE(vexa_test::LogLines("PINPIN").empty());
  EXPECT_EQ(vexa_test::LogLines(R"("safeModeCode":"***")").size(), 1u);
  EXPECT_EQ(vexa::HideSecrets(json::parse(R"([{"token":"t","code":-5,"a":{"authKey":"k"}}])")),
            json::parse(R"([{"token":"***","code":-5,"a":{"authKey":"***"}}])"));
}

TEST(EstablishHelperTest, KeyExchangeReplyTable) {
  const struct {
    const char* text;
    bool ok;
    std::vector<uint8_t> sign;
    const char* log;
  } cases[] = {
      {R"({"serverSign":"3q2+7w==","server_sign":"AQ=="})", true, {0xde, 0xad, 0xbe, 0xef}, nullptr},
      {R"({"server_sign":"AQ=="})", true, {0x01}, nullptr},
      {R"({})", true, {}, nullptr},
      {R"({"serverSign":5})", false, {}, "Exception when parse key exchange rep: "},
      {R"([])", false, {}, "Exception when parse key exchange rep: "},
      {R"({"serverSign":"3q2+7w="})", false, {}, "Exception when base64::decode exchange rep: "},
      {R"({"server_sign":"3q2-7w=="})", false, {}, "Exception when base64::decode exchange rep: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const size_t before = c.log ? vexa_test::LogLines(c.log).size() : 0;
    vexa::KeyExchangeReply reply;
    EXPECT_EQ(vexa::Parse(json::parse(c.text), reply), c.ok);
    if (c.ok) {
      EXPECT_EQ(reply.server_sign, c.sign);
    }
    if (c.log) {
      EXPECT_EQ(vexa_test::LogLines(c.log).size(), before + 1);
    }
  }
}

TEST(EstablishHelperTest, ServiceLaunchReplyTable) {
  const struct {
    const char* text;
    bool ok;
    size_t size;
  } cases[] = {
      {R"({})", true, 0},
      {R"({"svc":"{}","b":""})", true, 2},
      {R"({"svc":{}})", false, 0},
      {R"({"svc":"x","b":1})", false, 0},
      {R"([])", false, 0},
      {R"(null)", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    vexa::ServiceLaunchReply reply{{"old", "entry"}};
    EXPECT_EQ(vexa::Parse(json::parse(c.text), reply), c.ok);
    if (c.ok) {
      EXPECT_EQ(reply.size(), c.size);
    }
  }
  EXPECT_EQ(vexa_test::LogLines("Exception when parse service launch rep: ").size(), 4u);
}

}  // namespace
