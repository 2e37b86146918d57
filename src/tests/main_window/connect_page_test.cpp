// The main window's connect page against the test receiver: typed codes
// with Return, the connect dialog's progress, failure and cancel, and the
// safe-mode code typed into the code dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "app_test_support.h"
#include "controller/controller.h"
#include "event_report/event_report.h"
#include "interrupt_dialog/code_verify/code_verify_dialog.h"
#include "interrupt_dialog/code_verify/code_verify_input.h"
#include "interrupt_dialog/code_verify/code_verify_num.h"
#include "interrupt_dialog/connect_dialog.h"
#include "main_window/main_window.h"
#include "receiver/test_receiver.h"
#include "testsupport/cross_thread_spy.h"
#include "testsupport/widget_support.h"
#include "utils/app_switches.h"
#include "vexa/base/config.h"
#include "window_app.h"
#include "wispcode/pin_handler.h"

namespace {

using namespace std::chrono_literals;

bool Pump(const std::function<bool()>& pred) {
  const auto end = std::chrono::steady_clock::now() + 30s;
  while (!pred()) {
    if (std::chrono::steady_clock::now() > end) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

testpeer::ReceiverConfig SafeModeReceiver() { return testpeer::SafeModeConfig(7382); }

// The shown top-level window of the class, else any: the feature pages hold
// dialogs of the same classes as the main window's.
template <typename T>
T* TopLevel() {
  T* any = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* found = qobject_cast<T*>(w);
    if (found && found->isVisible()) return found;
    if (found && !any) any = found;
  }
  return any;
}

template <typename T>
T* Child(QWidget& parent, const char* name) {
  return parent.findChild<T*>(QString::fromLatin1(name));
}

QString Title(QWidget& dialog) { return Child<QWidget>(dialog, "title")->property("plainText").toString(); }
QString Description(QWidget& dialog) { return Child<QTextEdit>(dialog, "description")->toPlainText(); }

struct Page {
  Controller& controller;
  MainWindow& window;
  QLineEdit* edit;
};

// A shown main window with a controller and its services, in a child with
// fresh settings; the receiver's code is answered at once unless told not.
void InWindow(const std::function<void(Page&)>& body, bool answer_safe_code = true) {
  apptest::InFreshDataFolder([&](const std::string&) {
    windowtest::InApp([&](const QSharedPointer<Controller>& controller) {
      if (answer_safe_code) {
        QObject::connect(controller.data(), &Controller::RequestSafeCode, controller.data(),
                         [c = controller.data()] { c->CheckSafeModeCode(4321); });
      }
      {
        MainWindow window;
        window.SetController(controller);
        window.show();
        auto* edit = window.findChild<QLineEdit*>(QStringLiteral("pincode_edit"));
        ASSERT_NE(edit, nullptr);
        Page page{*controller, window, edit};
        body(page);
      }
    });
  });
}

// What the connect dialog showed when each step reached the main thread
// (after the window's own handling).
struct DialogRecord {
  std::vector<QString> titles;
  std::vector<QString> descriptions;
  std::vector<bool> shown;
  std::vector<int> steps;
  void Attach(Controller& controller) {
    QObject::connect(&controller, &Controller::Connecting, &controller, [this](connection::StepType step) {
      ConnectDialog* dialog = TopLevel<ConnectDialog>();
      titles.push_back(Title(*dialog));
      descriptions.push_back(Description(*dialog));
      shown.push_back(dialog->isVisible());
      steps.push_back(static_cast<int>(step));
    });
  }
};

TEST(ConnectPage, ATypedCodeAndReturnConnectsWithTheCodeUpperCased) {
  InWindow([](Page& page) {
    testpeer::TestReceiver receiver(SafeModeReceiver());
    ASSERT_TRUE(receiver.Start());
    const std::string code = wispcode::Pin8Handler().GeneratePin("127.0.0.1", 7382);
    const QString lower = QString::fromStdString(code).toLower();
    ASSERT_NE(lower, QString::fromStdString(code));
    DialogRecord record;
    record.Attach(page.controller);
    testsupport::CrossThreadSpy connected(&page.controller, &Controller::Connected);
    testsupport::SaveScreenshot(&page.window, "main_window", "connect_page_empty");
    QTest::keyClicks(page.edit, lower);
    EXPECT_EQ(page.edit->text(), lower);
    testsupport::SaveScreenshot(&page.window, "main_window", "connect_page_typed");
    QTest::keyClick(page.edit, Qt::Key_Return);
    ASSERT_TRUE(Pump([&] { return !record.steps.empty(); }));
    testsupport::SaveDialogScreenshot(TopLevel<ConnectDialog>(), "main_window", "connecting");
    ASSERT_TRUE(Pump([&] { return connected.count() == 1; }));
    EXPECT_EQ(connected.at(0).at(0).toInt(), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(record.titles.front(), "Connecting");
    EXPECT_EQ(record.descriptions.front(), "Establishing connection with IFPD device");
    EXPECT_TRUE(record.shown.front());
    EXPECT_FALSE(TopLevel<ConnectDialog>()->isVisible());
    EXPECT_EQ(page.controller.GetLastConnectInfo().code, code);
  });
}

TEST(ConnectPage, ThePageTakesOnlyLettersAndDigitsUpToEight) {
  InWindow([](Page& page) {
    QTest::keyClicks(page.edit, "ab-c d_1234567");
    EXPECT_EQ(page.edit->text(), "abcd1234");
    // An empty field starts nothing.
    page.edit->clear();
    testsupport::CrossThreadSpy steps(&page.controller, &Controller::Connecting);
    QTest::mouseClick(Child<QPushButton>(page.window, "connect_btn"), Qt::LeftButton);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    EXPECT_EQ(steps.count(), 0);
    EXPECT_EQ(Child<QPushButton>(page.window, "connect_btn")->text(), "Connect");
  });
}

TEST(ConnectPage, AClosedPortShowsTheFailureWithItsCode) {
  InWindow([](Page& page) {
    // 7385: a code port nobody listens on.
    const std::string code = wispcode::Pin8Handler().GeneratePin("127.0.0.1", 7385);
    ASSERT_EQ(code.size(), 8u);
    testsupport::CrossThreadSpy connected(&page.controller, &Controller::Connected);
    QTest::keyClicks(page.edit, QString::fromStdString(code));
    QTest::mouseClick(Child<QPushButton>(page.window, "connect_btn"), Qt::LeftButton);
    ASSERT_TRUE(Pump([&] { return connected.count() == 1; }));
    const int error = connected.at(0).at(0).toInt();
    EXPECT_NE(error, 0);
    QCoreApplication::processEvents();
    ConnectDialog* dialog = TopLevel<ConnectDialog>();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(Title(*dialog), "Connect failed");
    EXPECT_TRUE(Description(*dialog).endsWith("(" + QString::number(error) + ")"))
        << Description(*dialog).toStdString();
    testsupport::SaveDialogScreenshot(dialog, "main_window", "connect_failed");
    // Its Confirm closes it.
    QTest::mouseClick(Child<QPushButton>(*dialog, "main_btn"), Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
  });
}

// Holds the attempt on its own thread when it reaches the TCP check, until
// opened: the cancel then lands in the check however slow the machine.
class TcpCheckGate {
 public:
  explicit TcpCheckGate(Controller& controller) {
    QObject::connect(
        &controller, &Controller::Connecting, &controller,
        [this](connection::StepType step) {
          if (step != connection::kStepTcpCheck) return;
          std::unique_lock<std::mutex> lock(mutex_);
          reached_ = true;
          cv_.wait_for(lock, 30s, [this] { return open_; });
        },
        Qt::DirectConnection);
  }
  ~TcpCheckGate() { Open(); }
  bool Reached() {
    std::lock_guard<std::mutex> lock(mutex_);
    return reached_;
  }
  void Open() {
    std::lock_guard<std::mutex> lock(mutex_);
    open_ = true;
    cv_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  bool reached_ = false;
  bool open_ = false;
};

TEST(ConnectPage, CancelDuringTheTcpCheckCancelsAndHides) {
  InWindow([](Page& page) {
    // 7385: a code port nobody listens on.
    const std::string code = wispcode::Pin8Handler().GeneratePin("127.0.0.1", 7385);
    ASSERT_EQ(code.size(), 8u);
    TcpCheckGate gate(page.controller);
    testsupport::CrossThreadSpy connected(&page.controller, &Controller::Connected);
    testsupport::CrossThreadSpy canceled(&page.controller, &Controller::Canceled);
    QTest::keyClicks(page.edit, QString::fromStdString(code));
    QTest::keyClick(page.edit, Qt::Key_Enter);
    ConnectDialog* dialog = TopLevel<ConnectDialog>();
    ASSERT_TRUE(Pump([&] { return gate.Reached() && dialog->isVisible(); }));
    auto* cancel = Child<QPushButton>(*dialog, "minor_btn");
    EXPECT_EQ(cancel->text(), "Cancel");
    gate.Open();  // the check (at least 250 ms) begins
    QTest::mouseClick(cancel, Qt::LeftButton);
    ASSERT_TRUE(Pump([&] { return canceled.count() == 1; }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(dialog->isVisible());
    // A step reported before the cancel but delivered after it stays unseen.
    emit page.controller.Connecting(connection::kStepTcpCheck);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(connected.count(), 0);
  });
}

TEST(ConnectPage, TheSafeModeCodeIsTypedIntoFourBoxes) {
  InWindow(
      [](Page& page) {
        testpeer::TestReceiver receiver(SafeModeReceiver());
        ASSERT_TRUE(receiver.Start());
        const std::string code = wispcode::Pin8Handler().GeneratePin("127.0.0.1", 7382);
        testsupport::CrossThreadSpy connected(&page.controller, &Controller::Connected);
        testsupport::CrossThreadSpy asked(&page.controller, &Controller::RequestSafeCode);
        QTest::keyClicks(page.edit, QString::fromStdString(code));
        QTest::keyClick(page.edit, Qt::Key_Return);
        ASSERT_TRUE(Pump([&] { return asked.count() == 1; }));
        QCoreApplication::processEvents();
        CodeVerifyDialog* dialog = TopLevel<CodeVerifyDialog>();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(dialog->isVisible());
        // It took the connecting dialog's place.
        ConnectDialog* connecting = TopLevel<ConnectDialog>();
        EXPECT_TRUE(connecting == nullptr || !connecting->isVisible());
        auto* layout = dialog->findChild<QHBoxLayout*>(QStringLiteral("number_layout"));
        ASSERT_NE(layout, nullptr);
        int boxes = 0;
        for (int i = 0; i < layout->count(); ++i) {
          auto* box = qobject_cast<CodeVerifyNum*>(layout->itemAt(i)->widget());
          boxes += box && !box->isHidden() ? 1 : 0;
        }
        EXPECT_EQ(boxes, 4);
        auto* input = Child<QLineEdit>(*dialog, "actually_content");
        auto* tips = Child<QLabel>(*dialog, "tips");
        QTest::keyClicks(input, "1111");
        EXPECT_EQ(tips->text(), "Input error");
        EXPECT_TRUE(dialog->isVisible());
        testsupport::SaveDialogScreenshot(dialog, "main_window", "code_dialog");
        for (int i = 0; i < 4; ++i) QTest::keyClick(input, Qt::Key_Backspace);
        EXPECT_NE(tips->text(), "Input error");
        QTest::keyClicks(input, "4321");
        ASSERT_TRUE(Pump([&] { return connected.count() == 1; }));
        EXPECT_EQ(connected.at(0).at(0).toInt(), 0);
        EXPECT_FALSE(dialog->isVisible());
      },
      false);
}

// Closing the safe-code dialog goes back to the connecting dialog it
// replaced, whose Cancel still ends the attempt.
TEST(ConnectPage, ClosingTheSafeCodeDialogShowsTheAttemptAgain) {
  InWindow(
      [](Page& page) {
        testpeer::TestReceiver receiver(SafeModeReceiver());
        ASSERT_TRUE(receiver.Start());
        const std::string code = wispcode::Pin8Handler().GeneratePin("127.0.0.1", 7382);
        testsupport::CrossThreadSpy asked(&page.controller, &Controller::RequestSafeCode);
        QTest::keyClicks(page.edit, QString::fromStdString(code));
        QTest::keyClick(page.edit, Qt::Key_Return);
        ASSERT_TRUE(Pump([&] { return asked.count() == 1; }));
        QCoreApplication::processEvents();
        CodeVerifyDialog* dialog = TopLevel<CodeVerifyDialog>();
        ConnectDialog* connecting = TopLevel<ConnectDialog>();
        ASSERT_TRUE(dialog && connecting);
        ASSERT_TRUE(dialog->isVisible());
        EXPECT_FALSE(connecting->isVisible());
        emit dialog->closeClicked();
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_TRUE(connecting->isVisible());
        emit connecting->minorBtnClicked();
        ASSERT_TRUE(Pump([&] { return !connecting->isVisible(); }));
        EXPECT_FALSE(dialog->isVisible());
      },
      false);
}

}  // namespace
