// The mirror source list against real screens and windows of a private Xvfb.
#include <dirent.h>

#include <QApplication>
#include <QLabel>
#include <fstream>
#include <map>
#include <set>

#include <future>
#include <mutex>

#include "VideoSource/capturer/snapshot_capturer.h"
#include "VideoSource/content/screen_content_manager.h"
#include "VideoSource/content/window_content_manager.h"
#include "mirror_list_support.h"
#include "event_report/event_report.h"
#include "event_report/event_report_config.h"
#include "testsupport/env_guard.h"
#include "testsupport/ports.h"
#include "testsupport/temp_dir.h"
#include "testsupport/widget_support.h"
#include "capturer_fakes.h"
#include "platform/system_version.h"
#include "virtual_screen/virtual_screen.h"
#include "x11rig/xvfb_environment.h"

namespace mirrorlisttest {
namespace {

// Two monitors and room on the right for a 2560x1440 virtual display.
auto* const kXvfb = ::testing::AddGlobalTestEnvironment(new x11rig::XvfbEnvironment(6400, 1440));

// A fresh home, and analytics pointed at a closed loopback port.
class AnalyticsEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    home_ = std::make_unique<testsupport::TempDir>("mirror-list");
    ::setenv("HOME", home_->path().c_str(), 1);
    event::GetEventReportConfig().strategy_origin = "http://127.0.0.1:" + std::to_string(testsupport::ClosedPort());
  }
  void TearDown() override { home_.reset(); }

 private:
  std::unique_ptr<testsupport::TempDir> home_;
};
auto* const kAnalytics = ::testing::AddGlobalTestEnvironment(new AnalyticsEnvironment);

std::set<std::string> ThreadNames() {
  std::set<std::string> names;
  DIR* dir = ::opendir("/proc/self/task");
  if (!dir) return names;
  while (dirent* entry = ::readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    std::ifstream in(std::string("/proc/self/task/") + entry->d_name + "/comm");
    std::string name;
    std::getline(in, name);
    names.insert(name);
  }
  ::closedir(dir);
  return names;
}

x11rig::IconSpec Icon32() {
  x11rig::IconSpec icon;
  icon.width = 32;
  icon.height = 32;
  icon.fill = 0xffffc000;
  return icon;
}

// Real captures of full monitors are slow on a loaded machine and under
// ThreadSanitizer; the waits end as soon as the pictures are there.
constexpr std::chrono::seconds kPreviewWait{120};

uint32_t Rgb(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xffffff; }

class MirrorListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The analytics facade is made on the main thread, as the program does.
    EventReport::Instance();
    auto primary = videosource::ScreenContentManager::GetDefaultScreenContent();
    ASSERT_TRUE(primary);
    left_id = primary->GetId();
    for (const auto& screen : videosource::ScreenContentManager::GetAvaiableContents()) {
      if (screen->GetId() != left_id) right_id = screen->GetId();
    }
    ASSERT_NE(right_id, 0u);
  }

  // Red over the left monitor, green over the right, "B" and "N", and two
  // windows that are never offered.
  void MakeWindows(bool own_pid = false) {
    auto pid = [&](const Sleeper& s) { return own_pid ? static_cast<uint32_t>(::getpid()) : s.pid(); };
    client.MakeWindow(x11rig::WindowSpec::Filled("R", 0, 0, 1920, 1080, kRed, pid(red_owner)));
    client.MakeWindow(x11rig::WindowSpec::Filled("G", 1920, 0, 1920, 1080, kGreen, pid(green_owner)));
    auto b = x11rig::WindowSpec::Filled("B", 200, 150, 640, 480, kBlue, pid(b_owner));
    b.icons.push_back(Icon32());
    b_window = client.MakeWindow(b);
    client.MakeWindow(x11rig::WindowSpec::Filled("N", 2100, 150, 400, 300, 0x808080, pid(n_owner)));
    auto own = x11rig::WindowSpec::Filled("Corvane main", 2700, 600, 300, 300, 0x303030, pid(hidden_owner));
    own.wm_instance = "corvane";
    own.wm_class = "CorvaneClient";
    client.MakeWindow(own);
    client.MakeWindow(x11rig::WindowSpec::Filled("远程桌面工具栏", 3100, 600, 400, 200, 0x404040, pid(hidden_owner)));
    client.Sync();
  }

  uint64_t left_id = 0;
  uint64_t right_id = 0;
  Sleeper red_owner, green_owner, b_owner, n_owner, hidden_owner;
  x11rig::TestClient client;
  Window b_window = 0;
};

