#include <chrono>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "vexa_fixtures/pipe_fixture.h"
#include "../test_util.h"
#include "testsupport/log_file.h"
#include "vexa/base/error_code.h"
#include "vexa/network/udc/base_pipe.h"
#include "vexa/network/udc/control_pipe.h"
#include "vexa/network/udc/message_pipe.h"

namespace udc_test {
namespace {

using json = nlohmann::json;
using vexa::v1::BasePipe;
using vexa::v1::ControlPipe;
using vexa::v1::Executor;
using vexa::v1::MessagePipe;

struct Delivery {
  std::string text;
  std::error_code ec;
};

class MessagePipeTest : public PipeFixture {
 protected:
  void TearDown() override {
    Exec([this] {
      a_msg_.reset();
      b_msg_.reset();
      a_ctl_.reset();
      b_ctl_.reset();
    });
    PipeFixture::TearDown();
  }

  std::unique_ptr<BasePipe> PipeA() { return std::make_unique<BasePipe>(ProxyA(Executor::GetCoreContext()), true); }
  std::unique_ptr<BasePipe> PipeB() { return std::make_unique<BasePipe>(ProxyB(Executor::GetCoreContext()), true); }

  // Arms b_msg_ again and again, collecting every text.
  void CollectOnB() {
    Exec([this] { ArmCollect(); });
  }
  void ArmCollect() {
    b_msg_->Recv([this](const std::string& text, std::error_code ec) {
      got_.push_back({text, ec});
      ArmCollect();
    });
  }

