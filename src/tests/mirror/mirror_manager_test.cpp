// The mirror manager in the connected scene: the session it sets up, a share
// started, switched and stopped through it, its refusals and reports,
// touch-back availability, the permission prompt, content kept in line with
// the selection, audio restarts and the lost window.
#include <QThread>
#include <algorithm>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "config/setting.h"
#include "controller/remote_control_service.h"
#include "controller/sdk_obj.h"
#include "data_center/data_center.h"
#include "mirror/mirror_test_support.h"
#include "platform/display_list.h"
#include "VideoSource/content/screen_content_manager.h"
#include "x11rig/xvfb_environment.h"
#include "testsupport/cross_thread_spy.h"

namespace {

using namespace mirror_test;

static auto* const kManagerXvfb = x11rig::SharedXvfb(6400, 1440);

// ---- session ----

TEST(MirrorManagerSessionTest, ConnectedSetsUpPresentationListAndHeartbeat) {
  struct Case {
    bool weak_network;
    int timeout;
  };
  for (const Case& c : {Case{true, 60000}, Case{false, 15000}}) {
    SCOPED_TRACE(c.weak_network);
    InMirrorApp([&] {
      FixtureOptions options;
      options.before_controller = [&] { Setting::SetValue(Setting::kWeakNetwork, c.weak_network); };
      ConnectedMirrorFixture f(options);
      ASSERT_TRUE(f.Connected());
      EXPECT_EQ(LogCount("init ppt controller 127.0.0.1 client-uuid"), 1u);
      EXPECT_TRUE(f.Manager().GetPptController());
      ASSERT_TRUE(f.WaitForList(0)) << "the list is rebuilt";
      const json expected{{"timeout", c.timeout}};
      EXPECT_TRUE(f.Receiver().WaitFor([&] {
        for (size_t i = 0; i < f.Receiver().Connections(); ++i)
          for (const auto& m : f.Receiver().Received(i))
            if (m.id == 203 && m.content == expected) return true;
        return false;
      })) << expected.dump();
    });
  }
}

TEST(MirrorManagerSessionTest, FailedConnectMakesNoPresentationClientAndNoHeartbeat) {
  InMirrorApp([] {
    FixtureOptions options;
    options.connect_port = 7385;  // nobody listens there
    ConnectedMirrorFixture f(options);
    EXPECT_FALSE(f.Connected());
    EXPECT_FALSE(f.Manager().GetPptController());
    EXPECT_EQ(LogCount("init ppt controller"), 0u);
    EXPECT_EQ(f.Receiver().Connections(), 0u);
  });
}

TEST(MirrorManagerSessionTest, DisconnectClearsReceiverScreensAndResetsTheList) {
  InMirrorApp([] {
    ConnectedMirrorFixture f;
    ASSERT_TRUE(f.Connected());
    ASSERT_TRUE(f.WaitForList(0));
    DataCenter::GetMirrorData()->OnNotifyReceiverScreenInfo({"A", "B"}, "A", "B");
    ASSERT_EQ(DataCenter::GetMirrorData()->GetReceiverScreenNameList().size(), 2);
    testsupport::CrossThreadSpy disconnected(f.GetController().get(), &Controller::Disconnected);
    const size_t resets = LogCount("AsyncResetList()] reset mirror list");
    for (size_t i = 0; i < f.Receiver().Connections(); ++i)
      if (f.Receiver().Established(i) && !f.Receiver().Ended(i)) f.Receiver().Close(i);
    ASSERT_TRUE(Pump([&] { return disconnected.count() >= 1; }, 60s));
    ASSERT_TRUE(Pump([&] {
      return LogCount("AsyncResetList()] reset mirror list") > resets;
    }));
    EXPECT_TRUE(DataCenter::GetMirrorData()->GetReceiverScreenNameList().isEmpty());
    EXPECT_TRUE(DataCenter::GetMirrorData()->GetReceiverCurrentScreenName().isEmpty());
  });
}

// ---- the share, start to end ----

TEST(MirrorManagerShareTest, StartSwitchStopAndLoseTheWindow) {
  InMirrorApp([] {
    ConnectedMirrorFixture f;
    ASSERT_TRUE(f.Connected());
    ASSERT_TRUE(f.WaitForList(0));
    testsupport::CrossThreadSpy started(f.Service().get(), &ScreenShareService::Started);
    testsupport::CrossThreadSpy stopped(f.Service().get(), &ScreenShareService::Stopped);

    // 1. The main display.
    ASSERT_TRUE(f.Select({"Desktop 1"}));
    ASSERT_TRUE(f.Manager().StartMirror());
    ASSERT_TRUE(Pump([&] { return started.count() == 1 && f.Manager().IsMirroring(); }, 60s));
    EXPECT_EQ(LastDisplayMode(f.VideoEnd()), 1) << "kJoinCast false";
    ASSERT_TRUE(WaitForColour(f.VideoEnd(), 'r'));
    ASSERT_TRUE(f.AnswerAudioStart());
    EXPECT_TRUE(testsupport::WaitFor([&] { return f.AudioEnd().PacketCount() >= 10; }, 30s)) << "Opus arrives";
    ASSERT_TRUE(f.Panel().WaitFor([&] { return !f.Panel().X5Frames().empty(); }, 30s));
    {
      const auto frame = f.Panel().X5Frames().front();
      EXPECT_EQ(frame.kind, 2);
      std::vector<uint8_t> auth{0x00};
      auth.insert(auth.end(), kUuid, kUuid + std::strlen(kUuid));
      EXPECT_EQ(frame.body, auth);
    }
    ASSERT_TRUE(Pump([&] { return f.GetController()->GetRemoteControlService()->HasStarted(); }))
        << "touch-back on one main display";
    EXPECT_TRUE(f.RemotePanel().WaitForMessage(0));

    // 2. The second display: no touch-back there.
    ASSERT_TRUE(f.Select({"Desktop 2"}));
    ASSERT_TRUE(WaitForColour(f.VideoEnd(), 'g'));
    EXPECT_FALSE(DataCenter::GetTouchbackData()->IsEnabled());
    ASSERT_TRUE(Pump([&] { return !f.GetController()->GetRemoteControlService()->HasStarted(); }));

    // 3. The virtual display, then back to the main display.
    ASSERT_TRUE(f.Select({"Expansion screen"}));
    const auto status = f.List()->GetVirtualScreenStatus();
    ASSERT_TRUE(status.first);
    auto display = platform::DisplayList::Get()->Find(uint32_t(status.second));
    ASSERT_TRUE(display) << "an X11 display opened";
    EXPECT_EQ(display->information->vendor_id, 505u);
    // The share takes the display's size (the encoder scales it into the
    // receiver's 1920 x 1080).
    ASSERT_TRUE(f.Service()->GetVideoContent());
    EXPECT_EQ(f.Service()->GetVideoContent()->GetId(), status.second);
    EXPECT_TRUE(Pump([&] {
      return LogCount("Change content size to (" + std::to_string(display->width) + ", " +
                      std::to_string(display->height) + ")") >= 1;
    }));
    const size_t frames = f.VideoEnd().Data().FrameCount();
    EXPECT_TRUE(Pump([&] { return f.VideoEnd().Data().FrameCount() > frames; }, 60s));
    const size_t mark = ReadOwnLogSize();
    ASSERT_TRUE(f.Select({"Desktop 1"}));
    EXPECT_FALSE(f.List()->GetVirtualScreenStatus().first);
    const auto lines = LinesSince(mark);
    const auto set_end = IndexOf(lines, "Controller call SetVideoContent end");
    const auto close = IndexOf(lines, "Controller call OpenVirtualDisplay false");
    ASSERT_NE(set_end, std::string::npos);
    ASSERT_NE(close, std::string::npos);
    EXPECT_LT(set_end, close) << "the new content first, then the virtual display closes";
    ASSERT_TRUE(WaitForColour(f.VideoEnd(), 'r'));

    // 4. Stop.
    f.Manager().StopMirror();
    ASSERT_TRUE(Pump([&] { return stopped.count() == 1 && !f.Manager().IsMirroring(); }, 60s));
    EXPECT_TRUE(f.Panel().WaitFor([&] { return f.Panel().StreamEnded(); }, 30s));

    // 5. The window "B", then it goes away.
    ASSERT_TRUE(f.Select({"B"}));
    ASSERT_TRUE(f.Manager().StartMirror());
    ASSERT_TRUE(Pump([&] { return started.count() == 2 && f.Manager().IsMirroring(); }, 60s));
    ASSERT_TRUE(WaitForColour(f.VideoEnd(), 'b'));
    // The window's 640 x 480 is the content size; the encoder may scale it up.
    EXPECT_GE(LogCount("Change content size to (640, 480)"), 1u);
    EXPECT_TRUE(WaitForPicture(f.VideoEnd(), [](const testpeer::DecodedPicture& p) {
      // 4:3 within the encoder's rounding to even sizes.
      return p.height > 0 && std::abs(double(p.width) / p.height - 4.0 / 3.0) < 0.02;
    }));
    const size_t resets = LogCount("reset mirror list");
    f.DestroyB();
    ASSERT_TRUE(Pump([&] { return stopped.count() == 2 && !f.Manager().IsMirroring(); }, 60s));
    EXPECT_GE(LogCount("current app window lost"), 1u);
    EXPECT_GE(LogCount("will stop share"), 1u);
    EXPECT_FALSE(f.Manager().IsMirroring());
    EXPECT_TRUE(Pump([&] { return LogCount("reset mirror list") > resets; }));
  });
}

// ---- refusals and reports ----

TEST(MirrorManagerStartTest, RefusalsReturnFalse) {
  struct Case {
    const char* name;
    std::function<void(ConnectedMirrorFixture&)> arrange;
    FixtureOptions options;
    std::vector<std::string> lines;
    std::optional<std::string> share_way;  // the report, when one is sent
  };
  FixtureOptions unconnected;
  unconnected.connect = false;
  FixtureOptions no_list;
  no_list.list = false;
  const std::vector<Case> cases = {
      {"not connected", [](ConnectedMirrorFixture&) {}, unconnected, {"vexa not connected"}, std::nullopt},
      {"a share running",
       [](ConnectedMirrorFixture&) { DataCenter::GetMirrorData()->SetMirrorStatus(true); },
       {},
       {"already mirroring"},
       std::nullopt},
      {"nothing selected", [](ConnectedMirrorFixture& f) { ASSERT_TRUE(f.Select({})); }, {},
       {"init mirror config", "no content"}, std::string("app")},
      {"no list", [](ConnectedMirrorFixture&) {}, no_list, {}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InMirrorApp([&] {
      ConnectedMirrorFixture f(c.options);
      if (c.options.connect) {
        ASSERT_TRUE(f.Connected());
      }
      if (c.options.list && c.options.connect) {
        ASSERT_TRUE(f.WaitForList(0));
      }
      c.arrange(f);
      const size_t mark = ReadOwnLogSize();
      EXPECT_FALSE(f.Manager().StartMirror());
      const auto lines = LinesSince(mark);
      for (const auto& line : c.lines) EXPECT_NE(IndexOf(lines, line), std::string::npos) << line;
      const auto reports = StartReports(lines);
      if (c.share_way) {
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(Find(reports[0], "share_way"), json(*c.share_way));
      } else {
        EXPECT_TRUE(reports.empty());
      }
      if (c.lines.empty()) {
        EXPECT_EQ(IndexOf(lines, ":mirror_manager.cpp:"), std::string::npos) << "the manager logs nothing";
      }
      EXPECT_FALSE(f.Manager().IsMirroring());
    });
  }
}

TEST(MirrorManagerStartTest, ReportCarriesShareWayAndExpansionFlag) {
  struct Case {
    const char* item;
    const char* share_way;
    const char* expansion;
  };
  const Case cases[] = {{"Desktop 1", "window", "off"},
                        {"Expansion screen", "desktop-extra", "on"},
                        {"Desktop 2", "ex-extra", "off"},
                        {"B", "app", "off"}};
  InMirrorApp([&] {
    ConnectedMirrorFixture f;
    ASSERT_TRUE(f.Connected());
    ASSERT_TRUE(f.WaitForList(0));
    testsupport::CrossThreadSpy stopped(f.Service().get(), &ScreenShareService::Stopped);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.item);
      ASSERT_TRUE(f.Select({c.item}));
      const size_t mark = ReadOwnLogSize();
      const int stops = stopped.count();
      ASSERT_TRUE(f.Manager().StartMirror());
      const auto reports = StartReports(LinesSince(mark));
      ASSERT_EQ(reports.size(), 1u);
      EXPECT_EQ(Find(reports[0], "share_way"), json(c.share_way));
      EXPECT_EQ(Find(reports[0], "expansion_screen"), json(c.expansion));
      ASSERT_TRUE(Pump([&] { return f.Manager().IsMirroring(); }, 60s));
      f.Manager().StopMirror();
      ASSERT_TRUE(Pump([&] { return stopped.count() > stops && !f.Manager().IsMirroring(); }, 60s));
    }
  });
}