TEST_F(MirrorListTest, FirstUpdateListsScreensExpansionThenWindows) {
  MakeWindows();
  Watched watched;
  const size_t screen_lines = LogCount("get screen list end, screen count: 2");
  const size_t window_lines = LogCount("get window list end, window count: 4");
  ASSERT_TRUE(watched.Update());
  EXPECT_EQ(watched.changed, 1);
  EXPECT_FALSE(watched.off_main);

  const auto list = watched.model->GetSourceList();
  ASSERT_GE(list.size(), 7u);
  EXPECT_EQ(list[0]->GetName(), "Desktop 1");
  EXPECT_EQ(list[0]->GetId(), left_id);
  EXPECT_EQ(list[0]->GetType(), DataItem::kScreen);
  EXPECT_EQ(list[1]->GetName(), "Desktop 2");
  EXPECT_EQ(list[1]->GetId(), right_id);
  EXPECT_EQ(list[1]->GetType(), DataItem::kScreen);
  EXPECT_EQ(list[2]->GetName(), "Expansion screen");
  EXPECT_EQ(list[2]->GetType(), DataItem::kVirtualScreen);
  EXPECT_EQ(list[2]->GetId(), 1u);
  EXPECT_EQ(list[2]->GetPreview().size(), QSize(194, 110));

  // Windows in the window manager's order, each with its owner's pid.
  std::vector<std::string> expected;
  for (const auto& w : videosource::WindowContentManager::GetAvaiableContents()) expected.push_back(w->GetName());
  std::vector<std::string> names;
  std::map<std::string, uint64_t> pids;
  for (size_t i = 3; i < list.size(); ++i) {
    EXPECT_EQ(list[i]->GetType(), DataItem::kApp);
    names.push_back(list[i]->GetName().toStdString());
    pids[names.back()] = list[i]->GetPid();
  }
  EXPECT_EQ(names, expected);
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), (std::set<std::string>{"R", "G", "B", "N"}));
  EXPECT_EQ(pids["R"], red_owner.pid());
  EXPECT_EQ(pids["G"], green_owner.pid());
  EXPECT_EQ(pids["B"], b_owner.pid());
  EXPECT_EQ(pids["N"], n_owner.pid());
  EXPECT_EQ(list[0]->GetPid(), 0u);

  EXPECT_EQ(watched.SelectedNames(), QStringList{"Desktop 1"});
  EXPECT_GT(LogCount("get screen list end, screen count: 2"), screen_lines);
  EXPECT_EQ(LogCount("get window list end, window count: 4"), window_lines + 1);
  const auto names_of_threads = ThreadNames();
  EXPECT_TRUE(names_of_threads.count("mirrorList"));
  EXPECT_TRUE(names_of_threads.count("mirPreview"));
}


// Holds the preview worker's first capture until the test opens it (so the
// previews come after the list the test looks at); opens itself when the
// test ends early.
class Gate {
 public:
  Gate() : opened_(promise_.get_future().share()) {}
  ~Gate() { Open(); }
  void Open() {
    std::call_once(once_, [this] { promise_.set_value(); });
  }
  MirrorListData::TestHooks Hooks() {
    MirrorListData::TestHooks hooks;
    // Real captures on a loaded machine may take seconds.
    hooks.preview_limit = std::chrono::seconds(60);
    auto opened = opened_;
    hooks.make_capturer = [opened] {
      opened.wait_for(std::chrono::seconds(30));
      videosource::SnapshotCapturer::TestHooks real;
      real.timeout = std::chrono::seconds(30);
      return std::make_unique<videosource::SnapshotCapturer>(real);
    };
    return hooks;
  }

 private:
  std::promise<void> promise_;
  std::shared_future<void> opened_;
  std::once_flag once_;
};

bool AllPreviews(MirrorListData& model, bool windows_too) {
  for (const auto& item : model.GetSourceList()) {
    if (item->GetType() == DataItem::kApp && !windows_too) continue;
    if (item->GetPreview().isNull()) return false;
  }
  return true;
}

