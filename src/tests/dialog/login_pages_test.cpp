// The login dialog's pages against the test cloud's account routes: the
// mobile-number page (fields, enabling, captcha and countdown, every result
// as its text), the after-login chain to the organisation page, the
// organisation rows and choice, the WeChat binding, the signed-in panel, and
// the dropping of replies once a page is left or the dialog closes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <algorithm>
#include <atomic>
#include <functional>
#include <set>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "account_test_support.h"
#include "cloud_peer/account_routes.h"
#include "cloud_peer/test_cloud.h"
#include "component/check_box/no_style_check_box.h"
#include "config/setting.h"
#include "controller/controller.h"
#include "data_center/data_center.h"
#include "interrupt_dialog/dialog_manager/dialog_manager.h"
#include "interrupt_dialog/login_dialog/login_dialog.h"
#include "interrupt_dialog/login_dialog/login_pages.h"
#include "interrupt_dialog/login_dialog/logout_dialog.h"
#include "main_window/user_info_panel.h"
#include "request/login/login_request.h"
#include "request/request_define.h"
#include "small_dialog_support.h"
#include "testsupport/wait.h"
#include "testsupport/widget_support.h"

namespace loginpages {

using namespace dialogtest;
using cloud_peer::TestCloud;
using request::ReqErrCode;

constexpr char kCaptcha[] = "/api/auth/login/mobile-captchas/send";
constexpr char kLogin[] = "/api/auth/login/mobile";
constexpr char kUser[] = "/api/auth/user/info";
constexpr char kTeams[] = "/api/auth/user/company/info";
constexpr char kChoice[] = "/api/auth/user/company/choice";
constexpr char kBind[] = "/api/auth/weixin/bind";

LinkSessionData* Session() { return DataCenter::GetLinkSessionData(); }

void Type(QLineEdit* field, const QString& text) {
  field->setFocus();
  field->clear();
  QTest::keyClicks(field, text);
}

// Ticks the agreement as a user does: a click on its image button.
void Agree(LoginPage& page) {
  if (page.Agreement()->IsChecked()) return;
  page.Agreement()->findChild<QPushButton*>()->click();
}

void FillIn(LoginPage& page, const QString& number, const QString& code) {
  Type(page.Fields()->NumberField(), number);
  Type(page.Fields()->CodeField(), code);
  Agree(page);
}

nlohmann::json Body(const cloud_peer::CloudRequest& r) { return nlohmann::json::parse(r.body); }

std::string Teams(const std::vector<std::pair<std::string, std::string>>& name_and_logo) {
  nlohmann::json data = nlohmann::json::array();
  int i = 0;
  for (const auto& t : name_and_logo) {
    data.push_back({{"identityType", 1},
                    {"identityId", "T" + std::to_string(i)},
                    {"companyName", t.first},
                    {"shortName", "s"},
                    {"logo", t.second},
                    {"companyId", "c" + std::to_string(i)}});
    ++i;
  }
  return nlohmann::json{{"code", 200}, {"data", data}}.dump();
}

std::string Png(QColor colour) {
  QImage image(8, 8, QImage::Format_RGB32);
  image.fill(colour);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes.toStdString();
}

QRgb IconCentre(QPushButton* row) {
  const QImage image = row->icon().pixmap(row->iconSize()).toImage();
  return image.pixel(image.width() / 2, image.height() / 2);
}

TEST(LoginPageTest, LogInNeedsTheNumberTheCodeAndTheAgreement) {
  struct Case {
    const char* number;
    const char* code;
    bool agreed;
    bool enabled;
  };
  const Case cases[] = {
      {"", "", false, false},           {"13812345678", "", true, false}, {"", "123456", true, false},
      {"13812345678", "123456", false, false}, {"   ", "123456", true, false}, {"13812345678", "123456", true, true},
      {"12", "x", true, true},  // shape is checked on the click, with a message
  };
  InChild([&](const std::string&) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.number) + "/" + c.code + "/" + (c.agreed ? "agreed" : "not agreed"));
      LoginPage page;
      Type(page.Fields()->NumberField(), QString::fromLatin1(c.number));
      Type(page.Fields()->CodeField(), QString::fromLatin1(c.code));
      if (c.agreed) Agree(page);
      EXPECT_EQ(page.LoginButton()->isEnabled(), c.enabled);
      // Get code needs only a number.
      EXPECT_EQ(page.Fields()->GetCodeButton()->isEnabled(), !QString::fromLatin1(c.number).trimmed().isEmpty());
    }
  });
}

TEST(LoginPageTest, EveryControlHasANameAndTabGoesFieldFieldButton) {
  InChild([](const std::string&) {
    LoginDialog dialog;
    ASSERT_TRUE(ShowAndWait(dialog));
    const char* names[] = {"mobile_number", "sms_code", "get_code", "agreement_check", "login_button",
                           "login_way_mobile", "login_way_scan", "login_way_wechat"};
    for (const char* name : names) {
      auto* widget = dialog.findChild<QWidget*>(QString::fromLatin1(name));
      ASSERT_NE(widget, nullptr) << name;
      EXPECT_FALSE(widget->accessibleName().isEmpty()) << name;
    }
    EXPECT_NE(dialog.GetLoginPage()->findChild<QWidget*>(QStringLiteral("page_close_bar")), nullptr);
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
      if (button->isVisibleTo(&dialog)) {
        EXPECT_FALSE(button->accessibleName().isEmpty()) << button->objectName().toStdString();
      }
    }
    LoginPage* page = dialog.GetLoginPage();
    // Tab goes field, field, button, agreement, Log in.
    FillIn(*page, QStringLiteral("13812345678"), QStringLiteral("1234"));
    dialog.activateWindow();
    page->Fields()->NumberField()->setFocus();
    ASSERT_TRUE(Turn([&] { return QApplication::focusWidget() == page->Fields()->NumberField(); }));
    const std::vector<QWidget*> order = {page->Fields()->CodeField(), page->Fields()->GetCodeButton(),
                                         page->Agreement()->findChild<QPushButton*>(), page->LoginButton()};
    for (QWidget* next : order) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      EXPECT_EQ(QApplication::focusWidget(), next)
          << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
    }
  });
}

