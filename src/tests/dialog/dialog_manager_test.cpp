// The dialog manager: what it builds at start-up, what it hands each dialog,
// its scaling, its release and what its getters do afterwards. The manager is
// one per process: every case runs in a child.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account_test_support.h"
#include "component/adjust_height_label.h"
#include "config/setting.h"
#include "controller/controller.h"
#include "interrupt_dialog/about/about_dialog.h"
#include "interrupt_dialog/code_verify/code_verify_dialog.h"
#include "interrupt_dialog/connect_dialog.h"
#include "interrupt_dialog/dialog_manager/dialog_manager.h"
#include "component/close_bar.h"
#include "interrupt_dialog/interrupt_widget_border.h"
#include "interrupt_dialog/login_dialog/account_delete_dialog.h"
#include "interrupt_dialog/login_dialog/link_offline_dialog.h"
#include "interrupt_dialog/login_dialog/login_dialog.h"
#include "interrupt_dialog/login_dialog/logout_dialog.h"
#include "interrupt_dialog/login_dialog/team_not_exist.h"
#include "interrupt_dialog/restart_dialog.h"
#include "interrupt_dialog/save_log/save_result_dialog.h"
#include "interrupt_dialog/user_experience_plan/user_experience_plan_data.h"
#include "interrupt_dialog/user_experience_plan/user_experience_plan_dialog.h"
#include "small_dialog_support.h"
#include "testsupport/log_file.h"
#include "testsupport/widget_support.h"

namespace {

using namespace dialogtest;

DialogManager* Manager() { return DialogManager::Instance(); }

QSharedPointer<Controller> NewController() { return QSharedPointer<Controller>(new Controller("client-uuid", 0)); }

// The manager's log lines from the index on, as "<function> <message>".
class ManagerLog {
 public:
  ManagerLog() : from_(testsupport::ReadOwnLog().size()) {}
  std::vector<std::string> Lines() const {
    const auto all = testsupport::ReadOwnLog();
    std::vector<std::string> out;
    for (size_t i = from_; i < all.size(); ++i) {
      if (all[i].find("dialog_manager.cpp") != std::string::npos) out.push_back(all[i]);
    }
    return out;
  }
  // Only the messages.
  std::vector<std::string> Messages() const {
    std::vector<std::string> out;
    for (const std::string& line : Lines()) {
      const size_t at = line.rfind("] ");
      out.push_back(at == std::string::npos ? line : line.substr(at + 2));
    }
    return out;
  }

