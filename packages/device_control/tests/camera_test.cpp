#include "device_control/controller/camera/camera_queryer.h"

#include <future>

#include <gtest/gtest.h>

#include "panel_fixture.h"

namespace dc_test {
namespace {

using vexa::ctrl::CameraInfo;
using vexa::ctrl::CameraQueryerImpl;
using vexa::ctrl::ErrorCode;
using vexa::ctrl::PresetInfo;
using vexa::ctrl::PtzMode;

// Every call as text, with where it ran.
class RecordingListener : public vexa::ctrl::ICameraController::IListener {
 public:
  void OnCameraInfoChanged(const CameraInfo& info) override {
    calls.Add(fmt::format("info {}/{}/{}", info.id, info.name, info.enable));
  }
  void OnCurrentPtzModeChanged(PtzMode mode) override {
    calls.Add(fmt::format("mode {}", static_cast<int32_t>(mode)));
  }
  void OnPreviewOpenedChanged(bool opened) override { calls.Add(fmt::format("preview {}", opened)); }
  void OnSupportedPtzModesChanged(const std::vector<PtzMode>& modes) override {
    std::string text = "modes";
    for (PtzMode m : modes) text += fmt::format(" {}", static_cast<int32_t>(m));
    calls.Add(text);
  }
  void OnPresetsChanged(const std::vector<PresetInfo>& presets) override {
    std::string text = "presets";
    for (const auto& p : presets) text += fmt::format(" {}:{}:{}", p.index, p.name, p.isCurrent);
    calls.Add(text);
  }

  Recorder<std::string> calls;
};

json Preset(int index, bool current) { return json{{"index", index}, {"name", fmt::format("p{}", index)}, {"isCurrent", current}}; }

class CameraTest : public PanelFixture {
 protected:
  void SetUp() override {
    PanelFixture::SetUp();
    Exec([this] { camera_ = std::make_unique<CameraQueryerImpl>(ctrl_pipe_); });
  }
  void TearDown() override {
    Exec([this] { camera_.reset(); });
    PanelFixture::TearDown();
  }
  std::shared_ptr<RecordingListener> Listen() {
    auto listener = std::make_shared<RecordingListener>();
    camera_->SetListener(listener);
    return listener;
  }
  // A notification, then both units drained.
  void Notify(uint32_t id, const json& content) {
    PanelSend(id, content);
    Drain();
    DrainExternal();
  }

  std::unique_ptr<CameraQueryerImpl> camera_;
  Recorder<ErrorCode> replies_;
};

TEST_F(CameraTest, AsksForTheWholeStateAndStartsEmpty) {
  for (uint32_t id : {1u, 3u, 4u, 11u, 9u}) ASSERT_TRUE(WaitReceived(id, 1)) << id;
  const auto wire = Wire();
  ASSERT_EQ(wire.size(), 5u);
  const char* descs[] = {"[CtrlCamera] QueryDeviceInfos", "[CtrlCamera] QuerySupportedPtzModes",
                         "[CtrlCamera] QueryPtzMode", "[CtrlCamera] GetPresets", "[CtrlCamera] GetPreviewOpened"};
  const uint32_t ids[] = {1, 3, 4, 11, 9};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_NE(wire[i].find(fmt::format(R"(-{}"}},"id":{},"idDesc":"{}"}})", i + 1, ids[i], descs[i])),
              std::string::npos)
        << wire[i];
    EXPECT_NE(wire[i].find(R"({"content":{"content":null,"traceId":"0x)"), std::string::npos);
  }
  const CameraInfo info = camera_->GetCameraInfo();
  EXPECT_EQ(info, (CameraInfo{"", "", -1}));
  EXPECT_EQ(camera_->GetCurrentPtzMode(), PtzMode{0});
  EXPECT_FALSE(camera_->GetPreviewOpened());
  EXPECT_TRUE(camera_->GetSupportedPtzModes().empty());
  EXPECT_TRUE(camera_->GetPresets().empty());
  EXPECT_TRUE(camera_->GetFeatureList().empty());
  EXPECT_EQ(GetDesc(static_cast<vexa::ctrl::CameraMessageId>(15)), "[CtrlCamera] Unknown message id15");
}