void SavePreview(const QPixmap& preview, const QString& name) {
  QLabel label;
  label.setAttribute(Qt::WA_TranslucentBackground);
  label.setPixmap(preview);
  label.resize(preview.size());
  testsupport::SaveScreenshot(&label, "mirror_list", name);
}

TEST_F(MirrorListTest, PreviewsComeAfterTheListOneSignalEachRoundedAndInColour) {
  MakeWindows();
  Gate gate;
  Watched watched(gate.Hooks());
  const std::string left_line = "get preview succuss, id: " + std::to_string(left_id) + ", name: ";
  const std::string b_line = "get preview succuss, id: " + std::to_string(b_window) + ", name: B, size: 640x480";
  const size_t left_before = LogCount(left_line);
  const size_t b_before = LogCount(b_line);
  ASSERT_TRUE(watched.Update());
  ASSERT_EQ(watched.changed, 1);
  std::map<QString, int> signals_of;
  for (const auto& item : watched.model->GetSourceList()) {
    if (item->GetType() == DataItem::kVirtualScreen) continue;
    EXPECT_TRUE(item->GetPreview().isNull()) << item->GetName().toStdString();
    const QString name = item->GetName();
    QObject::connect(item.get(), &DataItem::PreviewChanged, &watched.context, [&signals_of, name] { ++signals_of[name]; });
  }
  gate.Open();
  ASSERT_TRUE(Pump([&] { return AllPreviews(*watched.model, true); }, kPreviewWait));
  Drain();
  for (const auto& [name, count] : signals_of) EXPECT_EQ(count, 1) << name.toStdString();
  EXPECT_EQ(signals_of.size(), 6u);

  const std::map<QString, uint32_t> centres = {{"Desktop 1", kRed}, {"Desktop 2", kGreen}, {"B", kBlue}};
  for (const auto& [name, colour] : centres) {
    SCOPED_TRACE(name.toStdString());
    const QPixmap preview = watched.Find(name)->GetPreview();
    SavePreview(preview, "preview_" + name);
    const QImage image = preview.toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_LE(image.width(), 194);
    EXPECT_LE(image.height(), 110);
    EXPECT_GE(image.width(), 140);
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(image.pixel(image.width() - 1, image.height() - 1)), 0);
    EXPECT_EQ(Rgb(image, image.width() / 2, image.height() / 2), colour);
  }
  SavePreview(watched.Find("Expansion screen")->GetPreview(), "preview_expansion");
  const auto lines = testsupport::GrepOwnLog(left_line);
  ASSERT_EQ(lines.size(), left_before + 1);
  EXPECT_NE(lines.back().find("size: 1920x1080"), std::string::npos) << lines.back();
  EXPECT_EQ(LogCount(b_line), b_before + 1);
}

TEST_F(MirrorListTest, WindowIconsAreScaledOrReplacedByThePlaceholder) {
  MakeWindows();
  // An icon whose header promises more pixels than it carries.
  auto short_icon = x11rig::WindowSpec::Filled("S", 2600, 150, 300, 300, 0x406080, n_owner.pid());
  short_icon.raw_icon = {32, 32, 0xff00ff00, 0xff00ff00, 0xff00ff00};
  client.MakeWindow(short_icon);
  client.Sync();
  const size_t icon_lines = LogCount("icon size: 32x32, name: B");
  const size_t null_lines = LogCount("icon is null, size: 0, resolution: 0x0, name: N");
  const size_t short_lines = LogCount("icon is null, size: 0, resolution: 0x0, name: S");
  Watched watched;
  ASSERT_TRUE(watched.Update());
  ASSERT_FALSE(QPixmap(":/image/null_icon@2x.png").isNull());

  auto b = watched.Find("B");
  ASSERT_TRUE(b);
  EXPECT_EQ(b->GetIcon().size(), QSize(16, 16));
  EXPECT_EQ(Rgb(b->GetIcon().toImage(), 8, 8), 0xffc000u);
  EXPECT_EQ(LogCount("icon size: 32x32, name: B"), icon_lines + 1);
  for (const char* name : {"N", "S"}) {
    SCOPED_TRACE(name);
    auto item = watched.Find(name);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->GetIcon().toImage(), QPixmap(":/image/null_icon@2x.png").toImage());
  }
  EXPECT_EQ(LogCount("icon is null, size: 0, resolution: 0x0, name: N"), null_lines + 1);
  EXPECT_EQ(LogCount("icon is null, size: 0, resolution: 0x0, name: S"), short_lines + 1);
  // Screens and the extended display carry no icon.
  EXPECT_TRUE(watched.Find("Desktop 1")->GetIcon().isNull());
  EXPECT_TRUE(watched.Find("Expansion screen")->GetIcon().isNull());
}

