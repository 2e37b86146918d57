// Each controller once against a panel end on a second station, joined over
// loopback TCP.
#include <gtest/gtest.h>

#include "device_control/controller/mic/mic_queryer.h"
#include "device_control/controller/misc/misc_queryer.h"
#include "device_control/controller/speaker/speaker_queryer.h"
#include "device_control/controller/udi/udi_queryer.h"
#include "panel_fixture.h"
#include "vexa_fixtures/two_stations.h"

namespace dc_test {
namespace {

using vexa::ctrl::ErrorCode;

class LoopbackTest : public udc_test::TwoStations {
 protected:
  static constexpr uint32_t kPid = 300;

  void SetUp() override {
    TwoStations::SetUp();
    a_.Exec([this] { pipe_ = a_.udc->CreateControlPipe(kPid); });
    b_.Exec([this] {
      panel_ = b_.udc->CreateControlPipe(kPid);
      for (uint32_t id = 0; id < 8; ++id) {
        panel_->Register(id, [this, id](const json& content) { received_[id].push_back(content); });
      }
    });
    ASSERT_TRUE(pipe_);
    ASSERT_TRUE(panel_);
  }
  void TearDown() override {
    a_.Exec([this] { controller_.reset(); });
    b_.Exec([this] {
      panel_data_.clear();
      panel_.reset();
    });
    TwoStations::TearDown();
  }

  // The n-th message of the id at the panel.
  json Got(uint32_t id, size_t n = 0) {
    EXPECT_TRUE(b_.WaitOnCore([&] { return received_[id].size() > n; }));
    json got;
    b_.Exec([&] { got = received_[id].size() > n ? received_[id][n] : json(); });
    return got;
  }
  void Reply(uint32_t id, const json& request, const json& content) {
    b_.Exec([&] { panel_->Send(id, "panel", vexa::ctrl::Pack(request.at("traceId"), content)); });
  }
  // Side A's creator of data pipes named name; the panel opens its end on
  // the pid it is told.
  vexa::ctrl::DataPipeCreator Creator(const std::string& name) {
    return [this, name] {
      return a_.udc->CreateBasePipe(0, name, vexa::v1::Requirement{true, 2, -1},
                                    vexa::v1::Executor::GetCoreContext());
    };
  }
  void PanelData(uint32_t pid, const std::string& name, const Bytes& bytes) {
    b_.Exec([&] {
      auto& pipe = panel_data_[pid];
      pipe = b_.udc->CreateBasePipe(pid, name, vexa::v1::Requirement{true, 2, -1},
                                    vexa::v1::Executor::GetCoreContext());
      pipe->ForceSend(bytes, json::object());
    });
  }

