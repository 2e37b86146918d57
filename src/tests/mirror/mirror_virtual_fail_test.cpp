// The virtual display cannot be opened (the simulated back end without
// virtual displays): a share asked for it goes on with the main display; a
// switch to it while sharing shows the notice and keeps the content.
#include <QSignalSpy>

#include "interrupt_dialog/notice_dialogs.h"
#include "mirror/mirror_test_support.h"
#include "platform/display_configuration.h"
#include "platform/display_list.h"
#include "x11rig/xvfb_environment.h"

namespace {

using namespace mirror_test;

static auto* const kVirtualFailXvfb = x11rig::SharedXvfb(6400, 1440);

// Virtual displays are refused; the X11 displays stay the shared ones.
FixtureOptions NoVirtualDisplays() {
  FixtureOptions options;
  options.before_controller = [] {
    auto configuration =
        std::make_shared<platform::SimulatedDisplayConfiguration>(std::make_shared<platform::SimulatedDisplayList>());
    configuration->SetClassesMissing(true);
    platform::DisplayConfiguration::Set(configuration);
  };
  return options;
}

TEST(MirrorVirtualFailTest, AtStartTheMainDisplayIsShared) {
  InMirrorApp([] {
    ConnectedMirrorFixture f(NoVirtualDisplays());
    ASSERT_TRUE(f.Connected());
    ASSERT_TRUE(f.WaitForList(0));
    ASSERT_TRUE(f.Select({"Expansion screen"}));
    const size_t fails = ManagerLogCount("open virtual display fail");
    EXPECT_TRUE(f.Manager().StartMirror());
    EXPECT_EQ(ManagerLogCount("open virtual display fail"), fails + 1);
    EXPECT_FALSE(f.List()->GetVirtualScreenStatus().first);
    ASSERT_TRUE(Pump([&] { return f.Manager().IsMirroring(); }, 60s));
    EXPECT_TRUE(WaitForColour(f.VideoEnd(), 'r')) << "the main display is shared";
  });
}

TEST(MirrorVirtualFailTest, WhileSharingTheNoticeShowsAndTheContentStays) {
  InMirrorApp([] {
    ConnectedMirrorFixture f(NoVirtualDisplays());
    ASSERT_TRUE(f.Connected());
    ASSERT_TRUE(f.WaitForList(0));
    ASSERT_TRUE(f.Select({"Desktop 2"}));
    ASSERT_TRUE(f.Manager().StartMirror());
    ASSERT_TRUE(Pump([&] { return f.Manager().IsMirroring(); }, 60s));
    ASSERT_TRUE(WaitForColour(f.VideoEnd(), 'g'));
    const auto before = f.Service()->GetVideoContent();
    ASSERT_TRUE(before);

    QSignalSpy failed(f.List().get(), &MirrorListData::OpenVirtualScreenFail);
    const size_t fails = ManagerLogCount("open virtual screen fail");
    const size_t sets = LogCount("Controller call SetVideoContent");
    ASSERT_TRUE(f.Select({"Expansion screen"}));
    EXPECT_EQ(ManagerLogCount("open virtual screen fail"), fails + 1);
    EXPECT_EQ(failed.count(), 1);
    ASSERT_TRUE(f.Manager().GetVirtualScreenErrorDialog());
    EXPECT_TRUE(f.Manager().GetVirtualScreenErrorDialog()->isVisible());
    EXPECT_EQ(LogCount("Controller call SetVideoContent"), sets) << "the content is left unchanged";
    EXPECT_EQ(f.Service()->GetVideoContent()->GetId(), before->GetId());
    EXPECT_FALSE(f.List()->GetVirtualScreenStatus().first);
  });
}

}  // namespace
