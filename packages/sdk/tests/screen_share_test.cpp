// The screen-share feature through the SDK facade against the test
// receiver's "video_mirror.s" and "audio_mirror.s" on a private Xvfb (x264):
// video and audio states, cast modes, statistics wiring, the end of the
// session; the video dump and a share with nothing to capture.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "AudioSource/device/macos/audio_device_manager.h"
#include "kvlog/log.h"
#include "moving_scene.h"
#include "orrin/manager/screen_share_manager.h"
#include "orrin/object/screen_share_obj.h"
#include "orrin/object/statistics_obj.h"
#include "orrin/orrin.h"
#include "orrin/source/video_source_factory.h"
#include "orrin_test_support.h"
#include "platform/audio/simulated_audio_hal.h"
#include "platform/display_list.h"
#include "platform/power_assertion.h"
#include "platform/system_version.h"
#include "platform/video/compression_session.h"
#include "test_audio_driver.h"
#include "receiver/mirror_audio_end.h"
#include "receiver/event_notify_end.h"
#include "receiver/mirror_video_service_end.h"
#include "receiver/session_audit_server.h"
#include "receiver/test_receiver.h"
#include "statistics_test_support.h"
#include "testsupport/child_process.h"
#include "testsupport/env_guard.h"
#include "testsupport/log_file.h"
#include "testsupport/temp_dir.h"
#include "testsupport/wait.h"
#include "vexa/base/config.h"
#include "vexa/protocol/vexa.h"
#include "x11rig/xvfb_environment.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using orrin_test::LogCount;
using orrin_test::RecordingConnectListener;
using sdktest::RecordingStatisticsListener;
using testsupport::WaitFor;

class RecordingShareListener : public kvs::IScreenShareListener, public orrin_test::Recorder {
 public:
  // With an object watched, start and stop notices record whether it casts
  // at that moment (1 or 0); -1 otherwise.
  std::weak_ptr<kvs::ScreenShareObj> watched;
  int64_t CastingNow() {
    auto object = watched.lock();
    return object ? (object->IsCasting() ? 1 : 0) : -1;
  }
  void OnStarted() override { Add("started", CastingNow()); }
  void OnStopped() override { Add("stopped", CastingNow()); }
  void OnError(int e) override { Add("error", e); }
  void OnInitSuccess(std::shared_ptr<kvs::ScreenShareManager> m) override {
    manager = m;
    init_thread = std::this_thread::get_id();
    Add("init");
  }
  void BeforeCreateVideoSource() override { Add("before_create"); }
  void OnDenied(kvs::utils::DeniedReasonCode reason) override { Add("denied", static_cast<int64_t>(reason)); }
  void OnNotifyReceiverScreenInfo(const std::vector<std::string>& names, const std::string& default_screen,
                                  const std::string& current_screen) override {
    {
      std::lock_guard<std::mutex> lock(screens_mutex);
      screen_lists.push_back({names, default_screen, current_screen});
    }
    Add("screens");
  }
  void OnNotifyReceiverExtraScreenInfo(const std::vector<kvs::ScreenInfo>& screens) override {
    {
      std::lock_guard<std::mutex> lock(screens_mutex);
      extra.push_back(screens);
    }
    Add("extra");
  }
  struct ScreenList {
    std::vector<std::string> names;
    std::string default_screen, current_screen;
  };
  std::mutex screens_mutex;
  std::vector<ScreenList> screen_lists;
  std::vector<std::vector<kvs::ScreenInfo>> extra;
  void OnAudioStop() override { Add("audio_stop"); }
  std::shared_ptr<kvs::ScreenShareManager> manager;
  std::thread::id init_thread;
};

const json kStartReply = {{"resultType", 0}, {"screenWidth", 1920}, {"screenHeight", 1080}};

// The "displayMode" of the last message that carries one.
int64_t LastDisplayMode(const std::vector<json>& contents) {
  int64_t mode = -1;
  for (const auto& c : contents) {
    if (c.is_object() && c.contains("displayMode")) mode = c["displayMode"].get<int64_t>();
  }
  return mode;
}

class ScreenShareTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vexa::v1::Config::SetBindIp("127.0.0.1");
    kvs::StatisticsObj::Timing timing;
    timing.period = 100ms;
    kvs::StatisticsObj::SetDefaultTiming(timing);
  }
  void TearDown() override {
    orrin_.reset();
    receiver_.reset();
    notify_host_.reset();
    kvs::StatisticsObj::SetDefaultTiming({});
  }

  void Connect(uint64_t flags, json start_reply = kStartReply) {
    testpeer::MirrorVideoServiceEnd::Options options;
    options.start_reply = std::move(start_reply);
    video_end_ = std::make_shared<testpeer::MirrorVideoServiceEnd>(options);
    audio_end_ = std::make_shared<testpeer::MirrorAudioEnd>();
    testpeer::ReceiverConfig config;
    // Only the services that have an end here are launched.
    config.default_launch_answer = "";
    config.services.push_back(video_end_);
    config.services.push_back(audio_end_);
    for (auto& extra : extra_services_) config.services.push_back(extra);
    if (notify_host_) notify_host_->AddTo(config);
    receiver_ = std::make_unique<testpeer::TestReceiver>(std::move(config));
    ASSERT_TRUE(receiver_->Start());
    orrin_ = std::make_unique<kvs::Orrin>("client-uuid", flags);
    orrin_->SetListener(connect_);
    orrin_->EnableDriverAutoInstall(false);
    orrin_->AddFunction(share_);
    ASSERT_TRUE(share_->manager);
    ASSERT_TRUE(orrin_->Connect(receiver_->Ip(), receiver_->Port()));
    ASSERT_TRUE(connect_->WaitFor("connected"));
    ASSERT_EQ(connect_->Events("connected")[0].value, 0);
  }

  std::vector<json> VideoContents() {
    std::vector<json> out;
    for (const auto& m : video_end_->Messages()) out.push_back(m.content);
    return out;
  }
  std::vector<json> AudioContents() {
    std::vector<json> out;
    for (const auto& m : audio_end_->Messages()) out.push_back(m.content);
    return out;
  }

  testsupport::EnvGuard x264_{"VIDEO_SOURCE_DISABLE_VIDEOTOOLBOX_ENCODER", "1"};
  testsupport::EnvGuard no_save_{"KVS_VIDEO_SAVE", std::nullopt};
  std::shared_ptr<RecordingConnectListener> connect_ = std::make_shared<RecordingConnectListener>();
  std::shared_ptr<RecordingShareListener> share_ = std::make_shared<RecordingShareListener>();
  std::shared_ptr<testpeer::MirrorVideoServiceEnd> video_end_;
  std::shared_ptr<testpeer::MirrorAudioEnd> audio_end_;
  std::vector<std::shared_ptr<testpeer::ReceiverService>> extra_services_;
  std::unique_ptr<testpeer::EventNotifyHost> notify_host_;
  std::unique_ptr<testpeer::TestReceiver> receiver_;
  std::unique_ptr<kvs::Orrin> orrin_;
};