TEST(LoginPageTest, GetCodeAsksForTypeFiveAndCountsDown) {
  InChild([](const std::string&) {
    AccountCloud world;
    MobileCodeFields::SetTickIntervalMs(20);
    LoginPage page;
    page.SetRequestContext(world.context());
    ASSERT_TRUE(ShowAndWait(page));
    Type(page.Fields()->NumberField(), QStringLiteral(" 138 1234-5678 "));
    page.Fields()->GetCodeButton()->click();
    ASSERT_TRUE(world.cloud().WaitForCount("POST", kCaptcha, 1));
    const nlohmann::json body = Body(world.cloud().Requests("POST", kCaptcha).front());
    EXPECT_EQ(body.at("mobile"), "13812345678");
    EXPECT_EQ(body.at("type"), 5);
    ASSERT_TRUE(Turn([&] { return page.Fields()->SecondsLeft() > 0; }));
    EXPECT_FALSE(page.Fields()->GetCodeButton()->isEnabled());
    EXPECT_TRUE(page.Fields()->GetCodeButton()->text().startsWith(QStringLiteral("Resend in ")));
    EXPECT_TRUE(page.Message().isEmpty());
    ASSERT_TRUE(Turn([&] { return page.Fields()->GetCodeButton()->isEnabled(); }));
    EXPECT_EQ(page.Fields()->GetCodeButton()->text(), QStringLiteral("Get code"));
    EXPECT_EQ(world.cloud().Count("POST", kCaptcha), 1u);
  });
}

// Get code pressed in every language, on the login and the binding pages:
// the button is as wide as its longest text from before the countdown to
// after it, the code field keeps its width, and the field's hint and the
// button's text are whole all along.
class CodeRowLanguages : public ::testing::TestWithParam<const char*> {};

TEST_P(CodeRowLanguages, GetCodeKeepsTheRowSteadyAndTheHintWhole) {
  const std::string lang = GetParam();
  InChild([&](const std::string&) {
    QTranslator catalogue;
    ASSERT_TRUE(catalogue.load(QString::fromStdString(":/" + lang + ".qm")));
    QCoreApplication::installTranslator(&catalogue);
    MobileCodeFields::SetTickIntervalMs(5);
    AccountCloud world;
    Session()->SetWxSessionId("S1");
    LoginDialog dialog;
    dialog.SetRequestContext(world.context());
    ASSERT_TRUE(ShowAndWait(dialog));
    struct Page {
      const char* name;
      std::function<MobileCodeFields*()> show;
    };
    const Page pages[] = {
        {"login", [&] {
           dialog.ShowMobileLoginPage();
           return dialog.GetLoginPage()->Fields();
         }},
        {"binding", [&] {
           dialog.ShowWechatBindPage();
           return dialog.GetWechatBindPage()->Fields();
         }},
    };
    size_t asked = 0;
    for (const Page& page : pages) {
      SCOPED_TRACE(page.name);
      MobileCodeFields* fields = page.show();
      Type(fields->NumberField(), QStringLiteral("13812345678"));
      QPushButton* button = fields->GetCodeButton();
      QLineEdit* code = fields->CodeField();
      // The row laid out across the fields.
      ASSERT_TRUE(Turn([&] { return code->isVisible() && code->width() + 8 + button->width() == fields->width(); }));
      const int button_width = button->width();
      const int code_width = code->width();
      // What is wrong with the row at this moment; empty when nothing.
      const auto row_fault = [&]() -> std::string {
        std::string fault;
        if (button->width() != button_width) fault += " button " + std::to_string(button->width());
        if (code->width() != code_width) fault += " field " + std::to_string(code->width());
        if (button->sizeHint().width() > button->width()) fault += " button text cut: " + button->text().toStdString();
        const QString hint = code->placeholderText();
        // The sheet's padding and border, and the field's own margin.
        const int room = code->width() - 2 * 12 - 2 * 1 - 2 * 2;
        if (code->fontMetrics().horizontalAdvance(hint) > room) fault += " hint cut: " + hint.toStdString();
        return fault;
      };
      EXPECT_EQ(row_fault(), "") << "before";
      button->click();
      ++asked;
      ASSERT_TRUE(world.cloud().WaitForCount("POST", kCaptcha, asked));
      ASSERT_TRUE(Turn([&] { return fields->SecondsLeft() > 0; }));
      EXPECT_NE(button->text(), QCoreApplication::translate("MobileCodeFields", "Get code"));
      testsupport::SaveScreenshot(&dialog, QStringLiteral("languages"),
                                  QString::fromStdString(lang + "_code_row_" + page.name));
      std::set<std::string> faults;
      ASSERT_TRUE(Turn([&] {
        const std::string fault = row_fault();
        if (!fault.empty()) faults.insert(button->text().toStdString() + ":" + fault);
        return fields->SecondsLeft() == 0;
      }));
      EXPECT_EQ(faults, std::set<std::string>()) << "during the countdown";
      EXPECT_EQ(row_fault(), "") << "after";
    }
  });
}