 private:
  size_t from_;
};

std::vector<std::string> CreatePairs(size_t count) {
  std::vector<std::string> out;
  for (size_t i = 0; i < count; ++i) {
    out.push_back("create dialog begin");
    out.push_back("create dialog end");
  }
  return out;
}

// The start-up set, in the order of CreateAllDialog.
struct StartRow {
  const char* creator;
  const char* scale_name;
  std::function<QWidget*()> field;
};

std::vector<StartRow> StartSet() {
  DialogManager* m = Manager();
  return {
      {"CreateLoginDialog", "login", [] { return DialogManager::GetLoginDialog(); }},
      {"CreateLogoutDialog", "logout", [] { return DialogManager::GetLogoutDialog(); }},
      {"CreateRejectExperienceLogoutDialog", "reject_experience_logout",
       [m] { return m->PeekRejectExperienceLogoutDialog(); }},
      {"CreateAboutDialog", "about", [] { return DialogManager::GetAboutDialog(); }},
      {"CreateUserExperiencePlanDialog", "user_experience_plan",
       [] { return DialogManager::GetUserExperiencePlanDialog(); }},
      {"CreateFeedbackDialog", "feedback", [] { return DialogManager::GetFeedbackDialog(); }},
      {"CreateTeamNotExistDialog", "team_not_exist", [] { return DialogManager::GetTeamNotExistDialog(); }},
      {"CreateUltrasonicFailDialog", "ultrasonic_fail_dialog_",
       [] { return DialogManager::GetUltrasonicFailDialog(); }},
      {"CreateLinkOfflineDialog", "offline_dialog_", [m] { return m->PeekLinkOfflineDialog(); }},
      {"CreateAccountDeleteDialog", "account_delete_dialog_", [m] { return m->PeekAccountDeleteDialog(); }},
      {"CreateRestartDialog", "restart_dialog_", [m] { return m->PeekRestartDialog(); }},
      {"CreateCloseDialog", "close_dialog_", [] { return DialogManager::GetCloseDialog(); }},
      {"CreateUpdateGpuDialog", "update_gpu_dialog_", [] { return DialogManager::GetUpdateGpuDialog(); }},
  };
}

// What the manager handed: (dialog, what it holds, what it should hold).
void ExpectHanded(const QSharedPointer<Controller>& c) {
  auto context = c->GetContext();
  ASSERT_NE(context, nullptr);
  EXPECT_EQ(static_cast<LoginDialog*>(DialogManager::GetLoginDialog())->GetRequestContext(), context);
  EXPECT_EQ(static_cast<LogoutDialog*>(DialogManager::GetLogoutDialog())->GetRequestContext(), context);
  auto* refusal = static_cast<LogoutDialog*>(Manager()->PeekRejectExperienceLogoutDialog());
  EXPECT_EQ(refusal->GetRequestContext(), context);
  EXPECT_EQ(static_cast<AccountDeleteDialog*>(Manager()->PeekAccountDeleteDialog())->GetController(), c);
  EXPECT_EQ(static_cast<RestartDialog*>(Manager()->PeekRestartDialog())->controller_, c);
  auto* plan = static_cast<UserExperiencePlanDialog*>(DialogManager::GetUserExperiencePlanDialog());
  EXPECT_EQ(plan->GetUserExperiencePlanData(), DialogManager::GetUserExperiencePlanData());
}

void ExpectRefusalDescription() {
  auto* refusal = Manager()->PeekRejectExperienceLogoutDialog();
  ASSERT_NE(refusal, nullptr);
  EXPECT_EQ(Description(*refusal), "Declining the user experience program will log you out");
  auto* label = refusal->findChild<AdjustHeightLabel*>(QStringLiteral("description"));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->document()->firstBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
}

TEST(DialogManagerTest, CreateAllBuildsTheStartSetInOrderAndHandsTheController) {
  InChild([](const std::string&) {
    AccountCloud world;
    auto c = NewController();
    Manager()->SetController(c);
    ManagerLog log;
    DialogManager::CreateAllDialog();
    const auto rows = StartSet();
    std::vector<std::string> expected = {"create all dialog begin"};
    for (const StartRow& row : rows) {
      expected.push_back("create dialog begin");
      expected.push_back("create dialog end");
      // The plan dialog's creator builds the plan data it hands over.
      if (std::string(row.creator) == "CreateUserExperiencePlanDialog") {
        expected.push_back("create UserExperiencePlanData begin");
        expected.push_back("create UserExperiencePlanData end");
      }
    }
    expected.push_back("create all dialog end");
    EXPECT_EQ(log.Messages(), expected);
    std::vector<std::string> begun;
    for (const std::string& line : log.Lines()) {
      if (line.find("create dialog begin") != std::string::npos) begun.push_back(line);
    }
    ASSERT_EQ(begun.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_NE(begun[i].find(rows[i].creator), std::string::npos) << begun[i];

    ManagerLog getters;
    for (const StartRow& row : rows) {
      SCOPED_TRACE(row.creator);
      QWidget* dialog = row.field();
      ASSERT_NE(dialog, nullptr);
      EXPECT_EQ(dialog->parentWidget(), nullptr);
      EXPECT_TRUE(dialog->isWindow());
      EXPECT_TRUE(dialog->isHidden());
    }
    EXPECT_TRUE(getters.Messages().empty()) << "getters of built dialogs log nothing";
    EXPECT_EQ(DialogManager::GetController(), c);
    ExpectHanded(c);
    ExpectRefusalDescription();

    QWidget* refusal = Manager()->PeekRejectExperienceLogoutDialog();
    ASSERT_TRUE(ShowAndWait(*refusal));
    testsupport::SaveDialogScreenshot(refusal, "account", "reject_plan_logout");
    refusal->hide();
  });
}

TEST(DialogManagerTest, SetControllerAndASecondCreateAllHandAgain) {
  InChild([](const std::string&) {
    AccountCloud world;
    auto c = NewController();
    Manager()->SetController(c);
    DialogManager::CreateAllDialog();
    const auto rows = StartSet();
    std::vector<QPointer<QWidget>> built;
    for (const StartRow& row : rows) built.emplace_back(row.field());

    auto d = NewController();
    QWeakPointer<Controller> c_weak = c;
    Manager()->SetController(d);
    EXPECT_EQ(DialogManager::GetController(), d);
    ExpectHanded(d);
    c.reset();
    EXPECT_TRUE(c_weak.isNull()) << "no dialog keeps the previous controller";

    Manager()->SetController(QSharedPointer<Controller>());
    EXPECT_TRUE(DialogManager::GetController().isNull());
    ExpectHanded(d);  // handed nothing

    auto e = NewController();
    Manager()->SetController(e);
    ExpectHanded(e);
    // Scramble what the dialogs hold; a second CreateAll hands it all again.
    static_cast<InterruptWidgetDialog*>(Manager()->PeekRejectExperienceLogoutDialog())
        ->SetDescription(QStringLiteral("changed"), Qt::AlignLeft);
    static_cast<LoginDialog*>(DialogManager::GetLoginDialog())->SetRequestContext(nullptr);
    static_cast<LogoutDialog*>(DialogManager::GetLogoutDialog())->SetRequestContext(world.context());
    static_cast<LogoutDialog*>(Manager()->PeekRejectExperienceLogoutDialog())->SetRequestContext(world.context());
    static_cast<AccountDeleteDialog*>(Manager()->PeekAccountDeleteDialog())->SetController(d);
    static_cast<RestartDialog*>(Manager()->PeekRestartDialog())->controller_.reset();
    ManagerLog log;
    DialogManager::CreateAllDialog();
    EXPECT_EQ(log.Messages(), (std::vector<std::string>{"create all dialog begin", "create all dialog end"}));
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].field(), built[i].data()) << rows[i].creator;
    ExpectHanded(e);
    ExpectRefusalDescription();
  });
}