TEST_F(ScreenShareTest, VideoStatesThroughAShare) {
  // The receiver holds its start reply: the share stays in kStarting.
  Connect(uint64_t{0x10} << 32 | 2, nullptr);
  EXPECT_EQ(share_->init_thread, std::this_thread::get_id());
  auto& m = *share_->manager;
  EXPECT_FALSE(m.IsCasting());
  struct Refusal {
    const char* what;
    std::function<bool()> op;
    std::string line;
  };
  ASSERT_TRUE(m.Start(0));
  const Refusal starting[] = {
      {"second Start", [&] { return m.Start(0); }, "current screen share state is 3, not kReady"},
      {"Stop", [&] { return m.Stop(); }, "current screen share state is 3, not kStart or kPause"},
      {"Pause", [&] { return m.Pause(); }, "current screen share state is 3, not kStart "},
      {"Resume", [&] { return m.Resume(); }, "current screen share state is 3, not kPause"},
  };
  for (const auto& r : starting) {
    const size_t before = LogCount(r.line);
    EXPECT_FALSE(r.op()) << r.what;
    EXPECT_EQ(LogCount(r.line), before + 1) << r.what;
  }
  EXPECT_FALSE(m.IsCasting());
  EXPECT_GE(LogCount("is need to start audio true, mirror_audio_client is null true"), 1u);
  ASSERT_TRUE(WaitFor([&] { return LastDisplayMode(VideoContents()) >= 0; }));
  ASSERT_TRUE(video_end_->Send(256, kStartReply));
  ASSERT_TRUE(share_->WaitFor("started"));
  EXPECT_TRUE(m.IsCasting()) << "the state moves before the listener hears of the start";
  EXPECT_GE(share_->Count("before_create"), 1u);
  ASSERT_TRUE(WaitFor([&] { return video_end_->Data().FrameCount() >= 5; }, 30s));

  const size_t resume = LogCount("current screen share state is 2, not kPause");
  EXPECT_FALSE(m.Resume());
  EXPECT_EQ(LogCount("current screen share state is 2, not kPause"), resume + 1);
  ASSERT_TRUE(m.Pause());
  EXPECT_TRUE(m.IsCasting());
  const size_t pause = LogCount("current screen share state is 1, not kStart ");
  EXPECT_FALSE(m.Pause());
  EXPECT_EQ(LogCount("current screen share state is 1, not kStart "), pause + 1);
  ASSERT_TRUE(m.Stop());
  EXPECT_FALSE(m.IsCasting()) << "kStopping, then kReady";
  ASSERT_TRUE(share_->WaitFor("stopped"));
  EXPECT_FALSE(m.IsCasting());
  ASSERT_TRUE(WaitFor([&] { return m.Start(0); })) << "kReady again";
  ASSERT_TRUE(video_end_->Send(256, kStartReply));
  ASSERT_TRUE(share_->WaitFor("started", 2));
  ASSERT_TRUE(WaitFor([&] { return m.IsCasting(); }));
  ASSERT_TRUE(m.Stop());
  ASSERT_TRUE(share_->WaitFor("stopped", 2));
}

TEST_F(ScreenShareTest, VideoErrorsAndTheSleepAssertion) {
  auto power = std::make_shared<platform::RecordingPowerAssertions>();
  auto old_power = platform::PowerAssertions::Set(power);
  Connect(uint64_t{0x10} << 32 | 2, json{{"resultType", -1010}});
  auto& m = *share_->manager;
  // Denied by the receiver's user in the start reply: kReady again.
  ASSERT_TRUE(m.Start(0));
  ASSERT_TRUE(share_->WaitFor("error"));
  EXPECT_EQ(share_->Events("error")[0].value, -1010);
  video_end_->SetStartReply(kStartReply);
  ASSERT_TRUE(WaitFor([&] { return m.Start(0); }));
  ASSERT_TRUE(share_->WaitFor("started"));
  ASSERT_TRUE(WaitFor([&] { return m.IsCasting(); }));
  EXPECT_EQ(power->Held().size(), 1u) << "one sleep assertion while casting";
  // The same error in message 0 while casting leaves the share running.
  ASSERT_TRUE(video_end_->Send(0, {{"errorCode", -1010}}));
  ASSERT_TRUE(share_->WaitFor("error", 2));
  EXPECT_EQ(share_->Events("error")[1].value, -1010);
  EXPECT_TRUE(m.IsCasting());
  ASSERT_TRUE(m.Stop());
  ASSERT_TRUE(share_->WaitFor("stopped"));
  EXPECT_TRUE(power->Held().empty());
  platform::PowerAssertions::Set(old_power);
}

TEST_F(ScreenShareTest, CastModesReachBothStarts) {
  Connect(uint64_t{0x10} << 32 | 0);
  auto& m = *share_->manager;
  struct Case {
    int cast;
    int64_t video, audio;
  };
  int round = 0;
  for (const auto& c : {Case{1, 1, 0}, Case{0, 0, 1}, Case{7, 0, 1}}) {
    SCOPED_TRACE(c.cast);
    ++round;
    // The state returns to kReady just after the listener heard OnStopped.
    ASSERT_TRUE(WaitFor([&] { return m.Start(c.cast); }));
    ASSERT_TRUE(share_->WaitFor("started", round));
    ASSERT_TRUE(WaitFor([&] { return m.IsCasting(); }));
    ASSERT_TRUE(WaitFor([&] { return audio_end_->MessageCount(1) >= static_cast<size_t>(round); }));
    EXPECT_EQ(LastDisplayMode(VideoContents()), c.video);
    EXPECT_EQ(LastDisplayMode(AudioContents()), c.audio);
    ASSERT_TRUE(m.Stop());
    ASSERT_TRUE(share_->WaitFor("stopped", round));
  }
}

