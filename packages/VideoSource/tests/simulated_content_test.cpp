// Contents over the simulated platform back ends.
#include <gtest/gtest.h>

#include "VideoSource/content/screen/macos/macos_screen_content.h"
#include "VideoSource/content/screen_content_manager.h"
#include "VideoSource/content/window/macos/macos_window_content.h"
#include "VideoSource/platform/macos/platform.h"
#include "platform/display_list.h"
#include "platform/system_version.h"
#include "platform/window_list.h"
#include "testsupport/log_file.h"

namespace {

using videosource::ScreenContentManager;

class SimulatedDisplays : public ::testing::Test {
 protected:
  void SetUp() override {
    displays_ = std::make_shared<platform::SimulatedDisplayList>();
    previous_ = platform::DisplayList::Set(displays_);
  }
  void TearDown() override { platform::DisplayList::Set(previous_); }

  std::shared_ptr<platform::SimulatedDisplayList> displays_;
  std::shared_ptr<platform::DisplayList> previous_;
};

TEST_F(SimulatedDisplays, ScaleAndTheFirstFourOfFive) {
  displays_->Add({11, "Retina", 0, 0, 1512, 982, 2.0, {}});
  for (uint32_t i = 0; i < 4; ++i)
    displays_->Add({20 + i, "Ext", 1512 + 1920 * static_cast<int32_t>(i), 0, 1920, 1080, 1.0, {}});
  auto contents = ScreenContentManager::GetAvaiableContents();
  ASSERT_EQ(contents.size(), 4u);
  EXPECT_EQ(contents[0]->GetId(), 11u);
  EXPECT_EQ(contents[3]->GetId(), 22u);
  EXPECT_EQ(contents[0]->GetRect(), (video_common::Rect{0, 0, 3024, 1964}));
  EXPECT_FLOAT_EQ(contents[0]->GetScaleFactor(), 2.0f);
  EXPECT_TRUE(contents[0]->IsPrimary());
  EXPECT_FALSE(contents[1]->IsPrimary());
  EXPECT_EQ(ScreenContentManager::CreateFromContentId(23), nullptr);  // the fifth is never listed
  EXPECT_EQ(testsupport::GrepOwnLog("Screen: type = Screen").size(), 4u + 4u);  // the miss refreshed once
}

TEST_F(SimulatedDisplays, DescriptionListsExclusions) {
  displays_->Add({5, "Main", 0, 0, 1920, 1080, 1.0, {}});
  auto content = ScreenContentManager::GetDefaultScreenContent();
  ASSERT_TRUE(content);
  content->exclude_apps = {"b", "a"};
  content->exclude_pids = {7, 3};
  EXPECT_EQ(content->GetDescription(),
            "type = Screen, id = 5, title = Main, rect = (0, 0), 1920x1080, scale factor = 1, primary: true, "
            "exclude apps = b, a, exclude pids = 3, 7");
  EXPECT_EQ(content->GetExcludeApps(), (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(content->GetExcludePids(), (std::set<int32_t>{3, 7}));
}

TEST_F(SimulatedDisplays, UnknownDisplayHasNoScreenObject) {
  videosource::MacosScreenContent content(99);
  EXPECT_EQ(content.GetName(), "");
  EXPECT_FLOAT_EQ(content.GetScaleFactor(), 0.0f);
  EXPECT_EQ(content.GetRect(), (video_common::Rect{}));
}

TEST_F(SimulatedDisplays, FramesAndBounds) {
  displays_->Add({1, "Main", 0, 0, 1920, 1080, 1.0, {}});
  displays_->Add({2, "Side", 1920, 0, 1280, 720, 1.0, {}});
  displays_->Add({3, "Below", 0, 1080, 800, 600, 1.0, {}});
  videosource::MacosScreenContent main(1);
  videosource::MacosScreenContent side(2);
  videosource::MacosScreenContent below(3);
  videosource::MacosScreenContent gone(4);
  using videosource::frame::GetScreenContentBounds;
  using videosource::frame::GetScreenContentFrame;
  EXPECT_EQ(GetScreenContentFrame(&main), (video_common::Rect{0, 0, 1920, 1080}));
  EXPECT_EQ(GetScreenContentBounds(&main), (video_common::Rect{0, 0, 1920, 1080}));
  EXPECT_EQ(GetScreenContentFrame(&side), (video_common::Rect{1920, 360, 1280, 720}));
  EXPECT_EQ(GetScreenContentBounds(&side), (video_common::Rect{1920, 0, 1280, 720}));
  EXPECT_EQ(GetScreenContentFrame(&below), (video_common::Rect{0, -600, 800, 600}));
  EXPECT_EQ(GetScreenContentFrame(&gone), (video_common::Rect{}));
  EXPECT_EQ(GetScreenContentBounds(&gone), (video_common::Rect{}));
  EXPECT_EQ(GetScreenContentFrame(nullptr), (video_common::Rect{}));
}

TEST(SimulatedWindows, ContentReadsThePlatformWindow) {
  auto windows = std::make_shared<platform::SimulatedWindowList>();
  auto previous = platform::WindowList::Set(windows);
  platform::SimulatedWindowList::Window w;
  w.info = {42, "", "Editor", "org.example.editor", 321, 10, 20, 300, 200};
  w.capturable = false;
  windows->Put(w);
  videosource::MacosWindowContent content(w.info);
  EXPECT_EQ(content.GetName(), "Editor");
  EXPECT_EQ(content.GetRect(), (video_common::Rect{10, 20, 300, 200}));
  EXPECT_EQ(content.GetDescription(),
            "type = Window, id = 42, title = Editor, rect = (10, 20), 300x200, pid = 321, process name = Editor, "
            "scale factor = 1");
  {
    platform::ScopedSystemVersion old({13, 6, 0});
    EXPECT_FALSE(content.IsThumbnailAvailable());
  }
  EXPECT_TRUE(content.IsThumbnailAvailable());
  windows->Remove(42);
  EXPECT_EQ(content.GetRect(), (video_common::Rect{}));
  EXPECT_TRUE(content.IsMinimized());
  EXPECT_TRUE(content.FetchIcon().data.empty());
  platform::WindowList::Set(previous);
}

}  // namespace