INSTANTIATE_TEST_SUITE_P(AllLanguages, CodeRowLanguages,
                         ::testing::Values("ru", "pt", "id", "vi", "en", "ko", "th", "es", "fr", "ja", "de", "it", "pl",
                                           "zh_CN", "zh_HK", "zh_TW"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

TEST(LoginPageTest, BadInputShowsAMessageAndSendsNothing) {
  struct Case {
    const char* number;
    const char* code;  // typed as a user types it
    bool get_code;     // else Log in
    const char* message;
    const char* sent_number;  // when the request goes out
    const char* sent_code;
  };
  const std::string forty(40, '1');
  const Case cases[] = {
      {"12345", "", true, "Enter a valid mobile number", nullptr, nullptr},
      {"abc13812345678", "", true, "Enter a valid mobile number", nullptr, nullptr},
      {forty.c_str(), "", true, "Enter a valid mobile number", nullptr, nullptr},
      {"+1 2345678901", "", true, "Enter a valid mobile number", nullptr, nullptr},
      {"+86 138 1234 5678", "", true, "", "13812345678", nullptr},
      {"13812345678", "12ab56", false, "Enter the verification code you received", nullptr, nullptr},
      {"13812345678", "12 34 56", false, "", "13812345678", "123456"},
      {"138-1234-5678", " 654321 ", false, "", "13812345678", "654321"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.number) + "/" + c.code);
    InChild([&](const std::string&) {
      AccountCloud world;
      cloud_peer::TestCloud& cloud = world.cloud();
      // A refused login leaves the page as it is, for the checks.
      cloud.SetReply("POST", kLogin, 200, R"({"code":400})");
      LoginPage page;
      page.SetRequestContext(world.context());
      ASSERT_TRUE(ShowAndWait(page));
      Type(page.Fields()->NumberField(), QString::fromLatin1(c.number));
      // Pasted, not typed: blanks inside go.
      page.Fields()->CodeField()->setFocus();
      QTest::keyClicks(page.Fields()->CodeField(), QString::fromLatin1(c.code));
      Agree(page);
      const char* path = c.get_code ? kCaptcha : kLogin;
      if (c.get_code) {
        page.Fields()->GetCodeButton()->click();
      } else {
        page.LoginButton()->click();
      }
      if (c.sent_number) {
        ASSERT_TRUE(cloud.WaitForCount("POST", path, 1));
        const nlohmann::json body = Body(cloud.Requests("POST", path).front());
        EXPECT_EQ(body.at("mobile"), c.sent_number);
        if (c.sent_code) {
          EXPECT_EQ(body.at("mobileCaptcha"), c.sent_code);
        }
      } else {
        Settle();
        EXPECT_EQ(page.Message().toStdString(), c.message);
        EXPECT_TRUE(cloud.Requests().empty());
      }
    });
  }
}

struct LoginError {
  const char* name;
  TestCloud::Mode mode;
  int status;
  const char* body;
  ReqErrCode code;
};

void PrintTo(const LoginError& e, std::ostream* os) { *os << e.name; }

class LoginPageErrorTest : public ::testing::TestWithParam<LoginError> {};

TEST_P(LoginPageErrorTest, ShowsItsTextKeepsTheFieldsAndGivesTheButtonBack) {
  const LoginError e = GetParam();
  InChild([&](const std::string&) {
    AccountCloud world;
    world.cloud().SetMode("POST", kLogin, e.mode);
    world.cloud().SetReply("POST", kLogin, e.status, e.body);
    LoginDialog dialog;
    dialog.SetRequestContext(world.context());
    ASSERT_TRUE(ShowAndWait(dialog));
    LoginPage& page = *dialog.GetLoginPage();
    FillIn(page, QStringLiteral("13812345678"), QStringLiteral("123456"));
    ASSERT_TRUE(page.LoginButton()->isEnabled());
    QTest::keyClick(page.Fields()->CodeField(), Qt::Key_Return);
    ASSERT_TRUE(Turn([&] { return !page.Message().isEmpty(); }));
    EXPECT_EQ(page.Message(), LoginPageBase::ErrorText(e.code));
    EXPECT_EQ(world.cloud().Count("POST", kLogin), 1u);
    EXPECT_EQ(page.Fields()->NumberField()->text(), QStringLiteral("13812345678"));
    EXPECT_EQ(page.Fields()->CodeField()->text(), QStringLiteral("123456"));
    EXPECT_TRUE(page.LoginButton()->isEnabled());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.CurrentPage(), &page);
    EXPECT_EQ(Session()->GetToken(), nullptr);
    EXPECT_EQ(Session()->GetLoginStatus(), kLoggedOut);
    EXPECT_EQ(world.cloud().Count("GET", kUser), 0u);
  });
}

const LoginError kLoginErrors[] = {
    {"TooFrequent", TestCloud::Mode::kReply, 200, R"({"code":40012101})", request::kRequestTooFrequent},
    {"WrongCode", TestCloud::Mode::kReply, 200, R"({"code":400,"msg":"captcha"})", request::kClientError},
    {"Unauthorised", TestCloud::Mode::kReply, 200, R"({"code":401})", request::kUnauthorized},
    {"ServerCode", TestCloud::Mode::kReply, 200, R"({"code":500})", request::kServerError},
    {"OtherCode", TestCloud::Mode::kReply, 200, R"({"code":12345678})", request::kUnknown},
    {"NeedBind", TestCloud::Mode::kReply, 200, R"({"code":40012109})", request::kNeedBindMobile},
    {"TeamGone", TestCloud::Mode::kReply, 200, R"({"code":40012111})", request::kTeamNotExist},
    {"NotJson", TestCloud::Mode::kReply, 200, "<html>oops</html>", request::kJsonError},
    {"NoExpiry", TestCloud::Mode::kReply, 200, R"({"code":200,"data":{"accessToken":"A","refreshToken":"R"}})",
     request::kJsonError},
    {"WrongType", TestCloud::Mode::kReply, 200, R"({"code":"200","data":{}})", request::kJsonError},
    {"Status503", TestCloud::Mode::kReply, 503, "busy", request::kServerError},
    {"Status404", TestCloud::Mode::kReply, 404, "{}", request::kClientError},
    {"Closed", TestCloud::Mode::kClose, 200, "{}", request::kNetworkError},
};

INSTANTIATE_TEST_SUITE_P(Codes, LoginPageErrorTest, ::testing::ValuesIn(kLoginErrors),
                         [](const ::testing::TestParamInfo<LoginError>& info) { return info.param.name; });

