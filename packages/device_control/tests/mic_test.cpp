#include "device_control/controller/mic/mic_queryer.h"

#include <regex>

#include <gtest/gtest.h>

#include "panel_fixture.h"

namespace dc_test {
namespace {

using vexa::ctrl::ErrorCode;
using vexa::ctrl::MicInfo;
using vexa::ctrl::MicQueryerImpl;
using MicInfos = std::vector<MicInfo>;

json MicEntry(const std::string& id, bool isDefault, bool isMute) {
  return json{{"id", id}, {"name", "Mic " + id}, {"isDefault", isDefault}, {"isMute", isMute}};
}

class MicTest : public PanelFixture {
 protected:
  void SetUp() override {
    PanelFixture::SetUp();
    Exec([this] {
      mic_ = std::make_unique<MicQueryerImpl>(ctrl_pipe_);
      mic_->SetDataPipeCreator(Creator());
    });
  }
  void TearDown() override {
    Exec([this] { mic_.reset(); });
    PanelFixture::TearDown();
  }
  void WatchInfos() {
    mic_->SetInfosChangedHandler([this](const MicInfos& infos) { changes_.Add(infos); });
  }
  // The answer to the query made at construction.
  void AnswerQuery(const json& infos) { Reply(1, TraceId(1), json{{"infos", infos}}); }
  // The volume pipe id of the n-th start message.
  uint32_t VolumePipeId(size_t n) {
    EXPECT_TRUE(WaitReceived(5, n + 1));
    return Received(5).at(n).at("volumePipeId").get<uint32_t>();
  }

