// The presentation window monitor against X11 test-client windows and a fake
// source that reports content changes back as the video source does.
#include <gtest/gtest.h>

#include <dirent.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <mutex>
#include <thread>

#include "VideoSource/content/screen_content_manager.h"
#include "VideoSource/content/window/macos/macos_window_content.h"
#include "VideoSource/policy/macos/ppt_monitor.h"
#include "VideoSource/video_source_interface.h"
#include "platform/window_list.h"
#include "testsupport/log_file.h"
#include "testsupport/wait.h"
#include "x11rig/test_client.h"
#include "private_xvfb.h"
#include "x11rig/xvfb_environment.h"

namespace {

using namespace videosource;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

template <typename Pred>
bool WaitFor(Pred pred, std::chrono::milliseconds limit = 5s) { return testsupport::WaitFor(pred, limit); }

bool ThreadNamed(const std::string& name) {
  DIR* dir = opendir("/proc/self/task");
  if (!dir) return false;
  bool found = false;
  while (dirent* e = readdir(dir)) {
    std::ifstream in(std::string("/proc/self/task/") + e->d_name + "/comm");
    std::string comm;
    std::getline(in, comm);
    found = found || comm == name;
  }
  closedir(dir);
  return found;
}

class FakeSource : public IVideoSource {
 public:
  PptMonitor* monitor = nullptr;
  void SetOutput(FrameOutput, CursorOutput) override {}
  void SetContentLostNotify(Notify notify) override {
    std::lock_guard<std::mutex> lock(mutex_);
    notify_ = std::move(notify);
  }
  Notify GetContentLostNotify() override {
    std::lock_guard<std::mutex> lock(mutex_);
    return notify_;
  }
  void ChangeCaptureOption(const CaptureOption&) override {}
  void ChangeEncodeOption(const EncodeOption&) override {}
  CaptureOption GetCaptureOption() override { return {}; }
  EncodeOption GetEncodeOption() override { return {}; }
  void SetSinkCapabilities(const std::vector<video_common::Capability>&) override {}
  video_common::Capability GetPreferredSinkCapability() override { return {}; }
  void SetCapturerChangedNotify(NameNotify) override {}
  void SetEncoderChangedNotify(NameNotify) override {}
  bool IsSupportIQO() override { return false; }
  void ChangeContent(std::shared_ptr<IVideoContent> content) override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      content_ = content;
      ++changes_;
    }
    if (monitor) monitor->ChangeContent(content);
  }
  bool Start() override { return true; }
  void Stop() override {}
  void Pause() override {}
  void Resume() override {}
  void RequestKeyFrame() override {}

  std::shared_ptr<IVideoContent> Content() {
    std::lock_guard<std::mutex> lock(mutex_);
    return content_;
  }
  int Changes() {
    std::lock_guard<std::mutex> lock(mutex_);
    return changes_;
  }
  // What the capture director does when the content is lost.
  void Lose() {
    auto notify = GetContentLostNotify();
    if (notify) notify();
  }

 private:
  std::mutex mutex_;
  Notify notify_;
  std::shared_ptr<IVideoContent> content_;
  int changes_ = 0;
};

constexpr uint32_t kPid = 4242;

class PptX11 : public ::testing::Test {
 protected:
  void SetUp() override {
    source_.SetContentLostNotify([this] { ++previous_lost_; });
    monitor_ = std::make_unique<PptMonitor>(&source_, 50ms);
    source_.monitor = monitor_.get();
  }
  void TearDown() override {
    monitor_.reset();
    for (Window w : made_) client_.Destroy(w);
  }
  Window Make(int x, int y, unsigned w, unsigned h, const std::string& owner = "Microsoft PowerPoint",
              const std::string& bundle = "com.microsoft.Powerpoint", uint32_t pid = kPid, bool map = true) {
    x11rig::WindowSpec spec;
    spec.map = map;
    spec.title = "deck";
    spec.x = x;
    spec.y = y;
    spec.width = w;
    spec.height = h;
    spec.fill = 0x336699;
    spec.pid = pid;
    spec.wm_instance = bundle;
    spec.wm_class = owner;
    Window win = client_.MakeWindow(spec);
    made_.push_back(win);
    client_.Sync();
    return win;
  }
  void Close(Window w) {
    client_.Destroy(w);
    made_.erase(std::remove(made_.begin(), made_.end(), w), made_.end());
    client_.Sync();
  }
  std::shared_ptr<MacosWindowContent> ContentOf(Window w) {
    auto info = platform::WindowList::Get()->Describe(static_cast<uint32_t>(w));
    return info ? std::make_shared<MacosWindowContent>(*info) : nullptr;
  }
  uint64_t ContentId() {
    auto c = source_.Content();
    return c ? c->GetId() : 0;
  }
  // The document window shared and active.
  std::shared_ptr<MacosWindowContent> ShareDocument(Window& document) {
    document = Make(100, 100, 800, 600);
    client_.SetActive(document);
    auto content = ContentOf(document);
    source_.ChangeContent(content);
    return content;
  }

