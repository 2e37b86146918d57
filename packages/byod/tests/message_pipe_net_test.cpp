// BYOD control messages and per-device pipes between two stations on loopback.
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "byod/common/device_session_message_pipe.h"
#include "byod/common/device_session_message_pipe_adapter.h"
#include "byod/common/device_session_message_pipe_adapter_manager.h"
#include "testsupport/log_file.h"
#include "vexa/executor/life.h"
#include "vexa/network/udc/control_pipe.h"
#include "vexa/network/udc/message_pipe.h"
#include "vexa_fixtures/two_stations.h"

namespace vexa {
namespace byod {
namespace {

using json = nlohmann::json;
using vexa::v1::ControlPipe;
using vexa::v1::MessagePipe;

constexpr uint32_t kPid = 4711;

struct Owner : vexa::v1::Life {};

class ByodPipesTest : public udc_test::TwoStations {
 protected:
  void TearDown() override {
    a_.Exec([this] {
      adapters_.clear();
      manager_.reset();
      a_pipe_.reset();
      a_ctl_.reset();
    });
    b_.Exec([this] {
      b_raw_.reset();
      b_ctl_.reset();
    });
    TwoStations::TearDown();
  }

  void OpenA() {
    a_.Exec([this] { a_ctl_ = a_.udc->CreateControlPipe(kPid); });
    ASSERT_TRUE(a_ctl_);
  }
  // Side B reads raw texts on the same pid.
  void OpenRawB() {
    b_.Exec([this] {
      b_raw_ = b_.udc->CreateMessagePipe(kPid);
      ArmRawB();
    });
    ASSERT_TRUE(b_raw_);
  }
  void ArmRawB() {
    b_raw_->Recv([this](const std::string& text, std::error_code ec) {
      if (ec) return;
      b_texts_.push_back(text);
      ArmRawB();
    });
  }
  void OpenControlB() {
    b_.Exec([this] { b_ctl_ = b_.udc->CreateControlPipe(kPid); });
    ASSERT_TRUE(b_ctl_);
  }
  std::vector<std::string> WaitTextsOnB(size_t n) {
    std::vector<std::string> texts;
    EXPECT_TRUE(b_.WaitOnCore([&] {
      texts = b_texts_;
      return texts.size() >= n;
    }));
    return texts;
  }

  // A's shared pipe feeds 101, 200 and 201 to the manager, counting dispatches.
  void OpenManagerOnA() {
    OpenA();
    a_.Exec([this] {
      manager_ = std::make_unique<DeviceSessionMessagePipeAdapterManager>();
      for (MessageId id : {MessageId::kResponseStart, MessageId::kStop, MessageId::kOnError}) {
        a_ctl_->Register(id, [this, id](const json& content) {
          manager_->OnMessage(id, content);
          ++dispatched_;
        });
      }
    });
  }
  std::shared_ptr<DeviceSessionMessagePipeAdapter> CreateAdapter(DeviceId id) {
    std::shared_ptr<DeviceSessionMessagePipeAdapter> adapter;
    a_.Exec([&] { adapter = manager_->Create(a_ctl_, id); });
    adapters_.push_back(adapter);
    return adapter;
  }
  // Sends from B and waits until A has dispatched it.
  void Deliver(MessageId id, const json& content) {
    int before = 0;
    a_.Exec([&] { before = dispatched_; });
    b_.Exec([&] { b_ctl_->Send(id, content); });
    ASSERT_TRUE(a_.WaitOnCore([&] { return dispatched_ > before; }));
  }

