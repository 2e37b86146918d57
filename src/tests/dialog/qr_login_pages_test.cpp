// The scan-login and WeChat login pages against the test clouds (account
// service, WeChat open platform, WeChat long poll): the QR code they show,
// the states the clouds script, the login at the end, bad answers, and the
// requests dropped when the page is left or the dialog closed; and for every
// page of the login dialog, its texts whole in each language, its keys, the
// focus it shows, its hints' grey and a layout a message does not move.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPixmap>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "cloud_peer/account_routes.h"
#include "cloud_peer/test_cloud.h"
#include "component/check_box/no_style_check_box.h"
#include "config/setting.h"
#include "data_center/data_center.h"
#include "interrupt_dialog/login_dialog/login_dialog.h"
#include "interrupt_dialog/login_dialog/login_pages.h"
#include "interrupt_dialog/login_dialog/scan_login_page.h"
#include "interrupt_dialog/login_dialog/wechat_login_page.h"
#include "main_window/user_info_panel.h"
#include "request/request_context.h"
#include "request/request_define.h"
#include "request/request_host.h"
#include "qr_world.h"
#include "small_dialog_support.h"
#include "testsupport/wait.h"
#include "testsupport/widget_support.h"

namespace {

using cloud_peer::TestCloud;
using namespace dialogtest;

constexpr char kTokenRefresh[] = "/api/auth/login/token/refresh";
constexpr char kCreate[] = "/api/auth/scan-login/qrcode/create";
constexpr char kRefresh[] = "/api/auth/scan-login/qrcode/refresh";
constexpr char kWxQr[] = "/api/auth/weixin/qrcode";
constexpr char kWxPage[] = "/connect/qrconnect";
constexpr char kWxPoll[] = "/connect/l/qrconnect";
constexpr char kSession[] = "/api/auth/login/session";

LinkSessionData* Session() { return DataCenter::GetLinkSessionData(); }

QLabel* Label(QWidget& page, const char* name) { return page.findChild<QLabel*>(QString::fromLatin1(name)); }
QPixmap Picture(QWidget& page, const char* name) { return Label(page, name)->pixmap(Qt::ReturnByValue); }
QPushButton* Button(QWidget& page, const char* name) {
  return page.findChild<QPushButton*>(QString::fromLatin1(name));
}

// What zbarimg reads from the picture; empty when it reads nothing.
std::string DecodeQr(const QPixmap& pixmap, const std::string& dir) {
  const QString file = QString::fromStdString(dir) + QStringLiteral("/tmp/qr.png");
  if (pixmap.isNull() || !pixmap.save(file, "PNG")) return {};
  QProcess zbar;
  zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), file});
  if (!zbar.waitForFinished(60000)) {
    ADD_FAILURE() << "zbarimg did not run: " << zbar.errorString().toStdString();
    return {};
  }
  return zbar.readAllStandardOutput().trimmed().toStdString();
}

QString Setting(Setting::SettingKey key) {
  return QString::fromLatin1(Setting::GetInstance()->GetValueInternal<QByteArray>(key).toBase64());
}

// A top-level window holding the page, as the dialog holds it.
struct Host {
  QWidget window;
  explicit Host(QWidget* page) {
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(page);
  }
};

// Waits until every wrapping label shown has the height its text needs (the
// layout follows a text change at the next turn of the event loop).
void WaitLaidOut(QWidget& root) {
  Turn([&] {
    for (QLabel* label : root.findChildren<QLabel*>()) {
      if (label->isVisible() && label->wordWrap() && label->height() < label->heightForWidth(label->width())) {
        return false;
      }
    }
    return true;
  });
}

QString T(const char* context, const char* text) { return QCoreApplication::translate(context, text); }

// --- Scan login --------------------------------------------------------

TEST(ScanLoginPageTest, TheQrCarriesTheCodeIdAndScannedThenAuthorisedLogsIn) {
  InChild([](const std::string& dir) {
    QrWorld world;
    cloud_peer::ScriptScanStates(world.account, cloud_peer::kCreatedQrCodeId, {"WAITING_SCANING", "SCANNED", "AUTHORIZED"},
                                 true);
    auto* page = new ScanLoginPage;
    Host host(page);
    page->SetRequestContext(world.context);
    page->SetPollInterval(20);
    QSignalSpy logged_in(page, &ScanLoginPage::LoggedIn);
    ASSERT_TRUE(ShowAndWait(host.window));
    const std::string status_path = cloud_peer::ScanStatusPath(cloud_peer::kCreatedQrCodeId);

    ASSERT_TRUE(Turn([&] { return world.account.Held("GET", status_path) == 1; }));
    EXPECT_EQ(page->GetState(), ScanLoginPage::State::kWaiting);
    EXPECT_EQ(DecodeQr(Picture(*page, "scan_qr_image"), dir), cloud_peer::kCreatedQrCodeId);
    EXPECT_EQ(Label(*page, "scan_status")->text(), T("ScanLoginPage", "Scan the QR code with the mobile app to log in"));
    EXPECT_FALSE(Button(*page, "scan_refresh")->isVisible());
    WaitLaidOut(host.window);
    testsupport::SaveDialogScreenshot(&host.window, "account", "scan_waiting");

    world.account.Release("GET", status_path);
    ASSERT_TRUE(Turn([&] { return world.account.Held("GET", status_path) == 1 && world.account.Count("GET", status_path) == 2; }));
    EXPECT_EQ(page->GetState(), ScanLoginPage::State::kWaiting);
    world.account.Release("GET", status_path);
    ASSERT_TRUE(Turn([&] { return page->GetState() == ScanLoginPage::State::kScanned; }));
    EXPECT_EQ(Label(*page, "scan_status")->text(), T("ScanLoginPage", "Scanned. Confirm the login on your phone."));
    ASSERT_TRUE(Turn([&] { return world.account.Held("GET", status_path) == 1; }));
    EXPECT_TRUE(Setting(Setting::kLinkToken).isEmpty());
    world.account.Release("GET", status_path);

    ASSERT_TRUE(Turn([&] { return logged_in.count() == 1; }));
    EXPECT_EQ(page->GetState(), ScanLoginPage::State::kLoggedIn);
    // The refresh took the scanned token's refresh token and stored the new token.
    const auto refreshes = world.account.Requests("POST", kTokenRefresh);
    ASSERT_EQ(refreshes.size(), 1u);
    EXPECT_NE(refreshes[0].body.find(cloud_peer::kScanRefreshToken), std::string::npos) << refreshes[0].body;
    ASSERT_NE(Session()->GetToken(), nullptr);
    EXPECT_EQ(Session()->GetToken()->access_token, "AT1");
    EXPECT_FALSE(Setting(Setting::kLinkToken).isEmpty());
    // A final state ends the polling.
    const size_t polls = world.account.Count("GET", status_path);
    Settle();
    EXPECT_EQ(world.account.Count("GET", status_path), polls);
    EXPECT_EQ(logged_in.count(), 1);
  });
}

struct FinalCase {
  const char* status;
  ScanLoginPage::State state;
  const char* text;
};

// Named in the test lists by its case.
void PrintTo(const FinalCase& c, std::ostream* os) { *os << c.status; }

class ScanFinalStateTest : public ::testing::TestWithParam<FinalCase> {};

