// The about dialog: its form and version text, the receiver's version after
// a connection to the test receiver, its buttons, and the hidden developer
// trigger that starts the statistics service and the debug server.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <memory>

#include "component/button/custom_push_button.h"
#include "controller/controller.h"
#include "controller/sdk_obj.h"
#include "device_info/protocol/device_info_offer.h"
#include "interrupt_dialog/about/about_dialog.h"
#include "survey_about_support.h"
#include "receiver/test_receiver.h"
#include "testsupport/cross_thread_spy.h"
#include "testsupport/wait.h"
#include "testsupport/widget_support.h"
#include "utils/app_utils.h"
#include "vexa/executor/executor.h"
#include "websocket_server/web_socket_server.h"

namespace {

using dlgtest::InChild;
using dlgtest::LogCount;
using dlgtest::UrlRecorder;
using testsupport::StyleValue;

template <typename T>
T* AboutChild(QWidget& w, const char* name) {
  return w.findChild<T*>(QString::fromLatin1(name));
}

QString ClientText() {
  return "Version: Oversea " + GetClientVersion() + "(" + GetCommitHash() + ")";
}

bool Pump(const std::function<bool()>& pred, int ms = 30000) {
  return QTest::qWaitFor(pred, ms);
}

QSharedPointer<Controller> MakeController() {
  return QSharedPointer<Controller>(new Controller("client-uuid", 0));
}

TEST(AboutDialogTest, FormAndClientVersion) {
  InChild([] {
    AboutDialog dialog;
    EXPECT_EQ(LogCount("controller is null"), 1u);
    EXPECT_EQ(LogCount("about version: " + ClientText().toStdString()), 1u);
    EXPECT_EQ(dialog.objectName(), "AboutDialog");
    EXPECT_EQ(dialog.minimumWidth(), 458);
    EXPECT_EQ(dialog.maximumWidth(), 458);
    auto* icon = AboutChild<QLabel>(dialog, "icon");
    EXPECT_EQ(icon->minimumSize(), QSize(52, 52));
    EXPECT_EQ(icon->maximumSize(), QSize(52, 52));
    ASSERT_FALSE(icon->pixmap(Qt::ReturnByValue).isNull());
    EXPECT_FALSE(icon->pixmap(Qt::ReturnByValue).isNull());
    EXPECT_EQ(AboutChild<QLabel>(dialog, "title")->text(), "About");
    EXPECT_EQ(AboutChild<QLabel>(dialog, "description")->text(), ClientText());
    EXPECT_EQ(AboutChild<QLabel>(dialog, "description")->width(), 352);
    struct Button {
      const char* name;
      const char* text;
    };
    for (const Button& b : {Button{"main_btn", "User experience plan"}, Button{"minor_btn", "Open source license"}}) {
      SCOPED_TRACE(b.name);
      auto* button = AboutChild<CustomPushButton>(dialog, b.name);
      EXPECT_EQ(button->text(), b.text);
      const QString sheet = button->styleSheet();
      EXPECT_EQ(StyleValue(sheet, "QPushButton", "min-width"), "154px");
      EXPECT_EQ(StyleValue(sheet, "QPushButton", "max-width"), "400px");
      EXPECT_EQ(StyleValue(sheet, "QPushButton", "max-height"), "36px");
      EXPECT_EQ(StyleValue(sheet, "QPushButton", "background-color"), "rgba(73,129,242,255)");
    }
    EXPECT_TRUE(AboutChild<QLabel>(dialog, "filings")->text().isEmpty());
    EXPECT_TRUE(AboutChild<QLabel>(dialog, "filings_2")->text().isEmpty());
    EXPECT_EQ(dialog.windowModality(), Qt::ApplicationModal);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    testsupport::SaveDialogScreenshot(&dialog, "about_survey", "about");
  });
}

// A receiver running the device-information offer, telling a version.
struct InfoReceiver {
  explicit InfoReceiver(const std::string& version) {
    executor = std::make_shared<vexa::v1::Executor>("Receiver");
    offer = std::make_shared<vexa::info::DeviceInfoOffer>(executor);
    offer->SetProperty("version", version);
    testpeer::ReceiverConfig config;
    config.executor = executor;
    config.services.push_back(std::make_shared<testpeer::ServiceAdapter>(offer));
    receiver = std::make_unique<testpeer::TestReceiver>(std::move(config));
    started = receiver->Start();
  }
  ~InfoReceiver() {
    receiver.reset();
    offer.reset();
  }
  std::shared_ptr<vexa::v1::Executor> executor;
  std::shared_ptr<vexa::info::DeviceInfoOffer> offer;
  std::unique_ptr<testpeer::TestReceiver> receiver;
  bool started = false;
};

TEST(AboutDialogTest, ReceiverVersionFollowsTheConnection) {
  struct Row {
    std::string version;
    bool shown;
  };
  const Row rows[] = {{"R.9.8.7", true}, {"<b>x</b>", true}, {"", false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.version);
    InChild([&] {
      auto controller = MakeController();
      InfoReceiver r(row.version);
      ASSERT_TRUE(r.started);
      auto sdk = controller->GetSdkObj();
      testsupport::CrossThreadSpy connected(sdk.get(), &SdkObj::Connected);
      ASSERT_TRUE(sdk->Connect(r.receiver->Ip(), r.receiver->Port()));
      ASSERT_TRUE(Pump([&] { return connected.count() == 1; }));
      ASSERT_EQ(connected.at(0).at(0).toInt(), 0);
      if (row.shown) { ASSERT_TRUE(Pump([&] { return sdk->GetRemoteDeviceVersion() == row.version; })); }

      AboutDialog dialog;
      dialog.SetController(controller);
      auto* description = AboutChild<QLabel>(dialog, "description");
      const std::string property = "set common property, key: receiver_app_version, value: " + row.version;
      const size_t properties = LogCount("set common property, key: receiver_app_version");
      const QString with_receiver = ClientText() + "\nReceiver: " + QString::fromStdString(row.version);
      emit controller->Connected(0);
      EXPECT_EQ(description->text(), row.shown ? with_receiver : ClientText());
      EXPECT_EQ(LogCount("set common property, key: receiver_app_version"), properties + (row.shown ? 1 : 0));
      if (row.shown) { EXPECT_EQ(LogCount(property), 1u); }
      if (row.version == "R.9.8.7") {
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        testsupport::SaveDialogScreenshot(&dialog, "about_survey", "about_receiver");
      }
      // Plain text: markup from the receiver shows literally.
      EXPECT_EQ(description->textFormat(), Qt::PlainText);
      emit controller->Disconnected();
      EXPECT_EQ(description->text(), ClientText());
      emit controller->Connected(-5);
      EXPECT_EQ(description->text(), ClientText());
      EXPECT_EQ(LogCount("set common property, key: receiver_app_version"), properties + (row.shown ? 1 : 0));
      // The release waits for every holder of the SDK object.
      sdk.reset();
      controller->ReleaseSdkObj();
    });
  }
}

TEST(AboutDialogTest, ButtonsHideTheDialogFirst) {
  InChild([] {
    UrlRecorder urls;
    AboutDialog dialog;
    bool visible_when_opened = true;
    QObject::connect(&urls, &QObject::objectNameChanged, [] {});
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    AboutChild<CustomPushButton>(dialog, "main_btn")->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(urls.urls.isEmpty());

    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    AboutChild<CustomPushButton>(dialog, "minor_btn")->click();
    visible_when_opened = dialog.isVisible();
    EXPECT_FALSE(visible_when_opened);
    ASSERT_EQ(urls.urls.size(), 1);
    const QString expected = "https://account.corvane.example/agreement?appCode=viv-azoduredira&type=1&index=6";
    EXPECT_EQ(urls.urls[0], expected);
    EXPECT_EQ(AboutDialog::LicenseUrl(), expected);
  });
}

void Press(QWidget* target, QEvent::Type type) {
  QMouseEvent event(type, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &event);
}

enum Step { kPress, kDoubleClick, kPause };

void Play(AboutDialog& dialog, QWidget* target, const std::vector<Step>& steps, int window_ms) {
  for (Step step : steps) {
    switch (step) {
      case kPress:
        Press(target, QEvent::MouseButtonPress);
        Press(target, QEvent::MouseButtonRelease);
        break;
      case kDoubleClick:
        Press(target, QEvent::MouseButtonPress);
        Press(target, QEvent::MouseButtonRelease);
        Press(target, QEvent::MouseButtonDblClick);
        Press(target, QEvent::MouseButtonRelease);
        break;
      case kPause:
        // The press timer fires in the event loop only.
        QTest::qWait(window_ms * 4);
        break;
    }
  }
  (void)dialog;
}

TEST(AboutDialogTest, PressesOnTheIconTriggerTheDebugPage) {
  struct Row {
    const char* name;
    const char* target;
    std::vector<Step> steps;
    bool triggers;
  };
  const std::vector<Row> rows = {
      {"five inside the window", "icon", {kPress, kPress, kPress, kPress, kPress}, true},
      {"four, a pause, one", "icon", {kPress, kPress, kPress, kPress, kPause, kPress}, false},
      {"two double-clicks and a press", "icon", {kDoubleClick, kDoubleClick, kPress}, true},
      {"five on a footer", "filings", {kPress, kPress, kPress, kPress, kPress}, false},
      {"five on the other footer", "filings_2", {kPress, kPress, kPress, kPress, kPress}, false},
  };
  constexpr int kWindow = 50;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    InChild([&] {
      WebSocketServer::SetDefaultPort(0);
      UrlRecorder urls;
      auto controller = MakeController();
      testsupport::CrossThreadSpy inits(controller.data(), &Controller::ServiceInitSuccess);
      AboutDialog dialog;
      dialog.SetPressWindowMs(kWindow);
      dialog.SetPageDelayMs(10);
      dialog.SetController(controller);
      dialog.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
      Play(dialog, AboutChild<QWidget>(dialog, row.target), row.steps, kWindow);
      if (!row.triggers) {
        QTest::qWait(kWindow * 4);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(LogCount("Trigger software backdoor"), 0u);
        EXPECT_TRUE(dialog.findChildren<WebSocketServer*>().isEmpty());
        EXPECT_TRUE(urls.urls.isEmpty());
        controller->ReleaseSdkObj();
        return;
      }
      EXPECT_FALSE(dialog.isVisible());
      EXPECT_EQ(LogCount("Trigger software backdoor"), 1u);
      const auto servers = dialog.findChildren<WebSocketServer*>();
      ASSERT_EQ(servers.size(), 1);
      ASSERT_NE(servers[0]->Port(), 0);
      EXPECT_EQ(LogCount("Controller call Start end"), 1u);
      EXPECT_TRUE(Pump([&] {
        for (const auto& args : inits.Records())
          if (args.at(0).value<ServiceClass>() == kStatistics) return true;
        return false;
      }));
      const QString page = QString("http://127.0.0.1:%1/").arg(servers[0]->Port());
      ASSERT_TRUE(Pump([&] { return urls.urls.size() == 1; }));
      EXPECT_EQ(urls.urls[0], page);

      // Again: the same server, started and opened again.
      dialog.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
      Play(dialog, AboutChild<QWidget>(dialog, "icon"), {kPress, kPress, kPress, kPress, kPress}, kWindow);
      EXPECT_EQ(dialog.findChildren<WebSocketServer*>(), servers);
      EXPECT_EQ(LogCount("Controller call Start end"), 2u);
      ASSERT_TRUE(Pump([&] { return urls.urls.size() == 2; }));
      EXPECT_EQ(urls.urls[1], page);
      controller->ReleaseSdkObj();
    });
  }
}

TEST(AboutDialogTest, TriggerWithoutControllerStopsAtItsFirstLine) {
  InChild([] {
    UrlRecorder urls;
    AboutDialog dialog;
    dialog.SetPageDelayMs(10);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const size_t nulls = LogCount("controller is null");
    Play(dialog, AboutChild<QWidget>(dialog, "icon"), {kPress, kPress, kPress, kPress, kPress}, 500);
    EXPECT_EQ(LogCount("Trigger software backdoor"), 1u);
    EXPECT_EQ(LogCount("controller is null"), nulls + 1);
    QTest::qWait(100);
    EXPECT_TRUE(dialog.findChildren<WebSocketServer*>().isEmpty());
    EXPECT_TRUE(urls.urls.isEmpty());
  });
}

}  // namespace
