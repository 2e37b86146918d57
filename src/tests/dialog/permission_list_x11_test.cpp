// The screen-recording row over the window list of a private Xvfb: granted
// once a titled window of another live program exists. The dialog itself is
// drawn offscreen; the windows belong to children ended by pid.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "interrupt_dialog/permission/permission_list_dialog.h"
#include "interrupt_dialog/permission/permission_list_item.h"
#include "interrupt_dialog/permission/permission_list_item_factory.h"
#include "platform/window_list.h"
#include "testsupport/child_process.h"
#include "x11rig/test_client.h"
#include "x11rig/xvfb_environment.h"

extern char** environ;

static void RegisterAppResources() { Q_INIT_RESOURCE(corvane_app); }

namespace {

static auto* const kXvfb = ::testing::AddGlobalTestEnvironment(new x11rig::XvfbEnvironment);

std::string SleepPath() { return std::filesystem::exists("/usr/bin/sleep") ? "/usr/bin/sleep" : "/bin/sleep"; }

TEST(PermissionListX11Test, ScreenRecordingRowFollowsForeignWindows) {
  const auto r = testsupport::RunInChild({{"QT_QPA_PLATFORM", "offscreen"}, {"CORVANE_QT_LANG_NAME", "en"}}, [] {
    int argc = 1;
    char name[] = "corvane_permission_x11_test";
    char* argv[] = {name, nullptr};
    RegisterAppResources();
    QApplication app(argc, argv);
    platform::WindowList::Set(nullptr);  // choose again, now that DISPLAY is set
    ASSERT_NE(platform::WindowList::Get(), nullptr);

    PermissionListDialog dialog;
    PermissionListItem* row = PermissionListItemFactory::CreateItem(kScreenRecord, &dialog);
    dialog.AddPermissionItem(row);
    auto* button = row->findChild<QPushButton*>(QStringLiteral("btn"));
    x11rig::TestClient client;
    client.MakeWindow(x11rig::WindowSpec::Filled("Our window", 0, 0, 100, 100, 0x336699, ::getpid()));
    client.Sync();
    dialog.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return button->text() == "Go to open"; }, 10000));

    pid_t child = 0;
    const std::string sleep = SleepPath();
    char* child_argv[] = {const_cast<char*>(sleep.c_str()), const_cast<char*>("300"), nullptr};
    ASSERT_EQ(::posix_spawn(&child, sleep.c_str(), nullptr, nullptr, child_argv, environ), 0);
    client.MakeWindow(
        x11rig::WindowSpec::Filled("Editor", 110, 0, 100, 100, 0x663399, static_cast<uint32_t>(child)));
    client.Sync();
    const bool opened = QTest::qWaitFor([&] { return button->text() == "Opened"; }, 10000);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    EXPECT_TRUE(opened);
    EXPECT_TRUE(dialog.isHidden());
  });
  EXPECT_TRUE(r.Ok()) << r.out << r.err;
}

}  // namespace