TEST(DialogManagerTest, PlanDataIsBuiltOnce) {
  InChild([](const std::string&) {
    ManagerLog log;
    auto first = DialogManager::GetUserExperiencePlanData();
    auto second = DialogManager::GetUserExperiencePlanData();
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first, second);
    EXPECT_EQ(log.Messages(),
              (std::vector<std::string>{"create UserExperiencePlanData begin", "create UserExperiencePlanData end"}));
  });
}

TEST(DialogManagerTest, ScaleAllScalesWhatExistsInOrder) {
  InChild([](const std::string&) {
    {
      ManagerLog log;
      DialogManager::ScaleAllDialog();
      EXPECT_TRUE(log.Messages().empty());
    }
    AccountCloud world;
    Manager()->SetController(NewController());
    DialogManager::CreateAllDialog();
    ManagerLog log;
    DialogManager::ScaleAllDialog();
    std::vector<std::string> expected;
    for (const StartRow& row : StartSet()) expected.push_back(std::string("Scale ") + row.scale_name + " dialog");
    EXPECT_EQ(log.Messages(), expected);
  });
}

TEST(DialogManagerTest, ReleaseDeletesInOrderAndHidesTheShownOnes) {
  InChild([](const std::string&) {
    AccountCloud world;
    Manager()->SetController(NewController());
    DialogManager::CreateAllDialog();
    const auto rows = StartSet();
    std::vector<QPointer<QWidget>> built;
    for (const StartRow& row : rows) built.emplace_back(row.field());
    ASSERT_TRUE(ShowAndWait(*DialogManager::GetAboutDialog()));
    ASSERT_TRUE(ShowAndWait(*DialogManager::GetFeedbackDialog()));
    QPointer<QWidget> extended = DialogManager::GetExtendedFunctionDialog();
    ASSERT_FALSE(extended.isNull());
    QPointer<QWidget> driver = DialogManager::GetDriverInstallDialog();
    ASSERT_FALSE(driver.isNull());
    auto plan = DialogManager::GetUserExperiencePlanData();

    ManagerLog log;
    Manager()->Release();
    std::vector<std::string> expected = {"release", "delete all dialog begin"};
    for (const StartRow& row : rows) {
      expected.push_back("delete dialog begin");
      const std::string name = row.creator;
      if (name == "CreateAboutDialog" || name == "CreateFeedbackDialog") expected.push_back("hide dialog");
      expected.push_back("delete dialog end");
      if (name == "CreateAccountDeleteDialog") {  // the extended-function dialog goes before the restart dialog
        expected.push_back("delete dialog begin");
        expected.push_back("delete dialog end");
      }
    }
    expected.push_back("delete all dialog end");
    EXPECT_EQ(log.Messages(), expected);
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_TRUE(built[i].isNull()) << rows[i].creator;
    EXPECT_TRUE(DialogManager::GetController().isNull());
    EXPECT_TRUE(extended.isNull());
    EXPECT_FALSE(driver.isNull()) << "the driver-install dialog outlives the release";
    {
      ManagerLog after;
      EXPECT_EQ(DialogManager::GetDriverInstallDialog(), driver.data());
      EXPECT_TRUE(after.Messages().empty());
    }
    EXPECT_EQ(DialogManager::GetUserExperiencePlanData(), plan);
  });
}

