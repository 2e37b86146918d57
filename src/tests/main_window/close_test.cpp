// The main window's close rules ("QuitApp" and the close dialog), Quit in
// its more-menu and Ctrl+Q (the satisfaction survey first when it is due),
// the more-menu's and the user panel's entries, its visible flag and its
// show on the big-window mode; each case in a child whose event loop result
// is checked.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDirIterator>
#include <QLabel>
#include <QUrl>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QtTest/qtestspontaneevent.h>
#include <functional>
#include <memory>
#include <string>

#include "app_test_support.h"
#include "config/setting.h"
#include "data_center/data_center.h"
#include "data_center/link_session_data.h"
#include "component/adjust_height_label.h"
#include "interrupt_dialog/close_dialog.h"
#include "interrupt_dialog/dialog_manager/dialog_manager.h"
#include "interrupt_dialog/satisfaction_survey/satisfaction_survey_dialog.h"
#include "interrupt_dialog/save_log/savelog_loading_dialog.h"
#include "main_window/main_window.h"
#include "min_mode/min_mode_main_widget.h"
#include "platform/permission/permission_store.h"
#include "request/request_host.h"
#include "testsupport/widget_support.h"
#include "utils/window_mode_manager.h"

static void RegisterCloseTestResources() { Q_INIT_RESOURCE(corvane_app); }

// Stands in for the browser: records each "https" address opened.
class HttpsRecorder : public QObject {
  Q_OBJECT

