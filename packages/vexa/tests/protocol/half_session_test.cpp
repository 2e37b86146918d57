#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "session_fixture.h"
#include "testsupport/log_file.h"
#include "vexa/network/udc/i_unified_data_channel.h"
#include "vexa/network/udc/message_pipe.h"

namespace {

using nlohmann::json;
using session_test::FakeService;
using session_test::TestCipher;

class HalfSessionTest : public session_test::SessionFixture {
 protected:
  void Start() {
    port_ = StartPeer();
    client_ = std::make_unique<vexa::v1::Executor>("Client");
  }
  void Add(const std::shared_ptr<FakeService>& service) {
    ClientExec([&] { services_.Add(service); });
  }
  uint16_t port_ = 0;
};

TEST_F(HalfSessionTest, FeaturesAreEnabledOnlyAfterThePartnerSpeaksAndSorted) {
  Start();
  auto half = MakeHalf(port_);
  ClientExec([&] {
    EXPECT_EQ(half->GetSupportedFeatures(),
              (std::vector<std::string>{"random_heart_beat", "unified_data_channel", "crypto", "repairman",
                                        "multi_path"}));
    for (const auto& f : half->GetSupportedFeatures()) EXPECT_FALSE(half->IsEnabled(f)) << f;
    half->SetPartnerFeatures({"zzz", "unified_data_channel", "multi_path", "crypto", "crypto"});
    EXPECT_TRUE(half->IsEnabled("crypto"));
    EXPECT_TRUE(half->IsEnabled("multi_path"));
    EXPECT_FALSE(half->IsEnabled("Crypto"));
    EXPECT_FALSE(half->IsEnabled("zzz"));
    EXPECT_FALSE(half->IsEnabled("repairman"));
    half.reset();
  });
  EXPECT_FALSE(testsupport::GrepOwnLog("Enabled features: crypto, multi_path, unified_data_channel").empty());
}

TEST_F(HalfSessionTest, InitFillsContextsAndFirstServiceKeepsASharedPartnerEntry) {
  Start();
  auto a = std::make_shared<FakeService>("svc-a", "rcv", "cfg-a", std::vector<std::string>{"f1", "f2"});
  auto b = std::make_shared<FakeService>("svc-b", "rcv", "cfg-b");
  auto c = std::make_shared<FakeService>("svc-c", "rcv-c", "");
  auto d = std::make_shared<FakeService>("svc-d", "rcv-d", "cfg-d");
  for (const auto& s : {a, b, c, d}) Add(s);
  auto half = MakeHalf(port_);
  ClientExec([&] {
    half->SetId("peer-1");
    half->SetPartnerFeatures({"crypto"});
    half->GetCipher() = TestCipher();
    EXPECT_TRUE(half->Pair({vexa::ServiceInfo{"rcv", "svc-a", "", {"f2", "f3"}, json{{"of", "rcv"}}},
                            vexa::ServiceInfo{"rcv-c", "svc-c", "", {}, nullptr},
                            vexa::ServiceInfo{"rcv-d", "svc-d", "", {}, nullptr}}));
    const auto launch = half->Init(vexa::ConnectPolicy{0});
    EXPECT_EQ(launch, (std::map<std::string, std::string>{{"rcv", "cfg-a"}, {"rcv-d", "cfg-d"}}));
    EXPECT_EQ(half->Setup({{"svc-d", R"({"k":1})"}, {"unknown", "{}"}}), (std::set<std::string>{"svc-d"}));
    EXPECT_EQ(d->setups, (std::vector<std::string>{R"(peer-1:{"k":1})"}));
  });
  ASSERT_EQ(a->contexts.size(), 1u);
  const auto& ctx = a->contexts[0];
  EXPECT_EQ(ctx.GetLocalUuid(), "client-uuid");
  EXPECT_EQ(ctx.GetRemoteIp(), "127.0.0.1");
  EXPECT_EQ(ctx.GetHandshakeRemoteIp(), "127.0.0.1");
  EXPECT_EQ(ctx.GetConnectPolicy(), vexa::ConnectPolicy{0});
  EXPECT_EQ(ctx.GetCipher().method, "aes-128-ctr-pkcs7");
  EXPECT_EQ(ctx.GetCipher().key, TestCipher().key);
  EXPECT_EQ(ctx.GetFeatures(), (std::vector<std::string>{"f2"}));
  EXPECT_EQ(ctx.GetLocalConfigInfo(), json({{"of", "svc-a"}}));
  EXPECT_EQ(ctx.GetRemoteConfigInfo(), json({{"of", "rcv"}}));
  EXPECT_TRUE(ctx.GetUdc());
  EXPECT_TRUE(ctx.CheckFeature("f2"));
  EXPECT_EQ(b->inits, (std::vector<std::string>{"peer-1"}));
  EXPECT_EQ(c->inits, (std::vector<std::string>{"peer-1"}));

  // Initialised but never launched: a and b are stopped; c was never
  // initialised, d was launched.
  ClientExec([&] { half.reset(); });
  EXPECT_EQ(a->disconnects, (std::vector<std::string>{"peer-1"}));
  EXPECT_EQ(b->disconnects, (std::vector<std::string>{"peer-1"}));
  EXPECT_TRUE(c->disconnects.empty());
  EXPECT_TRUE(d->disconnects.empty());
  // Contexts outlive the half session with their values.
  EXPECT_EQ(ctx.GetLocalUuid(), "client-uuid");
}

// Whether a service's pipe factory encrypts: its message pipes make an
// encryptor only with a cipher.
class HalfSessionCryptoTest : public HalfSessionTest, public ::testing::WithParamInterface<bool> {};

TEST_P(HalfSessionCryptoTest, FactoryGetsTheCipherOnlyWithCrypto) {
  const bool crypto = GetParam();
  Start();
  auto a = std::make_shared<FakeService>("svc-a", "rcv", "cfg-a");
  a->on_init = [](const vexa::v1::Context& ctx) {
    auto pipe = ctx.GetUdc()->CreateMessagePipe(0);
    EXPECT_TRUE(pipe);
  };
  Add(a);
  auto half = MakeHalf(port_);
  const auto before = testsupport::GrepOwnLog("Create encryptor, method = aes-128-ctr-pkcs7").size();
  ClientExec([&] {
    half->SetId("peer-1");
    half->SetPartnerFeatures(crypto ? std::vector<std::string>{"crypto"} : std::vector<std::string>{"multi_path"});
    half->GetCipher() = TestCipher();
    half->Pair({vexa::ServiceInfo{"rcv", "svc-a", "", {}, nullptr}});
    half->Init(vexa::ConnectPolicy{0});
    half.reset();
  });
  const auto after = testsupport::GrepOwnLog("Create encryptor, method = aes-128-ctr-pkcs7").size();
  if (crypto) {
    EXPECT_GT(after, before);
  } else {
    EXPECT_EQ(after, before);
  }
  ASSERT_EQ(a->contexts.size(), 1u);
  EXPECT_EQ(a->contexts[0].GetCipher().method, "aes-128-ctr-pkcs7");
}

INSTANTIATE_TEST_SUITE_P(CryptoFeature, HalfSessionCryptoTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "WithCrypto" : "WithoutCrypto");
                         });

}  // namespace