TEST(MirrorManagerStartTest, CastModeFollowsJoinCast) {
  struct Case {
    bool join_cast;
    int64_t display_mode;
  };
  InMirrorApp([] {
    ConnectedMirrorFixture f;
    ASSERT_TRUE(f.Connected());
    ASSERT_TRUE(f.WaitForList(0));
    ASSERT_TRUE(f.Select({"Desktop 1"}));
    for (const Case& c : {Case{true, 0}, Case{false, 1}}) {
      SCOPED_TRACE(c.join_cast);
      Setting::SetValue(Setting::kJoinCast, c.join_cast);
      const size_t from = f.VideoEnd().Messages().size();
      ASSERT_TRUE(f.Manager().StartMirror());
      ASSERT_TRUE(Pump([&] { return f.Manager().IsMirroring(); }, 60s));
      EXPECT_EQ(LastDisplayMode(f.VideoEnd(), from), c.display_mode);
      f.Manager().StopMirror();
      ASSERT_TRUE(Pump([&] { return !f.Manager().IsMirroring(); }, 60s));
    }
  });
}

// ---- while idle ----

TEST(MirrorManagerIdleTest, SelectionChangesTouchOnlyAvailability) {
  InMirrorApp([] {
    ConnectedMirrorFixture f;
    ASSERT_TRUE(f.Connected());
    ASSERT_TRUE(f.WaitForList(0));
    struct Case {
      std::vector<QString> items;
      bool enabled;
    };
    const Case cases[] = {{{"Desktop 2"}, false}, {{"Desktop 1"}, true}, {{"Desktop 1", "B"}, false},
                          {{"Desktop 1"}, true}, {{"Expansion screen"}, false}};
    for (const Case& c : cases) {
      SCOPED_TRACE(c.items.front().toStdString() + (c.items.size() > 1 ? " +" : ""));
      const size_t calls = LogCount("Controller call SetVideoContent");
      ASSERT_TRUE(f.Select(c.items));
      QApplication::processEvents();
      EXPECT_EQ(DataCenter::GetTouchbackData()->IsEnabled(), c.enabled);
      EXPECT_EQ(LogCount("Controller call SetVideoContent"), calls) << "no share: the content is left alone";
    }
    EXPECT_FALSE(f.List()->GetVirtualScreenStatus().first);
  });
}

