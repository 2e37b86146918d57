// The question feedback form and its notices, offscreen, with its reporter
// against the test cloud on 127.0.0.1.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMovie>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <nlohmann/json.hpp>

#include "component/button/custom_push_button.h"
#include "feedback_test_support.h"
#include "interrupt_dialog/feedback/feedback_notices.h"
#include "interrupt_dialog/feedback/question_feedback_dialog.h"
#include "testsupport/widget_support.h"

namespace {

using cloud_peer::TestCloud;
using feedbacktest::Lines;

constexpr int kQuestionWait = 20000;

template <typename T>
T* Child(QWidget* parent, const char* name) {
  return parent->findChild<T*>(QString::fromLatin1(name));
}

template <typename T>
T* TopLevel() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (auto* found = qobject_cast<T*>(w)) return found;
  }
  return nullptr;
}

QString NoticeTitle(QWidget* notice) { return Child<QTextEdit>(notice, "title")->toPlainText(); }

// The filled button's colours come from its template as rgba texts.
bool StyledWith(QPushButton* button, const char* rgba) { return button->styleSheet().contains(QLatin1String(rgba)); }
constexpr char kGrayNormal[] = "rgba(0,0,0,32)";
constexpr char kBlueNormal[] = "rgba(73,129,242,255)";

class QuestionFeedbackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cloud_.SetBugReportApp(feedbacktest::kAppId, feedbacktest::kSecret);
    cloud_.SetReply("POST", TestCloud::kStrategyPath, 500, "{}");
    ASSERT_TRUE(SetFeedbackSettings(feedbacktest::SettingsFor(cloud_)));
    dialog_ = std::make_unique<QuestionFeedbackDialog>();
  }

  QComboBox* Select() { return Child<QComboBox>(dialog_.get(), "select"); }
  QTextEdit* Description() { return Child<QTextEdit>(dialog_.get(), "question_description"); }
  CustomPushButton* Commit() { return Child<CustomPushButton>(dialog_.get(), "commit"); }

  void Fill() {
    dialog_->show();
    Select()->setCurrentIndex(2);
    Description()->setPlainText("  \n");
    QTest::keyClicks(Child<QLineEdit>(dialog_.get(), "name"), "n");
    QTest::keyClicks(Child<QLineEdit>(dialog_.get(), "phone_number"), "12a -3");
    Child<QCheckBox>(dialog_.get(), "upload_log")->setChecked(false);
  }

  void ClickCommit() { QTest::mouseClick(Commit(), Qt::LeftButton, Qt::NoModifier, Commit()->rect().center()); }

  feedbacktest::Home home_;
  TestCloud cloud_;
  std::unique_ptr<QuestionFeedbackDialog> dialog_;
};

TEST_F(QuestionFeedbackTest, FormStartsEmptyWithCommitOff) {
  dialog_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog_.get()));
  EXPECT_EQ(dialog_->width(), 438);
  const QStringList types = {"Screen share dropped", "Screen share caton", "Pair failed", "Other problems"};
  ASSERT_EQ(Select()->count(), types.size());
  for (int i = 0; i < types.size(); ++i) EXPECT_EQ(Select()->itemText(i), types[i]);
  EXPECT_EQ(Select()->maxVisibleItems(), 4);
  EXPECT_EQ(Child<QLineEdit>(dialog_.get(), "name")->placeholderText(), "Name");
  EXPECT_EQ(Child<QLineEdit>(dialog_.get(), "phone_number")->placeholderText(), "Phone number");
  EXPECT_EQ(Description()->placeholderText(), "Problem phenomenon");
  EXPECT_TRUE(Child<QCheckBox>(dialog_.get(), "upload_log")->isChecked());
  EXPECT_EQ(Child<QCheckBox>(dialog_.get(), "upload_log")->text(), "Upload Log");
  EXPECT_EQ(Commit()->text(), "Commit");
  // 154 to 400 wide inside its padding of 40, 36 high.
  const QString sheet = Commit()->styleSheet();
  for (const char* rule : {"min-width: 154px", "max-width: 400px", "min-height: 36px", "max-height: 36px",
                           "padding-left: 40px", "font-size: 16px"}) {
    EXPECT_TRUE(sheet.contains(QLatin1String(rule))) << rule;
  }
  EXPECT_EQ(Commit()->minimumSize(), QSize(154 + 80, 36));
  EXPECT_EQ(Commit()->maximumSize(), QSize(400 + 80, 36));
  EXPECT_FALSE(Commit()->isEnabled());
  EXPECT_TRUE(StyledWith(Commit(), kGrayNormal));
  testsupport::SaveDialogScreenshot(dialog_.get(), "log_feedback", "question_form_empty");
}

