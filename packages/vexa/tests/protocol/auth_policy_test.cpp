#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <thread>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "../test_util.h"
#include "vexa/base/config.h"
#include "vexa/base/error_code.h"
#include "vexa/executor/executor.h"
#include "vexa/protocol/security_manager.h"

using nlohmann::json;
using vexa::Errc;
using vexa::v1::Config;

namespace {

constexpr char kPin[] = "PIN7Q3";
constexpr char kToken[] = "tok-3c1f9a";

// Results given to a ReplyResult, safe to read from the test thread.
class Results {
 public:
  IAuthPolicy::ReplyResult Callable() {
    return [this](std::error_code ec) {
      std::lock_guard<std::mutex> lock(mutex_);
      values_.push_back(ec.value());
    };
  }
  std::vector<int> Get() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return values_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<int> values_;
};

// No secret of these tests may reach the log.
void ExpectNoSecretsLogged(const std::vector<std::string>& secrets) {
  for (const auto& secret : secrets) {
    if (secret.empty()) continue;
    EXPECT_TRUE(vexa_test::LogLines(secret).empty()) << secret;
  }
}

TEST(AuthSettingsTest, DefaultsAndChanges) {
  const std::string master = Config::GetMasterAuthKey();
  ASSERT_EQ(master.size(), 6u);
  for (char ch : master) EXPECT_TRUE(ch >= 'A' && ch <= 'Z') << master;
  EXPECT_EQ(Config::GetVerificationCodeTimeout(), std::chrono::milliseconds(60000));
  Config::SetMasterAuthKey("QQQQQQ");
  Config::SetVerificationCodeTimeout(std::chrono::milliseconds(5));
  EXPECT_EQ(Config::GetMasterAuthKey(), "QQQQQQ");
  EXPECT_EQ(Config::GetVerificationCodeTimeout(), std::chrono::milliseconds(5));
}

TEST(SecurityManagerTest, EnabledPoliciesInOfferOrder) {
  vexa::SecurityManager manager;
  EXPECT_TRUE(manager.GetAuthPolicies().empty());
  manager.SetAuthPolicyEnabled("subsession_token", true);
  manager.SetAuthPolicyEnabled("dynamic_pin_code", true);
  manager.SetAuthPolicyEnabled("manual_confirmation", true);
  EXPECT_EQ(manager.GetAuthPolicies(),
            (std::vector<std::string>{"subsession_token", "manual_confirmation", "dynamic_pin_code"}));
  manager.SetAuthPolicyEnabled("verification_code", true);
  manager.SetAuthPolicyEnabled("manual_confirmation", false);
  EXPECT_EQ(manager.GetAuthPolicies(),
            (std::vector<std::string>{"subsession_token", "verification_code", "dynamic_pin_code"}));
}

TEST(SecurityManagerTest, NoneAndUnknownNamesChangeNothing) {
  vexa::SecurityManager manager;
  manager.SetAuthPolicyEnabled("none", false);
  manager.SetAuthPolicyEnabled("none", true);
  manager.SetAuthPolicyEnabled("Dynamic_Pin_Code", true);
  EXPECT_TRUE(manager.GetAuthPolicies().empty());
  EXPECT_EQ(vexa_test::LogLines("None authentication policy is not allowed to disable").size(), 2u);
  EXPECT_EQ(vexa_test::LogLines("Unknown authentication policy: Dynamic_Pin_Code").size(), 1u);
}

TEST(SecurityManagerTest, UnconfiguredBuildersLogAndBuildNothing) {
  vexa::SecurityManager manager;
  const struct {
    const char* name;
    const char* log;
  } cases[] = {
      {"dynamic_pin_code",
       "Dynamic pin code authentication policy is not available, call ConfigDynamicPinCodeAuthPolicy first"},
      {"subsession_token",
       "Subsession token authentication policy is not available, call ConfigSubsessionTokenAuthPolicy first"},
      {"verification_code",
       "Verification code authentication policy is not available, call ConfigVerificationCodeAuthPolicy first"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(manager.CreateAuthPolicyForClient(c.name, "u1"), nullptr);
    EXPECT_EQ(vexa_test::LogLines(c.log).size(), 1u);
    EXPECT_EQ(vexa_test::LogLines(std::string("Create auth policy for client: ") + c.name).size(), 1u);
  }
  EXPECT_EQ(manager.CreateAuthPolicyForClient("bogus", "u1"), nullptr);
  // Neither is ever offered, both are built when the peer names them.
  EXPECT_NE(manager.CreateAuthPolicyForClient("none", "u1"), nullptr);
  EXPECT_NE(manager.CreateAuthPolicyForClient("manual_confirmation", "u1"), nullptr);
  manager.ConfigDynamicPinCodeAuthPolicy(kPin);
  auto pin = manager.CreateAuthPolicyForClient("dynamic_pin_code", "u1");
  ASSERT_NE(pin, nullptr);
  EXPECT_EQ(pin->MakeRequest(), json({{"code", kPin}}));
  ExpectNoSecretsLogged({kPin});
}

TEST(SecurityManagerTest, WithSafeModeOnlyEnabledPoliciesAreBuilt) {
  vexa::SecurityManager manager;
  manager.ConfigVerificationCodeAuthPolicy([](vexa::VerificationCodeChecker) {});
  manager.ConfigDynamicPinCodeAuthPolicy(kPin);
  manager.SetAuthPolicyEnabled("verification_code", true);
  EXPECT_NE(manager.CreateAuthPolicyForClient("verification_code", "u1"), nullptr);
  EXPECT_EQ(manager.CreateAuthPolicyForClient("none", "u1"), nullptr);
  EXPECT_EQ(manager.CreateAuthPolicyForClient("manual_confirmation", "u1"), nullptr);
  EXPECT_EQ(manager.CreateAuthPolicyForClient("dynamic_pin_code", "u1"), nullptr);
  manager.SetAuthPolicyEnabled("dynamic_pin_code", true);
  EXPECT_NE(manager.CreateAuthPolicyForClient("dynamic_pin_code", "u1"), nullptr);
  manager.SetAuthPolicyEnabled("verification_code", false);
  EXPECT_NE(manager.CreateAuthPolicyForClient("none", "u1"), nullptr);
}

// Policies and their timers run on an executor's Core unit.
class AuthPolicyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Config::SetFirstSalt("abcdef");
    Config::SetSecondSalt("ghijklm");
    Config::SetVerificationCodeTimeout(std::chrono::milliseconds(300));
  }
  void TearDown() override {
    executor_.reset();
    ExpectNoSecretsLogged({kPin, kToken, vexa::VerificationCodeAuthPolicy::Digest(1234), Config::GetMasterAuthKey()});
  }