TEST(LoginPageTest, CaptchaErrorsShowTheirText) {
  struct Case {
    int status;
    const char* body;
    ReqErrCode code;
  };
  const Case cases[] = {{200, R"({"code":40012101})", request::kRequestTooFrequent},
                        {200, "not json", request::kJsonError},
                        {500, "", request::kServerError}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    InChild([&](const std::string&) {
      AccountCloud world;
      world.cloud().SetReply("POST", kCaptcha, c.status, c.body);
      LoginPage page;
      page.SetRequestContext(world.context());
      ASSERT_TRUE(ShowAndWait(page));
      Type(page.Fields()->NumberField(), QStringLiteral("13812345678"));
      page.Fields()->GetCodeButton()->click();
      ASSERT_TRUE(Turn([&] { return !page.Message().isEmpty(); }));
      EXPECT_EQ(page.Message(), LoginPageBase::ErrorText(c.code));
      EXPECT_EQ(page.Fields()->SecondsLeft(), 0);
      EXPECT_TRUE(page.Fields()->GetCodeButton()->isEnabled());
    });
  }
}

TEST(LoginPageTest, EveryResultHasItsOwnText) {
  InChild([](const std::string&) {
    std::set<QString> texts;
    for (int code = 1; code <= request::kUnknown; ++code) {
      const QString text = LoginPageBase::ErrorText(static_cast<ReqErrCode>(code));
      EXPECT_FALSE(text.isEmpty()) << code;
      texts.insert(text);
    }
    // The network failures 1, 2, 4, 5 and 6 share one text.
    EXPECT_EQ(texts.size(), size_t(request::kUnknown - 4));
    EXPECT_TRUE(LoginPageBase::ErrorText(request::kSuccess).isEmpty());
    EXPECT_EQ(LoginPageBase::ErrorText(request::kRequestTooFrequent),
              QStringLiteral("Requests too frequent, try again later"));
  });
}

TEST(LoginDialogTest, MobileLoginFetchesUserAndTeamsThenOffersTheChoice) {
  InChild([](const std::string&) {
    AccountCloud world;
    LoginDialog dialog;
    dialog.SetRequestContext(world.context());
    ASSERT_TRUE(ShowAndWait(dialog));
    QSignalSpy finished(&dialog, &LoginDialog::LoginFinished);
    FillIn(*dialog.GetLoginPage(), QStringLiteral("13812345678"), QStringLiteral("123456"));
    dialog.GetLoginPage()->LoginButton()->click();
    ASSERT_TRUE(Turn([&] { return finished.count() == 1; }));
    EXPECT_EQ(world.cloud().Count("POST", kLogin), 1u);
    EXPECT_EQ(world.cloud().Count("GET", kUser), 1u);
    EXPECT_EQ(world.cloud().Count("GET", kTeams), 1u);
    EXPECT_EQ(world.cloud().Requests("GET", kUser).front().Header("Authorization"), "Bearer AT1");
    EXPECT_EQ(Session()->GetLoginStatus(), kLoggedIn);
    ASSERT_NE(Session()->GetUserInfo(), nullptr);
    EXPECT_EQ(Session()->GetUserInfo()->user_id, "u1");
    // Four organisations: the choice is offered.
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.CurrentPage(), dialog.GetTeamPage());
    const std::vector<QPushButton*> rows = dialog.GetTeamPage()->Rows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0]->text(), QStringLiteral("nd"));
    testsupport::SaveDialogScreenshot(&dialog, "account", "teams");
    EXPECT_TRUE(rows[1]->isChecked() == false);
    EXPECT_EQ(Setting::GetInstance()->GetValueInternal<QString>(Setting::kLinkLastPhoneNumber),
              QStringLiteral("13812345678"));

    // Tab to the third row, Return chooses it.
    dialog.activateWindow();
    rows[0]->setFocus();
    ASSERT_TRUE(Turn([&] { return rows[0]->hasFocus(); }));
    QTest::keyClick(rows[0], Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(rows[2]->hasFocus());
    QTest::keyClick(rows[2], Qt::Key_Return);
    ASSERT_TRUE(Turn([&] { return dialog.isHidden(); }));
    ASSERT_EQ(world.cloud().Count("POST", kChoice), 1u);
    EXPECT_EQ(Body(world.cloud().Requests("POST", kChoice).front()).at("identityId"), "c");
    EXPECT_EQ(Session()->GetCurrentTeam(), "c");
  });
}