TEST_F(ScreenShareTest, StatisticsFollowTheShareAndTheSessionEndResetsIt) {
  scenetest::MovingScene scene(16ms, true);
  Connect(uint64_t{0x10} << 32 | 2);
  auto stats = std::make_shared<RecordingStatisticsListener>();
  orrin_->AddFunction(stats);  // after the share: wired at once
  stats->manager->Start();
  auto& m = *share_->manager;
  ASSERT_TRUE(m.Start(0));
  ASSERT_TRUE(share_->WaitFor("started"));
  ASSERT_TRUE(WaitFor([&] { return stats->Count("frames") >= 4; }, 30s));
  ASSERT_TRUE(WaitFor([&] { return stats->Count("encoder") >= 1; }, 10s));
  EXPECT_EQ(stats->Calls("encoder")[0].text, "X264");
  const auto frames = stats->Calls("frames");
  // About 30 a second; the machine may be loaded, a double count is not.
  EXPECT_GE(frames.back().value, 5);
  EXPECT_LE(frames.back().value, 40);

  // Replacing the statistics object while frames flow.
  for (int i = 0; i < 5; ++i) {
    orrin_->AddFunction(std::make_shared<RecordingStatisticsListener>());
    std::this_thread::sleep_for(20ms);
  }
  auto last = std::make_shared<RecordingStatisticsListener>();
  orrin_->AddFunction(last);
  last->manager->Start();
  ASSERT_TRUE(WaitFor([&] { return last->Count("frames") >= 3; }, 30s));
  EXPECT_GE(last->Calls("frames").back().value, 5);
  EXPECT_LE(last->Calls("frames").back().value, 40) << "counted once";

  // The receiver closes the session: the share is ready again.
  receiver_->Close(0);
  ASSERT_TRUE(connect_->WaitFor("disconnected_ec"));
  EXPECT_FALSE(m.IsCasting());
  ASSERT_TRUE(orrin_->Connect(receiver_->Ip(), receiver_->Port()));
  ASSERT_TRUE(connect_->WaitFor("connected", 2));
  EXPECT_TRUE(m.Start(0));
}

json RequestText(const testpeer::SessionAuditServer::Request& r) { return json::parse(r.text, nullptr, false); }

TEST_F(ScreenShareTest, ApprovalRefusalAndLocks) {
  auto audit = std::make_shared<testpeer::SessionAuditServer>();
  audit->Script(1, {nullptr, nullptr, nullptr});  // answered by hand
  extra_services_.push_back(audit);
  Connect(uint64_t{0x10} << 32 | 2);
  auto& m = *share_->manager;
  const size_t applied = LogCount("begin apply for mirror ");
  ASSERT_TRUE(m.Start(0));
  EXPECT_EQ(LogCount("begin apply for mirror "), applied + 1);
  ASSERT_TRUE(WaitFor([&] { return audit->Requests().size() == 1; }));
  EXPECT_EQ(RequestText(audit->Requests()[0]), (json{{"id", 1}, {"idDesc", "AuthRequest"}}));
  const std::string session = audit->Requests()[0].session;
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(LastDisplayMode(VideoContents()), -1) << "no video start before the approval";

  const size_t not_mirroring = LogCount("not mirring, set SetSessionAudit fail");
  EXPECT_TRUE(m.SetSessionAudit(true));
  EXPECT_EQ(LogCount("not mirring, set SetSessionAudit fail"), not_mirroring + 1);
  EXPECT_EQ(audit->Requests().size(), 1u) << "no lock request while starting";

  ASSERT_TRUE(audit->Answer(session, json{{"id", 2}, {"authResult", true}}));
  ASSERT_TRUE(share_->WaitFor("started"));
  ASSERT_TRUE(WaitFor([&] { return m.IsCasting(); }));
  EXPECT_TRUE(m.SetSessionAudit(true));
  EXPECT_TRUE(m.SetSessionAudit(false));
  ASSERT_TRUE(WaitFor([&] { return audit->Requests().size() == 3; }));
  EXPECT_EQ(RequestText(audit->Requests()[1]).value("idDesc", ""), "LockRequest");
  EXPECT_EQ(RequestText(audit->Requests()[2]).value("idDesc", ""), "UnlockRequest");

  // A refusal of the running share stops it too.
  ASSERT_TRUE(audit->Answer(session, json{{"id", 2}, {"authResult", false}}));
  ASSERT_TRUE(share_->WaitFor("denied"));
  EXPECT_EQ(share_->Events("denied")[0].value, 1);
  ASSERT_TRUE(share_->WaitFor("stopped"));
  EXPECT_FALSE(m.IsCasting());

  // Refused while starting: kReady and OnDenied; a late approval starts nothing.
  ASSERT_TRUE(WaitFor([&] { return m.Start(0); }));
  ASSERT_TRUE(WaitFor([&] { return audit->Requests().size() == 4; }));
  ASSERT_TRUE(audit->Answer(session, json{{"id", 2}, {"authResult", false}}));
  ASSERT_TRUE(share_->WaitFor("denied", 2));
  const size_t starts = share_->Count("started");
  ASSERT_TRUE(audit->Answer(session, json{{"id", 2}, {"authResult", true}}));
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(share_->Count("started"), starts);
  EXPECT_TRUE(m.Start(0)) << "ready after the refusal";
}

TEST_F(ScreenShareTest, WithoutApprovalTheReceiverIsNotLocked) {
  Connect(uint64_t{0x10} << 32 | 2);
  const size_t lines = LogCount("not support session audit");
  EXPECT_FALSE(share_->manager->SetSessionAudit(true));
  EXPECT_EQ(LogCount("not support session audit"), lines + 1);
}