TEST_P(ScanFinalStateTest, StopsPollingAndReturnRefreshesTheCode) {
  const FinalCase c = GetParam();
  InChild([c](const std::string& dir) {
    QrWorld world;
    const std::string first = cloud_peer::ScanStatusPath(cloud_peer::kCreatedQrCodeId);
    const std::string second = cloud_peer::ScanStatusPath(cloud_peer::kRefreshedQrCodeId);
    world.account.SetReply("GET", first, 200, cloud_peer::ScanStatusReply(c.status));
    world.account.SetReply("GET", second, 200, cloud_peer::ScanStatusReply("WAITING_SCANING"));
    auto* page = new ScanLoginPage;
    Host host(page);
    page->SetRequestContext(world.context);
    page->SetPollInterval(20);
    QSignalSpy logged_in(page, &ScanLoginPage::LoggedIn);
    ASSERT_TRUE(ShowAndWait(host.window));
    ASSERT_TRUE(Turn([&] { return page->GetState() == c.state; }));
    EXPECT_EQ(Label(*page, "scan_status")->text(), T("ScanLoginPage", c.text));
    QPushButton* refresh = Button(*page, "scan_refresh");
    ASSERT_TRUE(refresh->isVisible());
    EXPECT_EQ(refresh->text(), T("ScanLoginPage", "Refresh"));
    Settle();
    EXPECT_EQ(world.account.Count("GET", first), 1u);

    // Return is the refresh: the held code is refreshed and the new one shown and polled.
    host.window.activateWindow();
    QTest::keyClick(page, Qt::Key_Return);
    ASSERT_TRUE(Turn([&] { return world.account.Count("GET", second) >= 2; }));
    const auto refreshes = world.account.Requests("POST", kRefresh);
    ASSERT_EQ(refreshes.size(), 1u);
    EXPECT_NE(refreshes[0].body.find(std::string("\"qrCodeId\":\"") + cloud_peer::kCreatedQrCodeId + "\""),
              std::string::npos)
        << refreshes[0].body;
    EXPECT_EQ(world.account.Count("POST", kCreate), 1u);
    EXPECT_EQ(page->CodeId(), cloud_peer::kRefreshedQrCodeId);
    EXPECT_EQ(DecodeQr(Picture(*page, "scan_qr_image"), dir), cloud_peer::kRefreshedQrCodeId);
    EXPECT_FALSE(refresh->isVisible());
    EXPECT_EQ(logged_in.count(), 0);
    EXPECT_EQ(Session()->GetToken(), nullptr);
  });
}

INSTANTIATE_TEST_SUITE_P(
    States, ScanFinalStateTest,
    ::testing::Values(FinalCase{"EXPIRED", ScanLoginPage::State::kExpired, "The QR code has expired. Refresh it to try again."},
                      FinalCase{"AUTH_REJECTED", ScanLoginPage::State::kRejected, "The login was rejected on the phone"}),
    [](const ::testing::TestParamInfo<FinalCase>& info) { return std::string(info.param.status == std::string("EXPIRED") ? "Expired" : "Rejected"); });

struct BadReply {
  const char* name;
  TestCloud::Mode mode;
  int status;
  const char* body;
  const char* message;  // in the ScanLoginPage context
};

// Named in the test lists by its case.
void PrintTo(const BadReply& c, std::ostream* os) { *os << c.name; }

class ScanBadCodeTest : public ::testing::TestWithParam<BadReply> {};

TEST_P(ScanBadCodeTest, ShowsAMessageAndRefreshRecovers) {
  const BadReply c = GetParam();
  InChild([c](const std::string& dir) {
    QrWorld world;
    world.account.SetScript("POST", kCreate, {{c.mode, c.status, c.body}});
    auto* page = new ScanLoginPage;
    Host host(page);
    page->SetRequestContext(world.context);
    page->SetPollInterval(20);
    ASSERT_TRUE(ShowAndWait(host.window));
    ASSERT_TRUE(Turn([&] { return page->GetState() == ScanLoginPage::State::kFailed; }));
    QLabel* message = Label(*page, "scan_message");
    EXPECT_TRUE(message->isVisible());
    EXPECT_EQ(message->text(), T("ScanLoginPage", c.message));
    EXPECT_EQ(message->textFormat(), Qt::PlainText);
    EXPECT_EQ(Label(*page, "scan_status")->textFormat(), Qt::PlainText);
    EXPECT_TRUE(Picture(*page, "scan_qr_image").isNull());
    EXPECT_TRUE(page->CodeId().empty());
    EXPECT_TRUE(Button(*page, "scan_refresh")->isVisible());
    Settle();
    EXPECT_EQ(world.account.Requests().size(), 1u) << "nothing polled without a code";

    // The refresh asks again: a good answer now shows the code.
    Button(*page, "scan_refresh")->click();
    ASSERT_TRUE(Turn([&] { return page->GetState() == ScanLoginPage::State::kWaiting; }));
    EXPECT_FALSE(message->isVisible());
    EXPECT_EQ(DecodeQr(Picture(*page, "scan_qr_image"), dir), cloud_peer::kCreatedQrCodeId);
  });
}

INSTANTIATE_TEST_SUITE_P(
    Replies, ScanBadCodeTest,
    ::testing::Values(
        BadReply{"NotJson", TestCloud::Mode::kReply, 200, "<html>busy</html>",
                 "The login service sent an answer that cannot be read"},
        BadReply{"NoExpireTime", TestCloud::Mode::kReply, 200, R"({"code":200,"data":{"qrCodeId":"Q1"}})",
                 "The login service sent an answer that cannot be read"},
        BadReply{"IdNotAString", TestCloud::Mode::kReply, 200,
                 R"({"code":200,"data":{"qrCodeId":17,"expireTime":"2100-01-01 00:00:00"}})",
                 "The login service sent an answer that cannot be read"},
        BadReply{"ServerError", TestCloud::Mode::kReply, 503, "{}",
                 "The login service is not available, try again later"},
        BadReply{"ConnectionClosed", TestCloud::Mode::kClose, 200, "{}",
                 "Network error, check your connection and try again"},
        BadReply{"TooFrequent", TestCloud::Mode::kReply, 200, R"({"code":40012101})",
                 "Requests too frequent, try again later"},
        BadReply{"IdWithMarkup", TestCloud::Mode::kReply, 200,
                 R"({"code":200,"data":{"qrCodeId":"<b>Q1</b>","expireTime":"2100-01-01 00:00:00"}})",
                 "The login service sent an unusable QR code"},
        BadReply{"IdWithPath", TestCloud::Mode::kReply, 200,
                 R"({"code":200,"data":{"qrCodeId":"../user/info?x=","expireTime":"2100-01-01 00:00:00"}})",
                 "The login service sent an unusable QR code"}),
    [](const ::testing::TestParamInfo<BadReply>& info) { return std::string(info.param.name); });

