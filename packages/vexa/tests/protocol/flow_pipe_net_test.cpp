#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "../test_util.h"
#include "vexa_fixtures/two_stations.h"
#include "vexa/base/error_code.h"
#include "vexa/network/udc/flow_pipe.h"

namespace {

using nlohmann::json;
using vexa::MessageId;
using vexa::v1::FlowPipe;

struct FlowOutcome {
  bool error = false;
  int value = 0;
  json content;
};

// Flow pipes on pid 1 of both stations, as the establish conversation uses.
class FlowPipeNetTest : public udc_test::TwoStations {
 protected:
  void SetUp() override {
    TwoStations::SetUp();
    a_.Exec([this] { flow_a_ = Make(a_, outcomes_a_); });
    b_.Exec([this] { flow_b_ = Make(b_, outcomes_b_); });
  }
  void TearDown() override {
    a_.Exec([this] { flow_a_.reset(); });
    b_.Exec([this] { flow_b_.reset(); });
    TwoStations::TearDown();
  }

  static std::unique_ptr<FlowPipe> Make(udc_test::Side& side, std::vector<FlowOutcome>& outcomes) {
    auto flow = std::make_unique<FlowPipe>(vexa::UnifiedDataChannel(side.station, "VEXA", "VEXA").CreateMessagePipe(1));
    flow->SetErrorHandler([&outcomes](const std::error_code& ec) { outcomes.push_back({true, ec.value(), {}}); });
    return flow;
  }
  static void Arm(FlowPipe& flow, std::vector<FlowOutcome>& outcomes) {
    flow.Recv([&outcomes](std::pair<MessageId, const json&> m) {
      outcomes.push_back({false, static_cast<int>(m.first), m.second});
    }, std::chrono::seconds(10));
  }

  std::unique_ptr<FlowPipe> flow_a_;
  std::unique_ptr<FlowPipe> flow_b_;
  std::vector<FlowOutcome> outcomes_a_;  // A's Core only
  std::vector<FlowOutcome> outcomes_b_;  // B's Core only
};

TEST_F(FlowPipeNetTest, ConversationOverLoopbackPlainThenEncrypted) {
  b_.Exec([this] { Arm(*flow_b_, outcomes_b_); });
  a_.Exec([this] { flow_a_->Send(MessageId::kShakeHandRequest, json{{"uuid", "u1"}}); });
  ASSERT_TRUE(b_.WaitOnCore([this] { return outcomes_b_.size() == 1; }));

  vexa::v1::Cipher cipher;
  cipher.method = "aes-128-ctr-pkcs7";
  cipher.key.assign(16, 0x5a);
  cipher.iv.assign(16, 0xa5);
  a_.Exec([&] {
    flow_a_->EnableCrypto(cipher);
    Arm(*flow_a_, outcomes_a_);
  });
  b_.Exec([&] {
    flow_b_->EnableCrypto(cipher);
    Arm(*flow_b_, outcomes_b_);
    flow_b_->Send(MessageId::kExchangeKeyResponse, json{{"serverSign", "AQ=="}});
  });
  ASSERT_TRUE(a_.WaitOnCore([this] { return outcomes_a_.size() == 1; }));
  a_.Exec([this] {
    Arm(*flow_a_, outcomes_a_);
    flow_a_->Send(MessageId::kLaunchServiceRequest, json{{"peer", "{}"}});
  });
  ASSERT_TRUE(b_.WaitOnCore([this] { return outcomes_b_.size() == 2; }));
  b_.Exec([this] { flow_b_->Send(MessageId::kError, vexa::Dump(vexa::make_error_code(vexa::Errc::kDeniedByUser))); });
  ASSERT_TRUE(a_.WaitOnCore([this] { return outcomes_a_.size() == 2; }));

  b_.Exec([this] {
    EXPECT_FALSE(outcomes_b_[0].error);
    EXPECT_EQ(outcomes_b_[0].value, 0);
    EXPECT_EQ(outcomes_b_[0].content, json({{"uuid", "u1"}}));
    EXPECT_FALSE(outcomes_b_[1].error);
    EXPECT_EQ(outcomes_b_[1].value, 4);
    EXPECT_EQ(outcomes_b_[1].content, json({{"peer", "{}"}}));
  });
  a_.Exec([this] {
    EXPECT_FALSE(outcomes_a_[0].error);
    EXPECT_EQ(outcomes_a_[0].value, 105);
    EXPECT_TRUE(outcomes_a_[1].error);
    EXPECT_EQ(outcomes_a_[1].value, -24);
  });
}

}  // namespace