TEST_F(ScreenShareTest, ScreenEventsBothWays) {
  notify_host_ = std::make_unique<testpeer::EventNotifyHost>();
  struct Inbox : vexa::notify::EventNotifyReceiver::IListener {
    void OnRecvEvent(const std::string& session, const std::string& event) override {
      std::lock_guard<std::mutex> lock(mutex);
      sessions.push_back(session);
      events.push_back(event);
    }
    std::vector<std::string> Events() {
      std::lock_guard<std::mutex> lock(mutex);
      return events;
    }
    std::mutex mutex;
    std::vector<std::string> sessions, events;
  };
  auto inbox = std::make_shared<Inbox>();
  notify_host_->Receiver().Subscribe("ChooseScreen", inbox);
  Connect(uint64_t{0x10} << 32 | 2);
  auto& m = *share_->manager;
  const size_t dropped = LogCount("screen name is not UTF-8, dropped");
  m.ChooseScreen(std::string("\xff\xfe", 2));
  EXPECT_EQ(LogCount("screen name is not UTF-8, dropped"), dropped + 1);
  m.ChooseScreen("A\"B");
  m.NotifyRemoteScreenNameVisible(true);
  m.NotifyRemoteScreenNameVisible(false);
  ASSERT_TRUE(WaitFor([&] { return inbox->Events().size() == 3; }));
  EXPECT_EQ(inbox->Events()[0], R"({"chooseScreenName":"A\"B","msgType":"chooseScreen"})");
  EXPECT_EQ(inbox->Events()[1], R"({"msgType":"showScreenName"})");
  EXPECT_EQ(inbox->Events()[2], R"({"msgType":"hideScreenName"})");

  const std::string list =
      R"({"msgType":"screenList","screenNames":["A","B"],"defaultScreen":"A","currentScreen":"B",)"
      R"("screenInfos":[{"screenName":"A","width":1920,"height":1080},{"screenName":"B","width":800,"height":600}]})";
  std::string session;
  {
    std::lock_guard<std::mutex> lock(inbox->mutex);
    session = inbox->sessions[0];
  }
  ASSERT_TRUE(notify_host_->Sender().SendEvent(session, "ChooseScreen", list));
  ASSERT_TRUE(share_->WaitFor("extra"));
  const auto names = share_->Names();
  const auto first = std::find(names.begin(), names.end(), "screens");
  const auto second = std::find(names.begin(), names.end(), "extra");
  EXPECT_LT(first, second);
  std::lock_guard<std::mutex> lock(share_->screens_mutex);
  ASSERT_EQ(share_->screen_lists.size(), 1u);
  EXPECT_EQ(share_->screen_lists[0].names, (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(share_->screen_lists[0].default_screen, "A");
  EXPECT_EQ(share_->screen_lists[0].current_screen, "B");
  ASSERT_EQ(share_->extra[0].size(), 2u);
  const auto& a = share_->extra[0][0];
  const auto& b = share_->extra[0][1];
  EXPECT_EQ(a.name, "A");
  EXPECT_EQ(a.width, 1920);
  EXPECT_EQ(a.height, 1080);
  EXPECT_TRUE(a.is_default);
  EXPECT_FALSE(a.is_current);
  EXPECT_EQ(b.name, "B");
  EXPECT_EQ(b.width, 800);
  EXPECT_FALSE(b.is_default);
  EXPECT_TRUE(b.is_current);
}

TEST(ScreenShareInitTest, OfferedServicesFollowTheFlagsAndKvsVideoUdp) {
  vexa::v1::Config::SetBindIp("127.0.0.1");
  struct Case {
    const char* what;
    uint64_t flags;
    std::optional<std::string> udp;
    bool audio;
    bool multicast;
    bool udp_offered;
  };
  const Case cases[] = {
      {"application flags", uint64_t{0x10} << 32 | 0, std::nullopt, true, false, true},
      {"no audio", uint64_t{0x10} << 32 | 2, std::nullopt, false, false, true},
      {"audio type 3", uint64_t{0x10} << 32 | 1, std::nullopt, true, false, true},
      {"multicast", uint64_t{0x20} << 32 | 5, std::nullopt, true, true, true},
      {"udp off", uint64_t{0x10} << 32 | 0, "0", true, false, false},
      {"udp on", uint64_t{0x10} << 32 | 0, "true", true, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::EnvGuard udp("KVS_VIDEO_UDP", c.udp);
    testpeer::ReceiverConfig config;
    testpeer::TestReceiver receiver(config);
    ASSERT_TRUE(receiver.Start());
    auto connect = std::make_shared<RecordingConnectListener>();
    auto orrin = std::make_unique<kvs::Orrin>("client-uuid", c.flags);
    orrin->SetListener(connect);
    orrin->EnableDriverAutoInstall(false);
    orrin->AddFunction(std::make_shared<RecordingShareListener>());
    ASSERT_TRUE(orrin->Connect(receiver.Ip(), receiver.Port()));
    ASSERT_TRUE(connect->WaitFor("connected"));
    const json request = receiver.Request(0);
    std::vector<std::string> ids;
    std::vector<std::string> video_features;
    for (const auto& service : request["servicesInfo"]) {
      ids.push_back(service.value("id", ""));
      if (service.value("id", "") == "video_mirror.c") video_features = service["features"].get<std::vector<std::string>>();
    }
    auto has = [](const std::vector<std::string>& v, const std::string& x) {
      return std::find(v.begin(), v.end(), x) != v.end();
    };
    for (const char* id : {"event_notify.s", "event_notify.r", "video_mirror.c", "session_audit.client"}) {
      EXPECT_TRUE(has(ids, id)) << id;
    }
    EXPECT_EQ(has(ids, "audio_mirror.c"), c.audio);
    EXPECT_EQ(has(video_features, "multicast"), c.multicast);
    EXPECT_EQ(has(video_features, "udp"), c.udp_offered);
    if (c.udp) {
      EXPECT_GE(LogCount("get KVS_VIDEO_UDP: " + *c.udp), 1u);
    }
    orrin.reset();
  }
}

// Signal-to-noise ratio (dB) of a 1 kHz tone in 48 kHz samples, fitted per
// 20 ms window so that a delay does not count as noise.
double ToneSnr(const std::vector<float>& x) {
  double signal = 0, noise = 0;
  for (size_t start = 0; start + 960 <= x.size(); start += 960) {
    double sn = 0, cs = 0;
    for (size_t i = 0; i < 960; ++i) {
      const double w = 2.0 * M_PI * 1000.0 * double(i) / 48000.0;
      sn += x[start + i] * std::sin(w);
      cs += x[start + i] * std::cos(w);
    }
    sn *= 2.0 / 960.0;
    cs *= 2.0 / 960.0;
    for (size_t i = 0; i < 960; ++i) {
      const double w = 2.0 * M_PI * 1000.0 * double(i) / 48000.0;
      const double fit = sn * std::sin(w) + cs * std::cos(w);
      signal += fit * fit;
      noise += (x[start + i] - fit) * (x[start + i] - fit);
    }
  }
  return 10.0 * std::log10(signal / std::max(noise, 1e-12));
}

// The one-minute load average per core.
double LoadPerCore() {
  std::ifstream in("/proc/loadavg");
  double load = 0;
  in >> load;
  return load / std::max(1u, std::thread::hardware_concurrency());
}

// Mean luma of a 200 x 200 patch in the middle of each quadrant (top left,
// top right, bottom right, bottom left).
std::array<double, 4> QuadrantMeans(const testpeer::DecodedPicture& p) {
  const int cx[4] = {480, 1440, 1440, 480}, cy[4] = {270, 270, 810, 810};
  std::array<double, 4> means{};
  for (int q = 0; q < 4; ++q) {
    double sum = 0;
    for (int y = cy[q] - 100; y < cy[q] + 100; ++y) {
      for (int x = cx[q] - 100; x < cx[q] + 100; ++x) sum += p.y[static_cast<size_t>(y) * 1920 + x];
    }
    means[q] = sum / 40000.0;
  }
  return means;
}

// The left edge of the white square on its middle row; -1 when absent.
int SquareLeft(const testpeer::DecodedPicture& p) {
  const size_t row = static_cast<size_t>(scenetest::kSquareY + scenetest::kSquare / 2) * 1920;
  for (int x = 0; x < 1920; ++x) {
    if (p.y[row + x] > 200) return x;
  }
  return -1;
}

// ffprobe on a raw H.264 file, counting its frames; its JSON, null on failure.
json Probe(const std::string& path) {
  const std::string out = path + ".probe.json";
  std::vector<std::string> args = {"ffprobe", "-v", "error", "-f", "h264", "-count_frames", "-select_streams", "v:0",
                                   "-show_entries", "stream=codec_name,width,height,nb_read_frames",
                                   "-of", "json", "-o", out, path};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, "ffprobe", nullptr, nullptr, argv.data(), environ) != 0) return nullptr;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return nullptr;
  std::ifstream in(out);
  json result = json::parse(in, nullptr, false);
  in.close();
  std::remove(out.c_str());
  return result.is_discarded() ? json() : result;
}