TEST_F(QuestionFeedbackTest, DescriptionAloneEnablesCommitAndThePhoneTakesDigits) {
  dialog_->show();
  Description()->setPlainText("  \n");
  EXPECT_TRUE(Commit()->isEnabled()) << "blanks and line breaks count as a description";
  EXPECT_TRUE(StyledWith(Commit(), kBlueNormal));
  Description()->setPlainText("");
  EXPECT_FALSE(Commit()->isEnabled());
  EXPECT_TRUE(StyledWith(Commit(), kGrayNormal));
  auto* phone = Child<QLineEdit>(dialog_.get(), "phone_number");
  QTest::keyClicks(phone, "12a -3");
  EXPECT_EQ(phone->text(), "123");
}

TEST_F(QuestionFeedbackTest, CommitSendsTheShownValuesClearsTheFormAndShowsTheOutcome) {
  QSignalSpy success(dialog_.get(), &QuestionFeedbackDialog::SubmitFeedbackSuccess);
  QSignalSpy failed(dialog_.get(), &QuestionFeedbackDialog::SubmitFeedbackFailed);
  cloud_.SetMode("POST", feedbacktest::RecordPath(), TestCloud::Mode::kStall);
  Fill();
  testsupport::SaveDialogScreenshot(dialog_.get(), "log_feedback", "question_form_filled");
  ClickCommit();
  EXPECT_EQ(Lines("Feedback submit info"), 1u);
  // Hidden and cleared, read before the hide.
  EXPECT_FALSE(dialog_->isVisible());
  EXPECT_EQ(Select()->currentIndex(), 0);
  EXPECT_TRUE(Description()->toPlainText().isEmpty());
  EXPECT_TRUE(Child<QLineEdit>(dialog_.get(), "name")->text().isEmpty());
  EXPECT_TRUE(Child<QLineEdit>(dialog_.get(), "phone_number")->text().isEmpty());
  EXPECT_TRUE(Child<QCheckBox>(dialog_.get(), "upload_log")->isChecked());
  EXPECT_FALSE(Commit()->isEnabled());

  auto* loading = TopLevel<QuestionFeedbackLoadingDialog>();
  ASSERT_NE(loading, nullptr);
  EXPECT_TRUE(loading->isVisible());
  EXPECT_EQ(NoticeTitle(loading), "Uploading");
  EXPECT_FALSE(Child<QPushButton>(loading, "main_btn")->isVisible());
  EXPECT_FALSE(Child<QPushButton>(loading, "minor_btn")->isVisible());
  QMovie* movie = Child<QLabel>(loading, "icon")->movie();
  ASSERT_NE(movie, nullptr);
  EXPECT_EQ(movie->state(), QMovie::Running);
  EXPECT_EQ(movie->currentFrameNumber(), 0);
  testsupport::SaveDialogScreenshot(loading, "log_feedback", "feedback_uploading");

  ASSERT_TRUE(QTest::qWaitFor([&] { return cloud_.Held("POST", feedbacktest::RecordPath()) == 1; }, kQuestionWait));
  const auto records = cloud_.Requests("POST", feedbacktest::RecordPath());
  const auto record = nlohmann::json::parse(records[0].body, nullptr, false);
  EXPECT_EQ(record["type"], "Pair failed");
  EXPECT_EQ(record["message"], "  \n");
  EXPECT_EQ(record["usrName"], "n");
  EXPECT_EQ(record["usrPhone"], "123");

  cloud_.Release("POST", feedbacktest::RecordPath());
  auto* notice = TopLevel<QuestionFeedbackSuccessDialog>();
  ASSERT_NE(notice, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return notice->isVisible(); }, kQuestionWait));
  EXPECT_FALSE(loading->isVisible());
  EXPECT_EQ(movie->state(), QMovie::NotRunning);
  EXPECT_EQ(NoticeTitle(notice), "Feedback received, thanks for support");
  ASSERT_FALSE(Child<QLabel>(notice, "icon")->pixmap(Qt::ReturnByValue).isNull());
  EXPECT_FALSE(Child<QLabel>(notice, "icon")->pixmap(Qt::ReturnByValue).isNull()) << "the success picture";
  EXPECT_EQ(Child<QPushButton>(notice, "main_btn")->text(), "Confirm");
  EXPECT_EQ(success.count(), 1);
  EXPECT_EQ(failed.count(), 0);
  testsupport::SaveDialogScreenshot(notice, "log_feedback", "feedback_received");
  auto* confirm = Child<QPushButton>(notice, "main_btn");
  QTest::mouseClick(confirm, Qt::LeftButton, Qt::NoModifier, confirm->rect().center());
  EXPECT_FALSE(notice->isVisible());
}