TEST(ScanLoginPageTest, FailedPollsShowTheirMessageAndPollingGoesOn) {
  InChild([](const std::string&) {
    QrWorld world;
    const std::string path = cloud_peer::ScanStatusPath(cloud_peer::kCreatedQrCodeId);
    world.account.SetScript("GET", path,
                            {{TestCloud::Mode::kStall, 200, "not json"},
                             {TestCloud::Mode::kStall, 500, "{}"},
                             {TestCloud::Mode::kStall, 200, R"({"code":200,"data":{"status":7}})"},
                             {TestCloud::Mode::kStall, 200, cloud_peer::ScanStatusReply("SCANNED")}});
    auto* page = new ScanLoginPage;
    Host host(page);
    page->SetRequestContext(world.context);
    page->SetPollInterval(20);
    ASSERT_TRUE(ShowAndWait(host.window));
    QLabel* message = Label(*page, "scan_message");
    const char* expected[] = {"The login service sent an answer that cannot be read",
                              "The login service is not available, try again later",
                              "The login service sent an answer that cannot be read"};
    for (size_t i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      ASSERT_TRUE(Turn([&] { return world.account.Held("GET", path) == 1 && world.account.Count("GET", path) == i + 1; }));
      world.account.Release("GET", path);
      ASSERT_TRUE(Turn([&] { return message->isVisible() && message->text() == T("ScanLoginPage", expected[i]); }));
      EXPECT_EQ(page->GetState(), ScanLoginPage::State::kWaiting);
    }
    ASSERT_TRUE(Turn([&] { return world.account.Held("GET", path) == 1; }));
    world.account.Release("GET", path);
    ASSERT_TRUE(Turn([&] { return page->GetState() == ScanLoginPage::State::kScanned; }));
    EXPECT_FALSE(message->isVisible());
  });
}

TEST(ScanLoginPageTest, HidingStopsPollingAndShowingAgainRefreshesTheHeldCode) {
  InChild([](const std::string&) {
    QrWorld world;
    const std::string first = cloud_peer::ScanStatusPath(cloud_peer::kCreatedQrCodeId);
    const std::string second = cloud_peer::ScanStatusPath(cloud_peer::kRefreshedQrCodeId);
    world.account.SetReply("GET", second, 200, cloud_peer::ScanStatusReply("WAITING_SCANING"));
    auto* page = new ScanLoginPage;
    Host host(page);
    page->SetRequestContext(world.context);
    page->SetPollInterval(20);
    ASSERT_TRUE(ShowAndWait(host.window));
    ASSERT_TRUE(Turn([&] { return world.account.Count("GET", first) >= 3; }));
    page->hide();
    Settle(100);
    const size_t polls = world.account.Count("GET", first);
    Settle();
    EXPECT_EQ(world.account.Count("GET", first), polls);
    EXPECT_EQ(page->GetState(), ScanLoginPage::State::kIdle);

    page->show();
    ASSERT_TRUE(Turn([&] { return world.account.Count("GET", second) >= 1; }));
    EXPECT_EQ(world.account.Count("POST", kCreate), 1u);
    EXPECT_EQ(world.account.Count("POST", kRefresh), 1u);
    EXPECT_EQ(world.account.Count("GET", first), polls);
  });
}

TEST(ScanLoginPageTest, AFailedTokenRefreshShowsItsMessageAndDoesNotLogIn) {
  InChild([](const std::string&) {
    QrWorld world;
    world.account.SetReply("GET", cloud_peer::ScanStatusPath(cloud_peer::kCreatedQrCodeId), 200,
                           cloud_peer::ScanStatusReply("AUTHORIZED"));
    world.account.SetReply("POST", kTokenRefresh, 502, "{}");
    auto* page = new ScanLoginPage;
    Host host(page);
    page->SetRequestContext(world.context);
    page->SetPollInterval(20);
    QSignalSpy logged_in(page, &ScanLoginPage::LoggedIn);
    ASSERT_TRUE(ShowAndWait(host.window));
    ASSERT_TRUE(Turn([&] { return page->GetState() == ScanLoginPage::State::kFailed; }));
    EXPECT_EQ(Label(*page, "scan_message")->text(), T("ScanLoginPage", "The login service is not available, try again later"));
    EXPECT_TRUE(Button(*page, "scan_refresh")->isVisible());
    EXPECT_EQ(logged_in.count(), 0);
    EXPECT_TRUE(Setting(Setting::kLinkToken).isEmpty());
    // A new code, not the authorised one, comes with the refresh.
    Button(*page, "scan_refresh")->click();
    ASSERT_TRUE(Turn([&] { return world.account.Count("POST", kCreate) == 2; }));
  });
}

TEST(ScanLoginPageTest, QrImagesDecodeToTheirText) {
  InChild([](const std::string& dir) {
    for (const std::string& text : {std::string("Q1"), std::string(128, 'x'), std::string("a-b_C9")}) {
      const QImage image = MakeQrImage(text, ScanLoginPage::kQrScale);
      ASSERT_FALSE(image.isNull());
      EXPECT_EQ(image.width(), image.height());
      EXPECT_EQ(DecodeQr(QPixmap::fromImage(image), dir), text);
    }
    EXPECT_TRUE(MakeQrImage("", 4).isNull());
    for (const char* bad : {"", "<b>", "a b", "a/b", "a?b", "a%2F", "\xc3\xa9"}) EXPECT_FALSE(IsUsableLoginCode(bad)) << bad;
    EXPECT_FALSE(IsUsableLoginCode(std::string(129, 'a')));
    EXPECT_TRUE(IsUsableLoginCode(std::string(128, 'a')));
  });
}

// --- WeChat login ------------------------------------------------------

TEST(WechatLoginPageTest, ShowsThePictureAndScannedThenConfirmedLogsIn) {
  InChild([](const std::string&) {
    QrWorld world;
    cloud_peer::ScriptWechatStates(world.poll, {408, 404, 405}, "AC1", true);
    auto* page = new WechatLoginPage;
    Host host(page);
    page->SetRequestContext(world.context);
    page->SetPollInterval(20);
    QSignalSpy logged_in(page, &WechatLoginPage::LoggedIn);
    QSignalSpy bind(page, &WechatLoginPage::BindMobileRequested);
    ASSERT_TRUE(ShowAndWait(host.window));
    ASSERT_TRUE(Turn([&] { return world.poll.Held("GET", kWxPoll) == 1; }));
    EXPECT_EQ(page->GetState(), WechatLoginPage::State::kWaiting);
    EXPECT_EQ(page->QrId(), cloud_peer::kWechatQrId);
    const QPixmap qr = Picture(*page, "wechat_qr_image");
    ASSERT_FALSE(qr.isNull());
    EXPECT_EQ(qr.toImage().pixelColor(qr.width() / 2, qr.height() / 2), QColor(Qt::darkGreen));
    EXPECT_EQ(Label(*page, "wechat_status")->text(), T("WechatLoginPage", "Scan the QR code with WeChat to log in"));
    EXPECT_EQ(world.poll.Requests("GET", kWxPoll)[0].Param("uuid"), cloud_peer::kWechatQrId);
    WaitLaidOut(host.window);
    testsupport::SaveDialogScreenshot(&host.window, "account", "wechat_waiting");

    world.poll.Release("GET", kWxPoll);
    ASSERT_TRUE(Turn([&] { return world.poll.Held("GET", kWxPoll) == 1 && world.poll.Count("GET", kWxPoll) == 2; }));
    world.poll.Release("GET", kWxPoll);
    ASSERT_TRUE(Turn([&] { return page->GetState() == WechatLoginPage::State::kScanned; }));
    EXPECT_EQ(Label(*page, "wechat_status")->text(), T("WechatLoginPage", "Scanned. Confirm the login in WeChat."));
    ASSERT_TRUE(Turn([&] { return world.poll.Held("GET", kWxPoll) == 1; }));
    world.poll.Release("GET", kWxPoll);

    ASSERT_TRUE(Turn([&] { return logged_in.count() == 1; }));
    EXPECT_EQ(bind.count(), 0);
    const auto tokens = world.account.Requests("GET", QrWorld::TokenPath());
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_EQ(tokens[0].Param("code"), "AC1");
    EXPECT_EQ(tokens[0].Header("x-session-id"), "S1");
    ASSERT_NE(Session()->GetToken(), nullptr);
    EXPECT_EQ(Session()->GetToken()->access_token, "AT5");
    EXPECT_FALSE(Setting(Setting::kLinkToken).isEmpty());
    const size_t polls = world.poll.Count("GET", kWxPoll);
    Settle();
    EXPECT_EQ(world.poll.Count("GET", kWxPoll), polls);
  });
}