// The whole road without Qt: the facade mirrors the moving scene (x264) and
// the simulated driver's sine (Opus) to the receiver, which decodes both.
TEST_F(ScreenShareTest, MirrorsScreenAndSoundToTheReceiver) {
  auto hal = std::make_shared<platform::SimulatedAudioHal>();
  platform::ScopedAudioHal scope(hal);
  platform::SimulatedAudioHal::DeviceSpec speakers;
  speakers.uid = "BuiltInSpeakerDevice";
  speakers.name = "MacBook Speakers";
  speakers.stream_directions = {0};
  const auto speakers_id = hal->AddDevice(speakers);
  hal->SetDefaultOutputDevice(speakers_id);
  testpeer::TestAudioDriver driver(hal);
  audiosource::AudioDeviceManager().SetVisible(driver.DeviceIdText(), false);
  hal->SetDefaultOutputDevice(speakers_id);
  testsupport::EnvGuard no_backup("AUDIO_SOURCE_VIRTUAL_DEVICE_USE_BACKUP_POLICY", std::nullopt);
  driver.StartStreaming();

  // The dump is on for this share.
  const std::string dir = kvlog::v3::GetLogFileDirectory();
  ASSERT_FALSE(dir.empty());
  const std::string dump = dir + "/capture.video.data";
  const std::string index = dir + "/capture.index.data";
  testsupport::EnvGuard save("KVS_VIDEO_SAVE", "1");

  scenetest::MovingScene scene(16ms, true);
  Connect(uint64_t{0x10} << 32 | 0);
  auto& m = *share_->manager;
  const auto share_start = std::chrono::steady_clock::now();
  ASSERT_TRUE(m.Start(0));
  ASSERT_TRUE(share_->WaitFor("started"));
  ASSERT_TRUE(WaitFor([&] { return m.IsCasting(); }));
  // The receiver answers the sound's start.
  ASSERT_TRUE(WaitFor([&] { return audio_end_->MessageCount(1) >= 1; }));
  audio_end_->Send(101, {{"resultType", 0}});
  ASSERT_TRUE(WaitFor([&] { return LogCount("Audio started") >= 1; }));
  const size_t frames_before = video_end_->Data().FrameCount();
  const auto window_start = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(5s);
  const size_t frames_in_window = video_end_->Data().FrameCount() - frames_before;
  const double window = std::chrono::duration<double>(std::chrono::steady_clock::now() - window_start).count();
  ASSERT_TRUE(m.Stop());
  const double share_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - share_start).count();
  ASSERT_TRUE(share_->WaitFor("stopped"));
  EXPECT_TRUE(share_->WaitFor("audio_stop"));
  driver.StopStreaming();

  const auto frames = video_end_->DecodeFrames();
  ASSERT_GE(frames.size(), 50u) << "about 30 a second; fewer only on a loaded machine";
  std::vector<testpeer::DecodedPicture> pictures;
  for (const auto& pictures_of_frame : frames) {
    for (const auto& p : pictures_of_frame) pictures.push_back(p);
  }
  ASSERT_FALSE(pictures.empty());
  EXPECT_TRUE(pictures[0].key_frame) << "an IDR first";
  for (const auto& p : pictures) {
    EXPECT_EQ(p.width, 1920);
    EXPECT_EQ(p.height, 1080);
  }
  // The decoder may hold a picture back until the next frame.
  EXPECT_GE(pictures.size() + 3, frames.size()) << "every frame decodes";
  // The rate is recorded, not asserted: bench/mirror_e2e_bench measures it.
  const double fps = frames_in_window / window;
  RecordProperty("fps", std::to_string(fps));
  std::printf("%zu frames in %.2f s (%.1f a second) at load %.2f per core\n", frames_in_window, window, fps,
              LoadPerCore());

  // The scene on every picture: the quadrants' luma and the square's left edge.
  std::vector<int> xs;
  for (size_t i = 0; i < pictures.size(); ++i) {
    const auto& p = pictures[i];
    if (p.width != 1920 || p.height != 1080) continue;
    xs.push_back(SquareLeft(p));
    const auto means = QuadrantMeans(p);
    for (int q = 0; q < 4; ++q) {
      EXPECT_NEAR(means[q], scenetest::LumaOf(scenetest::kQuadrantRgb[q]), 10.0) << "picture " << i << " quadrant " << q;
    }
  }
  ASSERT_FALSE(xs.empty());
  // The scene wraps to the left edge every 464 steps (7.4 s): one step back
  // per wrap at most.
  const double wrap_seconds = (scenetest::kWidth - scenetest::kSquare) / scenetest::kStep * 0.016;
  const size_t wraps = 1 + static_cast<size_t>(share_seconds / wrap_seconds);
  size_t back = 0, forward = 0;
  for (size_t i = 1; i < xs.size(); ++i) {
    ASSERT_GE(xs[i], 0) << "no square in picture " << i;
    if (xs[i] < xs[i - 1]) ++back;
    if (xs[i] > xs[i - 1]) ++forward;
  }
  EXPECT_LE(back, wraps);
  EXPECT_GE(forward, xs.size() / 2) << "the square moves right";

  // The dump reads back as H.264, one frame per index record.
  const auto index_bytes = std::filesystem::file_size(index);
  ASSERT_GT(index_bytes, 0u);
  ASSERT_EQ(index_bytes % 4, 0u);
  const json probe = Probe(dump);
  ASSERT_TRUE(probe.contains("streams") && probe["streams"].size() == 1) << probe.dump();
  const json& stream = probe["streams"][0];
  EXPECT_EQ(stream.value("codec_name", ""), "h264");
  EXPECT_EQ(stream.value("width", 0), 1920);
  EXPECT_EQ(stream.value("height", 0), 1080);
  EXPECT_EQ(stream.value("nb_read_frames", ""), std::to_string(index_bytes / 4));

  const auto pcm = audio_end_->DecodePcm(2);
  ASSERT_GE(pcm.size(), 2u * 48000u) << "at least a second of sound";
  std::vector<float> left;
  for (size_t i = 0; i < pcm.size(); i += 2) left.push_back(static_cast<float>(pcm[i]) / 32768.0f);
  left.erase(left.begin(), left.begin() + std::min<size_t>(left.size(), 5 * 960));
  EXPECT_GT(ToneSnr(left), 20.0);
}