TEST(DialogManagerTest, AfterReleaseSomeGettersRefuseAndOthersBuildAfresh) {
  InChild([](const std::string&) {
    AccountCloud world;
    Manager()->SetController(NewController());
    DialogManager::CreateAllDialog();
    QPointer<QWidget> team = DialogManager::GetTeamNotExistDialog();
    Manager()->Release();
    ASSERT_TRUE(team.isNull());

    struct Row {
      const char* name;
      QWidget* (*get)();
      bool rebuilt;
    };
    const Row rows[] = {
        {"login", &DialogManager::GetLoginDialog, false},
        {"logout", &DialogManager::GetLogoutDialog, false},
        {"about", &DialogManager::GetAboutDialog, false},
        {"extended function", &DialogManager::GetExtendedFunctionDialog, false},
        {"driver install, none built", &DialogManager::GetDriverInstallDialog, false},
        {"close", &DialogManager::GetCloseDialog, false},
        {"feedback", &DialogManager::GetFeedbackDialog, true},
        {"team not exist", &DialogManager::GetTeamNotExistDialog, true},
        {"GPU update", &DialogManager::GetUpdateGpuDialog, true},
        {"ultrasonic failure", &DialogManager::GetUltrasonicFailDialog, true},
        {"user experience plan", &DialogManager::GetUserExperiencePlanDialog, true},
    };
    for (const Row& row : rows) {
      SCOPED_TRACE(row.name);
      ManagerLog log;
      QWidget* dialog = row.get();
      if (!row.rebuilt) {
        EXPECT_EQ(dialog, nullptr);
        EXPECT_TRUE(log.Messages().empty());
        continue;
      }
      ASSERT_NE(dialog, nullptr);
      EXPECT_EQ(log.Messages(), CreatePairs(1));
      EXPECT_EQ(row.get(), dialog) << "built once";
    }
    // The refused creators of the dialogs without getter build nothing either.
    ManagerLog log;
    EXPECT_EQ(Manager()->CreateRejectExperienceLogoutDialog(), nullptr);
    EXPECT_EQ(Manager()->CreateLinkOfflineDialog(), nullptr);
    EXPECT_EQ(Manager()->CreateAccountDeleteDialog(), nullptr);
    EXPECT_EQ(Manager()->CreateRestartDialog(), nullptr);
    EXPECT_TRUE(log.Messages().empty());
  });
}

}  // namespace

namespace {

TEST(DialogManagerTest, GetterBuiltDialogsAreBuiltOnceAndNotScaledByScaleAll) {
  InChild([](const std::string&) {
    AccountCloud world;
    auto c = NewController();
    Manager()->SetController(c);
    DialogManager::CreateAllDialog();
    struct Row {
      const char* name;
      QWidget* (*get)();
    };
    const Row rows[] = {
        {"extended function", &DialogManager::GetExtendedFunctionDialog},
        {"driver install", &DialogManager::GetDriverInstallDialog},
    };
    for (const Row& row : rows) {
      SCOPED_TRACE(row.name);
      ManagerLog log;
      QWidget* dialog = row.get();
      ASSERT_NE(dialog, nullptr);
      EXPECT_EQ(dialog->parentWidget(), nullptr);
      EXPECT_EQ(log.Messages(), CreatePairs(1));
      EXPECT_EQ(row.get(), dialog);
    }
    ManagerLog log;
    DialogManager::ScaleAllDialog();
    EXPECT_EQ(log.Messages().size(), StartSet().size());

    // Every dialog given the controller lets it go once another is handed.
    QWeakPointer<Controller> weak = c;
    Manager()->SetController(NewController());
    c.reset();
    EXPECT_TRUE(weak.isNull());
  });
}

}  // namespace