TEST_F(MirrorListTest, SelectionSurvivesRefreshesResetAndLostWindows) {
  MakeWindows();
  Gate gate;
  Watched watched(gate.Hooks());
  ASSERT_TRUE(watched.Update());
  for (const auto& item : watched.model->GetSourceList()) item->SetSelected(item->GetName() == "B");
  emit watched.model->SelectedChanged();

  // Screens still without previews: the list is published again.
  ASSERT_TRUE(watched.Update());
  EXPECT_EQ(watched.changed, 2);
  EXPECT_EQ(watched.SelectedNames(), QStringList{"B"});

  // Once every screen preview is there, an unchanged list is not published,
  // but fresh previews still reach the published entries.
  gate.Open();
  ASSERT_TRUE(Pump([&] { return AllPreviews(*watched.model, false); }, kPreviewWait));
  Drain();
  int merged = 0;
  auto desktop = watched.Find("Desktop 1");
  QObject::connect(desktop.get(), &DataItem::PreviewChanged, &watched.context, [&merged] { ++merged; });
  const size_t skips = LogCount("same list skip");
  ASSERT_TRUE(watched.Update());
  EXPECT_EQ(LogCount("same list skip"), skips + 1);
  EXPECT_EQ(watched.changed, 2);
  EXPECT_EQ(watched.model->GetSourceList()[0], desktop);
  EXPECT_TRUE(Pump([&] { return merged >= 1; }, kPreviewWait));
  EXPECT_EQ(watched.SelectedNames(), QStringList{"B"});

  const size_t resets = LogCount("reset mirror list");
  watched.model->AsyncResetList();
  EXPECT_EQ(LogCount("reset mirror list"), resets + 1);
  ASSERT_TRUE(Pump([&] { return watched.changed == 3; }, std::chrono::seconds(60)));
  EXPECT_EQ(watched.SelectedNames(), QStringList{"Desktop 1"});

  // The only selected window goes away: the first entry takes over.
  for (const auto& item : watched.model->GetSourceList()) item->SetSelected(item->GetName() == "B");
  client.Destroy(b_window);
  client.Sync();
  ASSERT_TRUE(watched.Update());
  EXPECT_FALSE(watched.Find("B"));
  EXPECT_EQ(watched.SelectedNames(), QStringList{"Desktop 1"});
}

TEST_F(MirrorListTest, OwnVirtualDisplayIsNeverAScreenEntry) {
  MakeWindows();
  virtual_screen::VirtualScreen screen;
  ASSERT_EQ(screen.Init(), 0);
  ASSERT_EQ(screen.SetResolution({2560, 1440}), 0);
  ASSERT_EQ(screen.Open(), 0);
  const uint64_t id = screen.GetScreenId();
  ASSERT_NE(id, 0u);
  bool listed = false;
  for (const auto& content : videosource::ScreenContentManager::GetAvaiableContents()) listed |= content->GetId() == id;
  ASSERT_TRUE(listed) << "the display list shows the virtual display";

  Watched watched;
  auto screens = [&] {
    std::vector<uint64_t> ids;
    for (const auto& item : watched.model->GetSourceList()) {
      if (item->GetType() == DataItem::kScreen) ids.push_back(item->GetId());
    }
    return ids;
  };
  ASSERT_TRUE(watched.Update());
  EXPECT_EQ(screens(), (std::vector<uint64_t>{left_id, right_id}));
  EXPECT_EQ(LogCount("get screen list end, screen count: 3"), 1u);
  watched.model->SetVirtualScreenStatus({false, 0});
  ASSERT_TRUE(watched.Update());
  EXPECT_EQ(screens(), (std::vector<uint64_t>{left_id, right_id}));

  watched.model->SetVirtualScreenStatus({true, id});
  EXPECT_EQ(watched.model->GetVirtualScreenStatus(), (MirrorListData::VirtualScreenStatus{true, id}));
  EXPECT_TRUE(Pump([&] { return watched.status_changed == 2; }));
  ASSERT_TRUE(watched.Update());
  EXPECT_EQ(screens(), (std::vector<uint64_t>{left_id, right_id}));
  EXPECT_TRUE(watched.Find("Expansion screen"));
  EXPECT_EQ(screen.Close(), 0);
}