TEST_F(ScreenShareTest, ASecondShareListenerReplacesTheObject) {
  orrin_ = std::make_unique<kvs::Orrin>("client-uuid", uint64_t{0x10} << 32 | 2);
  orrin_->AddFunction(share_);
  auto first = share_->manager;
  auto second = std::make_shared<RecordingShareListener>();
  orrin_->AddFunction(second);
  ASSERT_TRUE(second->manager);
  EXPECT_FALSE(first->Start(0));
  EXPECT_FALSE(first->IsCasting());
  unsigned long id = 42;
  EXPECT_FALSE(first->OpenVirtualDisplay(true, id));
  EXPECT_EQ(id, 42u);
  EXPECT_FALSE(first->GetVideoContent());
}

// A share object over a transport facade that never connects.
struct LoneShare {
  explicit LoneShare(uint64_t flags = uint64_t{0x10} << 32 | 2) {
    object = std::make_shared<kvs::ScreenShareObj>();
    object->Init(listener, vexa, flags);
  }
  std::shared_ptr<vexa::v1::Vexa> vexa = std::make_shared<vexa::v1::Vexa>("lone-uuid");
  std::shared_ptr<RecordingShareListener> listener = std::make_shared<RecordingShareListener>();
  std::shared_ptr<kvs::ScreenShareObj> object;
};

// The encoder warm-up of Init runs on a thread of the object's own, which is
// over (its session made and destroyed) once the object is gone.
TEST(ScreenShareObjTest, TheEncoderWarmUpEndsWithTheObject) {
  platform::ScopedSystemVersion version({12, 1, 0});
  platform::VideoCompressionSession::ClearTestHooks();
  const size_t ended = LogCount("destory lowLatency vt comporess");
  { LoneShare share; }
  EXPECT_EQ(LogCount("destory lowLatency vt comporess"), ended + 1);
  const auto records = platform::VideoCompressionSession::Records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_TRUE(records[0]->invalidated);
  platform::VideoCompressionSession::ClearTestHooks();
}

TEST(ScreenShareObjTest, NothingToCaptureEndsTheStartWithAnError) {
  auto old = platform::DisplayList::Set(std::make_shared<platform::SimulatedDisplayList>());
  {
    LoneShare share;
    const size_t fail = LogCount("get default screen fail");
    EXPECT_TRUE(share.object->Start(0));
    EXPECT_EQ(LogCount("get default screen fail"), fail + 1);
    ASSERT_EQ(share.listener->Count("error"), 1u);
    EXPECT_EQ(share.listener->Events("error")[0].value, -1009);
    EXPECT_EQ(share.object->GetVideoState(), kvs::kReady);
    EXPECT_TRUE(share.object->Start(0)) << "not stuck";
  }
  platform::DisplayList::Set(old);
}

TEST(ScreenShareObjTest, MalformedScreenLists) {
  struct Case {
    const char* what;
    std::string event;
    std::string line;  // empty: none of the three lines
    size_t screens;
    size_t extra;
  };
  const std::string infos = R"("screenInfos":[{"screenName":"A","width":1,"height":2}])";
  const Case cases[] = {
      {"no currentScreen", R"({"msgType":"screenList","screenNames":["A"],"defaultScreen":"A",)" + infos + "}",
       "get currentScreen fail, ec: ", 1, 1},
      {"no screenInfos", R"({"msgType":"screenList","screenNames":["A"],"defaultScreen":"A","currentScreen":"A"})",
       "get screenInfos fail, ec: ", 1, 0},
      {"no height",
       R"({"msgType":"screenList","screenNames":["A"],"defaultScreen":"A","currentScreen":"A","screenInfos":[{"screenName":"A","width":1}]})",
       "get screenInfos fail, ec: ", 1, 0},
      {"height as text",
       R"({"msgType":"screenList","screenNames":["A"],"defaultScreen":"A","currentScreen":"A","screenInfos":[{"screenName":"A","width":1,"height":"2"}]})",
       "get screenInfos fail, ec: ", 1, 0},
      {"empty screenInfos",
       R"({"msgType":"screenList","screenNames":["A"],"defaultScreen":"A","currentScreen":"A","screenInfos":[]})", "",
       1, 0},
      {"other case", R"({"msgType":"screenlist","screenNames":["A"],"defaultScreen":"A"})", "", 0, 0},
      {"no screenNames", R"({"msgType":"screenList","defaultScreen":"A"})", "parse evnet mesage fail, ec: ", 0, 0},
      {"no defaultScreen", R"({"msgType":"screenList","screenNames":["A"]})", "parse evnet mesage fail, ec: ", 0, 0},
      {"not JSON", "screenList A B", "parse evnet mesage fail, ec: ", 0, 0},
      {"not an object", "[1,2]", "parse evnet mesage fail, ec: ", 0, 0},
  };
  const char* lines[] = {"get currentScreen fail, ec: ", "get screenInfos fail, ec: ", "parse evnet mesage fail, ec: "};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LoneShare share;
    std::vector<size_t> before;
    for (const char* l : lines) before.push_back(LogCount(l));
    kvs::ScreenShareObj::NotifyListener adapter(share.object);
    adapter.OnRecvEvent("session", c.event);
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(LogCount(lines[i]), before[i] + (c.line == lines[i] ? 1 : 0)) << lines[i];
    }
    EXPECT_EQ(share.listener->Count("screens"), c.screens);
    EXPECT_EQ(share.listener->Count("extra"), c.extra);
  }
}