TEST_F(CameraTest, StateChangesAreReportedOnce) {
  Reply(1, TraceId(1), json{{"cameraInfo", {{"id", "c"}, {"name", "Cam"}, {"enable", 1}}}});
  Reply(4, TraceId(4), json{{"ptzMode", 2}});
  Drain();
  EXPECT_EQ(camera_->GetCameraInfo(), (CameraInfo{"c", "Cam", 1}));
  auto listener = Listen();
  struct Step {
    uint32_t id;
    json content;
    const char* heard;  // nullptr: no call
  };
  const Step steps[] = {
      {2, json{{"cameraInfo", {{"id", "c"}, {"name", "Cam"}}}}, "info c/Cam/-1"},
      {2, json{{"cameraInfo", {{"id", "c"}, {"name", "Cam"}}}}, nullptr},
      {2, json{{"cameraInfo", {{"id", "c"}, {"name", "Cam"}, {"enable", 2.7}}}}, "info c/Cam/2"},
      {6, json{{"ptzMode", 2}}, nullptr},
      {6, json{{"ptzMode", 5}}, "mode 5"},
      {14, json{{"previewOpened", false}}, nullptr},
      {14, json{{"previewOpened", true}}, "preview true"},
      {7, json{{"supportedPtzModes", {1, 2}}}, "modes 1 2"},
      {7, json{{"supportedPtzModes", {1, 2}}}, nullptr},
      {13, json{{"presets", {Preset(1, true), Preset(2, false)}}}, "presets 1:p1:true 2:p2:false"},
      {13, json{{"presets", {Preset(1, true), Preset(2, false)}}}, nullptr},
      {13, json{{"presets", {Preset(2, false), Preset(1, true)}}}, "presets 2:p2:false 1:p1:true"},
  };
  size_t heard = 0;
  for (const auto& step : steps) {
    SCOPED_TRACE(step.content.dump());
    Notify(step.id, step.content);
    if (step.heard) {
      ASSERT_EQ(listener->calls.Count(), ++heard);
      EXPECT_EQ(listener->calls.Values().back(), step.heard);
    } else {
      EXPECT_EQ(listener->calls.Count(), heard);
    }
  }
  EXPECT_EQ(camera_->GetCameraInfo(), (CameraInfo{"c", "Cam", 2}));
  EXPECT_EQ(camera_->GetCurrentPtzMode(), PtzMode{5});
  EXPECT_TRUE(camera_->GetPreviewOpened());
  EXPECT_EQ(camera_->GetSupportedPtzModes(), (std::vector<PtzMode>{PtzMode{1}, PtzMode{2}}));
  EXPECT_EQ(camera_->GetPresets().front().index, 2);
}

TEST_F(CameraTest, UnreadableStateIsRefusedWhole) {
  Reply(1, TraceId(1), json{{"cameraInfo", {{"id", "c"}, {"name", "Cam"}, {"enable", 1}}}});
  Drain();
  auto listener = Listen();
  const std::pair<uint32_t, json> cases[] = {
      {2, json{{"cameraInfo", {{"id", "c"}, {"name", "Cam"}, {"enable", true}}}}},
      {2, json{{"cameraInfo", {{"id", 1}, {"name", "Cam"}}}}},
      {2, json{{"info", json::object()}}},
      {6, json{{"ptzMode", "1"}}},
      {6, json{{"ptzMode", true}}},
      {7, json{{"supportedPtzModes", {1, "2"}}}},
      {13, json{{"presets", {Preset(1, true), json{{"index", 2}, {"name", "p"}}}}}},
      {14, json{{"previewOpened", 1}}},
  };
  for (const auto& [id, content] : cases) {
    SCOPED_TRACE(content.dump());
    const size_t errors = Log("Exception when handle message, ").size();
    Notify(id, content);
    EXPECT_EQ(Log("Exception when handle message, ").size(), errors + 1);
  }
  EXPECT_EQ(listener->calls.Count(), 0u);
  EXPECT_EQ(camera_->GetCameraInfo(), (CameraInfo{"c", "Cam", 1}));
  EXPECT_EQ(camera_->GetCurrentPtzMode(), PtzMode{0});
  EXPECT_TRUE(camera_->GetSupportedPtzModes().empty());
  EXPECT_TRUE(camera_->GetPresets().empty());
  EXPECT_FALSE(camera_->GetPreviewOpened());
}

