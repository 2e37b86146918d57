// The main window's close rules ("QuitApp" and the close dialog), its
// visible flag and its show on the big-window mode; each case in a child
// whose event loop result is checked.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QTimer>
#include <QtTest/qtestspontaneevent.h>
#include <functional>
#include <string>

#include "app_test_support.h"
#include "config/setting.h"
#include "data_center/data_center.h"
#include "interrupt_dialog/close_dialog.h"
#include "interrupt_dialog/dialog_manager/dialog_manager.h"
#include "main_window/main_window.h"
#include "testsupport/widget_support.h"
#include "utils/window_mode_manager.h"

static void RegisterCloseTestResources() { Q_INIT_RESOURCE(corvane_app); }

namespace {

constexpr int kStillRunning = 3;

// A close as the window system delivers it when the user closes the window.
void UserClose(QWidget& window) {
  QCloseEvent event;
  QSpontaneKeyEvent::setSpontaneous(&event);
  // sendEvent would clear the spontaneous mark.
  QCoreApplication::instance()->notify(&window, &event);
}

CloseDialog* TheCloseDialog() { return qobject_cast<CloseDialog*>(DialogManager::GetCloseDialog()); }

struct Outcome {
  int exec = -1;
  bool minimised = false;
  bool visible_flag = false;
  bool dialog_shown = false;
  int quit_app = -1;
};

// Runs the event loop of a shown main window with "QuitApp" set; act runs
// from the loop, then the loop is ended with kStillRunning unless it ended.
// The child exits with the loop's result; the rest is written to stdout.
void InWindowLoop(int quit_app, const std::function<void(MainWindow&)>& act,
                  const std::function<void(const Outcome&)>& check) {
  apptest::InFreshDataFolder([&](const std::string&) {
    RegisterCloseTestResources();
    int argc = 1;
    char name[] = "corvane_main_window_test";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    testsupport::UseTestFont();
    Setting::SetValue(Setting::kQuitApp, quit_app);
    Outcome outcome;
    {
      MainWindow window;
      window.show();
      QTimer::singleShot(0, &window, [&] {
        act(window);
        QTimer::singleShot(0, &window, [&] {
          outcome.minimised = window.isMinimized();
          outcome.visible_flag = DataCenter::GetAppData()->GetMainWindowVisiable();
          outcome.dialog_shown = TheCloseDialog() && TheCloseDialog()->isVisible();
          QCoreApplication::exit(kStillRunning);
        });
      });
      outcome.exec = app.exec();
    }
    outcome.quit_app = Setting::GetInstance()->GetValueInternal<int>(Setting::kQuitApp);
    check(outcome);
    DialogManager::Instance()->Release();
  });
}

void ClickOnCloseDialog(const char* button, bool tick) {
  CloseDialog* dialog = TheCloseDialog();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(dialog->isVisible());
  dialog->findChild<QCheckBox*>(QStringLiteral("checkBox"))->setChecked(tick);
  const std::string which = button;
  if (which == "quit") emit dialog->mainBtnClicked();
  if (which == "background") emit dialog->minorBtnClicked();
  if (which == "cancel") emit dialog->closeClicked();
}

TEST(MainWindowClose, AUserCloseFollowsQuitApp) {
  struct Case {
    const char* name;
    int quit_app;
    const char* button;  // on the close dialog, or null
    bool tick;
    int exec;
    bool minimised;
    int quit_app_after;
  };
  const Case cases[] = {
      {"2 quits", 2, nullptr, false, 0, false, 2},
      {"1 minimises", 1, nullptr, false, kStillRunning, true, 1},
      {"0 Quit", 0, "quit", false, 0, false, 0},
      {"0 Quit remembered", 0, "quit", true, 0, false, 2},
      {"0 Background", 0, "background", false, kStillRunning, true, 0},
      {"0 Background remembered", 0, "background", true, kStillRunning, true, 1},
      {"0 Cancel", 0, "cancel", true, kStillRunning, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InWindowLoop(
        c.quit_app,
        [&](MainWindow& window) {
          UserClose(window);
          if (c.quit_app != 0) {
            EXPECT_FALSE(TheCloseDialog() && TheCloseDialog()->isVisible());
            return;
          }
          ClickOnCloseDialog(c.button, c.tick);
        },
        [&](const Outcome& o) {
          EXPECT_EQ(o.exec, c.exec);
          if (c.exec == kStillRunning) {
            EXPECT_EQ(o.minimised, c.minimised);
            EXPECT_EQ(o.visible_flag, !c.minimised);
            EXPECT_FALSE(o.dialog_shown);
          }
          EXPECT_EQ(o.quit_app, c.quit_app_after);
        });
  }
}

TEST(MainWindowClose, AProgrammaticCloseClosesWithoutAskingOrQuitting) {
  for (int quit_app : {0, 1, 2}) {
    SCOPED_TRACE(quit_app);
    InWindowLoop(
        quit_app,
        [](MainWindow& window) {
          EXPECT_TRUE(window.close());
          EXPECT_FALSE(window.isVisible());
        },
        [](const Outcome& o) {
          EXPECT_EQ(o.exec, kStillRunning) << "a hidden last window ends nothing";
          EXPECT_FALSE(o.visible_flag);
          EXPECT_FALSE(o.dialog_shown);
        });
  }
}

TEST(MainWindowClose, TheVisibleFlagAndTheBigWindowMode) {
  apptest::InFreshDataFolder([](const std::string&) {
    RegisterCloseTestResources();
    int argc = 1;
    char name[] = "corvane_main_window_test";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    AppData* data = DataCenter::GetAppData();
    WindowModeManager modes;
    MainWindow window;
    window.SetWindowModeManager(&modes);
    EXPECT_FALSE(data->GetMainWindowVisiable());
    window.show();
    EXPECT_TRUE(data->GetMainWindowVisiable());
    window.hide();
    EXPECT_FALSE(data->GetMainWindowVisiable());
    emit modes.ShowBig();
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(data->GetMainWindowVisiable());
    window.showMinimized();
    QCoreApplication::processEvents();
    emit modes.ShowBig();
    EXPECT_FALSE(window.isMinimized());
    EXPECT_TRUE(data->GetMainWindowVisiable());
    // ShowMirrorPage brings it up too.
    window.hide();
    window.ShowMirrorPage();
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(data->GetMainWindowVisiable());
  });
}

}  // namespace