TEST(ScreenShareObjTest, ScreensNamedLikeTheDefaultAreAllFlagged) {
  LoneShare share;
  kvs::ScreenShareObj::NotifyListener adapter(share.object);
  adapter.OnRecvEvent("s", R"({"msgType":"screenList","screenNames":["A","A"],"defaultScreen":"A",)"
                           R"("screenInfos":[{"screenName":"A","width":1,"height":1},{"screenName":"A","width":2,"height":2},)"
                           R"({"screenName":"","width":3,"height":3}]})");
  std::lock_guard<std::mutex> lock(share.listener->screens_mutex);
  ASSERT_EQ(share.listener->screen_lists.size(), 1u);
  EXPECT_EQ(share.listener->screen_lists[0].current_screen, "");
  ASSERT_EQ(share.listener->extra.size(), 1u);
  const auto& list = share.listener->extra[0];
  ASSERT_EQ(list.size(), 3u);
  EXPECT_TRUE(list[0].is_default && list[1].is_default);
  EXPECT_FALSE(list[2].is_default);
  EXPECT_TRUE(list[2].is_current) << "an empty name matches the missing current screen";
}

TEST(ScreenShareObjTest, NoSessionSendsNothingAndABadNameIsDropped) {
  LoneShare share;
  const size_t lines = LogCount("session id is null, send message fail");
  share.object->ChooseScreen("A");
  share.object->NotifyRemoteScreenNameVisible(true);
  EXPECT_EQ(LogCount("session id is null, send message fail"), lines + 2);
}

TEST(ScreenShareObjTest, AdaptersDoNothingWhileTheSdkEnds) {
  LoneShare share;
  auto& o = *share.object;
  kvs::ScreenShareObj::VideoListener video(share.object);
  kvs::ScreenShareObj::AudioListener audio(share.object);
  kvs::gEndVexa = true;
  video.OnStarted("s");
  video.OnError("s", std::error_code(-1010, std::generic_category()));
  audio.OnStarted();
  const size_t audio_errors = LogCount("Audio error 5, msg: ");
  audio.OnError(std::error_code(5, std::generic_category()));
  kvs::gEndVexa = false;
  EXPECT_EQ(LogCount("Audio error 5, msg: "), audio_errors + 1) << "still logged";
  EXPECT_EQ(o.GetVideoState(), kvs::kReady);
  EXPECT_EQ(o.GetAudioState(), kvs::kReady);
  EXPECT_EQ(share.listener->Total(), 0u);

  // Receiver-started share in kReady: kStart and the call.
  video.OnStarted("s");
  EXPECT_EQ(o.GetVideoState(), kvs::kStart);
  EXPECT_EQ(share.listener->Count("started"), 1u);
  // Audio rows: started, stopped (tells the listener), error (tells nobody).
  audio.OnStarted();
  EXPECT_EQ(o.GetAudioState(), kvs::kStart);
  audio.OnStopped();
  EXPECT_EQ(o.GetAudioState(), kvs::kReady);
  EXPECT_EQ(share.listener->Count("audio_stop"), 1u);
  audio.OnStarted();
  audio.OnError(std::error_code(5, std::generic_category()));
  EXPECT_EQ(o.GetAudioState(), kvs::kReady);
  EXPECT_EQ(share.listener->Count("audio_stop"), 1u);
  // A gone object: only the log lines.
  share.object.reset();
  video.OnStopped("s");
  audio.OnStopped();
}

// Whoever reacts to the start or the stop already sees the share's new state.
TEST(ScreenShareObjTest, ListenersHearOfStartAndStopAfterTheStateMoved) {
  LoneShare share;
  share.listener->watched = share.object;
  kvs::ScreenShareObj::VideoListener video(share.object);
  video.OnStarted("s");
  video.OnStopped("s");
  ASSERT_EQ(share.listener->Count("started"), 1u);
  ASSERT_EQ(share.listener->Count("stopped"), 1u);
  EXPECT_EQ(share.listener->Events("started")[0].value, 1) << "casting when told of the start";
  EXPECT_EQ(share.listener->Events("stopped")[0].value, 0) << "not casting when told of the stop";
}

TEST(ScreenShareObjTest, AudioSendWishes) {
  LoneShare share(uint64_t{0x10} << 32 | 0);
  auto& o = *share.object;
  // Idle, both false: only the wish is cleared.
  o.EnableAudioSend(false, false);
  EXPECT_EQ(o.GetAudioState(), kvs::kReady);
  const size_t line = LogCount("is need to start audio false, mirror_audio_client is null false");
  o.JudgeAndStartAudio();
  EXPECT_EQ(LogCount("is need to start audio false, mirror_audio_client is null false"), line + 1);
  // Idle, forced: sound alone.
  const size_t opened = LogCount("force open audio client");
  o.EnableAudioSend(true, true);
  EXPECT_EQ(LogCount("force open audio client"), opened + 1);
  // No session: the client's error puts the sound back to kReady.
  EXPECT_TRUE(WaitFor([&] { return o.GetAudioState() == kvs::kReady; }));
  EXPECT_TRUE(WaitFor([&] { return LogCount("Audio error -2000") >= 1; }));
  o.ResetMirrorState();
  EXPECT_EQ(o.GetAudioState(), kvs::kReady);
  EXPECT_EQ(o.GetVideoState(), kvs::kReady);
}

TEST(ScreenShareObjTest, AudioFlagsChooseTheDeviceType) {
  struct Case {
    uint32_t audio_flags;
    int32_t device_type;  // -1: no sound client
  };
  const Case cases[] = {{0, 2}, {1, 3}, {2, -1}, {5, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.audio_flags);
    LoneShare share(uint64_t{0x10} << 32 | c.audio_flags);
    EXPECT_EQ(share.object->GetAudioDeviceType(), c.device_type);
  }
}