TEST(WechatLoginPageTest, AskedForAMobileNumberItHandsOverToTheBindingPage) {
  InChild([](const std::string&) {
    QrWorld world;
    cloud_peer::ScriptWechatStates(world.poll, {405}, "AC2");
    world.account.SetReply("GET", QrWorld::TokenPath(), 200, R"({"code":40012109})");
    auto* page = new WechatLoginPage;
    Host host(page);
    page->SetRequestContext(world.context);
    page->SetPollInterval(20);
    QSignalSpy logged_in(page, &WechatLoginPage::LoggedIn);
    QSignalSpy bind(page, &WechatLoginPage::BindMobileRequested);
    ASSERT_TRUE(ShowAndWait(host.window));
    ASSERT_TRUE(Turn([&] { return bind.count() == 1; }));
    EXPECT_EQ(page->GetState(), WechatLoginPage::State::kNeedBind);
    EXPECT_EQ(logged_in.count(), 0);
    EXPECT_EQ(Session()->GetWxSessionId(), "S1");
    EXPECT_TRUE(Setting(Setting::kLinkToken).isEmpty());
    Settle();
    EXPECT_EQ(bind.count(), 1);
    EXPECT_EQ(world.poll.Count("GET", kWxPoll), 1u);
  });
}

struct WxFinalCase {
  const char* name;
  int errcode;
  WechatLoginPage::State state;
  const char* text;
};

// Named in the test lists by its case.
void PrintTo(const WxFinalCase& c, std::ostream* os) { *os << c.name; }

class WechatFinalStateTest : public ::testing::TestWithParam<WxFinalCase> {};

TEST_P(WechatFinalStateTest, StopsPollingAndReturnAsksForANewQrCode) {
  const WxFinalCase c = GetParam();
  InChild([c](const std::string&) {
    QrWorld world;
    world.poll.SetReply("GET", kWxPoll, 200, cloud_peer::WechatPollAnswer(c.errcode), "text/javascript");
    auto* page = new WechatLoginPage;
    Host host(page);
    page->SetRequestContext(world.context);
    page->SetPollInterval(20);
    ASSERT_TRUE(ShowAndWait(host.window));
    ASSERT_TRUE(Turn([&] { return page->GetState() == c.state; }));
    EXPECT_EQ(Label(*page, "wechat_status")->text(), T("WechatLoginPage", c.text));
    QPushButton* refresh = Button(*page, "wechat_refresh");
    ASSERT_TRUE(refresh->isVisible());
    Settle();
    EXPECT_EQ(world.poll.Count("GET", kWxPoll), 1u);
    world.poll.SetReply("GET", kWxPoll, 200, cloud_peer::WechatPollAnswer(408), "text/javascript");
    QTest::keyClick(page, Qt::Key_Return);
    ASSERT_TRUE(Turn([&] { return world.poll.Count("GET", kWxPoll) >= 2; }));
    EXPECT_EQ(world.account.Count("GET", kWxQr), 2u);
    EXPECT_EQ(page->GetState(), WechatLoginPage::State::kWaiting);
    EXPECT_FALSE(refresh->isVisible());
  });
}

INSTANTIATE_TEST_SUITE_P(
    States, WechatFinalStateTest,
    ::testing::Values(WxFinalCase{"Cancelled", 403, WechatLoginPage::State::kCancelled, "The login was cancelled in WeChat"},
                      WxFinalCase{"Expired", 402, WechatLoginPage::State::kExpired,
                                  "The QR code has expired. Refresh it to try again."},
                      WxFinalCase{"ExpiredOther", 666, WechatLoginPage::State::kExpired,
                                  "The QR code has expired. Refresh it to try again."}),
    [](const ::testing::TestParamInfo<WxFinalCase>& info) { return std::string(info.param.name); });

struct WxBad {
  const char* name;
  std::function<void(QrWorld&)> serve;
  const char* context;
  const char* message;
};

// Named in the test lists by its case.
void PrintTo(const WxBad& c, std::ostream* os) { *os << c.name; }

class WechatBadAnswerTest : public ::testing::TestWithParam<WxBad> {};

TEST_P(WechatBadAnswerTest, ShowsAMessageAndNeverLogsIn) {
  const WxBad c = GetParam();
  InChild([c](const std::string&) {
    QrWorld world;
    c.serve(world);
    auto* page = new WechatLoginPage;
    Host host(page);
    page->SetRequestContext(world.context);
    page->SetPollInterval(20);
    QSignalSpy logged_in(page, &WechatLoginPage::LoggedIn);
    ASSERT_TRUE(ShowAndWait(host.window));
    ASSERT_TRUE(Turn([&] { return page->GetState() == WechatLoginPage::State::kFailed; }));
    QLabel* message = Label(*page, "wechat_message");
    EXPECT_TRUE(message->isVisible());
    EXPECT_EQ(message->text(), T(c.context, c.message));
    EXPECT_EQ(message->textFormat(), Qt::PlainText);
    EXPECT_TRUE(Button(*page, "wechat_refresh")->isVisible());
    Settle();
    EXPECT_EQ(logged_in.count(), 0);
    EXPECT_EQ(Session()->GetToken(), nullptr);
    EXPECT_TRUE(Setting(Setting::kLinkToken).isEmpty());
  });
}

INSTANTIATE_TEST_SUITE_P(
    Answers, WechatBadAnswerTest,
    ::testing::Values(
        WxBad{"RedirectNotJson", [](QrWorld& w) { w.account.SetReply("GET", kWxQr, 200, "oops"); }, "ScanLoginPage",
              "The login service sent an answer that cannot be read"},
        WxBad{"RedirectServerError", [](QrWorld& w) { w.account.SetReply("GET", kWxQr, 500, "{}"); }, "ScanLoginPage",
              "The login service is not available, try again later"},
        WxBad{"PageWithoutMarker",
              [](QrWorld& w) { w.open.SetReply("GET", kWxPage, 200, "<html>nothing</html>", "text/html"); },
              "ScanLoginPage", "The login service sent an answer that cannot be read"},
        WxBad{"PictureNotAnImage",
              [](QrWorld& w) {
                w.open.SetReply("GET", std::string("/connect/qrcode/") + cloud_peer::kWechatQrId, 200,
                                cloud_peer::WechatQrPicture(), "image/png");
              },
              "WechatLoginPage", "WeChat sent a QR code that is not a picture"},
        WxBad{"AuthCodeWithMarkup",
              [](QrWorld& w) { cloud_peer::ScriptWechatStates(w.poll, {405}, "<b>&x=1"); }, "ScanLoginPage",
              "The login service sent an answer that cannot be read"},
        WxBad{"TokenServerError",
              [](QrWorld& w) {
                cloud_peer::ScriptWechatStates(w.poll, {405}, "AC3");
                w.account.SetReply("GET", QrWorld::TokenPath(), 503, "{}");
              },
              "ScanLoginPage", "The login service is not available, try again later"},
        WxBad{"SessionFails",
              [](QrWorld& w) {
                cloud_peer::ScriptWechatStates(w.poll, {405}, "AC3");
                w.account.SetReply("GET", kSession, 500, "{}");
              },
              "ScanLoginPage", "No login session could be started, try again"}),
    [](const ::testing::TestParamInfo<WxBad>& info) { return std::string(info.param.name); });

