#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "../test_util.h"
#include "vexa_fixtures/pipe_fixture.h"
#include "vexa/base/error_code.h"
#include "vexa/network/udc/base_pipe.h"
#include "vexa/network/udc/flow_pipe.h"
#include "vexa/network/udc/message_pipe.h"

namespace {

using nlohmann::json;
using vexa::MessageId;
using vexa::v1::BasePipe;
using vexa::v1::Executor;
using vexa::v1::FlowPipe;
using vexa::v1::MessagePipe;

// One outcome of a Recv: a frame or an error.
struct Outcome {
  bool error = false;
  int value = 0;  // error value, or the message id
  json content;
};

class FlowPipeTest : public udc_test::PipeFixture {
 protected:
  void TearDown() override {
    Exec([this] {
      flow_a_.reset();
      flow_b_.reset();
      raw_b_.reset();
    });
    PipeFixture::TearDown();
  }

  std::unique_ptr<MessagePipe> MessageA() {
    return std::make_unique<MessagePipe>(std::make_unique<BasePipe>(ProxyA(Executor::GetCoreContext()), true));
  }
  std::unique_ptr<MessagePipe> MessageB() {
    return std::make_unique<MessagePipe>(std::make_unique<BasePipe>(ProxyB(Executor::GetCoreContext()), true));
  }

  // Flow pipe A with an error handler that records into outcomes_a_.
  void MakeFlowA() {
    Exec([this] {
      flow_a_ = std::make_unique<FlowPipe>(MessageA());
      flow_a_->SetErrorHandler([this](const std::error_code& ec) { outcomes_a_.push_back({true, ec.value(), {}}); });
    });
  }
  void RecvA(std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    Exec([this, timeout] {
      flow_a_->Recv([this](std::pair<MessageId, const json&> m) {
        outcomes_a_.push_back({false, static_cast<int>(m.first), m.second});
      }, timeout);
    });
  }
  size_t OutcomesA() {
    size_t n = 0;
    Exec([&] { n = outcomes_a_.size(); });
    return n;
  }
  // Texts that a plain message pipe on B receives.
  void CollectOnB() {
    Exec([this] {
      raw_b_ = MessageB();
      ArmB();
    });
  }
  void ArmB() {
    raw_b_->Recv([this](const std::string& text, std::error_code) {
      texts_b_.push_back(text);
      ArmB();
    });
  }