TEST_F(CameraTest, ListenerThreadsAndTheValueOfEachMoment) {
  auto old_listener = Listen();
  PanelSend(2, json{{"cameraInfo", {{"id", "c"}, {"name", "Cam"}}}});
  ASSERT_TRUE(old_listener->calls.WaitCount(1));
  EXPECT_EQ(old_listener->calls.Sites()[0].thread, core_id_);

  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<bool> blocking{false};
  executor_->Callback("test block", [released, &blocking] {
    blocking = true;
    released.wait();
  });
  ASSERT_TRUE(testsupport::WaitFor([&] { return blocking.load(); }));
  PanelSend(6, json{{"ptzMode", 1}});
  PanelSend(6, json{{"ptzMode", 2}});
  Drain();
  auto new_listener = Listen();
  EXPECT_EQ(old_listener->calls.Count(), 1u);
  release.set_value();
  ASSERT_TRUE(old_listener->calls.WaitCount(3));
  DrainExternal();
  EXPECT_EQ(old_listener->calls.Values(), (std::vector<std::string>{"info c/Cam/-1", "mode 1", "mode 2"}));
  for (size_t i = 1; i < 3; ++i) {
    const auto site = old_listener->calls.Sites()[i];
    EXPECT_NE(site.thread, core_id_);
    EXPECT_NE(site.thread_name.find("External"), std::string::npos) << site.thread_name;
  }
  EXPECT_EQ(new_listener->calls.Count(), 0u);
}

TEST_F(CameraTest, SetRequestsAndTheirReplies) {
  struct Case {
    const char* name;
    std::function<void(vexa::ctrl::SetReply)> call;
    uint32_t id;
    json content;
    const char* empty_reply_line;
  };
  const Case cases[] = {
      {"mode", [this](auto r) { camera_->SetPtzMode(PtzMode{3}, r); }, 5, json{{"ptzMode", 3}},
       "Exception when handle message, "},
      {"enable", [this](auto r) { camera_->SetEnable(false, r); }, 8, json{{"enable", false}},
       "Exception when handle message, "},
      {"preview", [this](auto r) { camera_->SetPreviewOpened(true, r); }, 10, json{{"previewOpened", true}},
       "invalid msg `{}`: "},
      {"preset", [this](auto r) { camera_->SetPreset(2, r); }, 12, json{{"presetIndex", 2}}, "invalid msg `{}`: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto record = [this](ErrorCode code) { replies_.Add(code); };
    const size_t calls = replies_.Count();
    c.call(record);
    c.call(record);
    ASSERT_TRUE(WaitReceived(c.id, 2));
    EXPECT_EQ(Received(c.id)[0]["content"], c.content);
    Reply(c.id, TraceId(c.id, 0), json{{"errorCode", 0}});
    ASSERT_TRUE(replies_.WaitCount(calls + 1));
    EXPECT_EQ(replies_.Values().back(), 0);
    EXPECT_EQ(replies_.Sites().back().thread, core_id_);
    const size_t lines = Log(c.empty_reply_line).size();
    Reply(c.id, TraceId(c.id, 1), json::object());
    Drain();
    EXPECT_EQ(Log(c.empty_reply_line).size(), lines + 1);
    EXPECT_EQ(replies_.Count(), calls + 1);
  }
}

TEST_F(CameraTest, DestroyedControllerCallsNoPendingCallback) {
  auto listener = Listen();
  camera_->SetPreset(1, [this](ErrorCode code) { replies_.Add(code); });
  const std::string info = TraceId(1);
  const std::string set = TraceId(12);
  Exec([this] { camera_.reset(); });
  Reply(1, info, json{{"cameraInfo", {{"id", "c"}, {"name", "Cam"}}}});
  Reply(12, set, json{{"errorCode", 0}});
  Notify(6, json{{"ptzMode", 4}});
  EXPECT_EQ(replies_.Count(), 0u);
  EXPECT_EQ(listener->calls.Count(), 0u);
}

}  // namespace
}  // namespace dc_test
