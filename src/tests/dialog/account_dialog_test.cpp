// The account dialogs: the login window's pages, its restore of the cached
// login and its consent at login; the logout confirmation against the test
// cloud; the three account notices.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account_test_support.h"
#include "config/setting.h"
#include "controller/controller.h"
#include "data_center/data_center.h"
#include "interrupt_dialog/login_dialog/account_delete_dialog.h"
#include "interrupt_dialog/login_dialog/link_offline_dialog.h"
#include "interrupt_dialog/login_dialog/login_dialog.h"
#include "interrupt_dialog/login_dialog/login_pages.h"
#include "interrupt_dialog/login_dialog/logout_dialog.h"
#include "interrupt_dialog/login_dialog/team_not_exist.h"
#include "request_test_support.h"
#include "small_dialog_support.h"
#include "testsupport/wait.h"
#include "testsupport/widget_support.h"

namespace {

using namespace dialogtest;

LinkSessionData* Session() { return DataCenter::GetLinkSessionData(); }

std::vector<LoginPageBase*> Pages(LoginDialog& dialog) {
  return {dialog.GetLoginPage(), dialog.GetTeamPage(), dialog.GetWechatBindPage()};
}

QByteArray AppDataBytes(const char* name) {
  QFile file(QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(name));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(LoginDialogTest, BuiltWithoutContextHoldsAndSendsNothing) {
  InChild([](const std::string&) {
    AccountCloud world;
    WriteAppDataFile("user_info.json", cloud_peer::DefaultUserReply());
    WriteAppDataFile("user_teams.json", cloud_peer::DefaultTeamsReply());
    LoginDialog dialog;
    EXPECT_EQ(dialog.parentWidget(), nullptr);
    EXPECT_TRUE(dialog.isWindow());
    EXPECT_TRUE(dialog.isHidden());
    auto* stack = dialog.findChild<QStackedWidget*>(QStringLiteral("login_pages"));
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->count(), 3);
    ASSERT_NE(dialog.GetLoginWays(), nullptr);
    EXPECT_GE(stack->indexOf(dialog.GetLoginWays()->parentWidget()), 0);
    EXPECT_GE(dialog.GetLoginWays()->indexOf(dialog.GetLoginPage()), 0);
    for (LoginPageBase* page : Pages(dialog)) {
      ASSERT_NE(page, nullptr);
      EXPECT_EQ(stack->indexOf(page->parentWidget()) >= 0 || page == dialog.GetLoginPage(), true);
      EXPECT_FALSE(page->Title().isEmpty());
      EXPECT_EQ(page->GetRequestContext(), nullptr);
    }
    EXPECT_EQ(dialog.GetLoginRequest(), nullptr);

    // A null context is only stored: no request object, nothing restored.
    QSignalSpy user(Session(), &LinkSessionData::UserInfoChanged);
    QSignalSpy teams(Session(), &LinkSessionData::TeamsInfoChanged);
    dialog.SetRequestContext(nullptr);
    Settle(200);
    EXPECT_EQ(user.count(), 0);
    EXPECT_EQ(teams.count(), 0);
    EXPECT_EQ(Session()->GetUserInfo(), nullptr);
    EXPECT_EQ(dialog.GetLoginRequest(), nullptr);
    EXPECT_TRUE(world.cloud().Requests().empty());

    // A null context after a real one reaches the pages too.
    dialog.SetRequestContext(world.context());
    dialog.SetRequestContext(nullptr);
    for (LoginPageBase* page : Pages(dialog)) EXPECT_EQ(page->GetRequestContext(), nullptr);
    EXPECT_EQ(dialog.GetRequestContext(), nullptr);

    ASSERT_TRUE(ShowAndWait(dialog));
    testsupport::SaveDialogScreenshot(&dialog, "account", "login");
    EXPECT_EQ(CloseButton(dialog), nullptr) << "the frame's own close button gives way to the page's";
    auto* bar = dialog.findChild<QWidget*>(QStringLiteral("login_close_bar"));
    ASSERT_NE(bar, nullptr);
    QPushButton* close = bar->findChild<QPushButton*>(QStringLiteral("mac_close"));
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(close->isVisible());
    close->click();
    EXPECT_TRUE(dialog.isHidden());
  });
}

// Tabs wider than the pages (long translations) widen the dialog; every page
// stays in its middle.
TEST(LoginDialogTest, PagesStayCentredWhenTheTabsWidenTheDialog) {
  InChild([](const std::string&) {
    LoginDialog dialog;
    dialog.GetWayTab(LoginDialog::kMobileWay)->setText(QString(60, QLatin1Char('W')));
    dialog.adjustSize();
    ASSERT_TRUE(ShowAndWait(dialog));
    // The wider tab has reached the window's layout: the window takes its size.
    Settle(50);
    dialog.adjustSize();
    Settle(50);
    auto* stack = dialog.findChild<QStackedWidget*>(QStringLiteral("login_pages"));
    ASSERT_NE(stack, nullptr);
    // The page's middle against the stack's, once the page shows.
    const auto off_middle = [&](QWidget* page) {
      if (!Turn([&] { return page->isVisible(); })) return -1;
      return std::abs(page->mapToGlobal(page->rect().center()).x() - stack->mapToGlobal(stack->rect().center()).x());
    };
    for (LoginPageBase* page : Pages(dialog)) {
      SCOPED_TRACE(page->objectName().toStdString());
      if (page == dialog.GetTeamPage()) dialog.ShowTeamPage();
      if (page == dialog.GetWechatBindPage()) dialog.ShowWechatBindPage();
      EXPECT_LT(page->width(), stack->width());
      const int off = off_middle(page);
      EXPECT_GE(off, 0) << "not shown";
      EXPECT_LE(off, 1);
      EXPECT_EQ(dialog.CurrentPage(), page);
    }
  });
}

TEST(LoginDialogTest, ContextRestoresTheCachedLoginOnTheMainThread) {
  InChild([](const std::string&) {
    AccountCloud world;
    LogInWithCloudToken();
    WriteAppDataFile("user_info.json", cloud_peer::DefaultUserReply());
    WriteAppDataFile("user_teams.json", cloud_peer::DefaultTeamsReply());
    const QByteArray user_file = AppDataBytes("user_info.json");
    const QByteArray teams_file = AppDataBytes("user_teams.json");
    const LoginStatus status = Session()->GetLoginStatus();
    QSignalSpy user(Session(), &LinkSessionData::UserInfoChanged);
    QSignalSpy teams(Session(), &LinkSessionData::TeamsInfoChanged);
    QThread* restored_on = nullptr;
    QObject::connect(
        Session(), &LinkSessionData::UserInfoChanged, qApp, [&] { restored_on = QThread::currentThread(); },
        Qt::DirectConnection);

    LoginDialog dialog;
    dialog.SetRequestContext(world.context());
    EXPECT_EQ(user.count(), 0) << "restored later, not in the call";
    EXPECT_EQ(dialog.GetRequestContext(), world.context());
    EXPECT_NE(dialog.GetLoginRequest(), nullptr);
    for (LoginPageBase* page : Pages(dialog)) EXPECT_EQ(page->GetRequestContext(), world.context());

    ASSERT_TRUE(Turn([&] { return user.count() > 0 && teams.count() > 0; }));
    Settle(200);
    EXPECT_EQ(user.count(), 1);
    EXPECT_EQ(teams.count(), 1);
    EXPECT_EQ(restored_on, qApp->thread());
    auto info = Session()->GetUserInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->user_id, "u1");
    EXPECT_EQ(info->display_name, "138****5678");
    EXPECT_EQ(Session()->GetCurrentTeam(), "A1");
    std::vector<std::string> ids;
    for (const auto& team : Session()->GetTeamsInfo()) ids.push_back(team->identity_id);
    EXPECT_EQ(ids, (std::vector<std::string>{"d", "b", "c", "a"}));
    EXPECT_EQ(Session()->GetLoginStatus(), status);
    EXPECT_EQ(AppDataBytes("user_info.json"), user_file);
    EXPECT_EQ(AppDataBytes("user_teams.json"), teams_file);
    EXPECT_TRUE(world.cloud().Requests().empty());
  });
}

