#include "device_control/controller/speaker/speaker_queryer.h"

#include <gtest/gtest.h>

#include "panel_fixture.h"

namespace dc_test {
namespace {

using vexa::ctrl::ErrorCode;
using vexa::ctrl::SpeakerInfo;
using vexa::ctrl::SpeakerQueryerImpl;
using SpeakerInfos = std::vector<SpeakerInfo>;

json SpeakerEntry(const std::string& id, const json& volume) {
  return json{{"id", id}, {"name", "Speaker " + id}, {"isDefault", false}, {"isMute", false}, {"volume", volume}};
}

class SpeakerTest : public PanelFixture {
 protected:
  void SetUp() override {
    PanelFixture::SetUp();
    Exec([this] { speaker_ = std::make_unique<SpeakerQueryerImpl>(ctrl_pipe_); });
  }
  void TearDown() override {
    Exec([this] { speaker_.reset(); });
    PanelFixture::TearDown();
  }
  void WatchInfos() {
    speaker_->SetInfosChangedHandler([this](const SpeakerInfos& infos) { changes_.Add(infos); });
  }
  vexa::ctrl::SetReply Record() {
    return [this](ErrorCode code) { replies_.Add(code); };
  }

  std::unique_ptr<SpeakerQueryerImpl> speaker_;
  Recorder<SpeakerInfos> changes_;
  Recorder<ErrorCode> replies_;
};

TEST_F(SpeakerTest, ListIsReadWholeOrNotAtAll) {
  EXPECT_TRUE(speaker_->GetInfos().empty());
  WatchInfos();
  ASSERT_TRUE(WaitReceived(1, 1));
  EXPECT_TRUE(Received(1)[0]["content"].is_null());
  EXPECT_NE(Wire()[0].find(R"("id":1,"idDesc":"[CtrlSpeaker] QueryDeviceInfos")"), std::string::npos);
  json no_volume = SpeakerEntry("s2", 1);
  no_volume.erase("volume");
  const json broken = {SpeakerEntry("s1", 1), no_volume};
  Reply(1, TraceId(1), json{{"infos", broken}});
  ASSERT_TRUE(WaitLog("invalid msg `" + json{{"infos", broken}}.dump() + "`:"));
  EXPECT_TRUE(speaker_->GetInfos().empty());

  const json list = {SpeakerEntry("s1", 7.9), SpeakerEntry("s2", true)};
  PanelSend(2, json{{"infos", list}});
  Drain();
  auto infos = speaker_->GetInfos();
  ASSERT_EQ(infos.size(), 2u);
  EXPECT_EQ(infos[0].volume, 7);
  EXPECT_EQ(infos[1].volume, 1);
  EXPECT_EQ(changes_.Values(), std::vector<SpeakerInfos>{infos});
  EXPECT_EQ(changes_.Sites()[0].thread, core_id_);

  const json same = {SpeakerEntry("s1", 7), SpeakerEntry("s2", 1)};
  PanelSend(2, json{{"infos", same}});
  PanelSend(2, json{{"infos", {SpeakerEntry("s2", 1), SpeakerEntry("s1", 7)}}});
  PanelSend(2, json{{"infos", {SpeakerEntry("s2", "loud")}}});
  // A fraction truncates only to a value in range.
  PanelSend(2, json{{"infos", {SpeakerEntry("s2", 1e300)}}});
  Drain();
  ASSERT_EQ(changes_.Count(), 2u);
  EXPECT_EQ(changes_.Values()[1][0].id, "s2");
  EXPECT_EQ(Log("invalid msg `").size(), 3u);
}

TEST_F(SpeakerTest, HandlerSetLaterHearsOnlyTheNextChange) {
  Reply(1, TraceId(1), json{{"infos", {SpeakerEntry("s1", 3)}}});
  Drain();
  WatchInfos();
  PanelSend(2, json{{"infos", {SpeakerEntry("s1", 3)}}});
  PanelSend(2, json{{"infos", {SpeakerEntry("s1", 4)}}});
  Drain();
  ASSERT_EQ(changes_.Count(), 1u);
  EXPECT_EQ(changes_.Values()[0][0].volume, 4);
}

TEST_F(SpeakerTest, SetVolumeClampsBeforeSending) {
  struct Case {
    int given;
    int sent;
    bool warned;
  };
  const Case cases[] = {{-5, 0, true}, {101, 100, true}, {0, 0, false}, {100, 100, false}, {55, 55, false}};
  size_t n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given);
    const size_t warnings = Log("invalid volume").size();
    speaker_->SetVolume("s1", c.given, Record());
    ASSERT_TRUE(WaitReceived(5, ++n));
    EXPECT_EQ(Received(5).back()["content"], (json{{"id", "s1"}, {"volume", c.sent}}));
    const auto lines = Log("invalid volume");
    ASSERT_EQ(lines.size(), warnings + (c.warned ? 1 : 0));
    if (c.warned) {
      EXPECT_NE(lines.back().find(fmt::format("invalid volume {}, change it to {}", c.given, c.sent)),
                std::string::npos);
    }
  }
}

TEST_F(SpeakerTest, SetRepliesGiveTheCodeOrTheReadError) {
  struct Case {
    const char* name;
    uint32_t id;
    json reply;
    ErrorCode code;
    const char* warning;
  };
  const Case cases[] = {
      {"default ok", 3, json{{"errorCode", 0}}, 0, nullptr},
      {"mute code", 4, json{{"errorCode", 9}}, 9, nullptr},
      {"volume ok", 5, json{{"errorCode", 0}}, 0, nullptr},
      {"default empty", 3, json::object(), -10255, "invalid msg `{}`:"},
      {"mute string", 4, json{{"errorCode", "x"}}, -10255, R"(invalid msg `{"errorCode":"x"}`:)"},
      {"volume empty", 5, json::object(), -10255, "Error when `{}`:"},
      {"volume string", 5, json{{"errorCode", "x"}}, -10255, R"(Error when `{"errorCode":"x"}`:)"},
  };
  std::map<uint32_t, size_t> asked;
  size_t answered = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.id == 3) speaker_->SetDefault("s1", Record());
    if (c.id == 4) speaker_->SetMute("s1", true, Record());
    if (c.id == 5) speaker_->SetVolume("s1", 10, Record());
    const size_t warnings = c.warning ? Log(c.warning).size() : 0;
    Reply(c.id, TraceId(c.id, asked[c.id]++), c.reply);
    ASSERT_TRUE(replies_.WaitCount(++answered));
    EXPECT_EQ(replies_.Values().back(), c.code);
    EXPECT_EQ(replies_.Sites().back().thread, core_id_);
    if (c.warning) { EXPECT_EQ(Log(c.warning).size(), warnings + 1); }
  }
  EXPECT_EQ(Received(3)[0]["content"], (json{{"id", "s1"}}));
  EXPECT_EQ(Received(4)[0]["content"], (json{{"id", "s1"}, {"mute", true}}));
}

TEST_F(SpeakerTest, DestroyedControllerCallsNoPendingCallback) {
  WatchInfos();
  speaker_->SetVolume("s1", 10, Record());
  const std::string query = TraceId(1);
  const std::string set = TraceId(5);
  Exec([this] { speaker_.reset(); });
  Reply(1, query, json{{"infos", {SpeakerEntry("s1", 3)}}});
  Reply(5, set, json{{"errorCode", 0}});
  PanelSend(2, json{{"infos", {SpeakerEntry("s1", 4)}}});
  Drain();
  EXPECT_EQ(replies_.Count(), 0u);
  EXPECT_EQ(changes_.Count(), 0u);
}

}  // namespace
}  // namespace dc_test