  std::unique_ptr<MessagePipe> a_msg_;
  std::unique_ptr<MessagePipe> b_msg_;
  std::unique_ptr<ControlPipe> a_ctl_;
  std::unique_ptr<ControlPipe> b_ctl_;
  std::vector<Delivery> got_;  // Core only
};

TEST_F(MessagePipeTest, QueuedMessagesAreHandedOutOnePerRecvOldestFirst) {
  InjectB({"m1", "m2"});
  Exec([&] { b_msg_ = std::make_unique<MessagePipe>(PipeB()); });
  std::vector<std::string> first;
  std::vector<std::string> second;
  Exec([&] {
    b_msg_->Recv([&](const std::string& text, std::error_code ec) {
      EXPECT_FALSE(ec);
      first.push_back(text);
    });
    EXPECT_EQ(first, std::vector<std::string>{"m1"}) << "delivered at once from the queue";
  });
  Exec([&] {
    EXPECT_EQ(first.size(), 1u);
    b_msg_->Recv([&](const std::string& text, std::error_code) { second.push_back(text); });
    EXPECT_EQ(second, std::vector<std::string>{"m2"});
  });
}

TEST_F(MessagePipeTest, TimedRecvWithoutMessageTimesOutOnce) {
  Exec([&] {
    b_msg_ = std::make_unique<MessagePipe>(PipeB());
    b_msg_->Recv([&](const std::string& text, std::error_code ec) { got_.push_back({text, ec}); },
                 std::chrono::milliseconds(100));
  });
  ASSERT_TRUE(WaitOnCore([&] { return !got_.empty(); }));
  EXPECT_EQ(got_[0].text, "");
  EXPECT_EQ(got_[0].ec, vexa::make_error_code(vexa::Errc::kEstablishTimeout));
  EXPECT_EQ(got_[0].ec.value(), -13);
  InjectB({"late"});
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  Exec([&] { EXPECT_EQ(got_.size(), 1u) << "exactly once; the late message waits"; });
  Exec([&] { b_msg_->Recv([&](const std::string& text, std::error_code ec) { got_.push_back({text, ec}); }); });
  ASSERT_EQ(got_.size(), 2u);
  EXPECT_EQ(got_[1].text, "late");
  EXPECT_FALSE(got_[1].ec);
}

TEST_F(MessagePipeTest, MessageWithinTheTimeIsDeliveredAndNoTimeoutFollows) {
  Exec([&] {
    b_msg_ = std::make_unique<MessagePipe>(PipeB());
    b_msg_->Recv([&](const std::string& text, std::error_code ec) { got_.push_back({text, ec}); },
                 std::chrono::milliseconds(300));
  });
  InjectB({"hello"});
  ASSERT_TRUE(WaitOnCore([&] { return !got_.empty(); }));
  // A plain Recv armed afterwards must not get the old time-out either.
  Exec([&] { b_msg_->Recv([&](const std::string& text, std::error_code ec) { got_.push_back({text, ec}); }); });
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  Exec([&] {
    ASSERT_EQ(got_.size(), 1u);
    EXPECT_EQ(got_[0].text, "hello");
    EXPECT_EQ(got_[0].ec.value(), 0);
  });
}

TEST_F(MessagePipeTest, ExpiryAndMessageInTheSameTurnGiveOnlyTheMessage) {
  Exec([&] { b_msg_ = std::make_unique<MessagePipe>(PipeB()); });
  Exec([&] {
    b_msg_->Recv(
        [&](const std::string& text, std::error_code ec) {
          got_.push_back({text, ec});
          // Re-armed at once: a stale expiry would land here.
          b_msg_->Recv([&](const std::string& t, std::error_code e) { got_.push_back({t, e}); });
        },
        std::chrono::milliseconds(1));
    // Core is held past the deadline while the message is queued behind.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    Io([&] { b_->Input(std::make_shared<Bytes>(B("msg"))); });
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  Exec([&] {
    ASSERT_EQ(got_.size(), 1u);
    EXPECT_EQ(got_[0].text, "msg");
    EXPECT_FALSE(got_[0].ec);
  });
}

TEST_F(MessagePipeTest, ANewerTimedRecvReplacesTheOlderWait) {
  Exec([&] {
    b_msg_ = std::make_unique<MessagePipe>(PipeB());
    b_msg_->Recv([&](const std::string& text, std::error_code ec) { got_.push_back({"first", ec}); },
                 std::chrono::milliseconds(50));
    b_msg_->Recv([&](const std::string& text, std::error_code ec) { got_.push_back({"second", ec}); },
                 std::chrono::milliseconds(150));
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  Exec([&] {
    ASSERT_EQ(got_.size(), 1u);
    EXPECT_EQ(got_[0].text, "second");
    EXPECT_EQ(got_[0].ec.value(), -13);
  });
}

TEST_F(MessagePipeTest, SendIsOneBufferPerTextAndBothSidesLogIt) {
  Exec([&] {
    a_msg_ = std::make_unique<MessagePipe>(PipeA());
    b_msg_ = std::make_unique<MessagePipe>(PipeB());
    EXPECT_EQ(a_msg_->GetPid(), kPid);
  });
  CollectOnB();
  Exec([&] {
    a_msg_->Send("{\"a\":1}");
    a_msg_->Send("");
    a_msg_->Send("two words");
  });
  ASSERT_TRUE(WaitOnCore([&] { return got_.size() == 3; }));
  EXPECT_EQ(got_[0].text, "{\"a\":1}");
  EXPECT_EQ(got_[1].text, "");
  EXPECT_EQ(got_[2].text, "two words");
  EXPECT_EQ(SentByA()[2], B("two words")) << "no prefix, no terminator";
  EXPECT_EQ(testsupport::GrepOwnLog("[77] Send: two words").size(), 1u);
  EXPECT_EQ(testsupport::GrepOwnLog("[77] Recv: two words").size(), 1u);
}

TEST_F(MessagePipeTest, SecretsNeverReachTheLog) {
  const std::string text =
      R"({"authKey":"ABC123","authPolicies":{"dynamic_pin_code":{"code":"Q7W8E9"}},"error":{"code":-24},)"
      R"("safeModeCode":"S4F3M0","subsessionToken":"T0K3NSUB","token":"T0K3NX"})";
  Exec([&] {
    a_msg_ = std::make_unique<MessagePipe>(PipeA());
    b_msg_ = std::make_unique<MessagePipe>(PipeB());
  });
  CollectOnB();
  Exec([&] { a_msg_->Send(text); });
  ASSERT_TRUE(WaitOnCore([&] { return got_.size() == 1; }));
  EXPECT_EQ(got_[0].text, text) << "the peer gets the text unchanged";
  const auto sent = testsupport::GrepOwnLog("[77] Send: {\"authKey\"");
  const auto recv = testsupport::GrepOwnLog("[77] Recv: {\"authKey\"");
  ASSERT_EQ(sent.size(), 1u);
  ASSERT_EQ(recv.size(), 1u);
  EXPECT_NE(sent[0].find(R"("authKey":"***")"), std::string::npos) << sent[0];
  EXPECT_NE(recv[0].find(R"("error":{"code":-24})"), std::string::npos) << "integer codes stay: " << recv[0];
  for (const char* secret : {"ABC123", "Q7W8E9", "S4F3M0", "T0K3NSUB", "T0K3NX"}) {
    EXPECT_TRUE(testsupport::GrepOwnLog(secret).empty()) << secret;
  }
}

// --- Control pipe ---

struct ConverterCase {
  const char* name;
  std::function<std::unique_ptr<ControlPipe::IConverter>()> make;
  json payload;
  std::string text;
};

std::vector<ConverterCase> SendCases() {
  auto content = [] { return std::make_unique<vexa::v1::IdContentConverter>(); };
  auto message = [] { return std::make_unique<vexa::v1::IdMessageConverter>(); };
  auto field = [] { return std::make_unique<vexa::v1::IdFieldConverter>(); };
  return {
      {"content", content, json{{"a", 1}}, R"({"content":{"a":1},"id":7,"idDesc":"Ping"})"},
      {"message", message, json{{"a", 1}}, R"({"id":7,"idDesc":"Ping","message":"{\"a\":1}"})"},
      {"field", field, json{{"a", 1}}, R"({"a":1,"id":7,"idDesc":"Ping"})"},
      {"content array", content, json::array({1, 2}), R"({"content":{},"id":7,"idDesc":"Ping"})"},
      {"message array", message, json::array({1, 2}), R"({"id":7,"idDesc":"Ping","message":"{}"})"},
      {"field array", field, json::array({1, 2}), R"({"id":7,"idDesc":"Ping"})"},
      {"field overwrites", field, json{{"id", 99}, {"idDesc", "x"}, {"x", 1}}, R"({"id":7,"idDesc":"Ping","x":1})"},
  };
}

TEST_F(MessagePipeTest, ControlPipeTextsOfTheThreeConverters) {
  const auto cases = SendCases();
  Exec([&] { b_msg_ = std::make_unique<MessagePipe>(PipeB()); });
  CollectOnB();
  for (const auto& c : cases) {
    Exec([&] {
      a_ctl_ = std::make_unique<ControlPipe>(std::make_unique<MessagePipe>(PipeA()), c.make());
      a_ctl_->Send(7, "Ping", c.payload);
      a_ctl_.reset();
    });
  }
  ASSERT_TRUE(WaitOnCore([&] { return got_.size() == cases.size(); }));
  for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(got_[i].text, cases[i].text) << cases[i].name;
}

TEST_F(MessagePipeTest, FieldConverterHandsThePeerTheWholeObject) {
  std::vector<json> payloads;
  Exec([&] {
    a_ctl_ = std::make_unique<ControlPipe>(PipeA(), std::make_unique<vexa::v1::IdFieldConverter>());
    b_ctl_ = std::make_unique<ControlPipe>(PipeB(), std::make_unique<vexa::v1::IdFieldConverter>());
    b_ctl_->Register(4, [&](const json& payload) { payloads.push_back(payload); });
    a_ctl_->Send(4, "Four", json{{"id", 99}, {"x", 1}});
  });
  ASSERT_TRUE(WaitOnCore([&] { return payloads.size() == 1; }));
  EXPECT_EQ(payloads[0], (json{{"id", 4}, {"idDesc", "Four"}, {"x", 1}}));
}

enum class FeatureId : uint32_t { kHello = 12 };
const char* ToString(FeatureId) { return "Hello"; }

TEST_F(MessagePipeTest, EnumerationIdsUseTheFeaturesDescription) {
  std::vector<json> payloads;
  Exec([&] {
    a_ctl_ = std::make_unique<ControlPipe>(std::make_unique<MessagePipe>(PipeA()));
    b_msg_ = std::make_unique<MessagePipe>(PipeB());
  });
  CollectOnB();
  Exec([&] { a_ctl_->Send(FeatureId::kHello, json{{"k", "v"}}); });
  ASSERT_TRUE(WaitOnCore([&] { return got_.size() == 1; }));
  EXPECT_EQ(got_[0].text, R"({"content":{"k":"v"},"id":12,"idDesc":"Hello"})");
  Exec([&] {
    b_msg_.reset();
    b_ctl_ = std::make_unique<ControlPipe>(std::make_unique<MessagePipe>(PipeB()));
    b_ctl_->Register(FeatureId::kHello, [&](const json& payload) { payloads.push_back(payload); });
    a_ctl_->Send(FeatureId::kHello, json{{"k", "w"}});
  });
  ASSERT_TRUE(WaitOnCore([&] { return payloads.size() == 1; }));
  EXPECT_EQ(payloads[0], (json{{"k", "w"}}));
}

struct ReceiveCase {
  const char* name;
  bool message_converter;
  std::string text;
  // Null: the handler of id 3 must not run.
  json payload;
  const char* log;
};

TEST_F(MessagePipeTest, ControlPipeReceivingTable) {
  const ReceiveCase cases[] = {
      {"content array", false, R"({"content":[1],"id":3})", json::object(), nullptr},
      {"no content", false, R"({"id":3})", json::object(), nullptr},
      {"content object", false, R"({"content":{"b":2},"id":3,"idDesc":"x"})", json{{"b", 2}}, nullptr},
      {"empty message", true, R"({"id":3,"message":""})", json::object(), nullptr},
      {"array message", true, R"({"id":3,"message":"[1,2]"})", json::array({1, 2}), nullptr},
      {"no message", true, R"({"id":3})", json::object(), nullptr},
      {"no id", false, R"({"content":{}})", json(), "Exception when handle message, "},
      {"not json", false, "hello{", json(), "Exception when handle message, "},
      {"not an object", false, "[3]", json(), "Exception when handle message, "},
      {"id text", false, R"({"id":"3"})", json(), "Exception when handle message, "},
      {"id negative", false, R"({"id":-3})", json(), "Exception when handle message, "},
      {"id too wide", false, R"({"id":4294967299})", json(), "Exception when handle message, "},
      {"id fraction", false, R"({"id":3.5})", json(), "Exception when handle message, "},
      {"message not a string", true, R"({"id":3,"message":5})", json(), "Exception when handle message, "},
      {"message not json", true, R"({"id":3,"message":"{x"})", json(), "Exception when handle message, "},
      {"handler's json access", false, R"({"content":{"boom":1},"id":3})", json(), "Exception when handle message, "},
      {"no handler", false, R"({"content":{"q":1},"id":9})", json(),
       R"(No handler found. id = 9, message = {"q":1})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<json> payloads;
    int next = 0;
    const size_t logs_before = c.log ? testsupport::GrepOwnLog(c.log).size() : 0;
    Exec([&] {
      std::unique_ptr<ControlPipe::IConverter> converter;
      if (c.message_converter) {
        converter = std::make_unique<vexa::v1::IdMessageConverter>();
      } else {
        converter = std::make_unique<vexa::v1::IdContentConverter>();
      }
      b_ctl_ = std::make_unique<ControlPipe>(PipeB(), std::move(converter));
      b_ctl_->Register(3, [&](const json& payload) {
        if (payload.is_object() && payload.contains("boom")) (void)payload.at("missing").get<int>();
        payloads.push_back(payload);
      });
      b_ctl_->Register(5, [&](const json&) { ++next; });
    });
    const std::string follow = c.message_converter ? R"({"id":5,"message":"{}"})" : R"({"id":5})";
    InjectB({c.text, follow});
    ASSERT_TRUE(WaitOnCore([&] { return next == 1; })) << "the next message is handled";
    Exec([&] { b_ctl_.reset(); });
    if (c.payload.is_null()) {
      EXPECT_TRUE(payloads.empty());
    } else {
      ASSERT_EQ(payloads.size(), 1u);
      EXPECT_EQ(payloads[0], c.payload);
    }
    if (c.log) {
      EXPECT_EQ(testsupport::GrepOwnLog(c.log).size(), logs_before + 1);
    }
  }
}

TEST_F(MessagePipeTest, AHandlerThatDestroysItsControlPipeEndsReceiving) {
  int calls = 0;
  Exec([&] {
    b_ctl_ = std::make_unique<ControlPipe>(PipeB(), std::make_unique<vexa::v1::IdContentConverter>());
    b_ctl_->Register(3, [&](const json&) {
      ++calls;
      b_ctl_.reset();
    });
  });
  InjectB({R"({"id":3})", R"({"id":3})", R"({"id":3})"});
  ASSERT_TRUE(WaitOnCore([&] { return !b_ctl_; }));
  Exec([] {});
  EXPECT_EQ(calls, 1);
}

TEST_F(MessagePipeTest, AControlPipeTakesAQueueWaitingInItsMessagePipeInOrder) {
  constexpr int kCount = 3000;
  std::vector<std::string> texts;
  for (int i = 0; i < kCount; ++i) texts.push_back(R"({"content":{"n":)" + std::to_string(i) + "},\"id\":8}");
  Exec([&] { b_msg_ = std::make_unique<MessagePipe>(PipeB()); });
  InjectB(texts);
  Exec([] {});
  int later = 0;
  Exec([&] {
    // The queue is handled at once, before any handler can be registered.
    b_ctl_ = std::make_unique<ControlPipe>(std::move(b_msg_));
    b_ctl_->Register(3, [&](const json&) { ++later; });
  });
  InjectB({R"({"id":3})"});
  ASSERT_TRUE(WaitOnCore([&] { return later == 1; }));
  const auto lines = testsupport::GrepOwnLog("No handler found. id = 8, message = ");
  ASSERT_EQ(lines.size(), static_cast<size_t>(kCount));
  for (int i = 0; i < kCount; i += 499) {
    EXPECT_NE(lines[i].find("{\"n\":" + std::to_string(i) + "}"), std::string::npos) << lines[i];
  }
}

}  // namespace
}  // namespace udc_test
