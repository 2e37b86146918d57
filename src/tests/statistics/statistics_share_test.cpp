// The statistics page in the connected mirroring scene (the test receiver on
// 127.0.0.1:7382): the options' handlers reach the controller's screen-share
// service and SDK session, and a real share started from the cast button
// fills both charts and the score while the receiver decodes frames.
#include <QDir>
#include <QSignalSpy>
#include <QTest>

#include "component/button/adaptive_btn.h"
#include "config/setting.h"
#include "controller/sdk_obj.h"
#include "controller/statistics_service.h"
#include "data_center/data_center.h"
#include "mirror/mirror_test_support.h"
#include "statistics/statistics_test_support.h"

namespace {

using namespace mirror_test;
using P = StatisticsTestPeer;

static auto* const kXvfb = ::testing::AddGlobalTestEnvironment(new x11rig::XvfbEnvironment(6400, 1440));

bool Stored(Setting::SettingKey key) { return Setting::GetInstance()->GetValueInternal<bool>(key); }

// The page on the scene's controller and manager, as the connected page wires it.
struct ScenePage {
  StatisticsPage page;
  explicit ScenePage(ConnectedMirrorFixture& f) {
    page.SetController(f.GetController());
    // The services announced themselves before the page existed: route them as then.
    P::ServiceReady(page, kScreenShare);
    page.SetMirrorManager(std::shared_ptr<MirrorManager>(&f.Manager(), [](MirrorManager*) {}));
    page.resize(900, 720);
    page.show();
  }
  ~ScenePage() { page.SetMirrorManager(nullptr); }
  OptionItem* Row(const char* name) { return page.findChild<OptionItem*>(name); }
};

TEST(StatisticsShareTest, OptionHandlersReachTheSession) {
  InMirrorApp([] {
    ConnectedMirrorFixture f;
    ASSERT_TRUE(f.Connected());
    for (auto key : {Setting::kDNDMode, Setting::kWeakNetwork, Setting::kEnableHardwareAcceleration,
                     Setting::kKeepAspectRatio, Setting::kEnhanceVideoQuality, Setting::kPcSpeaker})
      Setting::SetValue(key, false);
    Setting::SetValue(Setting::kWeakNetwork, true);
    Setting::SetValue(Setting::kEnableHardwareAcceleration, true);
    Setting::SetValue(Setting::kEnhanceVideoQuality, true);
    Setting::SetValue(Setting::kKeepAspectRatio, true);
    ScenePage s(f);
    auto* setting = s.page.findChild<Options*>("setting");
    ASSERT_TRUE(Pump([&] { return s.Row("pc_speaker_")->isChecked(); }));
    QSignalSpy full(setting, &Options::FullScreenChanged);

    struct Case {
      const char* name;
      const char* row;
      std::function<void()> before;
      std::vector<std::string> lines;  // in this order
      std::function<bool()> stored;
    };
    const Case cases[] = {
        {"exclusive on", "dnd_", {}, {"set session audit: true", "Controller call SetSessionAudit true"},
         [] { return Stored(Setting::kDNDMode); }},
        {"weak net off", "weak_net_", {}, {"set weak net: false", "set vexa beat timeout 15"},
         [] { return !Stored(Setting::kWeakNetwork); }},
        {"weak net on", "weak_net_", {}, {"set weak net: true", "set vexa beat timeout 60"},
         [] { return Stored(Setting::kWeakNetwork); }},
        {"hardware off", "hd_", {}, {"set HD enable: false", "Controller call SetEncodeMode 1"},
         [] { return !Stored(Setting::kEnableHardwareAcceleration); }},
        {"full screen on", "fullscreen_", {}, {"set full screen: true", "Controller call SetAspectRatioMode 0"},
         [] { return !Stored(Setting::kKeepAspectRatio); }},
        {"quality off", "quality_enhance_", {}, {"set enhanced quality: false", "Controller call SetScreenOutPutMode 1"},
         [] { return !Stored(Setting::kEnhanceVideoQuality); }},
        {"sound off", "pc_speaker_", {}, {"set SendAudio quality: false", "Controller call SetAudioStart false false"},
         [] { return Stored(Setting::kPcSpeaker); }},
        // The receiver's speaker in use as this computer's makes the start forced.
        {"sound on, speaker busy", "pc_speaker_", [] { DataCenter::GetByodData()->SetSpeakerStart(true); },
         {"set SendAudio quality: true", "Controller call SetAudioStart true true"},
         [] { return !Stored(Setting::kPcSpeaker); }},
    };
    for (const auto& k : cases) {
      SCOPED_TRACE(k.name);
      if (k.before) k.before();
      const size_t mark = ReadOwnLogSize();
      QTest::mouseClick(s.Row(k.row), Qt::LeftButton);
      std::vector<std::string> lines;
      EXPECT_TRUE(Pump([&] {
        lines = LinesSince(mark);
        return IndexOf(lines, k.lines.back()) != std::string::npos;
      }));
      size_t last = 0;
      for (const auto& text : k.lines) {
        const size_t at = IndexOf(lines, text);
        EXPECT_NE(at, std::string::npos) << text;
        if (at != std::string::npos) { EXPECT_GE(at, last) << text; }
        if (at != std::string::npos) last = at;
      }
      EXPECT_TRUE(k.stored());
    }
    DataCenter::GetByodData()->SetSpeakerStart(false);
    ASSERT_EQ(full.count(), 1);
    EXPECT_TRUE(full.at(0).at(0).toBool());

    // To the value already stored: nothing at all.
    Setting::SetValue(Setting::kDNDMode, false);
    const size_t mark = ReadOwnLogSize();
    QTest::mouseClick(s.Row("dnd_"), Qt::LeftButton);
    QApplication::processEvents();
    const auto lines = LinesSince(mark);
    EXPECT_EQ(IndexOf(lines, "set session audit"), std::string::npos);
    EXPECT_EQ(IndexOf(lines, "Controller call SetSessionAudit"), std::string::npos);
    EXPECT_TRUE(ReportedEvents(lines, "click_pc_no_disturb").empty());
  });
}

TEST(StatisticsShareTest, ShareFromTheCastButtonFillsThePage) {
  InMirrorApp([] {
    // The statistics service is made before the connect, as the about dialog
    // may make it: the connect hands it the receiver's address for the delay.
    FixtureOptions options;
    options.connect = false;
    ConnectedMirrorFixture f(options);
    int64_t now = 1000000;
    StatisticsPage::SetClickClock([&now] { return now; });
    ScenePage s(f);
    const size_t made = LogCount("statistics service init success");
    f.GetController()->GetSdkObj()->InitStatisticsService();
    ASSERT_TRUE(Pump([&] { return LogCount("statistics service init success") > made; }));
    f.GetController()->GetStatisticsService()->Start();
    ASSERT_TRUE(f.Connect());
    ASSERT_TRUE(f.WaitForList(0));
    ASSERT_TRUE(f.Select({"Desktop 1"}));
    auto* cast = s.page.findChild<AdaptiveBtn*>("start_btn");
    auto* frame = s.page.findChild<FrameRateStatistics*>("frame_rate");
    auto* network = s.page.findChild<NetworkDelayStatistic*>("network_delay");

    size_t mark = ReadOwnLogSize();
    QTest::mouseClick(cast, Qt::LeftButton);
    ASSERT_TRUE(Pump([&] { return f.Manager().IsMirroring(); }, 60s));
    EXPECT_NE(IndexOf(LinesSince(mark), "cast btn clicked"), std::string::npos);
    ASSERT_TRUE(WaitForPicture(f.VideoEnd(), [](const testpeer::DecodedPicture& p) { return p.width > 0; }))
        << "the receiver decodes frames";
    ASSERT_TRUE(Pump([&] { return statistics_test::Text(cast, "text_label") == "Stop"; }, 60s));
    // Five frame-rate samples make a score; delays reach the network chart.
    ASSERT_TRUE(Pump([&] { return P::Score(s.page) != 0; }, 120s));
    EXPECT_GE(P::Data(*frame)->count(), 5);
    EXPECT_NE(statistics_test::Text(&s.page, "numerator"), "0");
    ASSERT_TRUE(Pump([&] { return P::Delay(*network)->count() > 0; }, 60s));
    EXPECT_NE(statistics_test::Text(&s.page, "screen_duration_value"), "00:00:00");
    QDir().mkpath(KV_SCREENSHOT_DIR "/statistics");
    s.page.grab().save(KV_SCREENSHOT_DIR "/statistics/page_real_share.png");

    // A second click while mirroring stops the share from the big window.
    now += 1000;
    mark = ReadOwnLogSize();
    QTest::mouseClick(cast, Qt::LeftButton);
    ASSERT_TRUE(Pump([&] { return !f.Manager().IsMirroring(); }, 60s));
    std::vector<std::string> lines;
    ASSERT_TRUE(Pump([&] {
      lines = LinesSince(mark);
      return !ReportedEvents(lines, "end_mirror").empty();
    }));
    EXPECT_NE(IndexOf(lines, "stop btn clicked"), std::string::npos);
    EXPECT_EQ(Find(ReportedEvents(lines, "end_mirror")[0], "trigger_pos"), "great_ui");
    ASSERT_TRUE(Pump([&] { return statistics_test::Text(cast, "text_label") == "Click to share"; }, 60s));
    EXPECT_EQ(statistics_test::Text(&s.page, "screen_duration_value"), "00:00:00");
  });
}

}  // namespace
