// Screen and window contents against a private Xvfb and windows of a test client.
#include <gtest/gtest.h>
// X11 after gtest: its macros (None, Bool) clash with gtest's names.
#include <X11/Xatom.h>
#include <X11/extensions/Xrandr.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <thread>

#include "VideoSource/content/screen/macos/macos_screen_content.h"
#include "VideoSource/content/screen_content_manager.h"
#include "VideoSource/content/window/macos/macos_window_content.h"
#include "VideoSource/content/window_content_manager.h"
#include "VideoSource/platform/macos/platform.h"
#include "platform/display_list.h"
#include "platform/system_version.h"
#include "platform/window_list.h"
#include "testsupport/log_file.h"
#include "x11rig/test_client.h"
#include "private_xvfb.h"
#include "x11rig/xvfb_environment.h"

namespace {

using videosource::MacosWindowContent;
using videosource::ScreenContentManager;
using videosource::WindowContent;
using videosource::WindowContentManager;

std::shared_ptr<WindowContent> FindIn(const std::vector<std::shared_ptr<WindowContent>>& list, Window w) {
  for (const auto& c : list) {
    if (c->GetId() == w) return c;
  }
  return nullptr;
}

std::shared_ptr<WindowContent> Listed(Window w) { return FindIn(WindowContentManager::GetAvaiableContents(), w); }

MacosWindowContent* AsMacos(const std::shared_ptr<WindowContent>& c) {
  return dynamic_cast<MacosWindowContent*>(c.get());
}

class X11Content : public ::testing::Test {
 protected:
  x11rig::TestClient client_;
};

// ---- screens ----

TEST_F(X11Content, ScreensAreTheTwoMonitors) {
  auto screens = ScreenContentManager::GetAvaiableContents();
  ASSERT_EQ(screens.size(), 2u);
  int primaries = 0;
  std::vector<std::string> names;
  for (const auto& s : screens) {
    EXPECT_NE(s->GetId(), 0u);
    EXPECT_EQ(s->GetRect(), (video_common::Rect{0, 0, 1920, 1080}));
    EXPECT_FLOAT_EQ(s->GetScaleFactor(), 1.0f);
    EXPECT_EQ(s->GetType(), videosource::ContentType::Screen);
    names.push_back(s->GetName());
    primaries += s->IsPrimary() ? 1 : 0;
  }
  EXPECT_EQ(primaries, 1);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{x11rig::kLeftMonitorName, x11rig::kRightMonitorName}));
  auto lines = testsupport::GrepOwnLog("Screen: type = Screen");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("[VIDEO_SOURCE:"), std::string::npos);

  auto main = ScreenContentManager::GetDefaultScreenContent();
  ASSERT_TRUE(main);
  EXPECT_TRUE(main->IsPrimary());
  EXPECT_EQ(main->GetName(), x11rig::kLeftMonitorName);
  EXPECT_EQ(ScreenContentManager::CreateFromContentId(0), main);
  EXPECT_EQ(main->GetId(), XInternAtom(client_.display(), x11rig::kLeftMonitorName, True));
}

TEST_F(X11Content, ScreenLookupRefreshesOnceAndKeepsListedOnes) {
  auto screens = ScreenContentManager::GetAvaiableContents();
  ASSERT_EQ(screens.size(), 2u);
  size_t before = testsupport::GrepOwnLog("Screen: ").size();
  EXPECT_EQ(ScreenContentManager::CreateFromContentId(0xfffffff0u), nullptr);
  EXPECT_EQ(testsupport::GrepOwnLog("Screen: ").size(), before + 2);  // one refresh

  Atom right = XInternAtom(client_.display(), x11rig::kRightMonitorName, True);
  client_.DeleteMonitor(x11rig::kRightMonitorName);
  auto kept = ScreenContentManager::CreateFromContentId(right);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->GetName(), x11rig::kRightMonitorName);
  EXPECT_EQ(ScreenContentManager::GetAvaiableContents().size(), 1u);
  EXPECT_EQ(ScreenContentManager::CreateFromContentId(right), nullptr);
}