  std::unique_ptr<MicQueryerImpl> mic_;
  Recorder<MicInfos> changes_;
  Recorder<ErrorCode> replies_;
  Recorder<std::pair<ErrorCode, float>> levels_;
};

TEST_F(MicTest, ConstructionAsksForTheListInTheEnvelope) {
  ASSERT_TRUE(WaitReceived(1, 1));
  const auto wire = Wire();
  ASSERT_EQ(wire.size(), 1u);
  EXPECT_TRUE(std::regex_match(
      wire[0], std::regex(R"re(\{"content":\{"content":null,"traceId":"0x[0-9a-f]+-1"\},"id":1,"idDesc":"\[CtrlMic\] QueryDeviceInfos"\})re")))
      << wire[0];
  EXPECT_TRUE(mic_->GetInfos().empty());
}

TEST_F(MicTest, HandlerHearsOnlyChangesOfTheList) {
  WatchInfos();
  AnswerQuery(json::array());
  Drain();
  EXPECT_EQ(changes_.Count(), 0u) << "an empty first list is no change";

  const json list = {MicEntry("m1", true, false), MicEntry("m2", false, true)};
  const json reversed = {MicEntry("m2", false, true), MicEntry("m1", true, false)};
  PanelSend(2, json{{"infos", list}});
  PanelSend(2, json{{"infos", list}});
  PanelSend(2, json{{"infos", reversed}});
  Drain();
  auto changes = changes_.Values();
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[0], list.get<MicInfos>());
  EXPECT_EQ(changes[1], reversed.get<MicInfos>());
  for (const auto& site : changes_.Sites()) EXPECT_EQ(site.thread, core_id_);
  EXPECT_EQ(mic_->GetInfos(), reversed.get<MicInfos>());
}

TEST_F(MicTest, HandlerSetAfterAnAnswerWaitsForTheNextChange) {
  const json list = json::array({MicEntry("m1", true, false)});
  AnswerQuery(list);
  Drain();
  EXPECT_EQ(mic_->GetInfos(), list.get<MicInfos>());
  WatchInfos();
  PanelSend(2, json{{"infos", list}});
  Drain();
  EXPECT_EQ(changes_.Count(), 0u);
  const json muted = json::array({MicEntry("m1", true, true)});
  PanelSend(2, json{{"infos", muted}});
  Drain();
  EXPECT_EQ(changes_.Values(), std::vector<MicInfos>{muted.get<MicInfos>()});
}

TEST_F(MicTest, UnreadableListsChangeNothing) {
  const json good = json::array({MicEntry("m1", true, false)});
  AnswerQuery(good);
  Drain();
  WatchInfos();
  json no_mute = MicEntry("m2", false, false);
  no_mute.erase("isMute");
  json number_default = MicEntry("m2", false, false);
  number_default["isDefault"] = 1;
  json number_id = MicEntry("m2", false, false);
  number_id["id"] = 2;
  const std::vector<std::pair<const char*, json>> cases = {
      {"entry without isMute", json{{"infos", {no_mute}}}},
      {"isDefault a number", json{{"infos", {number_default}}}},
      {"id a number", json{{"infos", {MicEntry("m3", false, false), number_id}}}},
      {"infos an object", json{{"infos", json::object()}}},
      {"no infos", json{{"list", json::array()}}},
  };
  for (const auto& [name, content] : cases) {
    SCOPED_TRACE(name);
    const size_t before = Log("Exception when handle message, ").size();
    PanelSend(2, content);
    Drain();
    EXPECT_EQ(Log("Exception when handle message, ").size(), before + 1);
    EXPECT_EQ(changes_.Count(), 0u);
    EXPECT_EQ(mic_->GetInfos(), good.get<MicInfos>());
  }
}

TEST_F(MicTest, SetMuteAnswersOnCoreAndLeavesTheCacheToNotifications) {
  const json list = json::array({MicEntry("m1", true, false)});
  AnswerQuery(list);
  Drain();
  mic_->SetMute("m1", true, [this](ErrorCode code) { replies_.Add(code); });
  ASSERT_TRUE(WaitReceived(4, 1));
  EXPECT_EQ(Received(4)[0]["content"], (json{{"id", "m1"}, {"mute", true}}));
  EXPECT_NE(Wire().back().find(R"("idDesc":"[CtrlMic] SetMute")"), std::string::npos);
  Reply(4, TraceId(4), json{{"errorCode", 5}});
  ASSERT_TRUE(replies_.WaitCount(1));
  EXPECT_EQ(replies_.Values(), std::vector<ErrorCode>{5});
  EXPECT_EQ(replies_.Sites()[0].thread, core_id_);
  EXPECT_EQ(mic_->GetInfos(), list.get<MicInfos>());

  const json muted = json::array({MicEntry("m1", true, true)});
  PanelSend(2, json{{"infos", muted}});
  Drain();
  EXPECT_EQ(mic_->GetInfos(), muted.get<MicInfos>());
}

TEST_F(MicTest, SetRepliesWithoutACodeCallNothing) {
  mic_->SetDefault("m2", [this](ErrorCode code) { replies_.Add(code); });
  mic_->SetMute("m2", false, [this](ErrorCode code) { replies_.Add(code); });
  ASSERT_TRUE(WaitReceived(3, 1));
  ASSERT_TRUE(WaitReceived(4, 1));
  EXPECT_EQ(Received(3).at(0)["content"], (json{{"id", "m2"}}));
  EXPECT_EQ(Received(4).at(0)["content"], (json{{"id", "m2"}, {"mute", false}}));
  Reply(3, TraceId(3), json::object());
  Reply(4, TraceId(4), json{{"errorCode", "0"}});
  Drain();
  EXPECT_EQ(replies_.Count(), 0u);
  EXPECT_EQ(Log("Exception when handle message, ").size(), 2u);
}

TEST_F(MicTest, LevelsReachTheHandlerClamped) {
  mic_->StartCheckVolume("m1", [this](ErrorCode code, float level) { levels_.Add({code, level}); });
  ASSERT_TRUE(WaitReceived(5, 1));
  const uint32_t pid = VolumePipeId(0);
  EXPECT_EQ(pid, kFirstDataPid);
  EXPECT_EQ(Received(5)[0], (json{{"id", "m1"}, {"volumePipeId", pid}}));
  EXPECT_NE(Wire().back().find(R"("id":5,"idDesc":"[CtrlMic] StartCheckVolume")"), std::string::npos) << Wire().back();

  struct Case {
    const char* text;
    bool called;
    std::pair<ErrorCode, float> got;
    const char* warning;
  };
  const Case cases[] = {
      {R"({"errorCode":0,"volume":42.5})", true, {0, 42.5f}, nullptr},
      {R"({"errorCode":3,"volume":-3})", true, {3, 0.0f}, "invalid volume -3, change it to 0"},
      {R"({"errorCode":0,"volume":150})", true, {0, 100.0f}, "invalid volume 150, change it to 100"},
      {R"({"errorCode":0,"volume":0})", true, {0, 0.0f}, nullptr},
      {R"({"errorCode":0,"volume":100})", true, {0, 100.0f}, nullptr},
      {R"({"errorCode":0,"volume":true})", true, {0, 1.0f}, nullptr},
      {R"(not json)", false, {}, "invalid msg: `not json`:"},
      {R"({"errorCode":0})", false, {}, "invalid msg: `{\"errorCode\":0}`:"},
      {R"({"volume":5})", false, {}, "invalid msg: `{\"volume\":5}`:"},
      {R"({"errorCode":0,"volume":"5"})", false, {}, "invalid msg: `{\"errorCode\":0,\"volume\":\"5\"}`:"},
      {R"({"errorCode":0,"volume":1e400})", false, {}, "invalid msg: `{\"errorCode\":0,\"volume\":1e400}`:"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const size_t calls = levels_.Count();
    const size_t clamps = Log("invalid volume").size();
    const size_t warnings = c.warning ? Log(c.warning).size() : 0;
    SendData(pid, c.text);
    if (c.called) {
      ASSERT_TRUE(levels_.WaitCount(calls + 1));
      EXPECT_EQ(levels_.Values().back(), c.got);
      EXPECT_EQ(levels_.Sites().back().thread, core_id_);
    } else {
      ASSERT_TRUE(WaitLog(c.warning, warnings + 1));
      EXPECT_EQ(levels_.Count(), calls);
    }
    if (c.warning == nullptr) { EXPECT_EQ(Log("invalid volume").size(), clamps); }
  }
}

TEST_F(MicTest, SecondStartClosesTheFirstPipe) {
  mic_->StartCheckVolume("m1", [this](ErrorCode code, float level) { levels_.Add({-1, level}); });
  mic_->StartCheckVolume("m1", [this](ErrorCode code, float level) { levels_.Add({2, level}); });
  const uint32_t first = VolumePipeId(0);
  const uint32_t second = VolumePipeId(1);
  EXPECT_NE(first, second);
  EXPECT_EQ(*closed_pipes_, 1);
  SendData(first, R"({"errorCode":0,"volume":10})");
  SendData(second, R"({"errorCode":0,"volume":20})");
  ASSERT_TRUE(levels_.WaitCount(1));
  SendData(first, R"({"errorCode":0,"volume":11})");
  SendData(second, R"({"errorCode":0,"volume":21})");
  ASSERT_TRUE(levels_.WaitCount(2));
  Drain();
  EXPECT_EQ(levels_.Values(), (std::vector<std::pair<ErrorCode, float>>{{2, 20.0f}, {2, 21.0f}}));
  EXPECT_TRUE(Log("volume_handler for").empty());
}

TEST_F(MicTest, StopSendsAlwaysAndLaterLevelsFindNoHandler) {
  mic_->StopCheckVolume("x");
  ASSERT_TRUE(WaitReceived(6, 1));
  EXPECT_EQ(Received(6)[0], (json{{"id", "x"}}));
  EXPECT_NE(Wire().back().find(R"("id":6,"idDesc":"[CtrlMic] StopCheckVolume")"), std::string::npos);

  mic_->StartCheckVolume("m1", [this](ErrorCode code, float level) { levels_.Add({code, level}); });
  const uint32_t pid = VolumePipeId(0);
  mic_->StopCheckVolume("m1");
  SendData(pid, R"({"errorCode":0,"volume":10})");
  ASSERT_TRUE(WaitLog("volume_handler for `m1` not found"));
  EXPECT_EQ(levels_.Count(), 0u);
  ASSERT_TRUE(WaitReceived(6, 2));
  EXPECT_EQ(Received(6).back(), (json{{"id", "m1"}}));
}

TEST_F(MicTest, StartWithoutAPipeSendsNothing) {
  Exec([this] { mic_->SetDataPipeCreator([] { return std::unique_ptr<vexa::v1::BasePipe>(); }); });
  mic_->StartCheckVolume("m1", [this](ErrorCode code, float level) { levels_.Add({code, level}); });
  Drain();
  EXPECT_TRUE(Received(5).empty());
  EXPECT_EQ(Log("no data pipe for the volume of `m1`").size(), 1u);
  Exec([this] { mic_->SetDataPipeCreator(nullptr); });
  EXPECT_THROW(mic_->StartCheckVolume("m1", [](ErrorCode, float) {}), std::bad_function_call);
}

TEST_F(MicTest, DestroyedControllerCallsNoPendingCallback) {
  mic_->SetDefault("m1", [this](ErrorCode code) { replies_.Add(code); });
  mic_->StartCheckVolume("m1", [this](ErrorCode code, float level) { levels_.Add({code, level}); });
  WatchInfos();
  const std::string query = TraceId(1);
  const std::string set = TraceId(3);
  const uint32_t pid = VolumePipeId(0);
  Exec([this] { mic_.reset(); });
  Reply(1, query, json{{"infos", {MicEntry("m1", true, false)}}});
  Reply(3, set, json{{"errorCode", 0}});
  PanelSend(2, json{{"infos", {MicEntry("m1", true, false)}}});
  SendData(pid, R"({"errorCode":0,"volume":10})");
  Drain();
  EXPECT_EQ(replies_.Count(), 0u);
  EXPECT_EQ(levels_.Count(), 0u);
  EXPECT_EQ(changes_.Count(), 0u);
}

}  // namespace
}  // namespace dc_test
