// The log-in prompt of the feature pages: the sentence of each position, the
// Login button that opens the manager's log-in dialog and the analytics line
// of the position. Analytics is never started here; its report lines are
// read back from the own log.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <cstdlib>
#include <memory>
#include <string>

#include "component/adjust_height_label.h"
#include "event_report/event_report_config.h"
#include "interrupt_dialog/dialog_manager/dialog_manager.h"
#include "main_window/connected_page/pages/not_login_widget.h"
#include "testsupport/log_file.h"
#include "testsupport/ports.h"
#include "testsupport/temp_dir.h"
#include "testsupport/widget_support.h"

namespace {

constexpr int kNotLoginWait = 10000;

// A fresh home and temporary folder, and analytics pointed at a closed loopback port.
class LoginAnalyticsEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    dir_ = std::make_unique<testsupport::TempDir>("not-login");
    ::setenv("HOME", dir_->path().c_str(), 1);
    ::setenv("TMPDIR", dir_->path().c_str(), 1);
    event::GetEventReportConfig().strategy_origin = "http://127.0.0.1:" + std::to_string(testsupport::ClosedPort());
  }
  void TearDown() override { dir_.reset(); }

 private:
  std::unique_ptr<testsupport::TempDir> dir_;
};
auto* const kAnalytics = ::testing::AddGlobalTestEnvironment(new LoginAnalyticsEnvironment);

size_t Reported(const std::string& code) {
  size_t count = 0;
  for (const std::string& line : testsupport::GrepOwnLog("\"$code\":\"" + code + "\"")) {
    if (line.find("report event: ") != std::string::npos) ++count;
  }
  return count;
}

const char* const kCodes[] = {"file_login", "control_login", "byom_login"};

TEST(NotLoginWidgetTest, PositionsChooseTheSentenceAndTheReport) {
  struct Case {
    const char* name;
    int position;  // -1: never set
    const char* sentence;
    const char* code;
    const char* screenshot;
  };
  const Case cases[] = {
      {"file share", 0, "Please log in to use the file sharing service to ensure information security", "file_login",
       "login_prompt_file_share"},
      {"device control", 1, "Please log in to use the device control service to assist in meeting recording",
       "control_login", nullptr},
      {"byom", 2,
       "Please log in to use the BYOM conference service and link the conference room equipment to hold a meeting",
       "byom_login", "login_prompt_byom"},
      {"never set", -1, "", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NotLoginWidget prompt;
    EXPECT_EQ(prompt.objectName(), "NotLoginWidget");
    if (c.position >= 0) prompt.IniPosition(static_cast<NotLoginWidget::Position>(c.position));
    auto* tips = prompt.findChild<AdjustHeightLabel*>(QStringLiteral("login_tips"));
    auto* button = prompt.findChild<QPushButton*>(QStringLiteral("login_btn"));
    auto* picture = prompt.findChild<QLabel*>(QStringLiteral("login_img"));
    ASSERT_TRUE(tips && button && picture);
    EXPECT_EQ(tips->toPlainText(), QString::fromUtf8(c.sentence));
    EXPECT_EQ(tips->maximumWidth(), c.position >= 0 ? 400 : 340);
    EXPECT_EQ(button->text(), "Login");
    EXPECT_EQ(picture->size(), QSize(164, 124));
    EXPECT_EQ(testsupport::StyleValue(prompt.styleSheet(), QStringLiteral("QLabel#login_img"),
                                      QStringLiteral("border-image")),
              "url(\":/image/login_empty@2x.png\")");
    const QString sheet = button->styleSheet();
    EXPECT_EQ(testsupport::StyleValue(sheet, QStringLiteral("QPushButton"), QStringLiteral("min-width")), "28px");
    EXPECT_EQ(testsupport::StyleValue(sheet, QStringLiteral("QPushButton"), QStringLiteral("min-height")), "36px");
    EXPECT_EQ(testsupport::StyleValue(sheet, QStringLiteral("QPushButton"), QStringLiteral("max-width")), "314px");
    EXPECT_EQ(testsupport::StyleValue(sheet, QStringLiteral("QPushButton"), QStringLiteral("max-height")), "36px");

    prompt.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&prompt, kNotLoginWait));
    EXPECT_EQ(button->height(), 36);
    if (c.screenshot) testsupport::SaveDialogScreenshot(&prompt, QStringLiteral("byod_widgets"), c.screenshot);

    size_t before[3];
    for (int i = 0; i < 3; ++i) before[i] = Reported(kCodes[i]);
    QTest::mouseClick(button, Qt::LeftButton);
    QWidget* dialog = DialogManager::GetLoginDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(Reported(kCodes[i]), before[i] + (c.code && std::string(c.code) == kCodes[i] ? 1 : 0)) << kCodes[i];
    }

    // A second click shows the same dialog again and reports again.
    dialog->hide();
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(DialogManager::GetLoginDialog(), dialog);
    EXPECT_TRUE(dialog->isVisible());
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(Reported(kCodes[i]), before[i] + (c.code && std::string(c.code) == kCodes[i] ? 2 : 0)) << kCodes[i];
    }
    dialog->hide();
  }
}

// A later position other than the three leaves the sentence as it was.
TEST(NotLoginWidgetTest, UnknownPositionChangesNothing) {
  NotLoginWidget prompt;
  prompt.IniPosition(NotLoginWidget::kByom);
  auto* tips = prompt.findChild<AdjustHeightLabel*>(QStringLiteral("login_tips"));
  ASSERT_NE(tips, nullptr);
  const QString sentence = tips->toPlainText();
  prompt.IniPosition(static_cast<NotLoginWidget::Position>(7));
  EXPECT_EQ(tips->toPlainText(), sentence);
  EXPECT_EQ(tips->maximumWidth(), 400);
  const size_t byom = Reported("byom_login");
  QTest::mouseClick(prompt.findChild<QPushButton*>(QStringLiteral("login_btn")), Qt::LeftButton);
  EXPECT_EQ(Reported("byom_login"), byom) << "position 7 reports nothing";
  if (QWidget* dialog = DialogManager::GetLoginDialog()) dialog->hide();
}

}  // namespace