TEST(LoginDialogTest, OneOrganisationClosesTheDialogAndAFailedUserEndsTheLogin) {
  struct Case {
    const char* name;
    int user_status;
    std::string teams;
    bool signed_in;
  };
  const Case cases[] = {
      {"one team", 200, Teams({{"Solo", ""}}), true},
      {"no team", 200, Teams({}), true},
      {"teams unreadable", 200, "[", true},
      {"user 500", 500, Teams({{"A", ""}, {"B", ""}}), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InChild([&](const std::string&) {
      AccountCloud world;
      world.cloud().SetReply("GET", kTeams, 200, c.teams);
      if (c.user_status != 200) world.cloud().SetReply("GET", kUser, c.user_status, "{}");
      LoginDialog dialog;
      dialog.SetRequestContext(world.context());
      ASSERT_TRUE(ShowAndWait(dialog));
      FillIn(*dialog.GetLoginPage(), QStringLiteral("13812345678"), QStringLiteral("123456"));
      dialog.GetLoginPage()->LoginButton()->click();
      if (c.signed_in) {
        ASSERT_TRUE(Turn([&] { return dialog.isHidden(); }));
        EXPECT_EQ(Session()->GetLoginStatus(), kLoggedIn);
      } else {
        ASSERT_TRUE(Turn([&] { return !dialog.GetLoginPage()->Message().isEmpty(); }));
        EXPECT_EQ(dialog.GetLoginPage()->Message(), LoginPageBase::ErrorText(request::kServerError));
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(Session()->GetLoginStatus(), kLoggedOut);
        EXPECT_EQ(Session()->GetToken(), nullptr);
        EXPECT_EQ(world.cloud().Count("GET", kTeams), 0u);
      }
    });
  }
}

TEST(TeamPageTest, RowsShowNamesAsTextAndLogosOrThePlaceholder) {
  InChild([](const std::string&) {
    AccountCloud world;
    TestCloud& cloud = world.cloud();
    cloud.SetReply("GET", "/logo/red.png", 200, Png(Qt::red), "image/png");
    cloud.SetReply("GET", "/logo/text.png", 200, "this is no picture", "image/png");
    const std::string markup = "<b>B</b><i>";
    const std::string long_name(300, 'W');
    const std::string base = cloud.BaseUrl();
    cloud.SetReply("GET", kTeams, 200,
                   Teams({{markup, base + "/logo/red.png"},
                          {long_name, base + "/logo/text.png"},
                          {"Same logo", base + "/logo/red.png"},
                          {"", ""}}));
    LogInWithCloudToken();
    std::atomic<bool> done{false};
    LoginDialog dialog;
    dialog.SetRequestContext(world.context());
    dialog.GetLoginRequest()->RequestUserTeamsInfo([&](ReqErrCode, auto) { done = true; });
    ASSERT_TRUE(Turn([&] { return done && Session()->GetTeamsInfo().size() == 4; }));
    TeamPage& page = *dialog.GetTeamPage();
    dialog.ShowTeamPage();
    ASSERT_TRUE(ShowAndWait(dialog));
    std::vector<QPushButton*> rows(4, nullptr);
    ASSERT_EQ(page.Rows().size(), 4u);
    for (QPushButton* row : page.Rows()) {
      const std::string name = row->accessibleName().toStdString();
      const int at = name == markup ? 0 : name == long_name ? 1 : name == "Same logo" ? 2 : name == "s" ? 3 : -1;
      ASSERT_GE(at, 0) << name;
      rows[at] = row;
    }
    const QRgb placeholder = IconCentre(rows[3]);
    EXPECT_EQ(rows[0]->text().toStdString(), markup) << "markup stays text";
    EXPECT_EQ(rows[0]->accessibleName().toStdString(), markup);
    EXPECT_LT(rows[1]->text().size(), 100) << "a long name is cut";
    EXPECT_TRUE(rows[1]->text().endsWith(QChar(0x2026)));
    EXPECT_EQ(rows[1]->accessibleName().size(), 300);
    EXPECT_EQ(rows[3]->text(), QStringLiteral("s")) << "no name: the short name";
    ASSERT_TRUE(Turn([&] { return qRed(IconCentre(rows[0])) > 200 && qRed(IconCentre(rows[2])) > 200; }));
    EXPECT_EQ(qGreen(IconCentre(rows[0])), 0);
    Settle();
    EXPECT_EQ(cloud.Count("GET", "/logo/red.png"), 1u) << "one request per address";
    EXPECT_EQ(cloud.Count("GET", "/logo/text.png"), 1u);
    EXPECT_EQ(IconCentre(rows[1]), placeholder) << "not a picture: the placeholder stays";
    EXPECT_GT(LogCount("organization logo is no picture"), 0u);
  });
}

// The dark columns of an image, from the first to the last one with ink.
std::pair<int, int> InkColumns(const QImage& image, int from_x) {
  int first = -1;
  int last = -1;
  for (int x = from_x; x < image.width(); ++x) {
    for (int y = 0; y < image.height(); ++y) {
      const QColor c = image.pixelColor(x, y);
      if (std::max({c.red(), c.green(), c.blue()}) < 110) {
        if (first < 0) first = x;
        last = x;
        break;
      }
    }
  }
  return {first, last};
}

// What a row draws is the name as the cloud gave it: its text's ink is as
// wide as the literal name's drawn in the row's font ("&" is no mnemonic, no
// letter underlined, markup and entities stay text).
TEST(TeamPageTest, RowsDrawTheNameAsTyped) {
  InChild([](const std::string&) {
    const char* const names[] = {"R&D Team", "Smith & Sons", "Team &amp; Two", "<b>x</b>", "A && B"};
    std::vector<std::shared_ptr<LinkSessionTeam>> teams;
    for (const char* name : names) {
      auto team = std::make_shared<LinkSessionTeam>();
      team->identity_id = name;
      team->company_name = QString::fromUtf8(name);
      teams.push_back(team);
    }
    TeamPage page;
    page.ShowTeams(teams);
    ASSERT_TRUE(ShowAndWait(page));
    ASSERT_EQ(page.Rows().size(), teams.size());
    for (size_t i = 0; i < teams.size(); ++i) {
      SCOPED_TRACE(names[i]);
      QPushButton* row = page.Rows()[i];
      const QImage drawn = row->grab().toImage();
      // The logo and its gap come first; the text starts after them.
      const int text_x = 12 + 1 + row->iconSize().width();
      QImage literal(drawn.size(), QImage::Format_ARGB32);
      literal.fill(Qt::white);
      {
        QPainter painter(&literal);
        painter.setFont(row->font());
        painter.setPen(Qt::black);
        painter.drawText(literal.rect().adjusted(text_x + 8, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         QString::fromUtf8(names[i]));
      }
      const std::pair<int, int> row_ink = InkColumns(drawn, text_x);
      const std::pair<int, int> literal_ink = InkColumns(literal, text_x);
      ASSERT_GE(row_ink.first, 0) << "the row draws no text";
      EXPECT_NEAR(row_ink.second - row_ink.first, literal_ink.second - literal_ink.first, 1)
          << "drawn " << row_ink.second - row_ink.first << " px against the literal name's "
          << literal_ink.second - literal_ink.first;
      EXPECT_EQ(row->accessibleName().toStdString(), names[i]);
      EXPECT_EQ(row->toolTip().toStdString(), names[i]);
    }
    testsupport::SaveScreenshot(&page, QStringLiteral("account"), QStringLiteral("team_names"));
  });
}

TEST(TeamPageTest, ChoiceErrorsAndAVanishedOrganisation) {
  struct Case {
    const char* body;
    ReqErrCode code;
    bool notice;
  };
  const Case cases[] = {{R"({"code":40012111})", request::kTeamNotExist, true},
                        {"<<", request::kJsonError, false},
                        {R"({"code":500})", request::kServerError, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    InChild([&](const std::string&) {
      AccountCloud world;
      world.cloud().SetReply("POST", kChoice, 200, c.body);
      LogInWithCloudToken();
      Session()->SetTeamsInfo({std::make_shared<LinkSessionTeam>(LinkSessionTeam{true, "X1", "c", "cc", "", "One", "o"}),
                               std::make_shared<LinkSessionTeam>(LinkSessionTeam{true, "X2", "d", "dd", "", "Two", "t"})});
      Session()->SetCurrentTeam("X1");
      TeamPage page;
      page.SetRequestContext(world.context());
      page.ShowTeams();
      ASSERT_TRUE(ShowAndWait(page));
      QSignalSpy chosen(&page, &TeamPage::TeamChosen);
      ASSERT_EQ(page.Rows().size(), 2u);
      EXPECT_TRUE(page.Rows()[0]->isChecked());
      page.Rows()[1]->click();
      ASSERT_TRUE(Turn([&] { return !page.Message().isEmpty(); }));
      EXPECT_EQ(page.Message(), LoginPageBase::ErrorText(c.code));
      EXPECT_EQ(chosen.count(), 0);
      EXPECT_EQ(Session()->GetCurrentTeam(), "X1");
      EXPECT_TRUE(page.Rows()[0]->isChecked());
      EXPECT_FALSE(page.Rows()[1]->isChecked());
      QWidget* notice = DialogManager::GetTeamNotExistDialog();
      ASSERT_NE(notice, nullptr);
      EXPECT_EQ(notice->isVisible(), c.notice);
      notice->hide();
    });
  }
}

TEST(WechatBindPageTest, BindsWithTypeFourAndAsksForANewTokenWhenSpent) {
  struct Case {
    const char* body;
    bool bound;
    bool token_needed;
  };
  const Case cases[] = {
      {R"({"code":200,"data":{"accessToken":"AT9","refreshToken":"RT9","expiresIn":60}})", true, false},
      {"not json", false, true},
      {R"({"code":40012101})", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    InChild([&](const std::string&) {
      AccountCloud world;
      world.cloud().SetReply("POST", kBind, 200, c.body);
      Session()->SetWxSessionId("S1");
      LoginDialog dialog;
      dialog.SetRequestContext(world.context());
      dialog.ShowWechatBindPage();
      ASSERT_TRUE(ShowAndWait(dialog));
      WechatBindPage& page = *dialog.GetWechatBindPage();
      EXPECT_EQ(dialog.CurrentPage(), &page);
      QSignalSpy bound(&page, &WechatBindPage::Bound);
      QSignalSpy needed(&page, &WechatBindPage::TokenNeeded);
      QSignalSpy finished(&dialog, &LoginDialog::LoginFinished);
      EXPECT_FALSE(page.BindButton()->isEnabled());
      Type(page.Fields()->NumberField(), QStringLiteral("13900001111"));
      page.Fields()->GetCodeButton()->click();
      ASSERT_TRUE(world.cloud().WaitForCount("POST", kCaptcha, 1));
      EXPECT_EQ(Body(world.cloud().Requests("POST", kCaptcha).front()).at("type"), 4);
      Type(page.Fields()->CodeField(), QStringLiteral("2468"));
      EXPECT_TRUE(page.BindButton()->isEnabled());
      page.BindButton()->click();
      ASSERT_TRUE(world.cloud().WaitForCount("POST", kBind, 1));
      const cloud_peer::CloudRequest sent = world.cloud().Requests("POST", kBind).front();
      EXPECT_EQ(sent.Header("x-session-id"), "S1");
      EXPECT_EQ(Body(sent).at("mobileCaptcha"), "2468");
      if (c.bound) {
        // Signed in as by the mobile number: user, teams, then the choice.
        ASSERT_TRUE(Turn([&] { return finished.count() == 1; }));
        EXPECT_EQ(bound.count(), 1);
        EXPECT_EQ(world.cloud().Requests("GET", kUser).at(0).Header("Authorization"), "Bearer AT9");
        EXPECT_EQ(dialog.CurrentPage(), dialog.GetTeamPage());
        EXPECT_EQ(Session()->GetLoginStatus(), kLoggedIn);
        EXPECT_EQ(Session()->GetToken()->access_token, "AT9");
      } else {
        ASSERT_TRUE(Turn([&] { return bound.count() + needed.count() > 0 || !page.Message().isEmpty(); }));
        Settle();
        EXPECT_EQ(bound.count(), 0);
        EXPECT_EQ(needed.count(), c.token_needed ? 1 : 0);
        EXPECT_FALSE(page.Message().isEmpty());
        EXPECT_EQ(Session()->GetLoginStatus(), kLoggedOut);
        // A spent binding goes back to the WeChat way.
        EXPECT_EQ(dialog.CurrentPage() == &page, !c.token_needed);
      }
    });
  }
}

// Each request of the pages held at the cloud while the dialog closes: the
// reply that comes afterwards changes nothing.
TEST(LoginDialogTest, ClosingTheDialogDropsTheRepliesInFlight) {
  struct Case {
    const char* name;
    const char* method;
    const char* path;
    std::function<void(LoginDialog&)> start;
  };
  const auto login = [](LoginDialog& d) {
    FillIn(*d.GetLoginPage(), QStringLiteral("13812345678"), QStringLiteral("123456"));
    d.GetLoginPage()->LoginButton()->click();
  };
  const Case cases[] = {
      {"captcha", "POST", kCaptcha,
       [](LoginDialog& d) {
         Type(d.GetLoginPage()->Fields()->NumberField(), QStringLiteral("13812345678"));
         d.GetLoginPage()->Fields()->GetCodeButton()->click();
       }},
      {"login", "POST", kLogin, login},
      {"user", "GET", kUser, login},
      {"teams", "GET", kTeams, login},
      {"choice", "POST", kChoice,
       [login](LoginDialog& d) {
         login(d);
         ASSERT_TRUE(Turn([&] { return d.CurrentPage() == d.GetTeamPage(); }));
         d.GetTeamPage()->Rows()[0]->click();
       }},
      {"bind", "POST", kBind,
       [](LoginDialog& d) {
         Session()->SetWxSessionId("S1");
         d.ShowWechatBindPage();
         Type(d.GetWechatBindPage()->Fields()->NumberField(), QStringLiteral("13812345678"));
         Type(d.GetWechatBindPage()->Fields()->CodeField(), QStringLiteral("123456"));
         d.GetWechatBindPage()->BindButton()->click();
       }},
  };
  for (const Case& c : cases) {
    for (const bool destroy : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (destroy ? " destroyed" : " closed"));
      InChild([&](const std::string&) {
        AccountCloud world;
        world.cloud().SetMode(c.method, c.path, TestCloud::Mode::kStall);
        auto dialog = std::make_unique<LoginDialog>();
        dialog->SetRequestContext(world.context());
        ASSERT_TRUE(ShowAndWait(*dialog));
        c.start(*dialog);
        ASSERT_TRUE(Turn([&] { return world.cloud().Held(c.method, c.path) == 1; }));
        const LoginStatus status = Session()->GetLoginStatus();
        const std::string team = Session()->GetCurrentTeam();
        const size_t cancels = LogCount("cancel");
        if (destroy) {
          dialog.reset();
        } else {
          dialog->hide();
        }
        EXPECT_GT(LogCount("cancel"), cancels);
        world.cloud().Release(c.method, c.path);
        ASSERT_TRUE(Turn([&] { return world.cloud().Held(c.method, c.path) == 0; }));
        Settle(500);
        const std::string path = c.path;
        // A token whose user, organisations or choice did not come is
        // dropped.
        const bool half = path == kUser || path == kTeams || path == kChoice;
        EXPECT_EQ(Session()->GetLoginStatus(), half ? kLoggedOut : status);
        EXPECT_EQ(Session()->GetCurrentTeam(), half ? std::string() : team);
        if (half) {
          EXPECT_EQ(Session()->GetToken(), nullptr);
        }
        // Nothing was asked after the held request.
        EXPECT_EQ(world.cloud().Count("GET", kTeams), (path == kTeams || path == kChoice) ? 1u : 0u);
        if (dialog) {
          EXPECT_TRUE(dialog->isHidden());
          for (LoginPageBase* page : std::vector<LoginPageBase*>{dialog->GetLoginPage(), dialog->GetTeamPage(),
                                                                 dialog->GetWechatBindPage()}) {
            EXPECT_TRUE(page->Message().isEmpty()) << page->objectName().toStdString();
          }
          EXPECT_EQ(dialog->GetLoginPage()->Fields()->SecondsLeft(), 0);
          // Opened again it starts afresh and its buttons work.
          ASSERT_TRUE(ShowAndWait(*dialog));
          EXPECT_EQ(dialog->CurrentPage(), dialog->GetLoginPage());
          EXPECT_TRUE(dialog->GetLoginPage()->Fields()->GetCodeButton()->isEnabled() ||
                      dialog->GetLoginPage()->Fields()->NumberField()->text().isEmpty());
        }
      });
    }
  }
}

TEST(UserInfoPanelTest, NameIsPlainTextMaskedWithoutDisplayNameAndTheTeamShows) {
  struct Case {
    const char* display;
    const char* mobile;
    const char* shown;
  };
  const std::string long_name(300, 'N');
  const Case cases[] = {
      {"", "13812345678", "138****5678"},
      {"<b>Ann</b>", "13812345678", "<b>Ann</b>"},
      {"   ", "1391", "139****"},
      {long_name.c_str(), "", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.display);
    InChild([&](const std::string&) {
      LogInWithCloudToken();
      auto user = std::make_shared<LinkSessionUser>();
      user->user_id = "u";
      user->display_name = QString::fromUtf8(c.display);
      user->mobile = QString::fromUtf8(c.mobile);
      Session()->SetUserInfo(user);
      Session()->SetTeamsInfo({std::make_shared<LinkSessionTeam>(LinkSessionTeam{true, "X1", "c", "cc", "", "<i>Org</i>", "o"})});
      Session()->SetCurrentTeam("X1");
      UserInfoPanel panel;
      panel.Refresh(false);
      auto* name = panel.findChild<QLabel*>(QStringLiteral("user_name"));
      auto* team = panel.findChild<QLabel*>(QStringLiteral("user_team"));
      ASSERT_NE(name, nullptr);
      ASSERT_NE(team, nullptr);
      EXPECT_EQ(name->textFormat(), Qt::PlainText);
      EXPECT_EQ(team->textFormat(), Qt::PlainText);
      if (c.shown) {
        EXPECT_EQ(name->text().toStdString(), c.shown);
      } else {
        EXPECT_LE(name->text().size(), 40);
        EXPECT_EQ(name->accessibleName().size(), 300);
      }
      EXPECT_EQ(team->text(), QStringLiteral("<i>Org</i>"));
    });
  }
}

// The avatar the account service names: a relative address is on the
// service's origin; no address, markup or another scheme give the stand-in
// without a request; a signed-out user's picture is not fetched.
TEST(UserInfoPanelTest, TheAvatarComesFromTheAccountOriginOrIsTheStandIn) {
  struct Case {
    const char* avatar;
    bool signed_in;
    const char* fetched;  // the path asked for, or none
  };
  const Case cases[] = {
      {"a.png", true, "/a.png"},
      {"/pics/b.png", true, "/pics/b.png"},
      {"", true, nullptr},
      {"<img src=a.png>", true, nullptr},
      {"javascript:alert(1)", true, nullptr},
      {"a.png", false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.avatar) + (c.signed_in ? " signed in" : " signed out"));
    InChild([&](const std::string&) {
      AccountCloud world;
      world.cloud().SetReply("GET", "/a.png", 200, Png(Qt::blue), "image/png");
      world.cloud().SetReply("GET", "/pics/b.png", 200, Png(Qt::blue), "image/png");
      if (c.signed_in) LogInWithCloudToken();
      auto user = std::make_shared<LinkSessionUser>();
      user->user_id = "u";
      user->mobile = QStringLiteral("13812345678");
      user->avatar = QString::fromUtf8(c.avatar);
      Session()->SetUserInfo(user);
      UserInfoPanel panel;
      const QImage stand_in = panel.Avatar(40).toImage();
      panel.SetController(QSharedPointer<Controller>(new Controller("client-uuid", 0)));
      if (c.fetched) {
        ASSERT_TRUE(Turn([&] { return !Session()->GetCacheFaceIcon().isNull(); }));
        EXPECT_EQ(world.cloud().Count("GET", c.fetched), 1u);
        EXPECT_NE(panel.Avatar(40).toImage(), stand_in);
      } else {
        Settle(500);
        EXPECT_TRUE(Session()->GetCacheFaceIcon().isNull());
        EXPECT_EQ(panel.Avatar(40).toImage(), stand_in);
      }
      EXPECT_EQ(world.cloud().Requests().size(), c.fetched ? 1u : 0u);
    });
  }
}

// At a start nobody is signed in (the tokens are emptied): the cached user
// of an earlier run shows nowhere, and neither its avatar nor its logos are
// asked for.
TEST(UserInfoPanelTest, AStartSignedOutAsksForNoCachedAvatarOrLogo) {
  InChild([](const std::string&) {
    AccountCloud world;
    world.cloud().SetReply("GET", "/a.png", 200, Png(Qt::blue), "image/png");
    WriteAppDataFile("user_info.json", cloud_peer::DefaultUserReply());
    WriteAppDataFile("user_teams.json", cloud_peer::DefaultTeamsReply());
    auto controller = QSharedPointer<Controller>(new Controller("client-uuid", 0));
    LoginDialog dialog;
    dialog.SetRequestContext(world.context());
    UserInfoPanel panel;
    panel.SetController(controller);
    ASSERT_TRUE(Turn([&] { return LogCount("restore login: not signed in") == 1; }));
    Settle(500);
    panel.Refresh(false);
    EXPECT_EQ(panel.findChild<QLabel*>(QStringLiteral("user_name"))->text(), QStringLiteral("Not signed in"));
    EXPECT_EQ(Session()->GetUserInfo(), nullptr);
    EXPECT_TRUE(Session()->GetTeamsInfo().empty());
    EXPECT_TRUE(world.cloud().Requests().empty());
  });
}

// Logos named relative to the account service come from it; an address
// that names no picture keeps the placeholder and asks nothing.
TEST(TeamPageTest, RelativeLogosComeFromTheAccountOrigin) {
  InChild([](const std::string&) {
    AccountCloud world;
    TestCloud& cloud = world.cloud();
    cloud.SetReply("GET", "/logo/red.png", 200, Png(Qt::red), "image/png");
    LogInWithCloudToken();
    Session()->SetTeamsInfo(
        {std::make_shared<LinkSessionTeam>(LinkSessionTeam{true, "X1", "c", "cc", "logo/red.png", "Relative", "r"}),
         std::make_shared<LinkSessionTeam>(LinkSessionTeam{true, "X2", "d", "dd", "<b>x</b>", "Markup", "m"}),
         std::make_shared<LinkSessionTeam>(LinkSessionTeam{true, "X3", "e", "ee", "la", "Host-like", "h"})});
    TeamPage page;
    page.SetRequestContext(world.context());
    page.ShowTeams();
    ASSERT_TRUE(ShowAndWait(page));
    ASSERT_EQ(page.Rows().size(), 3u);
    ASSERT_TRUE(Turn([&] { return qRed(IconCentre(page.Rows()[0])) > 200; }));
    Settle();
    EXPECT_EQ(cloud.Count("GET", "/logo/red.png"), 1u);
    // "la" is asked for on the account origin (a 404 here), never as a host.
    EXPECT_EQ(cloud.Count("GET", "/la"), 1u);
    EXPECT_EQ(cloud.Requests().size(), 2u);
    EXPECT_EQ(IconCentre(page.Rows()[1]), IconCentre(page.Rows()[2]));
  });
}

TEST(LinkOfflineTest, AnUnauthorisedReplyLogsOutAndShowsTheNotice) {
  InChild([](const std::string&) {
    AccountCloud world;
    world.cloud().SetReply("GET", kUser, 401, "{}");
    DialogManager::CreateAllDialog();
    LogInWithCloudToken();
    LoginDialog dialog;
    dialog.SetRequestContext(world.context());
    dialog.GetLoginRequest()->RequestLinkUserInfo([](ReqErrCode, auto, auto) {});
    ASSERT_TRUE(Turn([&] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->inherits("LinkOfflineDialog") && w->isVisible()) return true;
      }
      return false;
    }));
    EXPECT_EQ(Session()->GetLoginStatus(), kLoggedOut);
    EXPECT_EQ(Session()->GetToken(), nullptr);
    // Logged out already: a second 401 shows nothing new.
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->inherits("LinkOfflineDialog")) w->hide();
    }
    LogoutDialog::ClearLoginInfo();
    Settle();
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->inherits("LinkOfflineDialog")) {
        EXPECT_FALSE(w->isVisible());
      }
    }
    DialogManager::Instance()->Release();
  });
}

}  // namespace loginpages