  void OnCore(std::function<void()> fn) { executor_->Exec("AuthPolicyTest", std::move(fn)); }

  std::unique_ptr<vexa::v1::Executor> executor_ = std::make_unique<vexa::v1::Executor>("Policy");
};

TEST_F(AuthPolicyTest, ConnectingSideTable) {
  vexa::VerificationCodeChecker checker;
  const struct {
    std::function<std::unique_ptr<IAuthPolicy>()> make;
    const char* name;
    json request;
    bool wait_request;
    bool wait_reply;
    bool immediate_reply;
  } cases[] = {
      {[] { return vexa::NoneAuthPolicy::Builder().BuildForClient(); }, "none", nullptr, false, false, true},
      {[] { return std::make_unique<vexa::SubsessionTokenAuthPolicy>(nullptr, "u1", kToken); }, "subsession_token",
       json{{"token", kToken}, {"uuid", "u1"}}, false, false, true},
      {[] { return std::make_unique<vexa::DynamicPinCodeAuthPolicy>(kPin); }, "dynamic_pin_code",
       json{{"code", kPin}}, false, false, true},
      {[] { return vexa::ManualConfirmationAuthPolicy::Builder().BuildForClient(); }, "manual_confirmation",
       json{{"username", ""}}, true, false, true},
      {[&checker] {
         return std::make_unique<vexa::VerificationCodeAuthPolicy>(
             "", [&checker](vexa::VerificationCodeChecker c) { checker = std::move(c); });
       },
       "verification_code", nullptr, false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Results results;
    OnCore([&] {
      auto policy = c.make();
      EXPECT_EQ(policy->GetName(), c.name);
      EXPECT_EQ(policy->MakeRequest(), c.request);
      EXPECT_EQ(policy->NeedWaitWhenHandleRequest(), c.wait_request);
      EXPECT_EQ(policy->NeedWaitWhenHandleReply(), c.wait_reply);
      policy->HandleReply(json{{"code", vexa::VerificationCodeAuthPolicy::Digest(1234)}}, results.Callable());
      EXPECT_EQ(results.Get(), c.immediate_reply ? std::vector<int>{0} : std::vector<int>{});
    });
  }
  EXPECT_TRUE(checker);
  EXPECT_EQ(vexa_test::LogLines("Make dynamic pin code request, code = ***").size(), 1u);
  EXPECT_EQ(vexa_test::LogLines("Make subsession token request, token = ***").size(), 1u);
}

TEST_F(AuthPolicyTest, PinCodeRequestTable) {
  OnCore([&] {
    Config::SetMasterAuthKey("MSTRKY");
    const struct {
      json request;
      int expected;
    } cases[] = {
        {json{{"code", "WRONG1"}}, -5}, {json{{"code", kPin}}, 0},     {json{{"code", "MSTRKY"}}, 0},
        {json::object(), -5},           {nullptr, -5},                 {json{{"code", ""}}, -5},
        {json{{"code", 123456}}, -9},   {json{{"code", "pin7q3"}}, -5},
    };
    vexa::DynamicPinCodeAuthPolicy policy(kPin);
    for (const auto& c : cases) {
      SCOPED_TRACE(c.request.dump());
      Results results;
      policy.HandleRequest(c.request, results.Callable());
      EXPECT_EQ(results.Get(), std::vector<int>{c.expected});
    }
    EXPECT_GE(vexa_test::LogLines("Handle dynamic pin code  request, code = ***").size(), 1u);

    // A configured code equal to the master code accepts anything; an empty
    // master code setting turns the master code off.
    Results any;
    vexa::DynamicPinCodeAuthPolicy("MSTRKY").HandleRequest(json{{"code", "OTHER1"}}, any.Callable());
    EXPECT_EQ(any.Get(), std::vector<int>{0});
    Config::SetMasterAuthKey("");
    Results off;
    policy.HandleRequest(json{{"code", ""}}, off.Callable());
    EXPECT_EQ(off.Get(), std::vector<int>{-5});
    ExpectNoSecretsLogged({"MSTRKY", "WRONG1"});
  });
}

TEST_F(AuthPolicyTest, ManualConfirmationAcceptingSide) {
  OnCore([&] {
    struct Asked {
      std::string user;
      int64_t limit = 0;
      std::function<void(bool)> decide;
    };
    for (bool decision : {true, false}) {
      Asked asked;
      Results results;
      vexa::ManualConfirmationAuthPolicy policy([&asked](const std::string& user, int64_t limit,
                                                         std::function<void(bool)> decide) {
        asked = {user, limit, std::move(decide)};
      });
      policy.HandleRequest(json{{"username", "alice"}}, results.Callable());
      EXPECT_EQ(asked.user, "alice");
      EXPECT_EQ(asked.limit, 60);
      EXPECT_TRUE(results.Get().empty());
      asked.decide(decision);
      asked.decide(!decision);  // counted once
      EXPECT_EQ(results.Get(), std::vector<int>{decision ? 0 : -24});
    }
    EXPECT_EQ(vexa_test::LogLines("Manual confirmation result: true").size(), 1u);
    EXPECT_EQ(vexa_test::LogLines("Manual confirmation result: false").size(), 1u);

    Asked late;
    Results results;
    auto policy = std::make_unique<vexa::ManualConfirmationAuthPolicy>(
        [&late](const std::string&, int64_t, std::function<void(bool)> decide) { late.decide = std::move(decide); });
    policy->HandleRequest(json{{"username", "bob"}}, results.Callable());
    policy.reset();
    late.decide(true);
    EXPECT_TRUE(results.Get().empty());

    for (const json& bad : {json::object(), json{{"username", 5}}, json(nullptr), json::array()}) {
      Results r;
      bool asked = false;
      vexa::ManualConfirmationAuthPolicy p([&asked](const std::string&, int64_t, std::function<void(bool)>) {
        asked = true;
      });
      EXPECT_NO_THROW(p.HandleRequest(bad, r.Callable()));
      EXPECT_EQ(r.Get(), std::vector<int>{-9});
      EXPECT_FALSE(asked);
    }
  });
}

TEST_F(AuthPolicyTest, DigestOverTheSaltSettings) {
  EXPECT_EQ(vexa::VerificationCodeAuthPolicy::Digest(1234),
            "66C49EEA33A53548E93B75D6BB2DEB8E8BFF25915273720A066C49569CEC68CF");
  EXPECT_EQ(vexa::VerificationCodeAuthPolicy::Digest(-5),
            "D6C63B9464DDEC46283BD7188D436FC24350B1338D99DEC4E4C48A2BA73605D6");
  EXPECT_EQ(vexa::Sha256Sum(""), "E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855");
}

TEST_F(AuthPolicyTest, AcceptingSideRepliesWithDigestOfGeneratedCode) {
  OnCore([&] {
    vexa::VerificationCodeAuthPolicy::Builder builder;
    for (int i = 0; i < 20; ++i) {
      int code = 0;
      auto policy = builder.Build(code);
      EXPECT_GE(code, 1);
      EXPECT_LE(code, 9999);
      EXPECT_EQ(policy->MakeReply(), json({{"code", vexa::VerificationCodeAuthPolicy::Digest(code)}}));
      Results results;
      policy->HandleRequest(nullptr, results.Callable());
      EXPECT_EQ(results.Get(), std::vector<int>{0});
    }
    EXPECT_EQ(vexa_test::LogLines("Make verification code reply, code = ***").size(), 20u);
  });
}

// A connecting-side verification policy whose checker the test holds.
class VerificationCodePolicyTest : public AuthPolicyTest {
 protected:
  void Start(const json& reply) {
    OnCore([&] {
      policy_ = std::make_unique<vexa::VerificationCodeAuthPolicy>(
          "", [this](vexa::VerificationCodeChecker c) { checker_ = std::move(c); });
      policy_->HandleReply(reply, results_.Callable());
    });
  }
  bool Enter(int code) {
    return executor_->Exec("VerificationCodePolicyTest::Enter", [&] { return checker_(code); });
  }
  void TearDown() override {
    OnCore([this] { policy_.reset(); });
    AuthPolicyTest::TearDown();
  }

  std::unique_ptr<vexa::VerificationCodeAuthPolicy> policy_;
  vexa::VerificationCodeChecker checker_;
  Results results_;
  // After SetUp: the digest depends on the salt settings.
  static json Reply() { return json{{"code", vexa::VerificationCodeAuthPolicy::Digest(1234)}}; }
};

TEST_F(VerificationCodePolicyTest, WrongThenRightGivesOneSuccess) {
  Config::SetVerificationCodeTimeout(std::chrono::seconds(20));
  Start(Reply());
  ASSERT_TRUE(checker_);
  EXPECT_FALSE(Enter(4321));
  EXPECT_TRUE(results_.Get().empty());
  EXPECT_TRUE(Enter(1234));
  EXPECT_EQ(results_.Get(), std::vector<int>{0});
  // A second right code comes too late.
  EXPECT_FALSE(Enter(1234));
  EXPECT_EQ(results_.Get(), std::vector<int>{0});
  EXPECT_EQ(vexa_test::LogLines("Wrong verification code, input = ***, wanted = ***").size(), 1u);
  EXPECT_EQ(vexa_test::LogLines("code: ***, hash code: ***").size(), 3u);
  EXPECT_EQ(vexa_test::LogLines("verification code is timeout").size(), 1u);
}

TEST_F(VerificationCodePolicyTest, NoEntryTimesOutOnce) {
  Start(Reply());
  ASSERT_TRUE(vexa_test::WaitFor([this] { return !results_.Get().empty(); }));
  EXPECT_EQ(results_.Get(), std::vector<int>{-17});
  EXPECT_FALSE(Enter(1234));
  EXPECT_EQ(vexa_test::LogLines("verification code is timeout").size(), 1u);
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  EXPECT_EQ(results_.Get(), std::vector<int>{-17});
}

TEST_F(VerificationCodePolicyTest, LowerCaseDigestNeverMatches) {
  std::string lower = vexa::VerificationCodeAuthPolicy::Digest(1234);
  for (auto& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  Config::SetVerificationCodeTimeout(std::chrono::seconds(20));
  Start(json{{"code", lower}});
  EXPECT_FALSE(Enter(1234));
  EXPECT_TRUE(results_.Get().empty());
}

TEST_F(VerificationCodePolicyTest, CheckerAfterPolicyIsGoneReturnsFalse) {
  Config::SetVerificationCodeTimeout(std::chrono::milliseconds(200));
  Start(Reply());
  OnCore([this] { policy_.reset(); });
  EXPECT_FALSE(Enter(1234));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_TRUE(results_.Get().empty());
}

TEST_F(VerificationCodePolicyTest, ReplyWithoutTextCodeIsIllegal) {
  for (const json& bad : {json::object(), json{{"code", 1234}}, json(nullptr), json("x"), json{{"Code", "A"}}}) {
    SCOPED_TRACE(bad.dump());
    Results results;
    bool asked = false;
    OnCore([&] {
      vexa::VerificationCodeAuthPolicy policy("", [&asked](vexa::VerificationCodeChecker) { asked = true; });
      EXPECT_NO_THROW(policy.HandleReply(bad, results.Callable()));
    });
    EXPECT_EQ(results.Get(), std::vector<int>{-9});
    EXPECT_FALSE(asked);
  }
}

}  // namespace
