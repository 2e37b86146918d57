#include "device_control/common/trace_pipe.h"

#include <regex>

#include <gtest/gtest.h>

#include "panel_fixture.h"

namespace dc_test {
namespace {

using vexa::ctrl::MicMessageId;
using vexa::ctrl::TracePipe;

class TracePipeTest : public PanelFixture {
 protected:
  void TearDown() override {
    Exec([this] { trace_.reset(); });
    PanelFixture::TearDown();
  }
  void Make() {
    Exec([this] { trace_ = std::make_unique<TracePipe>(ctrl_pipe_); });
  }
  // A request whose handler records the reply content.
  void Ask(MicMessageId id, const json& content, const std::string& name) {
    Exec([&] {
      trace_->Request(id, content, [this, name](const json& reply) { replies_.emplace_back(name, reply); });
    });
  }
  std::vector<std::pair<std::string, json>> Replies() {
    std::vector<std::pair<std::string, json>> got;
    Exec([&] { got = replies_; });
    return got;
  }

  std::unique_ptr<TracePipe> trace_;
  std::vector<std::pair<std::string, json>> replies_;
};

TEST(GetDescTest, TextsOfEveryEnum) {
  using namespace vexa::ctrl;
  EXPECT_EQ(GetDesc(static_cast<MicMessageId>(7)), "[CtrlMic] Unknown message id7");
  EXPECT_EQ(GetDesc(MicMessageId::kQueryDeviceInfos), "[CtrlMic] QueryDeviceInfos");
  EXPECT_EQ(GetDesc(SpeakerMessageId::kSetVolume), "[CtrlSpeaker] SetVolume");
  EXPECT_EQ(GetDesc(static_cast<SpeakerMessageId>(0)), "[CtrlSpeaker] Unknown message id0");
  EXPECT_EQ(GetDesc(MiscMessageId::kShutDown), "ShutDown");
  EXPECT_EQ(GetDesc(MiscMessageId::kGetScreenShot), "GetScreenShot");
  EXPECT_EQ(GetDesc(static_cast<MiscMessageId>(3)), "[CtrlMisc] Unknown message id3");
  EXPECT_EQ(GetDesc(UdiMessageId::kNotify), "[CtrlUdi] Notify");
  EXPECT_EQ(GetDesc(static_cast<UdiMessageId>(4294967295u)), "[CtrlUdi] Unknown message id4294967295");
}

TEST(PackTest, EnvelopeKeepsAnyContent) {
  EXPECT_EQ(vexa::ctrl::Pack("t-1", nullptr).dump(), R"({"content":null,"traceId":"t-1"})");
  EXPECT_EQ(vexa::ctrl::Pack("t-2", json::array({1})).dump(), R"({"content":[1],"traceId":"t-2"})");
}

TEST_F(TracePipeTest, TraceIdsCountAcrossIdsWithOneIdentity) {
  Make();
  Ask(MicMessageId::kQueryDeviceInfos, nullptr, "a");
  Ask(MicMessageId::kSetMute, json{{"id", "m"}}, "b");
  Ask(MicMessageId::kQueryDeviceInfos, json::array({1, 2}), "c");
  ASSERT_TRUE(WaitReceived(1, 2));
  ASSERT_TRUE(WaitReceived(4, 1));
  const auto wire = Wire();
  ASSERT_EQ(wire.size(), 3u);
  const std::regex form(R"re(\{"content":\{"content":(.*),"traceId":"(0x[0-9a-f]+)-(\d+)"\},"id":(\d+),"idDesc":"(.*)"\})re");
  std::string identity;
  const char* contents[] = {"null", R"({"id":"m"})", "[1,2]"};
  const char* ids[] = {"1", "4", "1"};
  for (size_t i = 0; i < wire.size(); ++i) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(wire[i], m, form)) << wire[i];
    EXPECT_EQ(m[1], contents[i]);
    if (i == 0) identity = m[2];
    EXPECT_EQ(m[2], identity);
    EXPECT_EQ(m[3], std::to_string(i + 1));
    EXPECT_EQ(m[4], ids[i]);
  }
  EXPECT_EQ(Received(4)[0]["traceId"], identity + "-2");
}