  x11rig::TestClient client_;
  FakeSource source_;
  std::unique_ptr<PptMonitor> monitor_;
  std::vector<Window> made_;
  std::atomic<int> previous_lost_{0};
};

TEST_F(PptX11, StartsOnlyForPresentationProcesses) {
  struct {
    const char* owner;
    bool watches;
  } cases[] = {{"Microsoft PowerPoint", true}, {"Kingsoft WPS Office", true}, {"wpsoffice", true},
               {"Keynote", false},             {"PowerPoint", false}};
  for (const auto& c : cases) {
    Window w = Make(50, 50, 300, 200, c.owner, "com.apple.iWork.Keynote");
    source_.ChangeContent(ContentOf(w));
    EXPECT_EQ(monitor_->IsWatching(), c.watches) << c.owner;
    if (c.watches) {
      EXPECT_TRUE(WaitFor([] { return ThreadNamed("PptMonitor"); }, 2s)) << c.owner;
    }
  }
  source_.ChangeContent(ScreenContentManager::GetDefaultScreenContent());
  EXPECT_FALSE(monitor_->IsWatching());
  EXPECT_TRUE(WaitFor([] { return !ThreadNamed("PptMonitor"); }, 2s));
  // The previous notification is back.
  source_.Lose();
  EXPECT_EQ(previous_lost_, 1);
}

TEST_F(PptX11, FollowsTheShowAndComesBack) {
  Window document = 0;
  auto doc = ShareDocument(document);
  ASSERT_TRUE(monitor_->IsWatching());
  Window show = Make(0, 0, 1920, 1080);
  ASSERT_TRUE(WaitFor([&] { return ContentId() == show; }, 2s));
  EXPECT_GE(testsupport::GrepOwnLog("top app: com.microsoft.Powerpoint").size(), 1u);

  Close(show);
  source_.Lose();  // the show window is gone
  EXPECT_EQ(ContentId(), document);
  EXPECT_TRUE(monitor_->IsWatching());
  EXPECT_EQ(previous_lost_, 0);

  Window again = Make(0, 0, 1920, 1080);
  EXPECT_TRUE(WaitFor([&] { return ContentId() == again; }, 2s));
}

TEST_F(PptX11, NoSwitchForTwoCandidatesOrAnOldFullScreenWindow) {
  // The default poll, so that both candidates are there at the same check.
  source_.monitor = nullptr;
  monitor_ = std::make_unique<PptMonitor>(&source_);
  source_.monitor = monitor_.get();
  Window old_full = Make(0, 0, 1920, 1080);
  Window document = 0;
  ShareDocument(document);
  ASSERT_TRUE(monitor_->IsWatching());
  std::this_thread::sleep_for(1200ms);
  EXPECT_EQ(ContentId(), document);  // the window that was there is known

  // Both mapped under a server grab, so no check sees only one of them.
  Window first = Make(0, 0, 1920, 1080, "Microsoft PowerPoint", "com.microsoft.Powerpoint", kPid, false);
  Window second = Make(0, 0, 1920, 1080, "Microsoft PowerPoint", "com.microsoft.Powerpoint", kPid, false);
  XGrabServer(client_.display());
  client_.Map(first);
  client_.Map(second);
  XUngrabServer(client_.display());
  client_.Sync();
  std::this_thread::sleep_for(1200ms);
  EXPECT_EQ(ContentId(), document);
  (void)old_full;
}

TEST_F(PptX11, LosingTheDocumentEndsWatching) {
  Window document = 0;
  ShareDocument(document);
  ASSERT_TRUE(monitor_->IsWatching());
  Close(document);
  source_.Lose();
  EXPECT_EQ(previous_lost_, 1);
  EXPECT_TRUE(WaitFor([&] { return !monitor_->IsWatching(); }, 1s));
  EXPECT_TRUE(WaitFor([] { return !ThreadNamed("PptMonitor"); }, 2s));
  source_.ChangeContent(nullptr);  // joins and gives the notification back
  source_.Lose();
  EXPECT_EQ(previous_lost_, 2);
}

}  // namespace