TEST_F(X11Content, ScreenFramesAndBounds) {
  client_.SetMonitor(x11rig::kRightMonitorName, 1920, 0, 1280, 720);
  const Atom right_id = XInternAtom(client_.display(), x11rig::kRightMonitorName, True);
  auto main = ScreenContentManager::GetDefaultScreenContent();
  auto right = ScreenContentManager::CreateFromContentId(right_id);
  ASSERT_TRUE(main);
  ASSERT_TRUE(right);
  using videosource::frame::GetScreenContentBounds;
  using videosource::frame::GetScreenContentFrame;
  EXPECT_EQ(GetScreenContentBounds(main.get()), (video_common::Rect{0, 0, 1920, 1080}));
  EXPECT_EQ(GetScreenContentFrame(main.get()), (video_common::Rect{0, 0, 1920, 1080}));
  EXPECT_EQ(GetScreenContentFrame(right.get()), (video_common::Rect{1920, 360, 1280, 720}));
  EXPECT_EQ(GetScreenContentBounds(right.get()), (video_common::Rect{1920, 0, 1280, 720}));
  EXPECT_EQ(right->GetRect(), (video_common::Rect{0, 0, 1280, 720}));
  videosource::MacosScreenContent none(12345);
  EXPECT_EQ(GetScreenContentFrame(&none), (video_common::Rect{}));
  EXPECT_EQ(GetScreenContentBounds(&none), (video_common::Rect{}));
}

// ---- window list ----

struct ListCase {
  const char* what;
  x11rig::WindowSpec spec;
  bool listed;
  const char* name;  // expected GetName when listed
  enum { kNone, kIconify, kUnmap } after = kNone;
};

std::string OwnComm() {
  std::ifstream in("/proc/self/comm");
  std::string name;
  std::getline(in, name);
  return name;
}

x11rig::WindowSpec Spec(std::string title, std::string instance = "org.example.app", std::string cls = "App") {
  x11rig::WindowSpec s;
  s.title = std::move(title);
  s.wm_instance = std::move(instance);
  s.wm_class = std::move(cls);
  s.pid = 4242;
  return s;
}

TEST_F(X11Content, WhichWindowsAreListed) {
  std::vector<ListCase> cases;
  cases.push_back({"plain", Spec("Plain Window"), true, "Plain Window"});
  cases.push_back({"empty title: owner name", Spec("", "org.example.owner", "OwnerApp"), true, "OwnerApp"});
  cases.push_back({"title with Dock", Spec("My Dock Window"), false, ""});
  cases.push_back({"title Item-0", Spec("Menu Item-0"), false, ""});
  cases.push_back({"notification centre bundle", Spec("Banner", "com.apple.notificationcenterui.x", "NC"), false, ""});
  cases.push_back({"Window Server owner", Spec("Shield", "ws", "Window Server"), false, ""});
  cases.push_back({"SystemUIServer owner", Spec("Clock", "sui", "SystemUIServer"), false, ""});
  cases.push_back({"empty title, owner named Dock", Spec("", "org.example.d", "Dock"), false, ""});
  {
    auto s = Spec("Too Short");
    s.height = 99;
    cases.push_back({"height 99", s, false, ""});
  }
  {
    auto s = Spec("Thin But Tall Enough");
    s.width = 1;
    s.height = 100;
    cases.push_back({"height 100 width 1", s, true, "Thin But Tall Enough"});
  }
  cases.push_back({"iconified", Spec("Minimised"), false, "", ListCase::kIconify});
  cases.push_back({"unmapped", Spec("Hidden"), false, "", ListCase::kUnmap});
  {
    auto s = Spec("Wallpaper");
    s.desktop = true;
    cases.push_back({"desktop window", s, false, ""});
  }
  {
    auto s = Spec("caf\xe9 Latin-1");
    s.utf8_title = false;  // WM_NAME only, not UTF-8
    cases.push_back({"non-UTF-8 title kept as bytes", s, true, "caf\xe9 Latin-1"});
  }
  static std::string comm = OwnComm();
  {
    x11rig::WindowSpec s;
    s.pid = static_cast<uint32_t>(getpid());
    cases.push_back({"owner from /proc comm", s, true, comm.c_str()});
  }
  std::vector<Window> made;
  for (auto& c : cases) {
    Window w = client_.MakeWindow(c.spec);
    if (c.after == ListCase::kIconify) client_.Iconify(w);
    if (c.after == ListCase::kUnmap) client_.Unmap(w);
    made.push_back(w);
  }
  auto list = WindowContentManager::GetAvaiableContents();
  for (size_t i = 0; i < cases.size(); ++i) {
    auto content = FindIn(list, made[i]);
    EXPECT_EQ(content != nullptr, cases[i].listed) << cases[i].what;
    if (content && cases[i].listed) {
      EXPECT_EQ(content->GetName(), cases[i].name) << cases[i].what;
      EXPECT_EQ(content->GetType(), videosource::ContentType::Window);
    }
  }
  // Listed ones are logged with their descriptions.
  EXPECT_FALSE(testsupport::GrepOwnLog("type = Window, id = " + std::to_string(made[0]) + ", title = Plain Window")
                   .empty());
}

