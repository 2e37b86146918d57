// The mirror source list against real screens and windows of a private Xvfb.
#include <dirent.h>

#include <QApplication>
#include <QLabel>
#include <fstream>
#include <map>
#include <set>

#include "VideoSource/content/screen_content_manager.h"
#include "VideoSource/content/window_content_manager.h"
#include "mirror_list_support.h"
#include "event_report/event_report.h"
#include "event_report/event_report_config.h"
#include "testsupport/env_guard.h"
#include "testsupport/ports.h"
#include "testsupport/temp_dir.h"
#include "testsupport/widget_support.h"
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
  ASSERT_TRUE(watched.Update());
  EXPECT_EQ(watched.changed, 1);
  EXPECT_FALSE(watched.off_main);

  const auto list = watched.model->GetSourceList();
  ASSERT_GE(list.size(), 7u);
  EXPECT_EQ(list[0]->GetName(), "Desktop");
  EXPECT_EQ(list[0]->GetId(), left_id);
  EXPECT_EQ(list[0]->GetType(), DataItem::kScreen);
  EXPECT_EQ(list[1]->GetName(), "Desktop1");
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

  EXPECT_EQ(watched.SelectedNames(), QStringList{"Desktop"});
  EXPECT_GT(LogCount("get screen list end, screen count: 2"), screen_lines);
  EXPECT_EQ(LogCount("get window list end, window count: 4"), 1u);
  const auto names_of_threads = ThreadNames();
  EXPECT_TRUE(names_of_threads.count("mirrorList"));
  EXPECT_TRUE(names_of_threads.count("mirPreview"));
}

}  // namespace
}  // namespace mirrorlisttest