// --- Both pages: leaving and closing -----------------------------------

struct InFlight {
  const char* name;
  bool wechat;
  TestCloud* (*cloud)(QrWorld&);
  const char* method;
  // Read in the child: the origins are fixed at their first read.
  std::function<std::string()> path;
  // Answers before the held one (a final scan or WeChat state for the token
  // steps).
  std::function<void(QrWorld&)> serve;
};

// Named in the test lists by its case.
void PrintTo(const InFlight& c, std::ostream* os) { *os << c.name; }

TestCloud* Account(QrWorld& w) { return &w.account; }
TestCloud* Open(QrWorld& w) { return &w.open; }
TestCloud* Poll(QrWorld& w) { return &w.poll; }

class QrLoginCancelTest : public ::testing::TestWithParam<InFlight> {};

// Each request of the pages is held by its cloud while the dialog closes;
// its answer afterwards changes nothing.
TEST_P(QrLoginCancelTest, ClosingTheDialogDropsTheRequestInFlight) {
  const InFlight c = GetParam();
  InChild([c](const std::string&) {
    QrWorld world;
    if (c.serve) c.serve(world);
    TestCloud* cloud = c.cloud(world);
    const std::string path = c.path();
    cloud->SetMode(c.method, path, TestCloud::Mode::kStall);
    LoginDialog dialog;
    dialog.SetRequestContext(world.context);
    QSignalSpy logged_in(Session(), &LinkSessionData::LoginStatusChanged);
    const auto token_before = Session()->GetToken();
    ASSERT_TRUE(ShowAndWait(dialog));
    QWidget* page = nullptr;
    if (c.wechat) {
      dialog.GetWechatLoginPage()->SetPollInterval(20);
      dialog.ShowWechatLoginPage();
      page = dialog.GetWechatLoginPage();
    } else {
      dialog.GetScanLoginPage()->SetPollInterval(20);
      dialog.ShowScanLoginPage();
      page = dialog.GetScanLoginPage();
    }
    if (path == kRefresh) {
      ASSERT_TRUE(Turn([&] { return dialog.GetScanLoginPage()->GetState() == ScanLoginPage::State::kExpired; }));
      Button(*page, "scan_refresh")->click();
    }
    ASSERT_TRUE(Turn([&] { return cloud->Held(c.method, path) == 1; })) << path;
    EXPECT_TRUE(page->isVisible());
    const size_t before = world.account.Requests().size() + world.open.Requests().size() + world.poll.Requests().size();
    dialog.hide();
    cloud->Release(c.method, path);
    ASSERT_TRUE(Turn([&] { return cloud->Held(c.method, path) == 0; }));
    Settle(500);
    const size_t after = world.account.Requests().size() + world.open.Requests().size() + world.poll.Requests().size();
    EXPECT_EQ(after, before) << "a request followed the dropped answer";
    EXPECT_EQ(logged_in.count(), 0);
    EXPECT_EQ(Session()->GetLoginStatus(), kLoggedOut);
    EXPECT_TRUE(Setting(Setting::kLinkToken).isEmpty());
    EXPECT_EQ(Session()->GetToken(), token_before);
    if (c.wechat) {
      EXPECT_EQ(dialog.GetWechatLoginPage()->GetState(), WechatLoginPage::State::kIdle);
    } else {
      EXPECT_EQ(dialog.GetScanLoginPage()->GetState(), ScanLoginPage::State::kIdle);
    }
  });
}

INSTANTIATE_TEST_SUITE_P(
    Requests, QrLoginCancelTest,
    ::testing::Values(
        InFlight{"ScanCreate", false, Account, "POST", [] { return std::string(kCreate); }, nullptr},
        InFlight{"ScanRefresh", false, Account, "POST", [] { return std::string(kRefresh); },
                 [](QrWorld& w) {
                   // The expired code is refreshed at the second showing.
                   w.account.SetReply("GET", cloud_peer::ScanStatusPath(cloud_peer::kCreatedQrCodeId), 200,
                                      cloud_peer::ScanStatusReply("EXPIRED"));
                 }},
        InFlight{"ScanPoll", false, Account, "GET",
                 [] { return cloud_peer::ScanStatusPath(cloud_peer::kCreatedQrCodeId); }, nullptr},
        InFlight{"ScanTokenRefresh", false, Account, "POST", [] { return std::string(kTokenRefresh); },
                 [](QrWorld& w) {
                   w.account.SetReply("GET", cloud_peer::ScanStatusPath(cloud_peer::kCreatedQrCodeId), 200,
                                      cloud_peer::ScanStatusReply("AUTHORIZED"));
                 }},
        InFlight{"WechatRedirect", true, Account, "GET", [] { return std::string(kWxQr); }, nullptr},
        InFlight{"WechatPage", true, Open, "GET", [] { return std::string(kWxPage); }, nullptr},
        InFlight{"WechatPicture", true, Open, "GET",
                 [] { return std::string("/connect/qrcode/") + cloud_peer::kWechatQrId; }, nullptr},
        InFlight{"WechatPoll", true, Poll, "GET", [] { return std::string(kWxPoll); }, nullptr},
        InFlight{"WechatSession", true, Account, "GET", [] { return std::string(kSession); },
                 [](QrWorld& w) { cloud_peer::ScriptWechatStates(w.poll, {405}, "AC4"); }},
        InFlight{"WechatToken", true, Account, "GET", [] { return QrWorld::TokenPath(); },
                 [](QrWorld& w) { cloud_peer::ScriptWechatStates(w.poll, {405}, "AC4"); }}),
    [](const ::testing::TestParamInfo<InFlight>& info) { return std::string(info.param.name); });

// --- In the dialog --------------------------------------------------------

// Every button and label the page shows has an object name and an accessible name.
void ExpectNamedControls(QWidget* page) {
  for (QWidget* w : page->findChildren<QWidget*>()) {
    if (!qobject_cast<QPushButton*>(w) && !qobject_cast<QLabel*>(w)) continue;
    if (!w->isVisibleTo(page)) continue;
    EXPECT_FALSE(w->objectName().isEmpty()) << w->metaObject()->className() << " in " << page->objectName().toStdString();
    EXPECT_FALSE(w->accessibleName().isEmpty()) << w->objectName().toStdString();
  }
}