TEST(LoginDialogTest, UnusableCacheFileRestoresNothingOfItAndLogsOnce) {
  struct Case {
    const char* name;
    std::optional<std::string> user;  // nullopt: no file
    std::optional<std::string> teams;
  };
  const std::string good_user = cloud_peer::DefaultUserReply();
  const std::string good_teams = cloud_peer::DefaultTeamsReply();
  const Case cases[] = {
      {"user missing", std::nullopt, good_teams},
      {"user empty", "", good_teams},
      {"user cut", good_user.substr(0, good_user.size() / 2), good_teams},
      {"user refused", R"({"code":401,"data":null})", good_teams},
      {"teams missing", good_user, std::nullopt},
      {"teams empty", good_user, ""},
      {"teams cut", good_user, good_teams.substr(0, 40)},
      {"teams not a list", good_user, R"({"code":200,"data":{"a":1}})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InChild([&](const std::string&) {
      AccountCloud world;
      // Signed in, with nothing of the user in the session yet.
      Session()->SetToken(std::make_shared<LinkSessionToken>(LinkSessionToken{"AT1", "RT1", apptest::kLoginExpiry}));
      Session()->SetLoginStatus(kLoggedIn);
      if (c.user) WriteAppDataFile("user_info.json", *c.user);
      if (c.teams) WriteAppDataFile("user_teams.json", *c.teams);
      QSignalSpy user(Session(), &LinkSessionData::UserInfoChanged);
      QSignalSpy teams(Session(), &LinkSessionData::TeamsInfoChanged);
      const size_t lines = LogCount("restore login:");
      LoginDialog dialog;
      dialog.SetRequestContext(world.context());
      ASSERT_TRUE(Turn([&] { return LogCount("restore login:") > lines && user.count() + teams.count() > 0; }));
      Settle(200);
      EXPECT_EQ(LogCount("restore login:"), lines + 1);
      const bool user_good = c.user && *c.user == good_user;
      EXPECT_EQ(user.count(), user_good ? 1 : 0);
      EXPECT_EQ(Session()->GetUserInfo() != nullptr, user_good);
      EXPECT_EQ(Session()->GetCurrentTeam().empty(), !user_good);
      EXPECT_EQ(teams.count(), user_good ? 0 : 1);
      EXPECT_EQ(Session()->GetTeamsInfo().empty(), user_good);
    });
  }
}