TEST_F(MirrorListTest, WithoutCapturePermissionScreensStayWithoutPreviews) {
  MakeWindows(/*own_pid=*/true);
  MirrorListData::TestHooks hooks;
  hooks.denied_pause = std::chrono::milliseconds(0);
  Watched watched(hooks);
  std::mutex mutex;
  std::vector<size_t> sizes;
  MirrorListData* model = watched.model.get();
  QObject::connect(
      model, &MirrorListData::SourceListChanged, model,
      [&, model] {
        std::lock_guard<std::mutex> lock(mutex);
        sizes.push_back(model->GetSourceList().size());
      },
      Qt::DirectConnection);
  auto published = [&] {
    std::lock_guard<std::mutex> lock(mutex);
    return sizes;
  };

  const size_t denied = LogCount("macos denied");
  const size_t skipped = LogCount("macos no permission, skip get desktop preview");
  ASSERT_TRUE(watched.Update());
  ASSERT_TRUE(watched.Update());
  // Nothing to replace the first time; then an empty list before each list.
  EXPECT_EQ(published(), (std::vector<size_t>{7, 0, 7}));
  EXPECT_EQ(LogCount("macos denied"), denied + 1);
  // Two screens and four windows per rebuild.
  EXPECT_EQ(LogCount("macos no permission, skip get desktop preview"), skipped + 12);
  const auto list = watched.model->GetSourceList();
  for (const auto& item : list) {
    if (item->GetType() != DataItem::kVirtualScreen) { EXPECT_TRUE(item->GetPreview().isNull()); }
  }
  EXPECT_EQ(watched.Find("B")->GetType(), DataItem::kApp);
  EXPECT_EQ(watched.SelectedNames(), QStringList{"Desktop 1"});

  {
    platform::ScopedSystemVersion older({13, 6, 0});
    const size_t no_windows = LogCount("no permission, skip WindowContentManager::GetAvaiableContents");
    ASSERT_TRUE(watched.Update());
    EXPECT_EQ(LogCount("no permission, skip WindowContentManager::GetAvaiableContents"), no_windows + 1);
    EXPECT_EQ(watched.model->GetSourceList().size(), 3u);
  }

  // The line comes again on the 101st denied rebuild only.
  for (int rebuild = 4; rebuild <= 101; ++rebuild) {
    ASSERT_TRUE(watched.Update()) << rebuild;
    if (rebuild == 100) { EXPECT_EQ(LogCount("macos denied"), denied + 1); }
  }
  EXPECT_EQ(LogCount("macos denied"), denied + 2);
}

struct FailingCapture {
  const char* name;
  std::chrono::milliseconds capture_timeout;  // the capturer's own give-up
  std::chrono::milliseconds limit;            // the list's wait
  std::string line;                           // "{id}" stands for the left screen's id
};