TEST_F(X11Content, BoundsAreInRootCoordinates) {
  auto s = Spec("Far Right");
  s.x = 2000;
  s.y = 50;
  s.width = 300;
  s.height = 250;
  Window w = client_.MakeWindow(s);
  auto content = Listed(w);
  ASSERT_TRUE(content);
  EXPECT_EQ(content->GetRect(), (video_common::Rect{2000, 50, 300, 250}));
  client_.Move(w, 100, 700);
  EXPECT_EQ(content->GetRect(), (video_common::Rect{100, 700, 300, 250}));
}

TEST_F(X11Content, FrontToBackOrder) {
  Window a = client_.MakeWindow(Spec("Order A"));
  Window b = client_.MakeWindow(Spec("Order B"));
  Window c = client_.MakeWindow(Spec("Order C"));
  auto order = [&] {
    std::vector<Window> out;
    for (const auto& content : WindowContentManager::GetAvaiableContents()) {
      Window w = static_cast<Window>(content->GetId());
      if (w == a || w == b || w == c) out.push_back(w);
    }
    return out;
  };
  EXPECT_EQ(order(), (std::vector<Window>{c, b, a}));  // stacking of the server
  client_.Raise(a);
  EXPECT_EQ(order(), (std::vector<Window>{a, c, b}));
  // A published stacking list is what counts, even when it differs from the server's.
  client_.PublishStacking(true);
  long list[3] = {static_cast<long>(c), static_cast<long>(a), static_cast<long>(b)};  // bottom to top
  Display* d = client_.display();
  XChangeProperty(d, DefaultRootWindow(d), XInternAtom(d, "_NET_CLIENT_LIST_STACKING", False), XA_WINDOW, 32,
                  PropModeReplace, reinterpret_cast<unsigned char*>(list), 3);
  client_.Sync();
  EXPECT_EQ(order(), (std::vector<Window>{b, a, c}));
  client_.PublishStacking(false);
  EXPECT_EQ(order(), (std::vector<Window>{a, c, b}));
}

TEST_F(X11Content, BlockRules) {
  Window by_title = client_.MakeWindow(Spec("xx zqtitle yy"));
  Window by_bundle = client_.MakeWindow(Spec("Bundle Blocked", "org.zq.bundle", "BundleApp"));
  Window by_owner = client_.MakeWindow(Spec("Owner Blocked", "org.example.o", "MyZqProcOwner"));
  Window kept = client_.MakeWindow(Spec("Kept Window"));
  auto list = WindowContentManager::GetAvaiableContents();
  for (Window w : {by_title, by_bundle, by_owner, kept}) EXPECT_TRUE(FindIn(list, w)) << w;
  WindowContentManager::BlockWindow("zqtitle");
  WindowContentManager::BlockWindow("org.zq.");
  WindowContentManager::BlockProcess("ZqProc");
  list = WindowContentManager::GetAvaiableContents();
  EXPECT_FALSE(FindIn(list, by_title));
  EXPECT_FALSE(FindIn(list, by_bundle));
  EXPECT_FALSE(FindIn(list, by_owner));
  EXPECT_TRUE(FindIn(list, kept));
}

// ---- window objects ----

TEST_F(X11Content, ListedWindowKeepsItsObjectTitleAndIcon) {
  auto s = Spec("First Title");
  s.icons = {{4, 4, {}, 0xff00ff00}};
  Window w = client_.MakeWindow(s);
  auto first = Listed(w);
  ASSERT_TRUE(first);
  auto icon = first->FetchIcon();
  ASSERT_EQ(icon.width, 4);
  client_.Retitle(w, "Second Title");
  Display* d = client_.display();
  XDeleteProperty(d, w, XInternAtom(d, "_NET_WM_ICON", False));
  client_.Sync();
  auto again = Listed(w);
  EXPECT_EQ(again.get(), first.get());
  EXPECT_EQ(again->GetName(), "First Title");
  EXPECT_EQ(again->FetchIcon().data, icon.data);
  EXPECT_EQ(WindowContentManager::CreateFromContentId(w).get(), first.get());
}

