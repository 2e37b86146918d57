// The BYOD page's driver gates, each case in a child process with its own
// fake computer: the page's own prompts before macOS 12.3, the application's
// driver dialog from 12.3 on, and what its "Go to install" installs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <string>

#include "component/adjust_height_label.h"
#include "driver/driver_machine.h"
#include "interrupt_dialog/dialog_manager/dialog_manager.h"
#include "interrupt_dialog/driver_install/driver_install_dialog.h"
#include "main_window/connected_page/pages/byod/byod_page.h"
#include "main_window/connected_page/pages/byod/control_widget/camera/camera_control_widget.h"
#include "main_window/connected_page/pages/byod/control_widget/microphone/microphone_control_widget.h"
#include "testsupport/child_process.h"
#include "testsupport/wait.h"

namespace byodtest {
namespace {

constexpr int kDriverWait = 10000;

// The page's own prompts that are shown (the speaker row has one too).
int ShownPagePrompts(ByodPage& page) {
  int shown = 0;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->inherits("ByodDriverInstallDialog") && widget->isVisible()) ++shown;
  }
  (void)page;
  return shown;
}

// A start that went on ends, without a BYOD service, in the error dialog
// titled with code 0.
bool StartWentOn() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->metaObject()->className() != QByteArray("InterruptWidgetDialog") || !widget->isVisible()) continue;
    auto* title = widget->findChild<AdjustHeightLabel*>(QStringLiteral("title"));
    if (title && title->toPlainText() == "Unknow error code:0") return true;
  }
  return false;
}

void ExpectChildOk(const testsupport::ChildResult& result) {
  EXPECT_TRUE(result.Ok()) << "exit " << result.exit_code << " signal " << result.signal << "\n"
                           << result.out << result.err;
}

TEST(ByodPageDriverTest, GatesHoldOrLetTheRequestGo) {
  enum Variant { kAll, kCamera, kMic };
  struct Case {
    const char* name;
    Variant variant;
    platform::SystemVersion version;
    bool camera_ready;
    bool root_ready;
    bool shared;         // the application's dialog exists
    bool page_prompt;    // expected: a page prompt shown
    bool shared_shown;   // expected: the application's dialog shown
    bool goes_on;        // expected: the request proceeds
  };
  const Case cases[] = {
      {"camera 12.2", kCamera, {12, 2, 0}, false, true, true, true, false, false},
      {"mic 12.2", kMic, {12, 2, 0}, true, false, true, true, false, false},
      {"all 12.2", kAll, {12, 2, 0}, false, true, true, true, false, false},
      {"camera 12.3", kCamera, {12, 3, 0}, false, true, true, false, true, false},
      {"mic 12.3", kMic, {12, 3, 0}, true, false, true, false, true, false},
      {"all 12.3", kAll, {12, 3, 0}, true, false, true, false, true, false},
      {"camera 12.3 without the dialog", kCamera, {12, 3, 0}, false, true, false, false, false, true},
      {"camera ready", kCamera, {12, 3, 0}, true, false, true, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectChildOk(testsupport::RunInChild({}, [&] {
      driver_test::Machine machine({c.version, c.root_ready, c.camera_ready, c.root_ready});
      auto* drivers = utils::DriverManager::GetInstance();
      // The check of the variant (before 12.3 the camera's plug-in is part of the root driver).
      const bool camera = drivers->CameraDriverIsReady();
      const bool root = drivers->RootDriverIsReady();
      const bool ready = c.variant == kCamera ? camera : c.variant == kMic ? root : camera && root;
      ASSERT_EQ(ready, c.shared && !c.page_prompt && !c.shared_shown);
      if (!c.shared) DialogManager::Instance()->Release();
      ByodPage page;
      switch (c.variant) {
        case kAll:
          emit page.findChild<QPushButton*>(QStringLiteral("main_switch"))->clicked(false);
          break;
        case kCamera:
          emit page.findChild<CameraControlWidget*>()->CameraToggleClicked(true);
          break;
        case kMic:
          emit page.findChild<MicrophoneControlWidget*>()->MicToggleClicked(true);
          break;
      }
      EXPECT_EQ(ShownPagePrompts(page), c.page_prompt ? 1 : 0);
      QWidget* shared = c.shared ? DialogManager::GetDriverInstallDialog() : nullptr;
      EXPECT_EQ(shared && shared->isVisible(), c.shared_shown);
      EXPECT_EQ(StartWentOn(), c.goes_on);
      if (c.shared_shown && c.variant == kCamera) {
        // The dialog judges with the camera's check: installed once the camera is.
        machine.ExtensionActivated();
        auto* button = shared->findChild<QPushButton*>(QStringLiteral("main_btn"));
        ASSERT_TRUE(button);
        const QString before = button->text();
        EXPECT_TRUE(QTest::qWaitFor([&] { return button->text() != before; }, kDriverWait)) << before.toStdString();
      }
    }));
  }
}

TEST(ByodPageDriverTest, GoToInstallAsksForWhatIsMissing) {
  struct Case {
    const char* name;
    platform::SystemVersion version;
    bool camera_ready;
    bool root_ready;
    size_t activations;  // camera installs
    bool root_install;   // a privileged run copying the audio driver
  };
  const Case cases[] = {
      {"both missing", {12, 3, 0}, false, false, 1, true},
      {"camera missing", {12, 3, 0}, false, true, 1, false},
      {"before 12.3 the dialog is not the page's", {12, 2, 0}, false, false, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectChildOk(testsupport::RunInChild({}, [&] {
      driver_test::Machine machine({c.version, c.root_ready, c.camera_ready, c.root_ready});
      ByodPage page;
      auto* shared = qobject_cast<DriverInstallDialog*>(DialogManager::GetDriverInstallDialog());
      ASSERT_TRUE(shared);
      emit shared->GoToInstallClicked();
      ASSERT_TRUE(utils::DriverManagerTestPeer::JoinLastTask(std::chrono::seconds(30) * testsupport::SlowBuildFactor()));
      EXPECT_EQ(machine.fixture().ActivationRequests(), c.activations);
      EXPECT_EQ(machine.fixture().SpeakerInstallRuns() > 0, c.root_install);
    }));
  }
}

}  // namespace
}  // namespace byodtest