TEST(QrLoginDialogTest, TheTabsShowTheQrPagesAndAScanLoginEndsSignedIn) {
  InChild([](const std::string&) {
    QrWorld world;
    world.account.SetReply("GET", "/api/auth/user/company/info", 200,
                           R"({"code":200,"data":[{"identityType":1,"identityId":"A1","companyName":"Co",)"
                           R"("shortName":"C","logo":"","companyId":"c1"}]})");
    const std::string status = cloud_peer::ScanStatusPath(cloud_peer::kCreatedQrCodeId);
    cloud_peer::ScriptScanStates(world.account, cloud_peer::kCreatedQrCodeId, {"SCANNED", "AUTHORIZED"}, true);
    LoginDialog dialog;
    dialog.SetRequestContext(world.context);
    dialog.GetScanLoginPage()->SetPollInterval(20);
    dialog.GetWechatLoginPage()->SetPollInterval(20);
    ASSERT_TRUE(ShowAndWait(dialog));
    EXPECT_EQ(world.account.Count("POST", kCreate), 0u) << "the scan page asks only once shown";

    dialog.GetWayTab(LoginDialog::kScanWay)->click();
    EXPECT_EQ(dialog.CurrentPage(), dialog.GetScanLoginPage());
    ASSERT_TRUE(Turn([&] { return world.account.Held("GET", status) == 1; }));
    ExpectNamedControls(dialog.GetScanLoginPage());
    WaitLaidOut(dialog);
    testsupport::SaveDialogScreenshot(&dialog, "account", "scan_login");

    // The WeChat tab leaves the scan page: its poll is dropped.
    dialog.GetWayTab(LoginDialog::kWechatWay)->click();
    EXPECT_EQ(dialog.CurrentPage(), dialog.GetWechatLoginPage());
    EXPECT_FALSE(dialog.GetScanLoginPage()->isVisible());
    ASSERT_TRUE(Turn([&] { return dialog.GetWechatLoginPage()->GetState() == WechatLoginPage::State::kWaiting; }));
    ExpectNamedControls(dialog.GetWechatLoginPage());
    WaitLaidOut(dialog);
    testsupport::SaveDialogScreenshot(&dialog, "account", "wechat_login");
    world.account.Release("GET", status);
    Settle();
    EXPECT_EQ(dialog.GetScanLoginPage()->GetState(), ScanLoginPage::State::kIdle);

    // Back on the scan tab the held code is refreshed and the login ends signed in.
    world.account.SetReply("GET", cloud_peer::ScanStatusPath(cloud_peer::kRefreshedQrCodeId), 200,
                           cloud_peer::ScanStatusReply("AUTHORIZED"));
    dialog.GetWayTab(LoginDialog::kScanWay)->click();
    ASSERT_TRUE(Turn([&] { return Session()->GetLoginStatus() == kLoggedIn && dialog.isHidden(); }));
    EXPECT_EQ(world.account.Count("POST", kRefresh), 1u);
    EXPECT_GE(world.account.Count("GET", "/api/auth/user/info"), 1u);
    ASSERT_NE(Session()->GetUserInfo(), nullptr);
    EXPECT_FALSE(Setting(Setting::kLinkToken).isEmpty());
  });
}

TEST(QrLoginDialogTest, AWechatLoginThatNeedsAMobileNumberShowsTheBindingPage) {
  InChild([](const std::string&) {
    QrWorld world;
    cloud_peer::ScriptWechatStates(world.poll, {405}, "AC7");
    world.account.SetReply("GET", QrWorld::TokenPath(), 200, R"({"code":40012109})");
    LoginDialog dialog;
    dialog.SetRequestContext(world.context);
    dialog.GetWechatLoginPage()->SetPollInterval(20);
    ASSERT_TRUE(ShowAndWait(dialog));
    dialog.ShowWechatLoginPage();
    ASSERT_TRUE(Turn([&] { return dialog.CurrentPage() == static_cast<QWidget*>(dialog.GetWechatBindPage()); }));
    EXPECT_TRUE(dialog.GetWechatBindPage()->isVisible());
    EXPECT_FALSE(dialog.GetWechatLoginPage()->isVisible());
    EXPECT_EQ(Session()->GetLoginStatus(), kLoggedOut);
    EXPECT_EQ(Session()->GetWxSessionId(), "S1");
  });
}

// --- Every text whole, in every language -------------------------------

class LoginTextsWhole : public ::testing::TestWithParam<const char*> {};

// An organisation's and a user's name of 60 characters, wider than a row.
const char kLongTeam[] = "Conference Hall East Wing, Third Floor, Building C, Panel 07";
static_assert(sizeof(kLongTeam) - 1 == 60);
const char kLongUser[] = "Maximiliane Theodora Wilhelmina von Hohenzollern-Sigmaringen";
static_assert(sizeof(kLongUser) - 1 == 60);

// How far the page's middle is from the middle of the dialog's page area.
int OffMiddle(QWidget& dialog, QWidget* page) {
  auto* stack = dialog.findChild<QStackedWidget*>(QStringLiteral("login_pages"));
  if (!stack) return 1000;
  return std::abs(page->mapToGlobal(page->rect().center()).x() - stack->mapToGlobal(stack->rect().center()).x());
}

// Each page of the login dialog (mobile number, scan code, WeChat, the
// binding page, the organisations with a 60-character name) and the user
// panel with 60-character names: every text whole at its widget's width and
// height (a long title wraps, a long name elides with its whole text as the
// tool tip), each page in the middle of the dialog and within it.
TEST_P(LoginTextsWhole, EveryPageOfTheLoginDialogAndTheUserPanel) {
  const std::string language = GetParam();
  ChildOptions options;
  options.lang = language;
  InChild(options, [language](const std::string&) {
    QrWorld world;
    LoginDialog dialog;
    dialog.SetRequestContext(world.context);
    dialog.GetScanLoginPage()->SetPollInterval(60000);
    dialog.GetWechatLoginPage()->SetPollInterval(60000);
    ASSERT_TRUE(ShowAndWait(dialog));
    const QString lang = QString::fromStdString(language);
    const auto check = [&](LoginPageBase* page, const char* name, const char* english_title) {
      SCOPED_TRACE(name);
      ASSERT_TRUE(Turn([&] { return page->isVisible(); }));
      WaitLaidOut(dialog);
      testsupport::SaveScreenshot(&dialog, "login_texts_whole", lang + QLatin1Char('_') + QLatin1String(name));
      if (language != "en") {
        EXPECT_NE(page->Title(), QString::fromLatin1(english_title)) << "not translated";
      }
      const QStringList cut = testsupport::CutControlTexts(&dialog);
      EXPECT_TRUE(cut.isEmpty()) << cut.join('\n').toStdString();
      auto* title = page->findChild<QLabel*>(QStringLiteral("page_title"));
      ASSERT_NE(title, nullptr);
      // The title's lines within the label, the label within the page.
      EXPECT_GE(title->height(), title->heightForWidth(title->width())) << title->text().toStdString();
      EXPECT_LE(title->fontMetrics()
                    .boundingRect(QRect(0, 0, title->width(), 10000), Qt::TextWordWrap, title->text())
                    .width(),
                title->width())
          << title->text().toStdString();
      EXPECT_TRUE(page->rect().contains(QRect(title->mapTo(page, QPoint()), title->size())));
      EXPECT_LE(OffMiddle(dialog, page), 1) << title->text().toStdString();
      EXPECT_TRUE(dialog.rect().contains(QRect(page->mapTo(&dialog, QPoint()), page->size())));
    };
    check(dialog.GetLoginPage(), "mobile", "Log in with mobile number");
    dialog.ShowScanLoginPage();
    ASSERT_TRUE(Turn([&] { return dialog.GetScanLoginPage()->GetState() == ScanLoginPage::State::kWaiting; }));
    check(dialog.GetScanLoginPage(), "scan", "Scan to log in");
    dialog.ShowWechatLoginPage();
    ASSERT_TRUE(Turn([&] { return dialog.GetWechatLoginPage()->GetState() == WechatLoginPage::State::kWaiting; }));
    check(dialog.GetWechatLoginPage(), "wechat", "Log in with WeChat");
    dialog.ShowWechatBindPage();
    check(dialog.GetWechatBindPage(), "bind", "Bind your mobile number");

    Session()->SetTeamsInfo(
        {std::make_shared<LinkSessionTeam>(
             LinkSessionTeam{true, "T0", "c0", "cc0", "", QString::fromLatin1(kLongTeam), "s"}),
         std::make_shared<LinkSessionTeam>(LinkSessionTeam{true, "T1", "c1", "cc1", "", "Co", "C"})});
    dialog.ShowTeamPage();
    check(dialog.GetTeamPage(), "teams", "Choose your organization");
    const std::vector<QPushButton*> rows = dialog.GetTeamPage()->Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_TRUE(rows[0]->text().endsWith(QChar(0x2026))) << rows[0]->text().toStdString();
    EXPECT_TRUE(QString::fromLatin1(kLongTeam).startsWith(rows[0]->text().chopped(1)));
    EXPECT_EQ(rows[0]->toolTip(), QString::fromLatin1(kLongTeam));
    EXPECT_EQ(rows[1]->text(), QStringLiteral("Co"));
    dialog.hide();

    // The user panel, signed in with long names and with short ones.
    Session()->SetLoginStatus(kLoggedIn);
    for (const bool long_names : {true, false}) {
      SCOPED_TRACE(long_names ? "long names" : "short names");
      const QString user_name = long_names ? QString::fromLatin1(kLongUser) : QStringLiteral("Ann");
      const QString team_name = long_names ? QString::fromLatin1(kLongTeam) : QStringLiteral("Co");
      auto user = std::make_shared<LinkSessionUser>();
      user->user_id = "u";
      user->display_name = user_name;
      Session()->SetUserInfo(user);
      Session()->SetTeamsInfo(
          {std::make_shared<LinkSessionTeam>(LinkSessionTeam{true, "X1", "c", "cc", "", team_name, "o"})});
      Session()->SetCurrentTeam("X1");
      UserInfoPanel panel;
      panel.Refresh(false);
      ASSERT_TRUE(ShowAndWait(panel));
      QCoreApplication::processEvents();
      testsupport::SaveScreenshot(&panel, "login_texts_whole", lang + (long_names ? "_panel_long" : "_panel"));
      const QStringList cut = testsupport::CutControlTexts(&panel);
      EXPECT_TRUE(cut.isEmpty()) << cut.join('\n').toStdString();
      for (const auto& [object, whole] :
           {std::pair<const char*, QString>{"user_name", user_name}, {"user_team", team_name}}) {
        SCOPED_TRACE(object);
        QLabel* label = Label(panel, object);
        ASSERT_NE(label, nullptr);
        ASSERT_TRUE(label->isVisible());
        EXPECT_EQ(label->accessibleName(), whole);
        if (long_names) {
          EXPECT_TRUE(label->text().endsWith(QChar(0x2026))) << label->text().toStdString();
          EXPECT_TRUE(whole.startsWith(label->text().chopped(1))) << label->text().toStdString();
          EXPECT_EQ(label->toolTip(), whole);
        } else {
          EXPECT_EQ(label->text(), whole);
          EXPECT_TRUE(label->toolTip().isEmpty());
        }
        // The line within the panel's body.
        EXPECT_LE(label->mapTo(&panel, QPoint(label->width(), 0)).x(), panel.width());
        EXPECT_LE(label->sizeHint().width(), label->width()) << label->text().toStdString();
      }
      panel.hide();
    }
  });
}