TEST_F(X11Content, ClosedWindow) {
  Window w = client_.MakeWindow(Spec("Soon Closed"));
  auto content = Listed(w);
  ASSERT_TRUE(content);
  EXPECT_FALSE(content->IsMinimized());
  client_.Destroy(w);
  EXPECT_EQ(content->GetRect(), (video_common::Rect{}));
  EXPECT_TRUE(content->IsMinimized());
  EXPECT_FALSE(Listed(w));
}

TEST_F(X11Content, LookupOfNewAndDestroyedWindows) {
  WindowContentManager::GetAvaiableContents();
  Window fresh = client_.MakeWindow(Spec("Made After Listing"));
  auto found = WindowContentManager::CreateFromContentId(fresh);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->GetName(), "Made After Listing");
  Window gone = client_.MakeWindow(Spec("Destroyed Before Lookup"));
  client_.Destroy(gone);
  EXPECT_EQ(WindowContentManager::CreateFromContentId(gone), nullptr);
}

TEST_F(X11Content, InputOnlyWindowDependsOnSystemVersion) {
  auto s = Spec("Input Only");
  s.input_only = true;
  Window w = client_.MakeWindow(s);
  {
    platform::ScopedSystemVersion v({14, 0, 0});
    auto content = Listed(w);
    ASSERT_TRUE(content);
    EXPECT_TRUE(AsMacos(content)->IsThumbnailAvailable());
  }
  platform::ScopedSystemVersion v({13, 6, 0});
  EXPECT_FALSE(Listed(w));
  MacosWindowContent direct(*platform::WindowList::Get()->Describe(w));
  EXPECT_FALSE(direct.IsThumbnailAvailable());
  // An ordinary window still has a thumbnail on the older system.
  Window normal = client_.MakeWindow(Spec("Has Pixels"));
  auto content = Listed(normal);
  ASSERT_TRUE(content);
  EXPECT_TRUE(AsMacos(content)->IsThumbnailAvailable());
}

TEST_F(X11Content, WindowProperties) {
  auto s = Spec("Properties", "org.example.props", "PropsApp");
  s.pid = 777;
  x11rig::IconSpec small{16, 16, {}, 0xff0000ff};
  x11rig::IconSpec big{48, 48, std::vector<uint32_t>(48 * 48, 0xff808080), 0};
  big.argb[47 * 48] = 0x80112233;  // bottom-left
  s.icons = {small, big};
  Window w = client_.MakeWindow(s);
  auto content = Listed(w);
  ASSERT_TRUE(content);
  EXPECT_FLOAT_EQ(content->GetScaleFactor(), 1.0f);
  EXPECT_EQ(content->GetPid(), 777u);
  EXPECT_EQ(content->GetProcessName(), "PropsApp");
  EXPECT_EQ(AsMacos(content)->GetBundleId(), "org.example.props");
  auto icon = content->FetchIcon();
  EXPECT_EQ(icon.width, 48);
  EXPECT_EQ(icon.height, 48);
  EXPECT_EQ(icon.stride, 192);
  ASSERT_EQ(icon.data.size(), 48u * 48u * 4u);
  EXPECT_EQ((std::vector<uint8_t>(icon.data.begin(), icon.data.begin() + 4)),
            (std::vector<uint8_t>{0x33, 0x22, 0x11, 0x80}));
  EXPECT_EQ(icon.data[4], 0x80);
}

TEST_F(X11Content, MissingOrBrokenIconsGiveEmptyImagesAndAreRetried) {
  Window plain = client_.MakeWindow(Spec("No Icon"));
  auto s = Spec("Broken Icon");
  s.raw_icon = {64, 64, 1, 2, 3};  // declares more pixels than it holds
  Window broken = client_.MakeWindow(s);
  auto content = Listed(plain);
  ASSERT_TRUE(content);
  EXPECT_TRUE(content->FetchIcon().data.empty());
  auto bad = Listed(broken);
  ASSERT_TRUE(bad);
  EXPECT_TRUE(bad->FetchIcon().data.empty());
  // The next call tries again.
  Display* d = client_.display();
  long icon[2 + 4] = {2, 2, 1, 1, 1, 1};
  XChangeProperty(d, plain, XInternAtom(d, "_NET_WM_ICON", False), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(icon), 6);
  client_.Sync();
  EXPECT_EQ(content->FetchIcon().width, 2);
}

