// A sign-in is all or nothing: the dialog closed while any request of the
// chain from the login to the organisation choice is held by the test
// cloud, the held reply let go afterwards, leaves the program signed out or
// signed in with that user's own records, never a token beside another
// user's name or organisation; and a closed dialog asks nothing more.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "cloud_peer/account_routes.h"
#include "cloud_peer/test_cloud.h"
#include "component/check_box/no_style_check_box.h"
#include "config/setting.h"
#include "data_center/data_center.h"
#include "interrupt_dialog/login_dialog/login_cache.h"
#include "interrupt_dialog/login_dialog/login_dialog.h"
#include "interrupt_dialog/login_dialog/login_pages.h"
#include "interrupt_dialog/login_dialog/logout_dialog.h"
#include "interrupt_dialog/login_dialog/scan_login_page.h"
#include "interrupt_dialog/login_dialog/wechat_login_page.h"
#include "main_window/user_info_panel.h"
#include "qr_world.h"
#include "small_dialog_support.h"

namespace loginchain {

using cloud_peer::TestCloud;
using namespace dialogtest;

constexpr char kLogin[] = "/api/auth/login/mobile";
constexpr char kUser[] = "/api/auth/user/info";
constexpr char kTeams[] = "/api/auth/user/company/info";
constexpr char kChoice[] = "/api/auth/user/company/choice";
constexpr char kBind[] = "/api/auth/weixin/bind";
constexpr char kSession[] = "/api/auth/login/session";
constexpr char kTokenRefresh[] = "/api/auth/login/token/refresh";
constexpr char kWxQr[] = "/api/auth/weixin/qrcode";
constexpr char kCreate[] = "/api/auth/scan-login/qrcode/create";

// The user the program held before: "Old User" of "Old Org".
constexpr char kOldUserReply[] =
    R"({"code":200,"data":{"userId":"old","mobile":"13900000000","displayName":"Old User","avatar":"",)"
    R"("company":{"companyId":"oc","companyCode":"occ","companyName":"Old Org","shortName":"O","avatar":"",)"
    R"("realname":"","identityId":"OLD1","identityType":1}}})";
constexpr char kOldTeamsReply[] =
    R"({"code":200,"data":[{"identityType":1,"identityId":"OLD1","companyName":"Old Org","shortName":"O",)"
    R"("logo":"","companyId":"oc"}]})";

LinkSessionData* Session() { return DataCenter::GetLinkSessionData(); }

bool CacheFileExists(const char* name) {
  return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).exists(QString::fromLatin1(name));
}