TEST_F(TracePipeTest, RepliesInReverseOrderReachTheirOwnHandlers) {
  Make();
  Ask(MicMessageId::kSetMute, nullptr, "first");
  Ask(MicMessageId::kSetMute, nullptr, "second");
  const std::string t1 = TraceId(4, 0);
  const std::string t2 = TraceId(4, 1);
  Reply(4, t2, json{{"n", 2}});
  Reply(4, t1, json{{"n", 1}});
  ASSERT_TRUE(WaitOnCore([&] { return replies_.size() == 2; }));
  auto got = Replies();
  EXPECT_EQ(got[0], std::make_pair(std::string("second"), json{{"n", 2}}));
  EXPECT_EQ(got[1], std::make_pair(std::string("first"), json{{"n", 1}}));

  auto stores = Log("store a reply for `[CtrlMic] SetMute`");
  ASSERT_EQ(stores.size(), 2u);
  EXPECT_NE(stores[0].find(t1 + ", now size = 1"), std::string::npos) << stores[0];
  EXPECT_NE(stores[1].find(t2 + ", now size = 2"), std::string::npos) << stores[1];
  auto fetches = Log("fetch a reply for `[CtrlMic] SetMute`");
  ASSERT_EQ(fetches.size(), 2u);
  EXPECT_NE(fetches[0].find(t2 + ", now size = 1"), std::string::npos) << fetches[0];
  EXPECT_NE(fetches[1].find(t1 + ", now size = 0"), std::string::npos) << fetches[1];
}

TEST_F(TracePipeTest, MalformedAndRepeatedRepliesAreDropped) {
  struct Case {
    const char* name;
    // Built from the trace id of the request.
    std::function<json(const std::string&)> envelope;
    const char* warning;  // empty: the handler runs
    json handed;
  };
  const std::vector<Case> cases = {
      {"no traceId", [](const std::string&) { return json{{"content", 1}}; }, "received invalid reply: `", nullptr},
      {"traceId a number", [](const std::string&) { return json{{"traceId", 5}}; }, "received invalid reply: `",
       nullptr},
      {"unknown traceId", [](const std::string& t) { return json{{"traceId", t + "9"}}; },
       "no reply for invalid traceId: `", nullptr},
      {"no content", [](const std::string& t) { return json{{"traceId", t}}; }, "", nullptr},
      {"content kept as sent", [](const std::string& t) { return json{{"traceId", t}, {"content", {1, "x"}}}; }, "",
       json::array({1, "x"})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Exec([this] {
      replies_.clear();
      trace_ = std::make_unique<TracePipe>(ctrl_pipe_);
      received_.clear();
    });
    Ask(MicMessageId::kSetDefaultDevice, nullptr, "h");
    const std::string t = TraceId(3);
    const size_t warnings_before = std::string(c.warning).empty() ? 0 : Log(c.warning).size();
    PanelSend(3, c.envelope(t));
    Drain();
    if (std::string(c.warning).empty()) {
      auto got = Replies();
      ASSERT_EQ(got.size(), 1u);
      EXPECT_EQ(got[0].second, c.handed);
    } else {
      EXPECT_TRUE(Replies().empty());
      EXPECT_EQ(Log(c.warning).size(), warnings_before + 1);
    }
  }
}

TEST_F(TracePipeTest, SecondReplyWithAUsedTraceIdFindsNoHandler) {
  Make();
  Ask(MicMessageId::kSetDefaultDevice, nullptr, "h");
  const std::string t = TraceId(3);
  Reply(3, t, json{{"errorCode", 0}});
  Reply(3, t, json{{"errorCode", 1}});
  Drain();
  EXPECT_EQ(Replies().size(), 1u);
  auto lines = Log("no reply for invalid traceId: `" + t + "`, ignore it");
  EXPECT_EQ(lines.size(), 1u);
}

TEST_F(TracePipeTest, ReplyAfterDestructionCallsAndLogsNothing) {
  Make();
  Ask(MicMessageId::kSetDefaultDevice, nullptr, "h");
  const std::string t = TraceId(3);
  Exec([this] { trace_.reset(); });
  EXPECT_EQ(Log(" destroyed").size(), 1u);
  Reply(3, t, json{{"errorCode", 0}});
  Drain();
  EXPECT_TRUE(Replies().empty());
  EXPECT_TRUE(Log("reply").size() == Log("store a reply").size()) << "a line about the late reply";
  EXPECT_TRUE(Log("Exception when handle message").empty());
}

TEST_F(TracePipeTest, RequestReplacesTheNotificationHandlerOfItsId) {
  Make();
  int notified = 0;
  Exec([&] { trace_->WhenNotify(MicMessageId::kDeviceInfosChanged, [&](const json&) { ++notified; }); });
  PanelSend(2, json{{"infos", json::array()}});
  Drain();
  EXPECT_EQ(notified, 1);
  Ask(MicMessageId::kDeviceInfosChanged, nullptr, "h");
  PanelSend(2, json{{"infos", json::array()}});
  Drain();
  EXPECT_EQ(notified, 1);
  EXPECT_EQ(Log("received invalid reply: `{\"infos\":[]}`").size(), 1u);
}

}  // namespace
}  // namespace dc_test
