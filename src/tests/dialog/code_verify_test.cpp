// The verification-code dialog: the digit boxes over the hidden line edit,
// the validator, the blinking cursor, the prompt states and the timeout notice.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>
#include <vector>

#include "dialog/prompt_test_support.h"
#include "interrupt_dialog/code_verify/code_verify_dialog.h"
#include "interrupt_dialog/code_verify/code_verify_input.h"
#include "interrupt_dialog/code_verify/code_verify_num.h"
#include "interrupt_dialog/interrupt_widget_dialog.h"
#include "testsupport/log_file.h"
#include "testsupport/widget_support.h"

namespace {

using prompttest::Child;
using prompttest::kWait;

const char kBlue[] = "QFrame#line{background-color: #FF3E7CFA;border: none;}";
const char kGrey[] = "QFrame#line{background-color: #40000000;border: none;}";
const char kPrompt[] = "Please enter a four-bit verification code";

std::vector<CodeVerifyNum*> Boxes(CodeVerifyInput& input) {
  std::vector<CodeVerifyNum*> boxes;
  auto* layout = input.findChild<QHBoxLayout*>(QStringLiteral("number_layout"));
  for (int i = 0; layout && i < layout->count(); ++i) {
    if (auto* box = qobject_cast<CodeVerifyNum*>(layout->itemAt(i)->widget())) boxes.push_back(box);
  }
  return boxes;
}

QString Underline(CodeVerifyNum* box) { return Child<QFrame>(*box, "line")->styleSheet(); }

QStringList Texts(CodeVerifyInput& input) {
  QStringList texts;
  for (CodeVerifyNum* box : Boxes(input)) texts << box->GetText();
  return texts;
}

QStringList Changes(const QSignalSpy& spy) {
  QStringList out;
  for (const auto& args : spy) out << args.at(0).toString();
  return out;
}

void Paste(QLineEdit* edit, const QString& text) {
  QApplication::clipboard()->setText(text);
  edit->selectAll();
  edit->paste();
}

TEST(CodeVerifyInputTest, BoxesFollowTheCountAndTheValidatorTheTypedText) {
  prompttest::InChild([] {
    CodeVerifyInput input;
    input.resize(400, 60);
    input.show();
    auto* edit = Child<QLineEdit>(input, "actually_content");
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->maximumSize(), QSize(0, 0));
    EXPECT_EQ(input.focusProxy(), edit);
    // No count yet: no boxes and no validator.
    EXPECT_TRUE(Boxes(input).empty());
    QTest::keyClicks(edit, "ab 1-");
    EXPECT_EQ(edit->text(), "ab 1-");
    edit->clear();

    const size_t logged = testsupport::GrepOwnLog("set verify num count 4").size();
    input.SetVerifyNumCount(4);
    EXPECT_EQ(Boxes(input).size(), 4u);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return testsupport::GrepOwnLog("set verify num count 4").size() == logged + 1; }, kWait));

    QSignalSpy changed(&input, &CodeVerifyInput::inputChanged);
    QTest::keyClicks(edit, "12a");
    EXPECT_EQ(edit->text(), "12");
    EXPECT_EQ(Changes(changed), QStringList({"1", "12"}));
    EXPECT_EQ(Texts(input).mid(0, 2), QStringList({"1", "2"}));

    changed.clear();
    Paste(edit, "12345");
    EXPECT_EQ(edit->text(), "12");
    EXPECT_TRUE(changed.isEmpty());

    Paste(edit, "1234");
    EXPECT_EQ(edit->text(), "1234");
    EXPECT_EQ(Texts(input), QStringList({"1", "2", "3", "4"}));
    for (CodeVerifyNum* box : Boxes(input)) EXPECT_EQ(Underline(box), kBlue);
    testsupport::SaveDialogScreenshot(&input, "connect_dialogs", "code_input_full");
    // Full: nothing blinks over a few ticks.
    QTest::qWait(1200);
    EXPECT_EQ(Texts(input), QStringList({"1", "2", "3", "4"}));

    edit->end(false);
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), "123");
    CodeVerifyNum* last = Boxes(input)[3];
    EXPECT_EQ(Underline(last), kGrey);
    // The emptied box blinks: the cursor comes and goes, the underline stays grey.
    ASSERT_TRUE(QTest::qWaitFor([&] { return last->GetText() == "I"; }, kWait));
    EXPECT_EQ(Underline(last), kGrey);
    ASSERT_TRUE(QTest::qWaitFor([&] { return last->GetText().isEmpty(); }, kWait));
    ASSERT_TRUE(QTest::qWaitFor([&] { return last->GetText() == "I"; }, kWait));
    EXPECT_EQ(Texts(input).mid(0, 3), QStringList({"1", "2", "3"}));

    // Fewer boxes than digits: the text stays, the new boxes are empty.
    input.SetVerifyNumCount(2);
    EXPECT_EQ(edit->text(), "123");
    ASSERT_EQ(Boxes(input).size(), 2u);
    EXPECT_EQ(Texts(input), QStringList({"", ""}));
    // Nothing blinks with the text longer than the count.
    QTest::qWait(1200);
    EXPECT_EQ(Texts(input), QStringList({"", ""}));
    testsupport::SaveDialogScreenshot(&input, "connect_dialogs", "code_input_recounted");
  });
}