INSTANTIATE_TEST_SUITE_P(Languages, LoginTextsWhole,
                         ::testing::Values("en", "de", "ru", "es", "fr", "it", "pt", "pl", "id", "vi", "ko", "th", "ja",
                                           "zh_CN", "zh_HK", "zh_TW"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// --- Keys, focus, hints and a steady layout ------------------------------

// A page of the dialog brought to where its main button is offered.
struct KeyPage {
  const char* name;
  // Scripts the clouds before the dialog opens.
  std::function<void(QrWorld&)> serve;
  // Shows the page and waits for its state; the page.
  std::function<LoginPageBase*(LoginDialog&)> show;
  const char* main;
};

// Named in the test lists by its case.
void PrintTo(const KeyPage& c, std::ostream* os) { *os << c.name; }

// The number, the code and (on the login page) the tick.
void FillFields(LoginPageBase* page) {
  for (QLineEdit* field : page->findChildren<QLineEdit*>()) {
    field->setText(field->objectName() == QLatin1String("mobile_number") ? QStringLiteral("13812345678")
                                                                         : QStringLiteral("123456"));
  }
  if (auto* login = qobject_cast<LoginPage*>(page)) {
    if (!login->Agreement()->IsChecked()) login->Agreement()->findChild<QPushButton*>()->click();
  }
}

const KeyPage kKeyPages[] = {
    {"MobileNumber", nullptr,
     [](LoginDialog& d) -> LoginPageBase* {
       d.ShowMobileLoginPage();
       FillFields(d.GetLoginPage());
       return d.GetLoginPage();
     },
     "login_button"},
    {"Binding", nullptr,
     [](LoginDialog& d) -> LoginPageBase* {
       d.ShowWechatBindPage();
       FillFields(d.GetWechatBindPage());
       return d.GetWechatBindPage();
     },
     "bind_button"},
    {"ScanExpired",
     [](QrWorld& w) {
       w.account.SetReply("GET", cloud_peer::ScanStatusPath(cloud_peer::kCreatedQrCodeId), 200,
                          cloud_peer::ScanStatusReply("EXPIRED"));
     },
     [](LoginDialog& d) -> LoginPageBase* {
       d.GetScanLoginPage()->SetPollInterval(20);
       d.ShowScanLoginPage();
       if (!Turn([&] { return d.GetScanLoginPage()->GetState() == ScanLoginPage::State::kExpired; })) return nullptr;
       return d.GetScanLoginPage();
     },
     "scan_refresh"},
    {"WechatExpired",
     [](QrWorld& w) { w.poll.SetReply("GET", kWxPoll, 200, cloud_peer::WechatPollAnswer(402), "text/javascript"); },
     [](LoginDialog& d) -> LoginPageBase* {
       d.GetWechatLoginPage()->SetPollInterval(20);
       d.ShowWechatLoginPage();
       if (!Turn([&] { return d.GetWechatLoginPage()->GetState() == WechatLoginPage::State::kExpired; }))
         return nullptr;
       return d.GetWechatLoginPage();
     },
     "wechat_refresh"},
};

class LoginKeysTest : public ::testing::TestWithParam<KeyPage> {};

// The controls that take the focus by Tab, shown and enabled.
std::vector<QWidget*> FocusableControls(QWidget* root) {
  std::vector<QWidget*> out;
  for (QWidget* w : root->findChildren<QWidget*>()) {
    if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(root) && w->isEnabled() && !w->focusProxy()) {
      out.push_back(w);
    }
  }
  return out;
}

QString Describe(QWidget* w) {
  return QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + w->objectName();
}

// The widget and a few pixels around it, as the dialog shows them.
QImage Around(QWidget& dialog, QWidget* w) {
  QCoreApplication::processEvents();
  const QRect rect = QRect(w->mapTo(&dialog, QPoint()), w->size()).adjusted(-3, -3, 3, 3);
  return dialog.grab(rect).toImage();
}

// Return and keypad Enter with any control of the page focused press the
// page's main button (Get code asks for the code, with Space too); Shift+Return
// presses nothing; every control of the page and the tabs shows its focus.
TEST_P(LoginKeysTest, ReturnPressesTheMainButtonFromEveryControlAndTheFocusShows) {
  const KeyPage c = GetParam();
  InChild([c](const std::string&) {
    // A caret that does not blink: what changes with the focus is the look.
    QApplication::setCursorFlashTime(0);
    QrWorld world;
    if (c.serve) c.serve(world);
    LoginDialog dialog;
    dialog.SetRequestContext(world.context);
    ASSERT_TRUE(ShowAndWait(dialog));
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    LoginPageBase* page = c.show(dialog);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(Turn([&] { return page->isVisible(); }));
    auto* main = page->findChild<QPushButton*>(QString::fromLatin1(c.main));
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(main->isVisible());
    ASSERT_TRUE(main->isEnabled());
    // Only the presses are counted: what the buttons do is their own cases'.
    std::map<QAbstractButton*, std::unique_ptr<QSignalSpy>> clicks;
    for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
      QObject::disconnect(button, &QAbstractButton::clicked, nullptr, nullptr);
      clicks[button] = std::make_unique<QSignalSpy>(button, &QAbstractButton::clicked);
    }
    const auto pressed = [&] {
      std::map<QString, int> out;
      for (const auto& [button, spy] : clicks) {
        if (spy->count() > 0) out[button->objectName()] = spy->count();
        spy->clear();
      }
      return out;
    };
    const std::vector<QWidget*> controls = FocusableControls(page);
    ASSERT_GE(controls.size(), 1u);
    bool saw_get_code = false;
    for (QWidget* control : controls) {
      SCOPED_TRACE(Describe(control).toStdString());
      control->setFocus(Qt::TabFocusReason);
      ASSERT_TRUE(control->hasFocus());
      pressed();
      QTest::keyClick(control, Qt::Key_Return, Qt::ShiftModifier);
      EXPECT_TRUE(pressed().empty()) << "Shift+Return";
      QTest::keyClick(control, Qt::Key_Return);
      QTest::keyClick(control, Qt::Key_Enter, Qt::KeypadModifier);
      const bool get_code = control->objectName() == QLatin1String("get_code");
      saw_get_code = saw_get_code || get_code;
      const QString expected = get_code ? QStringLiteral("get_code") : QString::fromLatin1(c.main);
      EXPECT_EQ(pressed(), (std::map<QString, int>{{expected, 2}}));
      if (get_code) {
        QTest::keyClick(control, Qt::Key_Space);
        EXPECT_EQ(pressed(), (std::map<QString, int>{{expected, 1}}));
      }
    }
    EXPECT_EQ(saw_get_code, page != dialog.GetScanLoginPage() && page != dialog.GetWechatLoginPage());

    // The focus shows: each control looks otherwise focused than not.
    std::vector<QWidget*> looked_at = controls;
    if (page->isAncestorOf(dialog.GetLoginWays()) || dialog.GetLoginWays()->isAncestorOf(page)) {
      for (auto way : {LoginDialog::kMobileWay, LoginDialog::kScanWay, LoginDialog::kWechatWay}) {
        looked_at.push_back(dialog.GetWayTab(way));
      }
    }
    for (QWidget* control : looked_at) {
      SCOPED_TRACE(Describe(control).toStdString());
      // The focus elsewhere, on a control that does not touch this one.
      QWidget* other = control == looked_at.front() ? looked_at.back() : looked_at.front();
      other->setFocus(Qt::TabFocusReason);
      ASSERT_FALSE(control->hasFocus());
      const QImage unfocused = Around(dialog, control);
      control->setFocus(Qt::TabFocusReason);
      ASSERT_TRUE(control->hasFocus());
      const QImage focused = Around(dialog, control);
      EXPECT_NE(unfocused, focused) << "the focus does not show";
    }
    testsupport::SaveScreenshot(&dialog, "login_keys", QString::fromLatin1(c.name));
  });
}