QByteArray CacheFile(const char* name) {
  QFile file(QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(name));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The previous user's cached records on disk, as an earlier run left them;
// when still signed in, in the session too.
void HoldOldUser(bool signed_in) {
  LoginCache::WriteUserInfoToCache(kOldUserReply);
  LoginCache::WriteUserTeamsToCache(kOldTeamsReply);
  if (!signed_in) return;
  auto user = std::make_shared<LinkSessionUser>();
  user->user_id = "old";
  user->display_name = QStringLiteral("Old User");
  user->mobile = QStringLiteral("13900000000");
  Session()->SetUserInfo(user);
  Session()->SetTeamsInfo(
      {std::make_shared<LinkSessionTeam>(LinkSessionTeam{true, "OLD1", "oc", "occ", "", "Old Org", "O"})});
  Session()->SetCurrentTeam("OLD1");
  Session()->SetToken(std::make_shared<LinkSessionToken>(LinkSessionToken{"OLD-AT", "OLD-RT", 4102444800}));
  Session()->SetLoginStatus(kLoggedIn);
}

void Type(QLineEdit* field, const QString& text) {
  field->setFocus();
  field->clear();
  QTest::keyClicks(field, text);
}

void MobileLogin(LoginDialog& d, QrWorld&) {
  LoginPage* page = d.GetLoginPage();
  Type(page->Fields()->NumberField(), QStringLiteral("13812345678"));
  Type(page->Fields()->CodeField(), QStringLiteral("123456"));
  if (!page->Agreement()->IsChecked()) page->Agreement()->findChild<QPushButton*>()->click();
  page->LoginButton()->click();
}

void ScanLogin(LoginDialog& d, QrWorld& w) {
  w.account.SetReply("GET", cloud_peer::ScanStatusPath(cloud_peer::kCreatedQrCodeId), 200,
                     cloud_peer::ScanStatusReply("AUTHORIZED"));
  d.GetScanLoginPage()->SetPollInterval(20);
  d.ShowScanLoginPage();
}

void WechatLogin(LoginDialog& d, QrWorld& w) {
  cloud_peer::ScriptWechatStates(w.poll, {405}, "AC4");
  d.GetWechatLoginPage()->SetPollInterval(20);
  d.ShowWechatLoginPage();
}

void BindLogin(LoginDialog& d, QrWorld&) {
  Session()->SetWxSessionId("S1");
  d.ShowWechatBindPage();
  Type(d.GetWechatBindPage()->Fields()->NumberField(), QStringLiteral("13812345678"));
  Type(d.GetWechatBindPage()->Fields()->CodeField(), QStringLiteral("123456"));
  d.GetWechatBindPage()->BindButton()->click();
}

// The organisation page shown with its four logos at the cloud: the page's
// logo requests run beside the choice, so one still on its way would be
// counted only after the close.
void ReachTheTeamPage(LoginDialog& d, QrWorld& w) {
  ASSERT_TRUE(Turn([&] { return d.CurrentPage() == d.GetTeamPage(); }));
  for (const char* logo : {"/la", "/lb", "/lc", "/ld"}) ASSERT_TRUE(w.account.WaitForCount("GET", logo, 1)) << logo;
}

void ChooseATeam(LoginDialog& d, QrWorld& w) {
  MobileLogin(d, w);
  ReachTheTeamPage(d, w);
  d.GetTeamPage()->Rows().at(1)->click();
}

// What the program holds once the held reply came after the close.
enum class End {
  kSignedOut,  // no token, user, organisations or cached records
  kOldUser,    // the earlier user, untouched
};

struct Link {
  const char* name;
  const char* path;
  const char* method;
  void (*start)(LoginDialog&, QrWorld&);
  End nobody_before;    // nobody was signed in
  End someone_before;   // the earlier user was
};

const Link kLinks[] = {
    {"MobileLogin", kLogin, "POST", MobileLogin, End::kSignedOut, End::kOldUser},
    {"UserAfterMobileLogin", kUser, "GET", MobileLogin, End::kSignedOut, End::kSignedOut},
    {"TeamsAfterMobileLogin", kTeams, "GET", MobileLogin, End::kSignedOut, End::kSignedOut},
    {"TeamChoice", kChoice, "POST", ChooseATeam, End::kSignedOut, End::kSignedOut},
    {"ScanTokenRefresh", kTokenRefresh, "POST", ScanLogin, End::kSignedOut, End::kSignedOut},
    {"UserAfterScan", kUser, "GET", ScanLogin, End::kSignedOut, End::kSignedOut},
    {"WechatSession", kSession, "GET", WechatLogin, End::kSignedOut, End::kOldUser},
    {"WechatToken", nullptr, "GET", WechatLogin, End::kSignedOut, End::kOldUser},
    {"TeamsAfterWechat", kTeams, "GET", WechatLogin, End::kSignedOut, End::kSignedOut},
    {"WechatBind", kBind, "POST", BindLogin, End::kSignedOut, End::kOldUser},
    {"UserAfterWechatBind", kUser, "GET", BindLogin, End::kSignedOut, End::kSignedOut},
};

struct ChainCase {
  Link link;
  bool someone_before;
};

std::vector<ChainCase> ChainCases() {
  std::vector<ChainCase> cases;
  for (const Link& link : kLinks) {
    cases.push_back({link, false});
    cases.push_back({link, true});
  }
  return cases;
}

// Failure lists name the case in words.
void PrintTo(const ChainCase& c, std::ostream* out) {
  *out << c.link.name << (c.someone_before ? " after another user" : " with nobody before");
}

class LoginChainTest : public ::testing::TestWithParam<ChainCase> {};

TEST_P(LoginChainTest, ClosingWithALinkHeldEndsSignedOutOrWhollySignedIn) {
  const ChainCase c = GetParam();
  InChild([c](const std::string&) {
    QrWorld world;
    HoldOldUser(c.someone_before);
    const std::string path = c.link.path ? c.link.path : QrWorld::TokenPath();
    world.account.SetMode(c.link.method, path, TestCloud::Mode::kStall);
    LoginDialog dialog;
    dialog.SetRequestContext(world.context);
    ASSERT_TRUE(ShowAndWait(dialog));
    c.link.start(dialog, world);
    ASSERT_TRUE(Turn([&] { return world.account.Held(c.link.method, path) == 1; })) << path;
    const size_t asked = world.AllRequests();
    dialog.hide();
    world.account.Release(c.link.method, path);
    ASSERT_TRUE(Turn([&] { return world.account.Held(c.link.method, path) == 0; }));
    Settle(500);
    EXPECT_EQ(world.AllRequests(), asked) << "asked after the close";

    UserInfoPanel panel;
    panel.Refresh(false);
    const QString name = panel.findChild<QLabel*>(QStringLiteral("user_name"))->text();
    QLabel* team = panel.findChild<QLabel*>(QStringLiteral("user_team"));
    const std::shared_ptr<LinkSessionUser> user = Session()->GetUserInfo();
    const std::shared_ptr<LinkSessionToken> token = Session()->GetToken();
    switch (c.someone_before ? c.link.someone_before : c.link.nobody_before) {
      case End::kSignedOut:
        EXPECT_EQ(Session()->GetLoginStatus(), kLoggedOut);
        EXPECT_EQ(token, nullptr);
        EXPECT_TRUE(Setting::GetInstance()->GetValueInternal<QByteArray>(Setting::kLinkToken).isEmpty());
        EXPECT_EQ(user, nullptr);
        EXPECT_TRUE(Session()->GetTeamsInfo().empty());
        EXPECT_EQ(name, QStringLiteral("Not signed in"));
        EXPECT_FALSE(CacheFileExists("user_info.json"));
        EXPECT_FALSE(CacheFileExists("user_teams.json"));
        break;
      case End::kOldUser:
        EXPECT_EQ(Session()->GetLoginStatus(), kLoggedIn);
        ASSERT_NE(token, nullptr);
        EXPECT_EQ(token->access_token, "OLD-AT");
        ASSERT_NE(user, nullptr);
        EXPECT_EQ(user->user_id, "old");
        EXPECT_EQ(name, QStringLiteral("Old User"));
        EXPECT_EQ(team->text(), QStringLiteral("Old Org"));
        break;
    }
    // Whatever the end, the earlier user's records never sit beside
    // another login.
    if (!user || user->user_id != "old") {
      EXPECT_NE(name, QStringLiteral("Old User"));
      EXPECT_FALSE(team->isVisibleTo(&panel) && team->text() == QStringLiteral("Old Org"));
      for (const auto& t : Session()->GetTeamsInfo()) EXPECT_NE(t->identity_id, "OLD1");
      EXPECT_NE(Session()->GetCurrentTeam(), "OLD1");
      EXPECT_FALSE(CacheFile("user_info.json").contains("Old User"));
      EXPECT_FALSE(CacheFile("user_teams.json").contains("Old Org"));
    }
  });
}

INSTANTIATE_TEST_SUITE_P(Links, LoginChainTest, ::testing::ValuesIn(ChainCases()),
                         [](const ::testing::TestParamInfo<ChainCase>& info) {
                           return std::string(info.param.link.name) +
                                  (info.param.someone_before ? "AfterAnotherUser" : "NobodyBefore");
                         });

// After a WeChat binding, or with the organisation list shown after a scan,
// the close sends nothing: the way page that the closing dialog puts back
// does not start a round of its own. The pages' requests still log their
// "cancel".
TEST(LoginChainCloseTest, AClosedDialogAsksNothingMore) {
  struct Case {
    const char* name;
    std::function<void(LoginDialog&, QrWorld&)> reach;
  };
  const Case cases[] = {
      {"wechat binding",
       [](LoginDialog& d, QrWorld& w) {
         cloud_peer::ScriptWechatStates(w.poll, {405}, "AC7");
         w.account.SetReply("GET", QrWorld::TokenPath(), 200, R"({"code":40012109})");
         d.GetWechatLoginPage()->SetPollInterval(20);
         d.ShowWechatLoginPage();
         ASSERT_TRUE(Turn([&] { return d.CurrentPage() == static_cast<QWidget*>(d.GetWechatBindPage()); }));
         EXPECT_EQ(w.account.Count("GET", kWxQr), 1u);
       }},
      {"organisations after a scan",
       [](LoginDialog& d, QrWorld& w) {
         ScanLogin(d, w);
         ReachTheTeamPage(d, w);
         EXPECT_EQ(w.account.Count("POST", kCreate), 1u);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InChild([&](const std::string&) {
      QrWorld world;
      LoginDialog dialog;
      dialog.SetRequestContext(world.context);
      ASSERT_TRUE(ShowAndWait(dialog));
      c.reach(dialog, world);
      Settle(200);
      const size_t asked = world.AllRequests();
      const size_t cancels = LogCount("cancel");
      dialog.hide();
      Settle(500);
      EXPECT_EQ(world.AllRequests(), asked) << "asked after the close";
      EXPECT_GT(LogCount("cancel"), cancels);
      // Opened again, the way shown starts its round.
      ASSERT_TRUE(ShowAndWait(dialog));
      ASSERT_TRUE(Turn([&] { return world.AllRequests() > asked; }));
    });
  }
}

// The organisation page is left in one of two states: signed in with the
// organisation chosen, or signed out (closed without a choice, or the login
// ended under it, when the dialog is back at the first page with the notice
// and no page keeps the forgotten user's organisations).
TEST(LoginChainTeamPageTest, LeavingTheOrganisationPageEndsInOneState) {
  enum class Left { kChosen, kClosed, kBackToLogin };
  struct Case {
    const char* name;
    void (*leave)(LoginDialog&, QrWorld&);
    Left left;
  };
  const Case cases[] = {
      {"an organisation chosen", [](LoginDialog& d, QrWorld&) { d.GetTeamPage()->Rows().at(1)->click(); },
       Left::kChosen},
      {"closed without a choice", [](LoginDialog& d, QrWorld&) { d.hide(); }, Left::kClosed},
      {"401 on the choice",
       [](LoginDialog& d, QrWorld& w) {
         w.account.SetReply("POST", kChoice, 401, "{}");
         d.GetTeamPage()->Rows().at(1)->click();
       },
       Left::kBackToLogin},
      {"logged out meanwhile", [](LoginDialog&, QrWorld&) { LogoutDialog::ClearLoginInfo(); }, Left::kBackToLogin},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InChild([&](const std::string&) {
      QrWorld world;
      LoginDialog dialog;
      dialog.SetRequestContext(world.context);
      ASSERT_TRUE(ShowAndWait(dialog));
      MobileLogin(dialog, world);
      ReachTheTeamPage(dialog, world);
      c.leave(dialog, world);
      if (c.left == Left::kBackToLogin) {
        ASSERT_TRUE(Turn([&] { return dialog.CurrentPage() == dialog.GetLoginPage(); }));
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.GetLoginPage()->Message(), LoginPageBase::ErrorText(request::kUnauthorized));
        EXPECT_TRUE(dialog.GetTeamPage()->Rows().empty());
      } else {
        ASSERT_TRUE(Turn([&] { return dialog.isHidden(); }));
      }
      const size_t asked = world.AllRequests();
      Settle(300);
      EXPECT_EQ(world.AllRequests(), asked);

      UserInfoPanel panel;
      panel.Refresh(false);
      const QString name = panel.findChild<QLabel*>(QStringLiteral("user_name"))->text();
      QLabel* team = panel.findChild<QLabel*>(QStringLiteral("user_team"));
      if (c.left == Left::kChosen) {
        EXPECT_EQ(Session()->GetLoginStatus(), kLoggedIn);
        ASSERT_NE(Session()->GetToken(), nullptr);
        EXPECT_EQ(Session()->GetToken()->access_token, "AT1");
        ASSERT_NE(Session()->GetUserInfo(), nullptr);
        EXPECT_EQ(Session()->GetUserInfo()->user_id, "u1");
        EXPECT_EQ(Session()->GetCurrentTeam(), "b");
        EXPECT_EQ(name, QStringLiteral("138****5678"));
        EXPECT_TRUE(team->isVisibleTo(&panel));
        EXPECT_EQ(team->text(), QStringLiteral("nb"));
        EXPECT_EQ(CacheFile("user_info.json").toStdString(), cloud_peer::DefaultUserReply());
        EXPECT_EQ(CacheFile("user_teams.json").toStdString(), cloud_peer::DefaultTeamsReply());
      } else {
        EXPECT_EQ(Session()->GetLoginStatus(), kLoggedOut);
        EXPECT_EQ(Session()->GetToken(), nullptr);
        EXPECT_EQ(Session()->GetUserInfo(), nullptr);
        EXPECT_TRUE(Session()->GetTeamsInfo().empty());
        EXPECT_EQ(name, QStringLiteral("Not signed in"));
        EXPECT_FALSE(team->isVisibleTo(&panel));
        EXPECT_FALSE(CacheFileExists("user_info.json"));
        EXPECT_FALSE(CacheFileExists("user_teams.json"));
      }
    });
  }
}

}  // namespace loginchain