// Nobody signed in (the tokens are emptied at every start): the cached files
// are an ended login's; nothing of them comes back and they go.
TEST(LoginDialogTest, WithoutATokenTheCachedLoginIsForgotten) {
  for (const bool token : {false, true}) {
    SCOPED_TRACE(token ? "token without login status" : "no token");
    InChild([&](const std::string&) {
      AccountCloud world;
      if (token) {
        DataCenter::GetLinkSessionData()->SetToken(
            std::make_shared<LinkSessionToken>(LinkSessionToken{"AT1", "RT1", apptest::kLoginExpiry}));
      }
      WriteAppDataFile("user_info.json", cloud_peer::DefaultUserReply());
      WriteAppDataFile("user_teams.json", cloud_peer::DefaultTeamsReply());
      QSignalSpy user(Session(), &LinkSessionData::UserInfoChanged);
      QSignalSpy teams(Session(), &LinkSessionData::TeamsInfoChanged);
      LoginDialog dialog;
      dialog.SetRequestContext(world.context());
      ASSERT_TRUE(Turn([&] { return LogCount("restore login: not signed in, cached login forgotten") == 1; }));
      Settle(200);
      EXPECT_EQ(user.count(), 0);
      EXPECT_EQ(teams.count(), 0);
      EXPECT_EQ(Session()->GetUserInfo(), nullptr);
      EXPECT_TRUE(Session()->GetTeamsInfo().empty());
      const QDir folder(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
      EXPECT_FALSE(folder.exists(QStringLiteral("user_info.json")));
      EXPECT_FALSE(folder.exists(QStringLiteral("user_teams.json")));
      EXPECT_TRUE(world.cloud().Requests().empty());
    });
  }
}

TEST(LoginDialogTest, LoggingInStoresConsentOnly) {
  struct Case {
    LoginStatus to;
    bool consent;
  };
  for (const Case c : {Case{kLoggedIn, true}, Case{kLoggedOut, false}}) {
    SCOPED_TRACE(c.to);
    InChild([&](const std::string&) {
      LoginDialog dialog;
      Session()->SetLoginStatus(kAuthenticated);
      Setting::GetInstance()->Save();
      QSettings before(SettingsFile(), QSettings::IniFormat);
      QMap<QString, QVariant> old_values;
      for (const QString& key : before.allKeys()) old_values[key] = before.value(key);
      ASSERT_FALSE(old_values.isEmpty());
      EXPECT_FALSE(old_values.value("agree_user_plan").toBool());

      Session()->SetLoginStatus(c.to);
      QCoreApplication::processEvents();
      QSettings after(SettingsFile(), QSettings::IniFormat);
      EXPECT_EQ(after.value("agree_user_plan").toBool(), c.consent);
      QStringList keys = after.allKeys();
      EXPECT_EQ(keys.size(), old_values.size());
      keys.removeAll("agree_user_plan");
      for (const QString& key : keys) EXPECT_EQ(after.value(key), old_values.value(key)) << key.toStdString();
    });
  }
}

TEST(LogoutDialogTest, ConfirmLogsOutAtTheCloud) {
  InChild([](const std::string&) {
    AccountCloud world;
    LogInWithCloudToken();
    LogoutDialog dialog;
    EXPECT_EQ(Title(dialog), "Notice");
    EXPECT_EQ(Description(dialog), "Are you sure you want to log out?");
    EXPECT_EQ(MainButton(dialog)->text(), "OK");
    EXPECT_EQ(MinorButton(dialog)->text(), "Cancel");
    EXPECT_EQ(dialog.parentWidget(), nullptr);
    dialog.SetRequestContext(world.context());
    request::LoginRequest* request = dialog.GetLoginRequest();
    ASSERT_NE(request, nullptr);
    dialog.SetRequestContext(nullptr);
    EXPECT_EQ(dialog.GetLoginRequest(), request) << "a null context keeps the earlier request object";

    WriteAppDataFile("user_info.json", cloud_peer::DefaultUserReply());
    WriteAppDataFile("user_teams.json", cloud_peer::DefaultTeamsReply());
    Session()->SetTeamsInfo({std::make_shared<LinkSessionTeam>(LinkSessionTeam{true, "A1", "c", "cc", "", "Co", "C"})});
    Session()->SetCurrentTeam("A1");
    ASSERT_TRUE(ShowAndWait(dialog));
    testsupport::SaveDialogScreenshot(&dialog, "account", "logout");
    MainButton(dialog)->click();
    EXPECT_TRUE(dialog.isHidden());
    EXPECT_TRUE(apptest::LoginCleared());
    // Nothing of the user stays: not in the session, not on disk.
    EXPECT_TRUE(Session()->GetTeamsInfo().empty());
    EXPECT_EQ(Session()->GetCurrentTeam(), "");
    const QDir folder(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    EXPECT_FALSE(folder.exists(QStringLiteral("user_info.json")));
    EXPECT_FALSE(folder.exists(QStringLiteral("user_teams.json")));
    ASSERT_TRUE(Turn([&] { return world.cloud().Requests("POST", "/api/auth/logout").size() == 1; }));
    EXPECT_EQ(world.cloud().Requests("POST", "/api/auth/logout")[0].Header("Authorization"), "Bearer AT1");
    EXPECT_EQ(world.cloud().Requests().size(), 1u);
  });
}

TEST(LogoutDialogTest, CancelAndCloseOnlyHide) {
  for (const char* which : {"cancel", "close"}) {
    SCOPED_TRACE(which);
    InChild([&](const std::string&) {
      AccountCloud world;
      LogInWithCloudToken();
      LogoutDialog dialog;
      dialog.SetRequestContext(world.context());
      ASSERT_TRUE(ShowAndWait(dialog));
      QPushButton* button = std::string(which) == "cancel" ? MinorButton(dialog) : CloseButton(dialog);
      ASSERT_NE(button, nullptr);
      button->click();
      EXPECT_TRUE(dialog.isHidden());
      Settle(200);
      EXPECT_FALSE(apptest::LoginCleared());
      EXPECT_EQ(Session()->GetLoginStatus(), kLoggedIn);
      EXPECT_TRUE(world.cloud().Requests().empty());
    });
  }
}

TEST(LogoutDialogTest, ANewContextReplacesTheRequestObject) {
  InChild([](const std::string&) {
    AccountCloud world;
    LogoutDialog dialog;
    EXPECT_EQ(dialog.GetLoginRequest(), nullptr);
    dialog.SetRequestContext(nullptr);
    EXPECT_EQ(dialog.GetLoginRequest(), nullptr);
    dialog.SetRequestContext(world.context());
    request::LoginRequest* first = dialog.GetLoginRequest();
    dialog.SetRequestContext(world.context());
    EXPECT_NE(dialog.GetLoginRequest(), nullptr);
    EXPECT_NE(dialog.GetLoginRequest(), first);
  });
}

struct NoticeCase {
  const char* shot;
  std::function<std::unique_ptr<InterruptWidgetDialog>()> make;
};

TEST(AccountNoticeTest, TextsAndTheirButtonsHide) {
  const NoticeCase cases[] = {
      {"team_not_exist", [] { return std::make_unique<TeamNotExist>(); }},
      {"link_offline", [] { return std::make_unique<LinkOfflineDialog>(); }},
      {"account_deleted", [] { return std::make_unique<AccountDeleteDialog>(); }},
  };
  InChild([&](const std::string&) {
    for (const NoticeCase& c : cases) {
      SCOPED_TRACE(c.shot);
      auto dialog = c.make();
      EXPECT_EQ(dialog->parentWidget(), nullptr);
      EXPECT_FALSE(Title(*dialog).isEmpty());
      EXPECT_FALSE(Description(*dialog).isEmpty());
      EXPECT_EQ(MainButton(*dialog)->text(), "OK");
      EXPECT_TRUE(MinorButton(*dialog)->isHidden());
      ASSERT_TRUE(ShowAndWait(*dialog));
      testsupport::SaveDialogScreenshot(dialog.get(), "account", QString::fromLatin1(c.shot));
      MainButton(*dialog)->click();
      EXPECT_TRUE(dialog->isHidden());
      ASSERT_TRUE(ShowAndWait(*dialog));
      ASSERT_NE(CloseButton(*dialog), nullptr);
      CloseButton(*dialog)->click();
      EXPECT_TRUE(dialog->isHidden());
    }
  });
}

TEST(AccountNoticeTest, AccountDeleteKeepsOnlyTheLastController) {
  InChild([](const std::string&) {
    AccountDeleteDialog dialog;
    EXPECT_TRUE(dialog.GetController().isNull());
    QSharedPointer<Controller> first(new Controller("client-uuid", 0));
    QWeakPointer<Controller> first_weak = first;
    dialog.SetController(first);
    EXPECT_EQ(dialog.GetController(), first);
    QSharedPointer<Controller> second(new Controller("client-uuid", 0));
    dialog.SetController(second);
    EXPECT_EQ(dialog.GetController(), second);
    first.reset();
    EXPECT_TRUE(first_weak.isNull()) << "the replaced controller is let go";
  });
}

}  // namespace