INSTANTIATE_TEST_SUITE_P(Pages, LoginKeysTest, ::testing::ValuesIn(kKeyPages),
                         [](const ::testing::TestParamInfo<KeyPage>& info) { return std::string(info.param.name); });

// The darkest grey of an empty field's picture: its hint.
int DarkestGrey(QLineEdit* field) {
  const QImage image = field->grab().toImage();
  int darkest = 255;
  for (int y = 2; y < image.height() - 2; ++y) {
    for (int x = 2; x < image.width() - 2; ++x) darkest = std::min(darkest, qGray(image.pixel(x, y)));
  }
  return darkest;
}

// Every field of the dialog shows its hint in the connect page's grey (black
// at 30 %), not in the typed text's colour.
TEST(LoginDialogLookTest, EveryFieldsHintIsGrey) {
  InChild([](const std::string&) {
    LoginDialog dialog;
    ASSERT_TRUE(ShowAndWait(dialog));
    int fields = 0;
    for (auto show : {&LoginDialog::ShowMobileLoginPage, &LoginDialog::ShowWechatBindPage}) {
      (dialog.*show)();
      QWidget* page = dialog.CurrentPage();
      ASSERT_TRUE(Turn([&] { return page->isVisible(); }));
      for (QLineEdit* field : page->findChildren<QLineEdit*>()) {
        SCOPED_TRACE(field->objectName().toStdString());
        ++fields;
        EXPECT_FALSE(field->placeholderText().isEmpty());
        field->clear();
        field->clearFocus();
        field->ensurePolished();
        EXPECT_EQ(field->palette().color(QPalette::Active, QPalette::PlaceholderText), QColor(0, 0, 0, 0x4D));
        EXPECT_EQ(field->palette().color(QPalette::Inactive, QPalette::PlaceholderText), QColor(0, 0, 0, 0x4D));
        // Drawn: 30 % black on white is grey 179; the typed colour would be near black.
        const int hint = DarkestGrey(field);
        EXPECT_GE(hint, 160);
        EXPECT_LE(hint, 200);
        field->setText(QStringLiteral("13812345678"));
        EXPECT_LT(DarkestGrey(field), 80) << "typed text is dark";
        field->clear();
      }
    }
    EXPECT_EQ(fields, 4);
  });
}

// A message coming and going moves no button: the Log in and Bind buttons
// keep their place for the longest message and for none.
TEST(LoginDialogLookTest, AMessageMovesNoButton) {
  InChild([](const std::string&) {
    LoginDialog dialog;
    ASSERT_TRUE(ShowAndWait(dialog));
    struct Row {
      void (LoginDialog::*show)();
      LoginPageBase* page;
      QPushButton* button;
    };
    const Row rows[] = {
        {&LoginDialog::ShowMobileLoginPage, dialog.GetLoginPage(), dialog.GetLoginPage()->LoginButton()},
        {&LoginDialog::ShowWechatBindPage, dialog.GetWechatBindPage(), dialog.GetWechatBindPage()->BindButton()}};
    for (const Row& row : rows) {
      SCOPED_TRACE(row.page->objectName().toStdString());
      (dialog.*row.show)();
      ASSERT_TRUE(Turn([&] { return row.button->isVisible(); }));
      WaitLaidOut(dialog);
      const auto place = [&] { return QRect(row.button->mapTo(&dialog, QPoint()), row.button->size()); };
      const QRect before = place();
      const QSize dialog_size = dialog.size();
      row.page->ShowError(request::kClientError);
      ASSERT_FALSE(row.page->Message().isEmpty());
      WaitLaidOut(dialog);
      Settle(50);
      EXPECT_EQ(place(), before) << "with the message";
      const QStringList cut = testsupport::CutControlTexts(&dialog);
      EXPECT_TRUE(cut.isEmpty()) << cut.join('\n').toStdString();
      row.page->ShowError(request::kSuccess);
      ASSERT_TRUE(row.page->Message().isEmpty());
      Settle(50);
      EXPECT_EQ(place(), before) << "after the message";
      EXPECT_EQ(dialog.size(), dialog_size);
    }
  });
}

}  // namespace