TEST(CodeVerifyInputTest, CountStaysWithinOneByte) {
  prompttest::InChild([] {
    CodeVerifyInput input;
    auto* edit = Child<QLineEdit>(input, "actually_content");
    input.SetVerifyNumCount(-3);
    EXPECT_TRUE(Boxes(input).empty());
    QTest::keyClicks(edit, "12");
    EXPECT_EQ(edit->text(), "") << "no digit fits in zero boxes";
    input.SetVerifyNumCount(1000);
    EXPECT_EQ(Boxes(input).size(), 255u);
    Paste(edit, QString(255, '7'));
    EXPECT_EQ(edit->text().size(), 255);
    Paste(edit, QString(256, '7'));
    EXPECT_EQ(edit->text().size(), 255);
  });
}

// A shown dialog with four boxes and the input's line edit.
struct Shown {
  CodeVerifyDialog dialog;
  QLineEdit* edit = nullptr;

  Shown() {
    dialog.SetVerifyNumCount(4);
    edit = Child<QLineEdit>(dialog, "actually_content");
    dialog.show();
    QApplication::setActiveWindow(&dialog);
  }
};

InterruptWidgetDialog* TimeoutNotice() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* notice = qobject_cast<InterruptWidgetDialog*>(w);
    if (notice && Child<QWidget>(*notice, "title")->property("plainText").toString() == "Waiting timeout") {
      return notice;
    }
  }
  return nullptr;
}

TEST(CodeVerifyDialogTest, TypedKeysReachTheInputOnceShown) {
  prompttest::InChild([] {
    Shown s;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&s.dialog));
    QSignalSpy changed(&s.dialog, &CodeVerifyDialog::inputChanged);
    QTest::keyClick(s.dialog.windowHandle(), Qt::Key_4);
    QTest::keyClick(s.dialog.windowHandle(), Qt::Key_2);
    EXPECT_EQ(s.edit->text(), "42");
    EXPECT_EQ(Changes(changed), QStringList({"4", "42"}));
    EXPECT_EQ(QApplication::focusWidget(), s.edit);
    testsupport::SaveDialogScreenshot(&s.dialog, "connect_dialogs", "code_verify_typing");
  });
}

struct StatusCase {
  int status;
  bool shown_before;
  const char* tips;
  QColor color;
  bool shown_after;
  bool digits_kept;
  bool notice;
};