TEST(MirrorManagerPermissionTest, CheckScreenPermissionShowsAndHidesThePrompt) {
  struct Case {
    const char* name;
    bool own_pid_windows;
    bool widget;
    bool result;
    bool shown;
  };
  const Case cases[] = {{"granted", false, true, true, false},
                        {"refused", true, true, false, true},
                        {"no prompt", false, false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InMirrorApp([&] {
      FixtureOptions options;
      options.connect = false;
      options.own_pid_windows = c.own_pid_windows;
      options.permission_widget = c.widget;
      ConnectedMirrorFixture f(options);
      const size_t lines = LogCount("screen_permission_widget_ is null, can not check permission");
      EXPECT_EQ(f.Manager().CheckScreenPermission(), c.result);
      if (!c.widget) {
        EXPECT_EQ(LogCount("screen_permission_widget_ is null, can not check permission"), lines + 1);
        return;
      }
      EXPECT_EQ(f.PermissionWidget()->isVisible(), c.shown);
      if (c.shown) {
        emit f.PermissionWidget()->checkPermissionAccessed(true);
        EXPECT_FALSE(f.PermissionWidget()->isVisible());
      }
    });
  }
}

// ---- content, audio, lost window ----

TEST(MirrorManagerContentTest, CreateVideosourceSyncsAnotherSelection) {
  InMirrorApp([] {
    ConnectedMirrorFixture f;
    ASSERT_TRUE(f.Connected());
    ASSERT_TRUE(f.WaitForList(0));
    auto service = f.Service();
    ASSERT_TRUE(f.Select({"Desktop 2"}));
    auto main = videosource::ScreenContentManager::GetDefaultScreenContent();
    ASSERT_TRUE(main);
    service->SetVideoContent(main);
    const auto right = f.Item("Desktop 2");
    ASSERT_TRUE(right);
    const std::string line =
        "content id diffrent " + std::to_string(right->GetId()) + " != " + std::to_string(main->GetId()) + ", sync content";
    const size_t lines = LogCount(line);
    emit service->CreateVideosource();
    ASSERT_TRUE(Pump([&] { return LogCount(line) == lines + 1; }));
    ASSERT_TRUE(service->GetVideoContent());
    EXPECT_EQ(service->GetVideoContent()->GetId(), right->GetId());
  });
}

TEST(MirrorManagerAudioTest, AudioStoppedRestartsOnlyWithTheReceiversSpeaker) {
  InMirrorApp([] {
    ConnectedMirrorFixture f;
    ASSERT_TRUE(f.Connected());
    ASSERT_TRUE(f.WaitForList(0));
    ASSERT_TRUE(f.Select({"Desktop 1"}));
    ASSERT_TRUE(f.Manager().StartMirror());
    ASSERT_TRUE(Pump([&] { return f.Manager().IsMirroring(); }, 60s));
    ASSERT_TRUE(f.AnswerAudioStart());
    ASSERT_TRUE(Pump([] { return LogCount("Audio started") >= 1; }));
    auto service = f.Service();
    testsupport::CrossThreadSpy audio_stopped(service.get(), &ScreenShareService::AudioStopped);

    // Speaker off: the stop is left alone.
    DataCenter::GetByodData()->SetSpeakerStart(false);
    const size_t restarts = ManagerLogCount("byom speaker is open, will restart audio");
    service->SetAudioStart(false, true);
    ASSERT_TRUE(Pump([&] { return audio_stopped.count() == 1; }));
    QApplication::processEvents();  // the queued delivery to the manager
    EXPECT_EQ(ManagerLogCount("byom speaker is open, will restart audio"), restarts);
    EXPECT_EQ(f.AudioEnd().MessageCount(1), 1u);

    // Speaker on: audio is started again by force and reaches the receiver.
    DataCenter::GetByodData()->SetSpeakerStart(true);
    emit service->AudioStopped();
    ASSERT_TRUE(Pump([&] { return ManagerLogCount("byom speaker is open, will restart audio") == restarts + 1; }));
    ASSERT_TRUE(f.AnswerAudioStart(2));
    ASSERT_TRUE(Pump([] { return LogCount("Audio started") >= 2; }));
    const size_t packets = f.AudioEnd().PacketCount();
    EXPECT_TRUE(testsupport::WaitFor([&] { return f.AudioEnd().PacketCount() > packets + 5; }, 30s));
  });
}

TEST(MirrorManagerWindowTest, WindowLostFromAnotherThreadRunsOnTheMainThread) {
  InMirrorApp([] {
    ConnectedMirrorFixture f;
    ASSERT_TRUE(f.Connected());
    std::vector<QThread*> threads;
    QObject::connect(&f.Manager(), &MirrorManager::WindowLost, &f.Manager(),
                     [&] { threads.push_back(QThread::currentThread()); });
    const size_t lines = LogCount("current app window lost");
    std::thread sdk_thread([&] { emit f.Manager().WindowLost(); });
    sdk_thread.join();
    ASSERT_TRUE(Pump([&] { return LogCount("current app window lost") == lines + 1 && threads.size() == 1; }));
    EXPECT_EQ(threads[0], QCoreApplication::instance()->thread());
  });
}

}  // namespace