TEST_F(MirrorListTest, FailedCapturesKeepThePreviewOfThePreviousList) {
  const FailingCapture cases[] = {
      {"no image", std::chrono::milliseconds(20), std::chrono::milliseconds(3000),
       "get preview is null, id: {id}, name: "},
      {"stalled", std::chrono::milliseconds(1500), std::chrono::milliseconds(500), "get preview timeout"},
  };
  MakeWindows();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Fake pictures first, then none.
    auto state = std::make_shared<capturetest::FakeState>();
    MirrorListData::TestHooks hooks;
    hooks.preview_limit = c.limit;
    hooks.make_capturer = [state, timeout = c.capture_timeout] {
      videosource::SnapshotCapturer::TestHooks fake;
      fake.builders = videosource::VideoCapturerFactory::Builders{
          std::make_shared<capturetest::FakeBuilder>("fake", 10, true, state)};
      fake.timeout = timeout;
      return std::make_unique<videosource::SnapshotCapturer>(fake);
    };
    Watched watched(hooks);
    ASSERT_TRUE(watched.Update());
    ASSERT_TRUE(Pump([&] { return AllPreviews(*watched.model, true); }, kPreviewWait));
    const QImage before = watched.Find("Desktop 1")->GetPreview().toImage();
    const QImage b_before = watched.Find("B")->GetPreview().toImage();

    // A new window makes the next list differ, so it is published.
    const Window extra = client.MakeWindow(x11rig::WindowSpec::Filled("W", 2600, 700, 300, 300, 0x206020, n_owner.pid()));
    client.Sync();
    state->has_picture = false;
    const int captures = state->captures;
    std::string line = c.line;
    if (const auto at = line.find("{id}"); at != std::string::npos) line.replace(at, 4, std::to_string(left_id));
    const size_t failures = LogCount(line);
    const int changed = watched.changed;
    ASSERT_TRUE(watched.Update());
    EXPECT_EQ(watched.changed, changed + 1);
    ASSERT_TRUE(Pump([&] { return LogCount(line) > failures; }, std::chrono::seconds(30)));
    // Every queued capture has ended (the dropped capturer waited for its worker).
    ASSERT_TRUE(Pump([&] { return state->alive.load() == 0 && state->captures.load() > captures; },
                     std::chrono::seconds(30)));
    auto desktop = watched.Find("Desktop 1");
    EXPECT_EQ(desktop->GetPreview().toImage(), before);
    EXPECT_EQ(watched.Find("B")->GetPreview().toImage(), b_before);
    EXPECT_TRUE(watched.Find("W")->GetPreview().isNull());
    client.Destroy(extra);
    client.Sync();
  }
}

TEST_F(MirrorListTest, AppListIsReportedOncePerProcess) {
  MakeWindows();
  Watched watched;
  const bool first = LogCount("event_report: get_app_list") == 0;
  ASSERT_TRUE(watched.Update());
  ASSERT_TRUE(watched.Update());
  EXPECT_EQ(LogCount("event_report: get_app_list"), 1u);
  if (!first) return;  // an earlier case of this process reported it
  std::string names;
  for (const auto& w : videosource::WindowContentManager::GetAvaiableContents()) names += w->GetName() + ";";
  const auto lines = testsupport::GrepOwnLog("\"$code\":\"get_app_list\"");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("report event: "), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("\"app_open_list\":\"" + names + "\""), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("\"app_open_count\":4"), std::string::npos) << lines[0];
}

TEST_F(MirrorListTest, DestroyedWhileACaptureStallsEndsItsWorkers) {
  MakeWindows();
  auto state = std::make_shared<capturetest::FakeState>();
  state->has_picture = false;
  MirrorListData::TestHooks hooks;
  hooks.preview_limit = std::chrono::seconds(120);
  hooks.make_capturer = [state] {
    videosource::SnapshotCapturer::TestHooks fake;
    fake.builders = videosource::VideoCapturerFactory::Builders{
        std::make_shared<capturetest::FakeBuilder>("fake", 10, true, state)};
    fake.timeout = std::chrono::milliseconds(1000);
    return std::make_unique<videosource::SnapshotCapturer>(fake);
  };
  auto watched = std::make_unique<Watched>(hooks);
  std::atomic<int> emitted{0};
  MirrorListData* model = watched->model.get();
  for (auto signal : {&MirrorListData::SourceListChanged, &MirrorListData::VirtualScreenStatusChange}) {
    QObject::connect(model, signal, model, [&emitted] { ++emitted; }, Qt::DirectConnection);
  }
  ASSERT_TRUE(watched->Update());
  const auto list = watched->model->GetSourceList();
  for (const auto& item : list) {
    QObject::connect(item.get(), &DataItem::PreviewChanged, item.get(), [&emitted] { ++emitted; }, Qt::DirectConnection);
  }
  ASSERT_TRUE(Pump([&] { return state->captures.load() > 0; }));

  const size_t thread_exit = LogCount("get preview fail, maybe thread exit");
  const size_t join_begin = LogCount("join begin");
  const size_t join_end = LogCount("join end");
  const int before = emitted;
  const auto start = std::chrono::steady_clock::now();
  watched.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60)) << "far below the 120 s limit";
  EXPECT_EQ(LogCount("get preview fail, maybe thread exit"), thread_exit + 1);
  EXPECT_EQ(LogCount("join begin"), join_begin + 2);
  EXPECT_EQ(LogCount("join end"), join_end + 2);
  Drain();
  EXPECT_EQ(emitted, before);
  EXPECT_EQ(state->alive.load(), 0);
}