TEST_F(QuestionFeedbackTest, AFailedReportShowsTheNetworkingNotice) {
  QSignalSpy success(dialog_.get(), &QuestionFeedbackDialog::SubmitFeedbackSuccess);
  QSignalSpy failed(dialog_.get(), &QuestionFeedbackDialog::SubmitFeedbackFailed);
  cloud_.SetReply("POST", feedbacktest::RecordPath(), 500, "{}");
  Fill();
  ClickCommit();
  auto* notice = TopLevel<QuestionFeedbackFailDialog>();
  ASSERT_NE(notice, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return notice->isVisible(); }, kQuestionWait));
  EXPECT_FALSE(TopLevel<QuestionFeedbackLoadingDialog>()->isVisible());
  EXPECT_EQ(NoticeTitle(notice), "Please feedback after networking");
  const QPixmap icon = Child<QLabel>(notice, "icon")->pixmap(Qt::ReturnByValue);
  EXPECT_FALSE(icon.isNull()) << "the fail picture";
  EXPECT_EQ(Child<QPushButton>(notice, "main_btn")->text(), "Confirm");
  EXPECT_EQ(failed.count(), 1);
  EXPECT_EQ(success.count(), 0);
  testsupport::SaveDialogScreenshot(notice, "log_feedback", "feedback_failed");
}

TEST_F(QuestionFeedbackTest, ClosingTheLoadingNoticeLetsTheOutcomeShowLater) {
  cloud_.SetMode("POST", feedbacktest::RecordPath(), TestCloud::Mode::kStall);
  Fill();
  ClickCommit();
  auto* loading = TopLevel<QuestionFeedbackLoadingDialog>();
  ASSERT_TRUE(loading->isVisible());
  auto* close = Child<QPushButton>(loading, "mac_close");
  ASSERT_NE(close, nullptr);
  QTest::mouseClick(close, Qt::LeftButton, Qt::NoModifier, close->rect().center());
  EXPECT_FALSE(loading->isVisible());
  EXPECT_EQ(Child<QLabel>(loading, "icon")->movie()->state(), QMovie::NotRunning);
  ASSERT_TRUE(QTest::qWaitFor([&] { return cloud_.Held("POST", feedbacktest::RecordPath()) == 1; }, kQuestionWait));
  cloud_.Release("POST", feedbacktest::RecordPath());
  auto* notice = TopLevel<QuestionFeedbackSuccessDialog>();
  ASSERT_TRUE(QTest::qWaitFor([&] { return notice->isVisible(); }, kQuestionWait));
  EXPECT_FALSE(loading->isVisible());

  // Shown again, the animation starts over.
  loading->Show();
  EXPECT_EQ(Child<QLabel>(loading, "icon")->movie()->currentFrameNumber(), 0);
  loading->Hide();
}

TEST_F(QuestionFeedbackTest, FormDestroyedWhileTheReportIsHeldDropsTheOutcome) {
  cloud_.SetMode("POST", feedbacktest::RecordPath(), TestCloud::Mode::kStall);
  Fill();
  ClickCommit();
  ASSERT_TRUE(QTest::qWaitFor([&] { return cloud_.Held("POST", feedbacktest::RecordPath()) == 1; }, kQuestionWait));
  dialog_.reset();
  cloud_.Release("POST", feedbacktest::RecordPath());
  ASSERT_TRUE(QTest::qWaitFor([&] { return Lines("feedback gone, result 0 dropped") == 1; }, kQuestionWait));
  QTest::qWait(20);
  EXPECT_EQ(TopLevel<QuestionFeedbackSuccessDialog>(), nullptr);
}

}  // namespace
