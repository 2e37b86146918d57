// The satisfaction survey: its form, the show rule, the comment limit, the
// score and commit with their analytics, and what show and hide change.
#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTextEdit>
#include <QTranslator>
#include <nlohmann/json.hpp>

#include "component/button/custom_push_button.h"
#include "config/setting.h"
#include "controller/controller.h"
#include "interrupt_dialog/satisfaction_survey/satisfaction_survey_dialog.h"
#include "survey_about_support.h"
#include "testsupport/widget_support.h"
#include "utils/app_utils.h"

namespace {

using dlgtest::EventLines;
using dlgtest::InChild;
using dlgtest::LogCount;
using testsupport::StyleValue;

template <typename T>
T* Child(QWidget& w, const char* name) {
  return w.findChild<T*>(QString::fromLatin1(name));
}

QString Background(QWidget* button) { return StyleValue(button->styleSheet(), "QPushButton", "background-color"); }

const QString kGray = QStringLiteral("rgba(0,0,0,32)");
const QString kBlue = QStringLiteral("rgba(73,129,242,255)");

// The JSON of an analytics line.
nlohmann::json EventJson(const std::string& line) {
  const auto at = line.find("report event: ");
  return nlohmann::json::parse(line.substr(at + 14), nullptr, false);
}

TEST(SatisfactionSurveyTest, FormIsBuiltAsDesigned) {
  InChild([] {
    QTranslator translator;
    ASSERT_TRUE(translator.load(":/en.qm"));
    QApplication::installTranslator(&translator);
    SatisfactionSurveyDialog dialog;
    QApplication::removeTranslator(&translator);

    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(dialog.pos(), QPoint(area.width() / 2 - dialog.width() / 2, area.height() / 4));
    EXPECT_EQ(Child<QLabel>(dialog, "title")->text(), "Help us improve the experience");
    auto* group = dialog.findChild<QButtonGroup*>();
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->exclusive());
    ASSERT_EQ(group->buttons().size(), 10);
    for (int i = 1; i <= 10; ++i) {
      auto* radio = Child<QRadioButton>(dialog, ("Fraction" + std::to_string(i)).c_str());
      ASSERT_NE(radio, nullptr);
      EXPECT_EQ(radio->text(), QString::number(i));
      EXPECT_EQ(group->id(radio), -1 - i);
    }
    EXPECT_EQ(Child<QLabel>(dialog, "count")->text(), "0/400");
    auto* commit = Child<CustomPushButton>(dialog, "commit");
    EXPECT_EQ(commit->text(), "Submit");
    EXPECT_FALSE(commit->isEnabled());
    EXPECT_EQ(Background(commit), kGray);
    const QString sheet = commit->styleSheet();
    EXPECT_EQ(StyleValue(sheet, "QPushButton", "min-width"), "154px");
    EXPECT_EQ(StyleValue(sheet, "QPushButton", "max-width"), "400px");
    EXPECT_EQ(StyleValue(sheet, "QPushButton", "min-height"), "36px");
    EXPECT_EQ(StyleValue(sheet, "QPushButton", "max-height"), "36px");
    EXPECT_EQ(Child<QTextEdit>(dialog, "exerience_description")->maximumHeight(), 88);
    EXPECT_EQ(dialog.windowModality(), Qt::ApplicationModal);
    EXPECT_TRUE(dialog.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_EQ(StyleValue(dialog.styleSheet(), "QRadioButton#Fraction10", "color"), "rgba(0,0,0,128)");
    EXPECT_EQ(StyleValue(dialog.styleSheet(), "QTextEdit#exerience_description", "border-radius"), "3px");
  });
}

TEST(SatisfactionSurveyTest, ShouldShowFollowsConsentVersionAndConnection) {
  struct Row {
    bool agree;
    QString stored;
    QString version;
    bool connected;
    bool answer;
  };
  const Row rows[] = {
      {false, "", "R.6.7.8.27-master", true, false},
      {true, "", "R.6.7.8.27-master", false, true},
      {true, "R.6.7", "R.6.7.9.1-master", true, false},
      {true, "R.6.7", "R.6.8.0.1-master", true, true},
      {true, "R.6.7", "R.6.8.0.1-master", false, false},
      {true, "", "Unknown", true, false},
      {true, "", "R.6", true, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.stored.toStdString() + " / " + row.version.toStdString());
    InChild([&] {
      Setting::SetValue<bool>(Setting::kAgreeUserPlan, row.agree);
      Setting::SetValue<QString>(Setting::kSatisfactionSurveyShowVersion, row.stored);
      SatisfactionSurveyDialog::SetClientVersionForTesting(row.version);
      const size_t logs = LogCount("cur version " + row.version.toStdString() + " , save version " +
                                   row.stored.toStdString());
      SatisfactionSurveyDialog dialog;
      // The constructor's own look writes the line when consent is given.
      EXPECT_EQ(LogCount("cur version "), row.agree ? 1u : 0u);
      QSharedPointer<Controller> controller(new Controller("client-uuid", 0));
      dialog.SetController(controller);
      emit controller->Connected(-5);
      if (row.connected) emit controller->Connected(0);
      EXPECT_EQ(dialog.ShouldShow(), row.answer);
      EXPECT_EQ(LogCount("cur version " + row.version.toStdString() + " , save version " + row.stored.toStdString()),
                logs + (row.agree ? 2 : 0));
      controller->ReleaseSdkObj();
    });
  }
}

TEST(SatisfactionSurveyTest, AFailedConnectionLeavesTheSurveyAway) {
  InChild([] {
    Setting::SetValue<bool>(Setting::kAgreeUserPlan, true);
    Setting::SetValue<QString>(Setting::kSatisfactionSurveyShowVersion, QString("R.6.7"));
    SatisfactionSurveyDialog::SetClientVersionForTesting("R.6.8.0.1-master");
    SatisfactionSurveyDialog dialog;
    QSharedPointer<Controller> controller(new Controller("client-uuid", 0));
    dialog.SetController(controller);
    emit controller->Connected(-5);
    EXPECT_FALSE(dialog.ShouldShow());
    emit controller->Connected(0);
    EXPECT_TRUE(dialog.ShouldShow());
    controller->ReleaseSdkObj();
  });
}

TEST(SatisfactionSurveyTest, CommentKeepsFourHundredUnitsWholeCharactersOnly) {
  InChild([] {
    SatisfactionSurveyDialog dialog;
    auto* edit = Child<QTextEdit>(dialog, "exerience_description");
    auto* count = Child<QLabel>(dialog, "count");
    QApplication::clipboard()->setText(QString(500, QChar('a')));
    edit->paste();
    EXPECT_EQ(edit->toPlainText(), QString(400, QChar('a')));
    EXPECT_EQ(edit->textCursor().position(), 400);
    EXPECT_EQ(count->text(), "400/400");

    edit->setPlainText("short");
    EXPECT_EQ(count->text(), "5/400");
    // A cut through a surrogate pair drops the lone half: valid UTF-8 after.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    edit->setPlainText(QString(399, QChar('b')) + emoji + "tail");
    const QString kept = edit->toPlainText();
    EXPECT_EQ(kept, QString(399, QChar('b')));
    EXPECT_EQ(count->text(), "399/400");
    EXPECT_EQ(QString::fromUtf8(kept.toUtf8()), kept);
  });
}

TEST(SatisfactionSurveyTest, ScoreThenCommitReportsAndCloses) {
  struct Row {
    QString comment;
    std::string detail;
  };
  const Row rows[] = {{"", ""}, {QString::fromUtf8("很好 \"ok\""), "很好 \"ok\""}};
  for (const Row& row : rows) {
    InChild([&] {
      SatisfactionSurveyDialog dialog;
      dialog.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
      testsupport::SaveDialogScreenshot(&dialog, "about_survey", "survey");
      QSignalSpy closes(&dialog, &SatisfactionSurveyDialog::clickClose);
      auto* commit = Child<CustomPushButton>(dialog, "commit");
      Child<QRadioButton>(dialog, "Fraction7")->click();
      EXPECT_EQ(LogCount("set satisfay value 7"), 1u);
      EXPECT_TRUE(commit->isEnabled());
      EXPECT_EQ(Background(commit), kBlue);
      Child<QTextEdit>(dialog, "exerience_description")->setPlainText(row.comment);
      testsupport::SaveDialogScreenshot(&dialog, "about_survey", "survey_scored");
      ASSERT_TRUE(EventLines("experience_score").empty());
      commit->click();
      EXPECT_EQ(closes.count(), 1);
      const auto lines = EventLines("experience_score");
      ASSERT_EQ(lines.size(), 1u);
      const auto json = EventJson(lines[0]);
      ASSERT_FALSE(json.is_discarded()) << lines[0];
      EXPECT_NE(lines[0].find("\"nps_score\":7"), std::string::npos) << lines[0];
      EXPECT_NE(lines[0].find("\"nps_detail\":" + nlohmann::json(row.detail).dump()), std::string::npos)
          << lines[0];
    });
  }
}

TEST(SatisfactionSurveyTest, TheBorderCloseEmitsCloseWithoutAnEvent) {
  InChild([] {
    SatisfactionSurveyDialog dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QSignalSpy closes(&dialog, &SatisfactionSurveyDialog::clickClose);
    QPushButton* close = nullptr;
    for (const char* name : {"mac_close", "win_close"}) {
      auto* button = Child<QPushButton>(dialog, name);
      if (button && !button->isHidden()) close = button;
    }
    ASSERT_NE(close, nullptr);
    close->click();
    EXPECT_EQ(closes.count(), 1);
    EXPECT_TRUE(EventLines("experience_score").empty());
  });
}

TEST(SatisfactionSurveyTest, ShowStoresTheVersionAndHideResetsTheInputs) {
  InChild([] {
    Setting::SetValue<bool>(Setting::kAgreeUserPlan, true);
    SatisfactionSurveyDialog dialog;
    EXPECT_TRUE(dialog.ShouldShow());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(Setting::GetInstance()->GetValueInternal<QString>(Setting::kSatisfactionSurveyShowVersion),
              GetClientVersion());
    EXPECT_EQ(LogCount("SetSatisfactionSurveyShowVersion " + GetClientVersion().toStdString()), 1u);
    EXPECT_EQ(EventLines("pop_experience_score").size(), 1u);
    EXPECT_FALSE(dialog.ShouldShow());

    auto* seven = Child<QRadioButton>(dialog, "Fraction7");
    seven->click();
    Child<QTextEdit>(dialog, "exerience_description")->setPlainText("comment");
    dialog.hide();
    auto* commit = Child<CustomPushButton>(dialog, "commit");
    EXPECT_FALSE(commit->isEnabled());
    EXPECT_EQ(Background(commit), kGray);
    EXPECT_TRUE(Child<QTextEdit>(dialog, "exerience_description")->toPlainText().isEmpty());
    EXPECT_EQ(Child<QLabel>(dialog, "count")->text(), "0/400");
    EXPECT_TRUE(seven->isChecked());
  });
}

}  // namespace