  std::unique_ptr<FlowPipe> flow_a_;
  std::unique_ptr<FlowPipe> flow_b_;
  std::unique_ptr<MessagePipe> raw_b_;
  std::vector<Outcome> outcomes_a_;     // Core only
  std::vector<std::string> texts_b_;    // Core only
};

TEST_F(FlowPipeTest, SendWritesTheFrame) {
  CollectOnB();
  MakeFlowA();
  Exec([this] {
    flow_a_->Send(MessageId::kLaunchServiceRequest, json{{"a", 1}});
    flow_a_->Send(static_cast<MessageId>(7), json{{"a", 1}});
    flow_a_->Send(MessageId::kExchangeKeyRequest, json::object());
  });
  ASSERT_TRUE(WaitOnCore([this] { return texts_b_.size() == 3; }));
  Exec([this] {
    EXPECT_EQ(texts_b_[0], R"({"content":{"a":1},"id":4,"idDesc":"LaunchServiceRequest"})");
    EXPECT_EQ(texts_b_[1], R"({"content":{"a":1},"id":7,"idDesc":"Unknown"})");
    EXPECT_EQ(texts_b_[2], R"({"content":{},"id":5,"idDesc":"ExchangeKeyRequest"})");
  });
}

TEST_F(FlowPipeTest, ReceivedFramesTable) {
  const struct {
    const char* text;
    bool error;
    int value;
    json content;
  } cases[] = {
      {R"({"id":100})", false, 100, json::object()},
      {R"({"content":{"x":1},"id":105,"idDesc":"anything"})", false, 105, json{{"x", 1}}},
      {R"({"content":{"code":-24},"id":60000})", true, -24, nullptr},
      {R"({"id":60000})", true, -11, nullptr},
      {R"({"content":{},"id":60000})", true, -11, nullptr},
      {R"({"content":{"code":0},"id":60000})", true, -11, nullptr},
      {R"({"content":{"code":5},"id":60000})", true, -11, nullptr},
      {R"({"content":{"code":18446744073709551592},"id":60000})", true, -11, nullptr},
      {R"({"content":[1],"id":60000})", true, -9, nullptr},
      {R"({"content":{"code":"x"},"id":60000})", true, -9, nullptr},
      {R"({"content":{"code":1.5},"id":60000})", true, -9, nullptr},
      {"not json", true, -9, nullptr},
      {R"([1])", true, -9, nullptr},
      {R"({"content":{}})", true, -9, nullptr},
      {R"({"id":-1})", true, -9, nullptr},
      {R"({"id":"4"})", true, -9, nullptr},
      {R"({"id":4294967296})", true, -9, nullptr},
      {R"({"id":101,"content":{"svc":"{}"}})", false, 101, json{{"svc", "{}"}}},
  };
  MakeFlowA();
  size_t illegal = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const size_t before = OutcomesA();
    const size_t logged = vexa_test::LogLines("Exception when handle message, ").size();
    InjectA({c.text});
    RecvA();
    ASSERT_TRUE(WaitOnCore([&] { return outcomes_a_.size() == before + 1; }));
    Exec([&] {
      const Outcome& o = outcomes_a_.back();
      EXPECT_EQ(o.error, c.error);
      EXPECT_EQ(o.value, c.value);
      if (!c.error) {
        EXPECT_EQ(o.content, c.content);
      }
    });
    if (c.value == -9) ++illegal;
    EXPECT_EQ(vexa_test::LogLines("Exception when handle message, ").size(), logged + (c.value == -9 ? 1 : 0));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(OutcomesA(), std::size(cases));
  EXPECT_GT(illegal, 0u);
}

TEST_F(FlowPipeTest, SilenceGivesOneTimeoutAndALateFrameWaits) {
  MakeFlowA();
  RecvA(std::chrono::milliseconds(100));
  ASSERT_TRUE(WaitOnCore([this] { return outcomes_a_.size() == 1; }));
  InjectA({R"({"content":{"k":2},"id":100})"});
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  Exec([this] {
    ASSERT_EQ(outcomes_a_.size(), 1u);
    EXPECT_TRUE(outcomes_a_[0].error);
    EXPECT_EQ(outcomes_a_[0].value, -13);
  });
  RecvA();
  ASSERT_TRUE(WaitOnCore([this] { return outcomes_a_.size() == 2; }));
  Exec([this] {
    EXPECT_FALSE(outcomes_a_[1].error);
    EXPECT_EQ(outcomes_a_[1].value, 100);
    EXPECT_EQ(outcomes_a_[1].content, json({{"k", 2}}));
  });
}

TEST_F(FlowPipeTest, NothingIsSentAfterRelease) {
  CollectOnB();
  MakeFlowA();
  std::unique_ptr<MessagePipe> released;
  Exec([&] {
    flow_a_->Send(MessageId::kHelloRequest, json::object());
    released = flow_a_->Release();
    EXPECT_NE(released, nullptr);
    EXPECT_EQ(flow_a_->Release(), nullptr);
    flow_a_->Send(MessageId::kHelloRequest, json{{"after", true}});
  });
  ASSERT_TRUE(WaitOnCore([this] { return texts_b_.size() == 1; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  Exec([&] {
    EXPECT_EQ(texts_b_.size(), 1u);
    // The released pipe still works for its new owner.
    released->Send("plain");
  });
  ASSERT_TRUE(WaitOnCore([this] { return texts_b_.size() == 2; }));
  Exec([&] {
    EXPECT_EQ(texts_b_[1], "plain");
    released.reset();
  });
}

TEST_F(FlowPipeTest, EncryptedBothWaysAfterEnableCrypto) {
  vexa::v1::Cipher cipher;
  cipher.method = "aes-128-cbc";
  cipher.key.assign(16, 0x11);
  cipher.iv.assign(16, 0x22);
  std::vector<Outcome> outcomes_b;
  MakeFlowA();
  Exec([&] {
    flow_b_ = std::make_unique<FlowPipe>(MessageB());
    flow_b_->SetErrorHandler([&](const std::error_code& ec) { outcomes_b.push_back({true, ec.value(), {}}); });
    flow_a_->EnableCrypto(cipher);
    flow_b_->EnableCrypto(cipher);
    flow_b_->Recv([&](std::pair<MessageId, const json&> m) {
      outcomes_b.push_back({false, static_cast<int>(m.first), m.second});
    }, std::chrono::seconds(10));
    flow_a_->Send(MessageId::kLaunchServiceRequest, json{{"secret", "payload"}});
  });
  ASSERT_TRUE(WaitOnCore([&] { return outcomes_b.size() == 1; }));
  RecvA();
  Exec([&] { flow_b_->Send(MessageId::kLaunchServiceResponse, json{{"svc", "{}"}}); });
  ASSERT_TRUE(WaitOnCore([&] { return outcomes_a_.size() == 1; }));
  Exec([&] {
    EXPECT_FALSE(outcomes_b[0].error);
    EXPECT_EQ(outcomes_b[0].value, 4);
    EXPECT_EQ(outcomes_b[0].content, json({{"secret", "payload"}}));
    EXPECT_FALSE(outcomes_a_[0].error);
    EXPECT_EQ(outcomes_a_[0].value, 101);
    EXPECT_EQ(outcomes_a_[0].content, json({{"svc", "{}"}}));
  });
  const auto wire = SentByA();
  ASSERT_EQ(wire.size(), 1u);
  const std::string bytes(wire[0].begin(), wire[0].end());
  EXPECT_EQ(bytes.find("payload"), std::string::npos);
  EXPECT_EQ(bytes.find("LaunchServiceRequest"), std::string::npos);
}

}  // namespace
