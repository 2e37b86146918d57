// The connect page, the screen page and the BYOM page in every interface
// language: the texts come from the language's catalogue, every character of
// them draws a glyph with the fonts the machine has and the main window's
// own texts show whole; the statistics score starts as "0".
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStackedWidget>
#include <QTextEdit>
#include <QTranslator>
#include <chrono>
#include <string>

#include "app_test_support.h"
#include "controller/controller.h"
#include "interrupt_dialog/feedback/question_feedback_dialog.h"
#include "main_window/connected_page/pages/byod/byod_page.h"
#include "main_window/connected_page/pages/statistics_page/statistics_page.h"
#include "main_window/main_window.h"
#include "testsupport/child_process.h"
#include "testsupport/temp_dir.h"
#include "testsupport/wait.h"
#include "testsupport/widget_support.h"
#include "utils/translate.h"
#include "window_app.h"

namespace {

struct Shown {
  const QWidget* widget;
  QString text;
};

// The texts that the visible labels, buttons, text boxes, placeholders and
// list rows under root show.
std::vector<Shown> ShownTexts(const QWidget* root) {
  std::vector<Shown> shown;
  for (const QWidget* w : root->findChildren<QWidget*>()) {
    if (!w->isVisibleTo(root) || !root->isVisible()) continue;
    QStringList texts;
    if (const auto* label = qobject_cast<const QLabel*>(w)) texts << testsupport::ShownText(label);
    if (const auto* button = qobject_cast<const QAbstractButton*>(w)) texts << button->text();
    if (const auto* edit = qobject_cast<const QLineEdit*>(w)) texts << edit->text() << edit->placeholderText();
    if (const auto* box = qobject_cast<const QTextEdit*>(w)) texts << box->toPlainText();
    if (const auto* list = qobject_cast<const QListWidget*>(w)) {
      for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
    }
    for (const QString& t : texts) {
      if (!t.trimmed().isEmpty()) shown.push_back({w, t});
    }
  }
  return shown;
}

// Each shown text draws without a missing-glyph box; the number of texts.
int ExpectGlyphs(const QWidget* root) {
  const std::vector<Shown> shown = ShownTexts(root);
  for (const Shown& s : shown) {
    EXPECT_EQ(testsupport::BoxedCharacters(s.text, s.widget->font()), QString())
        << s.widget->objectName().toStdString() << ": " << s.text.toStdString();
  }
  return int(shown.size());
}

bool Shows(const QWidget* root, const QString& text) {
  for (const Shown& s : ShownTexts(root)) {
    if (s.text.contains(text)) return true;
  }
  return false;
}

class Languages : public ::testing::TestWithParam<const char*> {};

TEST_P(Languages, ConnectAndByomPagesDrawTheirTranslatedTexts) {
  const std::string lang = GetParam();
  testsupport::TempDir dir("corvane-lang");
  ASSERT_FALSE(dir.path().empty());
  const auto r = testsupport::RunInChild(
      {{"XDG_DATA_HOME", dir.path()}, {"CORVANE_QT_LANG_NAME", lang}}, [&] {
        windowtest::InApp([&](const QSharedPointer<Controller>& controller) {
          utils::Translate();  // as the program does at start, with the language forced
          QTranslator catalogue;
          ASSERT_TRUE(catalogue.load(QString::fromStdString(":/" + lang + ".qm")));
          const auto tr = [&](const char* context, const char* source) {
            return catalogue.translate(context, source);
          };
          const QString label = QStringLiteral("languages");
          const QString name = QString::fromStdString(lang);

          MainWindow window;
          window.SetController(controller);
          window.show();
          QCoreApplication::processEvents();
          auto* connect_page = window.findChild<QWidget*>(QStringLiteral("connect_page"));
          ASSERT_TRUE(connect_page);
          ASSERT_TRUE(connect_page->isVisible());
          EXPECT_TRUE(Shows(connect_page, tr("MainWindow", "Connect")));
          EXPECT_TRUE(Shows(connect_page, tr("MainWindow", "Refresh")));
          EXPECT_GE(ExpectGlyphs(connect_page), 3);
          // The code field paints its placeholder itself, in its own font's family.
          auto* code = connect_page->findChild<QLineEdit*>(QStringLiteral("pincode_edit"));
          ASSERT_TRUE(code);
          const QString placeholder = tr("PincodeLineEdit", "Please enter pincode");
          EXPECT_FALSE(placeholder.isEmpty());
          EXPECT_EQ(testsupport::BoxedCharacters(placeholder, code->font()), QString());
          testsupport::SaveScreenshot(&window, label, name + "_connect_page");
          // Nothing heard yet: each list says what it waits for, whole.
          for (const char* empty : {"near_empty", "lan_empty"}) {
            auto* text = connect_page->findChild<QLabel*>(QString::fromLatin1(empty));
            ASSERT_TRUE(text) << empty;
            EXPECT_TRUE(text->isVisibleTo(connect_page)) << empty;
          }
          EXPECT_TRUE(Shows(connect_page, tr("MainWindow", "Looking for devices nearby")));
          EXPECT_EQ(testsupport::CutControlTexts(connect_page), QStringList());
          // The More menu: every entry whole (the switch's row too).
          auto* more = window.findChild<QAbstractButton*>(QStringLiteral("more_btn"));
          ASSERT_TRUE(more);
          more->click();
          QCoreApplication::processEvents();
          auto* menu = window.findChild<QWidget*>(QStringLiteral("more_menu"));
          ASSERT_TRUE(menu && menu->isVisible());
          EXPECT_TRUE(Shows(menu, tr("MoreMenu", "Ultrasonic discovery")));
          EXPECT_EQ(testsupport::CutControlTexts(menu), QStringList());
          EXPECT_LE(menu->geometry().right(), window.rect().right());
          EXPECT_GE(menu->x(), 0);
          more->click();

          // The feedback form its first entry opens: every text whole.
          {
            QuestionFeedbackDialog feedback;
            feedback.show();
            // Once laid out with its style sheet's fonts, which a slow build
            // may not have done at the first turn of the event loop.
            QStringList cut;
            testsupport::WaitFor(
                [&] {
                  QCoreApplication::processEvents();
                  cut = testsupport::CutControlTexts(&feedback);
                  return cut.isEmpty();
                },
                std::chrono::seconds(5));
            EXPECT_TRUE(Shows(&feedback, tr("QuestionFeedbackDialog", "Question Feedback")));
            EXPECT_EQ(cut, QStringList());
          }

          // Connected: the side list and the screen page, its list still empty.
          emit controller->Connected(0);
          QCoreApplication::processEvents();
          auto* connected = window.findChild<QWidget*>(QStringLiteral("connected_page"));
          ASSERT_TRUE(connected);
          ASSERT_TRUE(connected->isVisible());
          EXPECT_TRUE(Shows(connected, tr("ConnectedPage", "File Share")));
          EXPECT_TRUE(Shows(connected, tr("MainWindow", "Looking for screens and windows to share")));
          EXPECT_TRUE(Shows(connected, tr("MainWindow", "Disconnect")));
          EXPECT_GE(ExpectGlyphs(connected), 4);
          EXPECT_EQ(testsupport::CutControlTexts(connected), QStringList());
          testsupport::SaveScreenshot(&window, label, name + "_screen_page");

          // The score shows a plain 0 until the first score.
          auto* statistics = window.findChild<StatisticsPage*>();
          ASSERT_TRUE(statistics);
          auto* numerator = statistics->findChild<QLabel*>(QStringLiteral("numerator"));
          auto* denominator = statistics->findChild<QLabel*>(QStringLiteral("denominator"));
          ASSERT_TRUE(numerator && denominator);
          EXPECT_EQ(numerator->text(), "0");
          EXPECT_EQ(denominator->text(), "/10");

          ByodPage byom;
          byom.resize(window.size());
          byom.show();
          QCoreApplication::processEvents();
          EXPECT_GE(ExpectGlyphs(&byom), 2);
          testsupport::SaveScreenshot(&byom, label, name + "_byom_page");
        });
      });
  EXPECT_TRUE(r.Ok()) << r.out << r.err;
}

INSTANTIATE_TEST_SUITE_P(AllLanguages, Languages,
                         ::testing::Values("ru", "pt", "id", "vi", "en", "ko", "th", "es", "fr", "ja", "de", "it", "pl",
                                           "zh_CN", "zh_HK", "zh_TW"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