 public:
  HttpsRecorder() { QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "Open"); }
  ~HttpsRecorder() override { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }
  QList<QUrl> urls;

 public slots:
  void Open(const QUrl& url) { urls.push_back(url); }
};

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
  QByteArray settings_file;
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
  apptest::InFreshDataFolder([&](const std::string& folder) {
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
    QDirIterator files(QString::fromStdString(folder), {QStringLiteral("ZentorWispClient.ini")}, QDir::Files,
                       QDirIterator::Subdirectories);
    if (files.hasNext()) {
      QFile file(files.next());
      if (file.open(QIODevice::ReadOnly)) outcome.settings_file = file.readAll();
    }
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

template <typename T>
T* MenuChild(QWidget& window, const char* name) {
  return window.findChild<T*>(QString::fromLatin1(name));
}

// The more-menu opened as a user opens it, then its entry clicked.
void ClickInMoreMenu(MainWindow& window, const char* item) {
  QTest::mouseClick(MenuChild<QPushButton>(window, "more_btn"), Qt::LeftButton);
  ASSERT_TRUE(MenuChild<QWidget>(window, "more_menu")->isVisible());
  auto* entry = MenuChild<QPushButton>(window, item);
  ASSERT_NE(entry, nullptr) << item;
  ASSERT_TRUE(entry->isEnabled()) << item;
  QTest::mouseClick(entry, Qt::LeftButton);
}

// Quit in the more-menu, Ctrl+Q and the close dialog's Quit end the loop
// with 0, "QuitApp" left as it was (the settings file written with it);
// with the satisfaction survey due, it shows first and the loop ends when
// it is closed.
TEST(MainWindowQuit, TheMenuCtrlQAndTheCloseDialogQuitEndTheProgram) {
  enum How { kMenu, kShortcut, kCloseDialog };
  struct Case {
    const char* name;
    How how;
    bool survey_due;
  };
  const Case cases[] = {
      {"Quit in the more-menu", kMenu, false},
      {"Ctrl+Q", kShortcut, false},
      {"the close dialog's Quit", kCloseDialog, false},
      {"Quit in the more-menu, survey due", kMenu, true},
      {"Ctrl+Q, survey due", kShortcut, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool survey_shown = false;
    QSharedPointer<SatisfactionSurveyDialog> survey;
    InWindowLoop(
        c.how == kCloseDialog ? 0 : 1,
        [&](MainWindow& window) {
          Setting::SetValue<bool>(Setting::kAgreeUserPlan, c.survey_due);
          Setting::SetValue<QString>(Setting::kSatisfactionSurveyShowVersion, QString());
          SatisfactionSurveyDialog::SetClientVersionForTesting(QStringLiteral("R.6.7.8.27-master"));
          survey = QSharedPointer<SatisfactionSurveyDialog>(new SatisfactionSurveyDialog());
          window.SetSatisfactionSurveyDialog(survey);
          QApplication::setActiveWindow(&window);
          if (c.how == kMenu) ClickInMoreMenu(window, "quit_item");
          if (c.how == kShortcut) QTest::keyClick(&window, Qt::Key_Q, Qt::ControlModifier);
          if (c.how == kCloseDialog) {
            UserClose(window);
            ClickOnCloseDialog("quit", false);
          }
          survey_shown = survey->isVisible();
          // The survey's close, as its border or Commit reports it.
          if (survey_shown) emit survey->clickClose();
        },
        [&](const Outcome& o) {
          EXPECT_EQ(o.exec, 0);
          EXPECT_EQ(survey_shown, c.survey_due);
          EXPECT_EQ(o.quit_app, c.how == kCloseDialog ? 0 : 1);
          EXPECT_TRUE(o.settings_file.contains("QuitApp=")) << o.settings_file.toStdString();
          survey.reset();
        });
  }
}

// Ctrl+Q typed into any window of the program, the window's focus widget
// first, quits as the more-menu's Quit: every managed dialog (modal over
// the main window), the log-export dialog and the mini-mode bar; in a US
// layout and in one whose key in Q's place types another letter.
TEST(MainWindowQuit, CtrlQQuitsFromEveryWindow) {
  DialogManager* m = DialogManager::Instance();
  struct Case {
    const char* name;
    std::function<QWidget*(MainWindow&)> window;
  };
  QSharedPointer<SavelogLoadingDialog> savelog;
  std::unique_ptr<MinModeMainWidget> bar;
  const Case cases[] = {
      {"the main window", [](MainWindow& w) -> QWidget* { return &w; }},
      {"login", [](MainWindow&) { return DialogManager::GetLoginDialog(); }},
      {"logout", [](MainWindow&) { return DialogManager::GetLogoutDialog(); }},
      {"reject experience logout", [m](MainWindow&) { return m->CreateRejectExperienceLogoutDialog(); }},
      {"about", [](MainWindow&) { return DialogManager::GetAboutDialog(); }},
      {"user experience plan", [](MainWindow&) { return DialogManager::GetUserExperiencePlanDialog(); }},
      {"feedback", [](MainWindow&) { return DialogManager::GetFeedbackDialog(); }},
      {"team not exist", [](MainWindow&) { return DialogManager::GetTeamNotExistDialog(); }},
      {"ultrasonic fail", [](MainWindow&) { return DialogManager::GetUltrasonicFailDialog(); }},
      {"link offline", [m](MainWindow&) { return m->CreateLinkOfflineDialog(); }},
      {"account delete", [m](MainWindow&) { return m->CreateAccountDeleteDialog(); }},
      {"restart", [m](MainWindow&) { return m->CreateRestartDialog(); }},
      {"close", [](MainWindow&) { return DialogManager::GetCloseDialog(); }},
      {"update gpu", [](MainWindow&) { return DialogManager::GetUpdateGpuDialog(); }},
      {"extended function", [](MainWindow&) { return DialogManager::GetExtendedFunctionDialog(); }},
      {"driver install", [](MainWindow&) { return DialogManager::GetDriverInstallDialog(); }},
      {"log export",
       [&](MainWindow& w) -> QWidget* {
         savelog = QSharedPointer<SavelogLoadingDialog>(new SavelogLoadingDialog());
         w.SetSavelogDialog(savelog);
         return savelog.data();
       }},
      {"mini-mode bar",
       [&](MainWindow&) -> QWidget* {
         bar = std::make_unique<MinModeMainWidget>();
         return bar.get();
       }},
  };
  // The key in Q's place of a Russian layout, as X11 reports it: the
  // layout's letter, the key code of the US layout's Q.
  const auto short_i = [](QWidget* to) {
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
      QKeyEvent key(type, 0x419, Qt::ControlModifier, 24, 0x6ca, 0x4, QStringLiteral("\x19"));
      QApplication::sendEvent(to, &key);
    }
  };
  for (const bool in_qs_place : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      SCOPED_TRACE(in_qs_place ? "the key in Q's place, Russian layout" : "Ctrl+Q");
      bool shown = false;
      InWindowLoop(
          1,
          [&](MainWindow& window) {
            Setting::SetValue<bool>(Setting::kAgreeUserPlan, false);
            QWidget* target = c.window(window);
            ASSERT_NE(target, nullptr);
            target->show();
            shown = target->isVisible();
            QWidget* focus = target->focusWidget();
            QWidget* to = focus && focus->window() == target ? focus : target;
            if (in_qs_place) {
              short_i(to);
            } else {
              QTest::keyClick(to, Qt::Key_Q, Qt::ControlModifier);
            }
          },
          [&](const Outcome& o) {
            EXPECT_TRUE(shown);
            EXPECT_EQ(o.exec, 0) << "Ctrl+Q did not quit";
            EXPECT_EQ(o.quit_app, 1) << "Ctrl+Q changes no setting";
            bar.reset();
            savelog.reset();
          });
    }
  }
}

// Each entry opens its dialog and closes the panel; an entry whose dialog
// the manager refuses (after its release) is disabled, and the user button
// with nobody signed in then opens nothing.
TEST(MainWindowMenus, EntriesOpenTheirDialogsOrAreDisabled) {
  InWindowLoop(
      1,
      [&](MainWindow& window) {
        auto savelog = QSharedPointer<SavelogLoadingDialog>(new SavelogLoadingDialog());
        window.SetSavelogDialog(savelog);
        for (const auto& [item, dialog] : std::vector<std::pair<const char*, std::function<QWidget*()>>>{
                 {"feedback_item", [] { return DialogManager::GetFeedbackDialog(); }},
                 {"about_item", [] { return DialogManager::GetAboutDialog(); }}}) {
          SCOPED_TRACE(item);
          ClickInMoreMenu(window, item);
          EXPECT_FALSE(MenuChild<QWidget>(window, "more_menu")->isVisible());
          ASSERT_NE(dialog(), nullptr);
          EXPECT_TRUE(dialog()->isVisible());
          dialog()->hide();
        }
        // Nobody is signed in: the user button opens the log-in dialog.
        QTest::mouseClick(MenuChild<QPushButton>(window, "user_btn"), Qt::LeftButton);
        ASSERT_NE(DialogManager::GetLoginDialog(), nullptr);
        EXPECT_TRUE(DialogManager::GetLoginDialog()->isVisible());
        EXPECT_FALSE(MenuChild<QWidget>(window, "user_info_panel")->isVisible());
        DialogManager::GetLoginDialog()->hide();
        // The ultrasonic switch stores its setting; the menu stays open.
        QTest::mouseClick(MenuChild<QPushButton>(window, "more_btn"), Qt::LeftButton);
        auto* switch_button = MenuChild<QWidget>(window, "ultrasonic_switch")->findChild<QPushButton*>();
        ASSERT_NE(switch_button, nullptr);
        EXPECT_EQ(switch_button->accessibleName(), QStringLiteral("Ultrasonic discovery"));
        QTest::mouseClick(switch_button, Qt::LeftButton);
        EXPECT_TRUE(Setting::GetInstance()->GetSwitchValue(Setting::kUltrasonicEnable));
        EXPECT_TRUE(DataCenter::GetUltrasonicData()->IsEnable());
        // Escape closes the panel.
        QTest::keyClick(MenuChild<QWidget>(window, "more_menu"), Qt::Key_Escape);
        EXPECT_FALSE(MenuChild<QWidget>(window, "more_menu")->isVisible());

        DialogManager::Instance()->Release();
        QTest::mouseClick(MenuChild<QPushButton>(window, "more_btn"), Qt::LeftButton);
        EXPECT_FALSE(MenuChild<QPushButton>(window, "about_item")->isEnabled());
        EXPECT_TRUE(MenuChild<QPushButton>(window, "save_log_item")->isEnabled());
        EXPECT_TRUE(MenuChild<QPushButton>(window, "quit_item")->isEnabled());
        QTest::mouseClick(MenuChild<QPushButton>(window, "about_item"), Qt::LeftButton);
        EXPECT_EQ(DialogManager::GetAboutDialog(), nullptr);
        window.SetSavelogDialog({});
        EXPECT_FALSE(MenuChild<QPushButton>(window, "save_log_item")->isEnabled());
        QTest::mouseClick(MenuChild<QPushButton>(window, "user_btn"), Qt::LeftButton);
        EXPECT_EQ(DialogManager::GetLoginDialog(), nullptr);
        for (const char* name : {"more_btn", "user_btn", "feedback_item", "save_log_item", "about_item", "quit_item",
                                 "login_item", "logout_item", "delete_account_item"}) {
          auto* button = MenuChild<QPushButton>(window, name);
          ASSERT_NE(button, nullptr) << name;
          EXPECT_FALSE(button->accessibleName().isEmpty()) << name;
        }
      },
      [](const Outcome& o) { EXPECT_EQ(o.exec, kStillRunning); });
}

// Signed in, the user button opens the panel with the user's name (as text)
// and picture; its entries open the logout dialog and the account-deletion
// page.
TEST(MainWindowMenus, TheUserPanelShowsTheSignedInUser) {
  InWindowLoop(
      1,
      [&](MainWindow& window) {
        HttpsRecorder browser;
        LinkSessionData* session = DataCenter::GetLinkSessionData();
        auto user = std::make_shared<LinkSessionUser>();
        user->user_id = "u1";
        user->display_name = QStringLiteral("Ann <b>B</b>");
        session->SetUserInfo(user);
        session->SetLoginStatus(kLoggedIn);
        QPixmap face(16, 16);
        face.fill(Qt::red);
        session->SetCacheFaceIcon(face);
        QCoreApplication::processEvents();
        QTest::mouseClick(MenuChild<QPushButton>(window, "user_btn"), Qt::LeftButton);
        QWidget* panel = MenuChild<QWidget>(window, "user_info_panel");
        ASSERT_TRUE(panel->isVisible());
        auto* name = MenuChild<QLabel>(window, "user_name");
        EXPECT_EQ(name->text(), QStringLiteral("Ann <b>B</b>"));
        EXPECT_EQ(name->textFormat(), Qt::PlainText);
        const QImage avatar = MenuChild<QLabel>(window, "user_avatar")->pixmap(Qt::ReturnByValue).toImage();
        EXPECT_EQ(avatar.pixelColor(avatar.width() / 2, avatar.height() / 2), QColor(Qt::red));
        EXPECT_TRUE(MenuChild<QPushButton>(window, "logout_item")->isEnabled());
        QTest::mouseClick(MenuChild<QPushButton>(window, "logout_item"), Qt::LeftButton);
        EXPECT_FALSE(panel->isVisible());
        ASSERT_NE(DialogManager::GetLogoutDialog(), nullptr);
        EXPECT_TRUE(DialogManager::GetLogoutDialog()->isVisible());
        DialogManager::GetLogoutDialog()->hide();
        QTest::mouseClick(MenuChild<QPushButton>(window, "user_btn"), Qt::LeftButton);
        QTest::mouseClick(MenuChild<QPushButton>(window, "delete_account_item"), Qt::LeftButton);
        ASSERT_EQ(browser.urls.size(), 1);
        EXPECT_EQ(browser.urls[0], QUrl(QString::fromStdString(GetZentorSaasHost())));
        session->SetLoginStatus(kLoggedOut);
      },
      [](const Outcome& o) { EXPECT_EQ(o.exec, kStillRunning); });
}

// Turning ultrasonic discovery on without the microphone or Bluetooth shows
// why it cannot work and leaves it off.
TEST(MainWindowMenus, UltrasonicDiscoveryNeedsTheMicrophoneAndBluetooth) {
  struct Case {
    const char* name;
    int microphone;
    int bluetooth;
    const char* title;  // of the failure dialog; null: none, the switch turns on
  };
  const Case cases[] = {
      {"microphone denied", 2, 3, "The microphone is not on"},
      {"bluetooth denied", 3, 2, "Bluetooth not turned on"},
      {"both granted", 3, 3, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InWindowLoop(
        1,
        [&](MainWindow& window) {
          auto store = std::make_shared<platform::SimulatedPermissionStore>();
          store->SetMicrophoneStatus(c.microphone);
          store->SetBluetoothAuthorization(c.bluetooth);
          platform::PermissionStore::Set(store);
          QTest::mouseClick(MenuChild<QPushButton>(window, "more_btn"), Qt::LeftButton);
          auto* switch_button = MenuChild<QWidget>(window, "ultrasonic_switch")->findChild<QPushButton*>();
          ASSERT_NE(switch_button, nullptr);
          QTest::mouseClick(switch_button, Qt::LeftButton);
          QWidget* dialog = DialogManager::GetUltrasonicFailDialog();
          ASSERT_NE(dialog, nullptr);
          EXPECT_EQ(dialog->isVisible(), c.title != nullptr);
          if (c.title) {
            auto* title = dialog->findChild<AdjustHeightLabel*>(QStringLiteral("title"));
            ASSERT_NE(title, nullptr);
            EXPECT_EQ(title->toPlainText(), QString::fromUtf8(c.title));
            EXPECT_FALSE(MenuChild<QWidget>(window, "more_menu")->isVisible());
          }
          EXPECT_EQ(Setting::GetInstance()->GetSwitchValue(Setting::kUltrasonicEnable), c.title == nullptr);
          EXPECT_EQ(DataCenter::GetUltrasonicData()->IsEnable(), c.title == nullptr);
          platform::PermissionStore::Set(nullptr);
        },
        [](const Outcome& o) { EXPECT_EQ(o.exec, kStillRunning); });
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

#include "close_test.moc"