  std::shared_ptr<ControlPipe> a_ctl_;
  std::unique_ptr<DeviceSessionMessagePipe> a_pipe_;
  std::unique_ptr<DeviceSessionMessagePipeAdapterManager> manager_;
  std::vector<std::shared_ptr<DeviceSessionMessagePipeAdapter>> adapters_;
  int dispatched_ = 0;  // A's Core only
  std::unique_ptr<MessagePipe> b_raw_;
  std::shared_ptr<ControlPipe> b_ctl_;
  std::vector<std::string> b_texts_;  // B's Core only
};

TEST_F(ByodPipesTest, EnvelopesOnTheWire) {
  OpenA();
  OpenRawB();
  struct Case {
    MessageId id;
    json content;
    const char* want;
  } cases[] = {
      {MessageId::kQueryDeviceList, json::object(), R"({"content":{},"id":1,"idDesc":"[BYOD]QueryDeviceList"})"},
      {MessageId::kRequestKeyFrame, json(nullptr), R"({"content":{},"id":3,"idDesc":"[BYOD]RequestKeyFrame"})"},
      {MessageId::kNotifyBufferSize, json{{"bufferCount", 5}},
       R"({"content":{"bufferCount":5},"id":203,"idDesc":"[BYOD]NotifyBufferSize"})"},
      {static_cast<MessageId>(999), json::object(), R"({"content":{},"id":999,"idDesc":"[BYOD]Unknown"})"},
  };
  uint32_t pid = 0;
  a_.Exec([&] {
    a_pipe_ = std::make_unique<DeviceSessionMessagePipe>(a_ctl_);
    pid = a_pipe_->GetPid();
    for (const auto& c : cases) {
      const json before = c.content;
      a_pipe_->Send(c.id, c.content);
      EXPECT_EQ(c.content, before) << "content unchanged";
    }
  });
  EXPECT_EQ(pid, kPid);
  const auto texts = WaitTextsOnB(std::size(cases));
  ASSERT_EQ(texts.size(), std::size(cases));
  for (const auto& c : cases) {
    EXPECT_NE(std::find(texts.begin(), texts.end(), c.want), texts.end()) << c.want;
  }
}

TEST_F(ByodPipesTest, ContentThatIsNoObjectReachesTheHandlerAsEmptyObject) {
  OpenA();
  OpenRawB();
  std::vector<json> got;
  a_.Exec([&] {
    a_pipe_ = std::make_unique<DeviceSessionMessagePipe>(a_ctl_);
    a_pipe_->Register(MessageId::kResponseDeviceList, nullptr, [&](const json& content) { got.push_back(content); });
  });
  b_.Exec([&] {
    b_raw_->Send(R"({"content":null,"id":100})");
    b_raw_->Send(R"({"id":100})");
    b_raw_->Send(R"({"content":[1,2],"id":100,"idDesc":"x"})");
    b_raw_->Send(R"({"content":{"deviceList":[]},"id":100})");
  });
  ASSERT_TRUE(a_.WaitOnCore([&] { return got.size() >= 4; }));
  a_.Exec([&] {
    EXPECT_EQ(got[0], json::object());
    EXPECT_EQ(got[1], json::object());
    EXPECT_EQ(got[2], json::object());
    EXPECT_EQ(got[3], (json{{"deviceList", json::array()}}));
  });
}

TEST_F(ByodPipesTest, OwnPipeSkipsDeadOwnersAndKeepsTheLastHandler) {
  OpenA();
  OpenControlB();
  std::vector<std::string> calls;
  int sentinel = 0;
  a_.Exec([&] {
    a_pipe_ = std::make_unique<DeviceSessionMessagePipe>(a_ctl_);
    auto owner = std::make_unique<Owner>();
    a_pipe_->Register(MessageId::kStop, owner.get(), [&](const json&) { calls.push_back("dead owner"); });
    owner.reset();
    a_pipe_->Register(MessageId::kOnError, nullptr, [&](const json&) { calls.push_back("first"); });
    a_pipe_->Register(MessageId::kOnError, nullptr, [&](const json&) { calls.push_back("second"); });
    a_pipe_->Register(MessageId::kResponseStart, nullptr, [&](const json&) { ++sentinel; });
  });
  b_.Exec([&] {
    b_ctl_->Send(MessageId::kStop, json::object());
    b_ctl_->Send(MessageId::kOnError, json{{"errorCode", -9001}});
    b_ctl_->Send(MessageId::kResponseStart, json::object());
  });
  ASSERT_TRUE(a_.WaitOnCore([&] { return sentinel == 1 && calls.size() >= 1; }));
  a_.Exec([&] { EXPECT_EQ(calls, (std::vector<std::string>{"second"})); });
}

TEST_F(ByodPipesTest, AdaptersFilterByDeviceId) {
  OpenManagerOnA();
  OpenControlB();
  std::vector<std::string> calls;
  auto one = CreateAdapter(1);
  auto two = CreateAdapter(2);
  a_.Exec([&] {
    EXPECT_EQ(one->GetPid(), kPid);
    for (auto& [adapter, name] : {std::pair{one, "1"}, std::pair{two, "2"}}) {
      std::string n = name;
      adapter->Register(MessageId::kResponseStart, nullptr,
                        [&calls, n](const json& c) { calls.push_back(n + ":" + c.dump()); });
      adapter->Register(MessageId::kOnError, nullptr, [&calls, n](const json&) { calls.push_back(n + ":error"); });
    }
  });

  Deliver(MessageId::kResponseStart, json{{"deviceId", 2}, {"resultType", 0}});
  a_.Exec([&] { EXPECT_EQ(calls, (std::vector<std::string>{R"(2:{"deviceId":2,"resultType":0})"})); });

  // No handler for 200: dropped without a word.
  Deliver(MessageId::kStop, json{{"deviceId", 1}, {"tag", "nohandler"}});
  EXPECT_TRUE(testsupport::GrepOwnLog("bad message content").empty());

  // No "deviceId": one log line per adapter, no handler.
  Deliver(MessageId::kOnError, json{{"errorCode", 5}});
  EXPECT_EQ(testsupport::GrepOwnLog(R"(bad message content {"errorCode":5}, )").size(), 2u);
  a_.Exec([&] { EXPECT_EQ(calls.size(), 1u); });
}

TEST_F(ByodPipesTest, AdapterSendAddsItsDeviceId) {
  OpenManagerOnA();
  OpenRawB();
  auto five = CreateAdapter(5);
  const json content{{"frameRate", 25}};
  a_.Exec([&] { five->Send(MessageId::kFrameRateFeedback, content); });
  EXPECT_EQ(content, (json{{"frameRate", 25}}));
  // Content that is no object still goes out with the device's id.
  a_.Exec([&] { EXPECT_NO_THROW(five->Send(MessageId::kRequestKeyFrame, json::array({1}))); });
  const auto texts = WaitTextsOnB(2);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0], R"({"content":{"deviceId":5,"frameRate":25},"id":204,"idDesc":"[BYOD]FrameRateFeedback"})");
  EXPECT_EQ(texts[1], R"({"content":{"deviceId":5},"id":3,"idDesc":"[BYOD]RequestKeyFrame"})");
}

TEST_F(ByodPipesTest, AdapterSkipsDeadOwnersAndKeepsTheLastHandler) {
  OpenManagerOnA();
  OpenControlB();
  std::vector<std::string> calls;
  auto adapter = CreateAdapter(3);
  a_.Exec([&] {
    auto owner = std::make_unique<Owner>();
    adapter->Register(MessageId::kStop, owner.get(), [&](const json&) { calls.push_back("dead owner"); });
    owner.reset();
    adapter->Register(MessageId::kResponseStart, nullptr, [&](const json&) { calls.push_back("first"); });
    adapter->Register(MessageId::kResponseStart, nullptr, [&](const json&) { calls.push_back("second"); });
  });
  Deliver(MessageId::kStop, json{{"deviceId", 3}});
  Deliver(MessageId::kResponseStart, json{{"deviceId", 3}});
  a_.Exec([&] { EXPECT_EQ(calls, (std::vector<std::string>{"second"})); });
  EXPECT_TRUE(testsupport::GrepOwnLog("bad message content").empty());
}

TEST_F(ByodPipesTest, DispatchUsesTheListAsItWasWhenItStarted) {
  OpenManagerOnA();
  OpenControlB();
  std::vector<std::string> calls;
  auto first = CreateAdapter(1);
  auto second = CreateAdapter(1);
  std::shared_ptr<DeviceSessionMessagePipeAdapter> third;
  a_.Exec([&] {
    first->Register(MessageId::kResponseStart, nullptr, [&](const json&) {
      calls.push_back("first");
      // Removes itself and its neighbour, and adds a new adapter.
      manager_->Remove(first);
      manager_->Remove(second);
      third = manager_->Create(a_ctl_, 1);
      third->Register(MessageId::kResponseStart, nullptr, [&](const json&) { calls.push_back("third"); });
    });
    second->Register(MessageId::kResponseStart, nullptr, [&](const json&) { calls.push_back("second"); });
  });
  Deliver(MessageId::kResponseStart, json{{"deviceId", 1}});
  a_.Exec([&] { EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"})); });
  Deliver(MessageId::kResponseStart, json{{"deviceId", 1}});
  a_.Exec([&] {
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "third"}));
    third.reset();
  });
}

TEST_F(ByodPipesTest, AFailingHandlerDoesNotStopTheOtherAdapters) {
  OpenManagerOnA();
  OpenControlB();
  std::vector<std::string> calls;
  auto failing = CreateAdapter(4);
  auto fine = CreateAdapter(4);
  a_.Exec([&] {
    failing->Register(MessageId::kOnError, nullptr, [&](const json& c) { c.at("missing").get<int>(); });
    fine->Register(MessageId::kOnError, nullptr, [&](const json&) { calls.push_back("fine"); });
  });
  Deliver(MessageId::kOnError, json{{"deviceId", 4}, {"errorCode", 1}});
  a_.Exec([&] { EXPECT_EQ(calls, (std::vector<std::string>{"fine"})); });
  const auto lines = testsupport::GrepOwnLog(R"(bad message content {"deviceId":4,"errorCode":1}, )");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("missing"), std::string::npos);
}

}  // namespace
}  // namespace byod
}  // namespace vexa