TEST(CodeVerifyDialogTest, StatusesSetThePromptTheWindowAndTheNotice) {
  const StatusCase cases[] = {
      {0, true, kPrompt, QColor(0, 0, 0, 230), true, true, false},
      {3, true, "Input error", QColor(240, 16, 107), true, true, false},
      {1, true, kPrompt, QColor(0, 0, 0, 230), false, false, false},
      {2, true, kPrompt, QColor(0, 0, 0, 230), false, false, true},
      {2, false, kPrompt, QColor(0, 0, 0, 230), false, false, false},
      {7, true, "Input error", QColor(240, 16, 107), true, true, false},
  };
  for (const StatusCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.status << (c.shown_before ? " shown" : " hidden"));
    prompttest::InChild([&] {
      prompttest::RecordingTranslator translator;
      QCoreApplication::installTranslator(&translator);
      Shown s;
      auto* tips = Child<QLabel>(s.dialog, "tips");
      EXPECT_EQ(tips->text(), kPrompt);
      QTest::keyClicks(s.edit, "12");
      if (c.status == 7) s.dialog.SetVerifyStatus(CodeVerifyDialog::kVerifyError);
      if (!c.shown_before) s.dialog.hide();
      QSignalSpy changed(&s.dialog, &CodeVerifyDialog::inputChanged);
      s.dialog.SetVerifyStatus(static_cast<CodeVerifyDialog::VerifyStatus>(c.status));
      EXPECT_EQ(tips->text(), c.tips);
      EXPECT_EQ(tips->palette().color(QPalette::Active, QPalette::WindowText), c.color);
      EXPECT_EQ(tips->palette().color(QPalette::Disabled, QPalette::WindowText), c.color);
      EXPECT_EQ(s.dialog.isVisible(), c.shown_after);
      EXPECT_EQ(s.edit->text(), c.digits_kept ? "12" : "");
      if (!c.digits_kept) { EXPECT_EQ(Texts(*s.dialog.findChild<CodeVerifyInput*>()), QStringList({"", "", "", ""})); }
      EXPECT_TRUE(changed.isEmpty());
      InterruptWidgetDialog* notice = TimeoutNotice();
      ASSERT_NE(notice, nullptr);
      EXPECT_EQ(notice->isVisible(), c.notice);
      if (c.status == 3) testsupport::SaveDialogScreenshot(&s.dialog, "connect_dialogs", "code_verify_error");
      if (c.notice) {
        EXPECT_EQ(Child<QWidget>(*notice, "description")->property("plainText").toString(),
                  "Connection has been reset, please retry");
        EXPECT_EQ(Child<QPushButton>(*notice, "main_btn")->text(), "Confirm");
        EXPECT_TRUE(Child<QWidget>(*notice, "minor_btn")->isHidden());
        testsupport::SaveDialogScreenshot(notice, "connect_dialogs", "code_verify_timeout_notice");
      }
      QCoreApplication::removeTranslator(&translator);
      for (const char* text : {kPrompt, "Waiting timeout", "Connection has been reset, please retry", "Confirm"}) {
        EXPECT_TRUE(translator.Seen("CodeVerifyDialog", text)) << text;
      }
      EXPECT_EQ(translator.Seen("CodeVerifyDialog", "Input error"), c.status == 3 || c.status == 7);
    });
  }
}

TEST(CodeVerifyDialogTest, TimeoutNoticeHidesOnConfirmCloseAndTheNextShow) {
  prompttest::InChild([] {
    Shown s;
    InterruptWidgetDialog* notice = TimeoutNotice();
    ASSERT_NE(notice, nullptr);
    const char* ways[] = {"main_btn", "mac_close", "show"};
    for (const char* way : ways) {
      SCOPED_TRACE(way);
      s.dialog.show();
      s.dialog.SetVerifyStatus(CodeVerifyDialog::kVerifyTimeout);
      ASSERT_TRUE(notice->isVisible());
      if (std::string(way) == "show") {
        s.dialog.show();
      } else {
        QTest::mouseClick(Child<QPushButton>(*notice, way), Qt::LeftButton);
      }
      EXPECT_FALSE(notice->isVisible());
    }
  });
}

TEST(CodeVerifyDialogTest, CloseButtonSignalsAndTheDialogStays) {
  prompttest::InChild([] {
    Shown s;
    QSignalSpy closed(&s.dialog, &CodeVerifyDialog::closeClicked);
    QTest::mouseClick(Child<QPushButton>(s.dialog, "mac_close"), Qt::LeftButton);
    EXPECT_EQ(closed.count(), 1);
    EXPECT_TRUE(s.dialog.isVisible());
    // The owner's answer: Hide clears without a word.
    QTest::keyClicks(s.edit, "98");
    s.dialog.SetVerifyStatus(CodeVerifyDialog::kVerifyError);
    QSignalSpy changed(&s.dialog, &CodeVerifyDialog::inputChanged);
    s.dialog.Hide();
    EXPECT_FALSE(s.dialog.isVisible());
    EXPECT_EQ(s.edit->text(), "");
    EXPECT_TRUE(changed.isEmpty());
    EXPECT_EQ(Child<QLabel>(s.dialog, "tips")->text(), kPrompt);
  });
}

}  // namespace