namespace {

TEST(DialogManagerTest, AboutMainButtonShowsThePlanDialog) {
  InChild([](const std::string&) {
    AccountCloud world;
    Manager()->SetController(NewController());
    DialogManager::CreateAllDialog();
    QWidget* about = DialogManager::GetAboutDialog();
    QWidget* plan = DialogManager::GetUserExperiencePlanDialog();
    ASSERT_TRUE(ShowAndWait(*about));
    EXPECT_TRUE(plan->isHidden());
    MainButton(*about)->click();
    EXPECT_TRUE(about->isHidden());
    EXPECT_TRUE(plan->isVisible());
    plan->hide();
  });
}

}  // namespace

namespace {

// Where a key typed into the window goes: its focus widget, else the window.
QWidget* KeyTarget(QWidget& window) {
  QWidget* focus = window.focusWidget();
  return focus && focus->window() == &window ? focus : &window;
}

// Every managed dialog and the main window's own (connect failure, safe
// code, log-export result): Escape does what a click on its close button does
// (the frame reports the close once per key, and the dialog is left shown
// or hidden as the click left it); Return and keypad Enter press its main
// button when one is shown and enabled, and nothing else; a key with a
// modifier presses nothing.
TEST(DialogManagerTest, EscapeClosesAndReturnPressesTheMainButtonOfEveryManagedDialog) {
  InChild([](const std::string&) {
    // Agreed: closing the plan dialog does not end the program.
    Setting::SetValue<bool>(Setting::kAgreeUserPlan, true);
    DialogManager::CreateAllDialog();
    DialogManager* m = Manager();
    std::unique_ptr<ConnectDialog> connect_dialog;
    std::unique_ptr<CodeVerifyDialog> code_dialog;
    std::unique_ptr<SaveResultDialog> save_result;
    struct Row {
      const char* name;
      std::function<QWidget*()> dialog;
      const char* main;  // the button Return presses; none: nothing
    };
    const Row rows[] = {
        {"login", [] { return DialogManager::GetLoginDialog(); }, nullptr},
        {"logout", [] { return DialogManager::GetLogoutDialog(); }, "main_btn"},
        {"reject experience logout", [m] { return m->PeekRejectExperienceLogoutDialog(); }, "main_btn"},
        {"about", [] { return DialogManager::GetAboutDialog(); }, "main_btn"},
        {"user experience plan", [] { return DialogManager::GetUserExperiencePlanDialog(); }, "main_btn"},
        // Commit stays disabled until a problem is described.
        {"feedback", [] { return DialogManager::GetFeedbackDialog(); }, nullptr},
        {"team not exist", [] { return DialogManager::GetTeamNotExistDialog(); }, "main_btn"},
        {"ultrasonic fail", [] { return DialogManager::GetUltrasonicFailDialog(); }, "main_btn"},
        {"link offline", [m] { return m->PeekLinkOfflineDialog(); }, "main_btn"},
        {"account delete", [m] { return m->PeekAccountDeleteDialog(); }, "main_btn"},
        {"restart", [m] { return m->PeekRestartDialog(); }, "main_btn"},
        {"close", [] { return DialogManager::GetCloseDialog(); }, "main_btn"},
        {"update gpu", [] { return DialogManager::GetUpdateGpuDialog(); }, "main_btn"},
        {"extended function", [] { return DialogManager::GetExtendedFunctionDialog(); }, nullptr},
        {"driver install", [] { return DialogManager::GetDriverInstallDialog(); }, "main_btn"},
        // The main window's own: the connect dialog's failure, the safe-code
        // prompt (its code submits itself) and the log export's result.
        {"connect failure",
         [&] {
           if (!connect_dialog) {
             connect_dialog = std::make_unique<ConnectDialog>();
             connect_dialog->ShowError(-111, false, false);
             connect_dialog->hide();
           }
           return connect_dialog.get();
         },
         "main_btn"},
        {"safe code",
         [&] {
           if (!code_dialog) {
             code_dialog = std::make_unique<CodeVerifyDialog>();
             code_dialog->SetVerifyNumCount(4);
           }
           return code_dialog.get();
         },
         nullptr},
        {"log export result",
         [&] {
           if (!save_result) {
             save_result = std::make_unique<SaveResultDialog>();
             save_result->SetTitle(QStringLiteral("Logs exported"));
             save_result->SetButtonText(QStringLiteral("Open folder"));
           }
           return save_result.get();
         },
         "btn"},
    };
    for (const Row& row : rows) {
      SCOPED_TRACE(row.name);
      QWidget* dialog = row.dialog();
      ASSERT_NE(dialog, nullptr);
      auto* border = dialog->findChild<InterruptWidgetBorder*>();
      ASSERT_NE(border, nullptr);
      QSignalSpy frame_closes(border, &InterruptWidgetBorder::closeClicked);
      // The log-in dialog's close button is on its own bar above the pages.
      auto* bar = dialog->findChild<CloseBar*>(QStringLiteral("login_close_bar"));
      std::optional<QSignalSpy> bar_closes;
      if (bar) bar_closes.emplace(bar, &CloseBar::CloseClicked);
      struct {
        const QSignalSpy& frame;
        const std::optional<QSignalSpy>& bar;
        int count() const { return frame.count() + (bar ? bar->count() : 0); }
      } closes{frame_closes, bar_closes};

      // What the close button does.
      ASSERT_TRUE(ShowAndWait(*dialog));
      QPushButton* close = CloseButton(*dialog);
      if (!close && bar) close = CloseButton(*bar);
      ASSERT_NE(close, nullptr);
      QTest::mouseClick(close, Qt::LeftButton);
      ASSERT_EQ(closes.count(), 1);
      const bool shown_after_click = dialog->isVisible();
      for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w != dialog) w->hide();
      }

      // Escape, from the window's focus widget.
      ASSERT_TRUE(ShowAndWait(*dialog));
      QTest::keyClick(KeyTarget(*dialog), Qt::Key_Escape);
      EXPECT_EQ(closes.count(), 2) << "Escape is the close button";
      EXPECT_EQ(dialog->isVisible(), shown_after_click);
      for (QWidget* w : QApplication::topLevelWidgets()) w->hide();

      // Return, keypad Enter, and Shift+Return.
      ASSERT_TRUE(ShowAndWait(*dialog));
      QPushButton* main = row.main ? dialog->findChild<QPushButton*>(QString::fromLatin1(row.main)) : nullptr;
      if (row.main) {
        ASSERT_NE(main, nullptr);
        ASSERT_TRUE(main->isVisible());
        ASSERT_TRUE(main->isEnabled());
        // Only the press is checked here: what the button does is its own case.
        QObject::disconnect(main, &QAbstractButton::clicked, nullptr, nullptr);
      }
      std::vector<std::unique_ptr<QSignalSpy>> clicks;
      for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
        clicks.push_back(std::make_unique<QSignalSpy>(button, &QAbstractButton::clicked));
      }
      const auto pressed = [&] {
        int n = 0;
        for (const auto& spy : clicks) n += spy->count();
        return n;
      };
      QTest::keyClick(KeyTarget(*dialog), Qt::Key_Return, Qt::ShiftModifier);
      EXPECT_EQ(pressed(), 0) << "Shift+Return";
      QTest::keyClick(KeyTarget(*dialog), Qt::Key_Return);
      QTest::keyClick(KeyTarget(*dialog), Qt::Key_Enter, Qt::KeypadModifier);
      EXPECT_EQ(pressed(), row.main ? 2 : 0);
      if (main) {
        EXPECT_EQ(clicks[size_t(dialog->findChildren<QAbstractButton*>().indexOf(main))]->count(), 2);
      }
      EXPECT_EQ(closes.count(), 2) << "Return is not the close button";
      if (!row.main) {
        EXPECT_TRUE(dialog->isVisible());
      }
      for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
    }
  });
}

}  // namespace