// ---- vanishing windows and threads ----

TEST_F(X11Content, WindowDestroyedByAnotherConnectionBetweenListingAndLookup) {
  Window w = client_.MakeWindow(Spec("Vanishing"));
  auto content = Listed(w);
  ASSERT_TRUE(content);
  {
    x11rig::TestClient other;
    XDestroyWindow(other.display(), w);
    other.Sync();
  }
  EXPECT_EQ(content->GetRect(), (video_common::Rect{}));
  EXPECT_TRUE(content->IsMinimized());
  EXPECT_TRUE(content->FetchIcon().data.empty());
  platform::ScopedSystemVersion v({13, 0, 0});
  EXPECT_FALSE(AsMacos(content)->IsThumbnailAvailable());
  EXPECT_EQ(WindowContentManager::CreateFromContentId(w), content);  // still in the list
  EXPECT_FALSE(Listed(w));
  EXPECT_EQ(WindowContentManager::CreateFromContentId(w), nullptr);
}

TEST_F(X11Content, ReusedWindowNumberGetsAFreshContent) {
  std::shared_ptr<WindowContent> old;
  Window old_window = 0;
  {
    x11rig::TestClient gone;
    auto s = Spec("Old Program Window");
    s.icons = {{4, 4, {}, 0xffff0000}};
    old_window = gone.MakeWindow(s);
    old = Listed(old_window);
    ASSERT_TRUE(old);
    ASSERT_EQ(old->FetchIcon().width, 4);
  }  // the client leaves; the server may hand its ids to the next one
  x11rig::TestClient next;
  Window fresh = next.MakeWindow(Spec("New Program Window"));
  if (fresh != old_window) GTEST_SKIP() << "the server did not reuse the window id";
  auto content = Listed(fresh);
  ASSERT_TRUE(content);
  EXPECT_NE(content.get(), old.get());
  EXPECT_EQ(content->GetName(), "New Program Window");
  EXPECT_TRUE(content->FetchIcon().data.empty());
  EXPECT_EQ(old->GetRect(), (video_common::Rect{}));
  EXPECT_TRUE(old->IsMinimized());
}

TEST_F(X11Content, WindowsVanishingDuringRefreshes) {
  const Window steady = client_.MakeWindow(Spec("Steady"));
  std::atomic<bool> stop{false};
  std::thread churn([&stop] {
    x11rig::TestClient other;
    while (!stop) {
      auto s = Spec("Churn");
      s.icons = {{8, 8, {}, 0xffffffff}};
      Window w = other.MakeWindow(s);
      XDestroyWindow(other.display(), w);
      XFlush(other.display());
    }
  });
  for (int i = 0; i < 40; ++i) {
    for (const auto& c : WindowContentManager::GetAvaiableContents()) {
      c->GetRect();
      c->FetchIcon();
    }
  }
  stop = true;
  churn.join();
  // The refreshes survived the churn: the window that stayed is still listed
  // by its name, and none of the destroyed ones is.
  auto list = WindowContentManager::GetAvaiableContents();
  auto kept = FindIn(list, steady);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->GetName(), "Steady");
  for (const auto& c : list) EXPECT_NE(c->GetName(), "Churn");
}

TEST_F(X11Content, ListingAndLookingUpFromTwoThreads) {
  std::vector<Window> windows;
  for (int i = 0; i < 6; ++i) windows.push_back(client_.MakeWindow(Spec("Threaded " + std::to_string(i))));
  std::thread lister([] {
    for (int i = 0; i < 30; ++i) {
      WindowContentManager::GetAvaiableContents();
      ScreenContentManager::GetAvaiableContents();
    }
  });
  for (int i = 0; i < 30; ++i) {
    for (Window w : windows) {
      auto c = WindowContentManager::CreateFromContentId(w);
      ASSERT_TRUE(c);
      EXPECT_EQ(c->GetName().rfind("Threaded ", 0), 0u);
    }
    EXPECT_TRUE(ScreenContentManager::CreateFromContentId(0));
  }
  lister.join();
}

// Last: an empty rule blocks every window for the rest of the process.
TEST_F(X11Content, ZzEmptyRuleHidesEverything) {
  Window w = client_.MakeWindow(Spec("Anything"));
  ASSERT_TRUE(Listed(w));
  WindowContentManager::BlockWindow("");
  EXPECT_TRUE(WindowContentManager::GetAvaiableContents().empty());
}

}  // namespace