  std::unique_ptr<vexa::v1::ControlPipe> pipe_;
  std::shared_ptr<void> controller_;
  // Side B's Core only.
  std::unique_ptr<vexa::v1::ControlPipe> panel_;
  std::map<uint32_t, std::vector<json>> received_;
  std::map<uint32_t, std::unique_ptr<vexa::v1::BasePipe>> panel_data_;
};

TEST_F(LoopbackTest, MicListAndLevels) {
  vexa::ctrl::MicQueryerImpl* mic = nullptr;
  a_.Exec([&] {
    auto made = std::make_shared<vexa::ctrl::MicQueryerImpl>(std::move(pipe_));
    made->SetDataPipeCreator(Creator("mic"));
    mic = made.get();
    controller_ = made;
  });
  const json list = {{{"id", "m1"}, {"name", "n"}, {"isDefault", true}, {"isMute", false}}};
  Reply(1, Got(1), json{{"infos", list}});
  ASSERT_TRUE(testsupport::WaitFor([&] { return !mic->GetInfos().empty(); }));
  EXPECT_EQ(mic->GetInfos()[0].id, "m1");

  Recorder<std::pair<ErrorCode, float>> levels;
  mic->StartCheckVolume("m1", [&](ErrorCode code, float level) { levels.Add({code, level}); });
  const json start = Got(5);
  const std::string text = R"({"errorCode":0,"volume":33})";
  PanelData(start.at("volumePipeId").get<uint32_t>(), "mic", Bytes(text.begin(), text.end()));
  ASSERT_TRUE(levels.WaitCount(1));
  EXPECT_EQ(levels.Values()[0], (std::pair<ErrorCode, float>{0, 33.0f}));
}

TEST_F(LoopbackTest, SpeakerSetVolume) {
  vexa::ctrl::SpeakerQueryerImpl* speaker = nullptr;
  a_.Exec([&] {
    auto made = std::make_shared<vexa::ctrl::SpeakerQueryerImpl>(std::move(pipe_));
    speaker = made.get();
    controller_ = made;
  });
  Got(1);
  Recorder<ErrorCode> replies;
  speaker->SetVolume("s1", 120, [&](ErrorCode code) { replies.Add(code); });
  const json request = Got(5);
  EXPECT_EQ(request["content"], (json{{"id", "s1"}, {"volume", 100}}));
  Reply(5, request, json{{"errorCode", 4}});
  ASSERT_TRUE(replies.WaitCount(1));
  EXPECT_EQ(replies.Values()[0], 4);
}

TEST_F(LoopbackTest, MiscHomeAndScreenShot) {
  vexa::ctrl::MiscQueryerImpl* misc = nullptr;
  a_.Exec([&] {
    auto made = std::make_shared<vexa::ctrl::MiscQueryerImpl>(std::move(pipe_));
    made->SetDataPipeCreator(Creator("misc"));
    made->SetFeatureList({"clickHome"});
    misc = made.get();
    controller_ = made;
  });
  Recorder<ErrorCode> replies;
  misc->ClickHome([&](ErrorCode code) { replies.Add(code); });
  Reply(0, Got(0), json{{"errorCode", 0}});
  ASSERT_TRUE(replies.WaitCount(1));
  EXPECT_EQ(replies.Values()[0], 0);

  Recorder<std::pair<ErrorCode, Bytes>> images;
  misc->GetScreenShot([&](ErrorCode code, const Bytes& image) { images.Add({code, image}); });
  const uint32_t pid = Got(2).at("dataPipeId").get<uint32_t>();
  const std::string text = R"({"errorCode":0})";
  Bytes message = {0, 0, 0, static_cast<uint8_t>(text.size())};
  message.insert(message.end(), text.begin(), text.end());
  const Bytes image(64 * 1024, 0xAB);
  message.insert(message.end(), image.begin(), image.end());
  PanelData(pid, "misc", message);
  ASSERT_TRUE(images.WaitCount(1));
  EXPECT_EQ(images.Values()[0].first, 0);
  EXPECT_EQ(images.Values()[0].second, image);
}

TEST_F(LoopbackTest, UdiGetAndEvent) {
  vexa::ctrl::UdiQueryerImpl* udi = nullptr;
  a_.Exec([&] {
    auto made = std::make_shared<vexa::ctrl::UdiQueryerImpl>(std::move(pipe_));
    udi = made.get();
    controller_ = made;
  });
  Recorder<std::string> got;
  udi->Get({"a", "b", {}, 0}, [&](const vexa::ctrl::UdiResponse& r) { got.Add(r.body); });
  Reply(1, Got(1), json{{"code", 0}, {"body", "ok"}});
  udi->StartListen("x", [&](const std::string& data) { got.Add("event " + data); });
  Got(3);
  b_.Exec([&] { panel_->Send(5, "panel", json{{"target", "x"}, {"eventData", "d"}}); });
  ASSERT_TRUE(got.WaitCount(2));
  EXPECT_EQ(got.Values(), (std::vector<std::string>{"ok", "event d"}));
}

}  // namespace
}  // namespace dc_test