TEST(ScreenShareObjTest, GoneTransportAtInitFaultsNothing) {
  auto object = std::make_shared<kvs::ScreenShareObj>();
  const size_t video = LogCount("InitVideoMirror fail, vexa is nullptr");
  const size_t audio = LogCount("AddAudioService fail, vexa is nullptr");
  object->Init(std::make_shared<RecordingShareListener>(), {}, uint64_t{0x10} << 32 | 0);
  EXPECT_EQ(LogCount("InitVideoMirror fail, vexa is nullptr"), video + 1);
  EXPECT_EQ(LogCount("AddAudioService fail, vexa is nullptr"), audio + 1);
  EXPECT_FALSE(object->GetVideoSourceFactory());
  object->SetFrameSendCb([](const uint8_t*, uint32_t) {});
  object->SetBitrate(100);
  object->SetAspectRatioMode(1);
  EXPECT_FALSE(object->GetVideoContent());
  EXPECT_FALSE(object->Stop());
}

std::vector<uint8_t> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(ScreenShareObjTest, VideoDumpFilesAndIndex) {
  const std::string dir = kvlog::v3::GetLogFileDirectory();
  ASSERT_FALSE(dir.empty());
  const std::string video = dir + "/capture.video.data";
  const std::string index = dir + "/capture.index.data";
  std::filesystem::remove(video);
  std::filesystem::remove(index);
  auto feed = [](kvs::ScreenShareObj& o, std::vector<uint32_t> sizes) {
    for (uint32_t n : sizes) {
      std::vector<uint8_t> bytes(n, static_cast<uint8_t>(n));
      o.GetVideoSourceFactory()->OnVideoData(bytes.data(), n);
    }
  };
  const auto first = testsupport::RunInChild({{"KVS_VIDEO_SAVE", "on"}}, [&] {
    {
      LoneShare share;
      feed(*share.object, {10, 20, 5});
    }
    EXPECT_EQ(ReadAll(video).size(), 35u);
    EXPECT_EQ(ReadAll(index), (std::vector<uint8_t>{10, 0, 0, 0, 20, 0, 0, 0, 5, 0, 0, 0}));
    // A second share of the same process appends.
    LoneShare again;
    feed(*again.object, {3});
    EXPECT_EQ(ReadAll(video).size(), 38u);
    EXPECT_EQ(ReadAll(index).size(), 16u);
    // Cleared: the next start unsubscribes; the files keep their content.
    ::unsetenv("KVS_VIDEO_SAVE");
    EXPECT_TRUE(again.object->Start(0));
    feed(*again.object, {7});
    EXPECT_EQ(ReadAll(video).size(), 38u);
    EXPECT_EQ(ReadAll(index).size(), 16u);
    again.object->Stop();
  });
  ASSERT_TRUE(first.Ok()) << first.out << first.err;
  // A new process truncates at its first frame.
  const auto second = testsupport::RunInChild({{"KVS_VIDEO_SAVE", "1"}}, [&] {
    LoneShare share;
    EXPECT_EQ(ReadAll(video).size(), 38u) << "untouched before the first frame";
    feed(*share.object, {4});
    EXPECT_EQ(ReadAll(video), (std::vector<uint8_t>{4, 4, 4, 4}));
    EXPECT_EQ(ReadAll(index), (std::vector<uint8_t>{4, 0, 0, 0}));
  });
  ASSERT_TRUE(second.Ok()) << second.out << second.err;
  // Unset: nothing is subscribed, the line shows the empty value.
  LoneShare unset;
  EXPECT_GE(LogCount("KVS_VIDEO_SAVE: "), 1u);
}

// Without a log directory the dump writes nothing, least of all at the
// file-system root. The child is not root and has no home (a user namespace
// of its own, HOME unset), so kvlog finds no directory; a temporary folder
// is its root before the first frame.
TEST(ScreenShareObjTest, NoLogDirectoryMeansNoDump) {
#if defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the thread sanitizer cannot start threads in a forked child";
#endif
  constexpr int kNoUserNamespace = 77;
  constexpr int kDirectoryFixedBefore = 78;
  testsupport::TempDir root("dumproot");
  ASSERT_FALSE(root.path().empty());
  // The child writes its lines through this process's logger; it must not
  // ask for kvlog's directory before the child does.
  kvlog::v3::Flush();
  const auto child = testsupport::RunInChild(
      {{"KVS_VIDEO_SAVE", "1"}, {"KVLOG_FILE_DIR", std::nullopt}, {"log_dir", std::nullopt}, {"HOME", std::nullopt}},
      [&] {
        if (::unshare(CLONE_NEWUSER) != 0) ::_exit(kNoUserNamespace);
        if (std::string(kvlog::v3::GetLogFileDirectory()) != "") ::_exit(kDirectoryFixedBefore);
        LoneShare share;
        ASSERT_EQ(::chroot(root.path().c_str()), 0) << std::strerror(errno);
        ASSERT_EQ(::chdir("/"), 0);
        for (uint32_t n : {10u, 20u}) {
          std::vector<uint8_t> bytes(n, 1);
          share.object->GetVideoSourceFactory()->OnVideoData(bytes.data(), n);
        }
        std::error_code ec;
        EXPECT_TRUE(std::filesystem::is_empty("/", ec)) << ec.message();
        kvlog::v3::Flush();
      });
  if (child.exit_code == kNoUserNamespace) GTEST_SKIP() << "no user namespace can be made here";
  if (child.exit_code == kDirectoryFixedBefore) {
    GTEST_SKIP() << "kvlog's directory was fixed earlier in this process; the case needs a process of its own";
  }
  ASSERT_TRUE(child.Ok()) << child.out << child.err;
  EXPECT_TRUE(std::filesystem::is_empty(root.path())) << "a file at the root";
  EXPECT_EQ(LogCount("no log directory, video is not saved"), 1u);
}

TEST(ScreenShareObjTest, VirtualDisplay) {
  LoneShare share;
  auto& o = *share.object;
  EXPECT_TRUE(o.SetVirtualDisplayResolution(2560, 1440));
  unsigned long id = 0;
  ASSERT_TRUE(o.OpenVirtualDisplay(true, id));
  EXPECT_NE(id, 0u);
  EXPECT_FALSE(o.SetVirtualDisplayResolution(1920, 1080)) << "refused while open";
  EXPECT_TRUE(o.OpenVirtualDisplay(false, id));
}

}  // namespace