// Under ThreadSanitizer: the main thread's requests, selections and status
// changes race with rebuilds and previews.
TEST_F(MirrorListTest, MainThreadCallsWhileRebuildsAndPreviewsRun) {
  MakeWindows();
  Watched watched;
  for (int i = 0; i < 40; ++i) {
    if (i % 10 == 9) {
      watched.model->AsyncResetList();
    } else {
      watched.model->AsyncUpdateSource();
    }
    const auto list = watched.model->GetSourceList();
    if (!list.empty()) {
      list[static_cast<size_t>(i) % list.size()]->SetSelected(i % 3 != 0);
      (void)list[0]->GetPreview();
      emit watched.model->SelectedChanged();
    }
    watched.model->SetVirtualScreenStatus({i % 2 == 0, static_cast<uint64_t>(i)});
    EXPECT_EQ(watched.model->GetVirtualScreenStatus(), (MirrorListData::VirtualScreenStatus{i % 2 == 0, uint64_t(i)}));
    (void)watched.model->GetSelectedList();
    QCoreApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
  }
  ASSERT_TRUE(watched.Update());
  EXPECT_FALSE(watched.off_main);
  EXPECT_FALSE(watched.model->GetSelectedList().empty());
  watched.model.reset();
}

TEST(DataItemTest, EqualityIsIdAndTypeOnly) {
  struct Case {
    uint64_t id;
    DataItem::Type type;
    const char* name;
    bool equal;
  };
  const DataItem base(7, DataItem::kApp, "B");
  const Case cases[] = {{7, DataItem::kApp, "B", true},
                        {7, DataItem::kApp, "renamed", true},
                        {8, DataItem::kApp, "B", false},
                        {7, DataItem::kScreen, "B", false},
                        {1, DataItem::kVirtualScreen, "B", false}};
  for (const auto& c : cases) {
    DataItem other(c.id, c.type, c.name);
    other.SetSelected(true);
    EXPECT_EQ(base == other, c.equal) << c.id << " " << c.type << " " << c.name;
    EXPECT_EQ(base != other, !c.equal);
  }
}

TEST(DataItemTest, SettersSignalEveryTimeWithTheValue) {
  DataItem item(3, DataItem::kScreen, "Desktop");
  EXPECT_FALSE(item.IsSelected());
  EXPECT_TRUE(item.GetPreview().isNull());
  EXPECT_EQ(item.GetPid(), 0u);
  std::vector<bool> selections;
  std::vector<QSize> previews;
  QObject::connect(&item, &DataItem::SelecteChanged, [&](bool on) { selections.push_back(on); });
  QObject::connect(&item, &DataItem::PreviewChanged, [&](const QPixmap& p) { previews.push_back(p.size()); });
  item.SetSelected(false);
  item.SetSelected(true);
  item.SetSelected(true);
  EXPECT_EQ(selections, (std::vector<bool>{false, true, true}));
  item.SetPreview(QPixmap(20, 10));
  EXPECT_EQ(previews, (std::vector<QSize>{QSize(20, 10)}));
  EXPECT_EQ(item.GetPreview().size(), QSize(20, 10));
}

TEST(MirrorListPictures, OwnPicturesLoadAndDiffer) {
  const auto images = testsupport::LoadDistinctPictures({":/image/expansion_preview.png", ":/image/null_icon@2x.png"});
  ASSERT_EQ(images.size(), 2u);
  EXPECT_EQ(images[1].size(), QSize(32, 32));
  EXPECT_EQ(qAlpha(images[0].pixel(0, 0)), 0);
}

}  // namespace
}  // namespace mirrorlisttest
