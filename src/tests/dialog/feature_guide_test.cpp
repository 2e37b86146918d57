// The feature guide: its size and button, the headline by interface
// language, and the button's order of hiding and signalling.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <QTextDocument>
#include <string>

#include "interrupt_dialog/feature_guide.h"
#include "small_dialog_support.h"
#include "testsupport/widget_support.h"
#include "url_recorder.h"

namespace {

using namespace dialogtest;
using testsupport::StyleValue;

QString PlainText(const QString& rich) {
  QTextDocument doc;
  doc.setHtml(rich);
  return doc.toPlainText();
}

struct LangCase {
  const char* lang;
  bool link;
  const char* plain;
  const char* linked;  // the link's text
};

// The linked headline is put together from three translated pieces; the
// other languages show the form's whole sentence.
const LangCase kLangs[] = {
    {"en", true, "For all your meeting needs", "meeting"},
    {"zh_CN", true, "满足更多会议需求", "会议"},
    {"ja", false, "さまざまな会議のニーズに対応", nullptr},
    {"ko", false, "더 많은 회의 요구 충족", nullptr},
};

TEST(FeatureGuideTest, HeadlineByInterfaceLanguage) {
  for (const LangCase& c : kLangs) {
    SCOPED_TRACE(c.lang);
    InChild({c.lang, {}, ""}, [&c](const std::string&) {
      FeatureGuide guide;
      auto* des = guide.findChild<QLabel*>(QStringLiteral("des"));
      ASSERT_NE(des, nullptr);
      const QString text = des->text();
      EXPECT_EQ(text.contains("<a"), c.link) << text.toStdString();
      EXPECT_EQ(PlainText(text), QString::fromUtf8(c.plain));
      if (c.link) {
        EXPECT_TRUE(text.contains("style=\"text-decoration:none;color:#4981F2\"")) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral(">%1</a>").arg(QString::fromUtf8(c.linked)))) << text.toStdString();
        EXPECT_FALSE(des->openExternalLinks());
      }
      const std::string lang = c.lang;
      if (lang == "en" || lang == "ja") {
        ASSERT_TRUE(ShowAndWait(guide));
        testsupport::SaveDialogScreenshot(&guide, "feature_dialogs", QStringLiteral("feature_guide_%1").arg(c.lang));
      }
    });
  }
}

TEST(FeatureGuideTest, SizeButtonAndConfirmAfterHiding) {
  InChild([](const std::string&) {
    FeatureGuide guide;
    EXPECT_EQ(guide.minimumSize(), QSize(960, 680));
    EXPECT_EQ(guide.maximumSize(), QSize(960, 680));
    auto* confirm = guide.findChild<QPushButton*>(QStringLiteral("confirm"));
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->text(), "Try it now");
    const QString sheet = confirm->styleSheet();
    EXPECT_EQ(StyleValue(sheet, "QPushButton", "min-width"), "240px");
    EXPECT_EQ(StyleValue(sheet, "QPushButton", "max-width"), "400px");
    EXPECT_EQ(StyleValue(sheet, "QPushButton", "min-height"), "36px");
    EXPECT_EQ(StyleValue(sheet, "QPushButton", "max-height"), "36px");
    for (const char* name : {"screen_lab", "fileshare_lab", "devctrl_lab"}) {
      auto* label = guide.findChild<QLabel*>(QString::fromLatin1(name));
      ASSERT_NE(label, nullptr) << name;
      EXPECT_EQ(label->maximumWidth(), 195) << name;
      EXPECT_TRUE(label->wordWrap()) << name;
    }
    ASSERT_TRUE(ShowAndWait(guide));
    int confirms = 0;
    bool hidden_in_slot = false;
    QObject::connect(&guide, &FeatureGuide::Confirm, [&] {
      ++confirms;
      hidden_in_slot = guide.isHidden();
    });
    confirm->click();
    EXPECT_EQ(confirms, 1);
    EXPECT_TRUE(hidden_in_slot);
  });
}

TEST(FeatureGuideTest, TheLinkOpensNothing) {
  InChild([](const std::string&) {
    UrlRecorder browser;
    FeatureGuide guide;
    auto* des = guide.findChild<QLabel*>(QStringLiteral("des"));
    ASSERT_TRUE(ShowAndWait(guide));
    emit des->linkActivated(QStringLiteral("https://www.corvane.example"));
    EXPECT_TRUE(guide.isVisible());
    EXPECT_TRUE(browser.urls.isEmpty());
  });
}

}  // namespace

#include <QStringList>

#include "interrupt_dialog/extended_function_dialog.h"

namespace {

QStringList* captured_messages = nullptr;

void Capture(QtMsgType, const QMessageLogContext&, const QString& message) {
  if (captured_messages) captured_messages->append(message);
}

TEST(SmallDialogSheetsTest, FormSheetsParse) {
  dialogtest::InChild([](const std::string&) {
    QStringList messages;
    captured_messages = &messages;
    const QtMessageHandler previous = qInstallMessageHandler(Capture);
    {
      FeatureGuide guide;
      ExtendedFunctionDialog dialog;
      for (QWidget* widget : {static_cast<QWidget*>(&guide), static_cast<QWidget*>(&dialog)}) {
        widget->show();
        widget->ensurePolished();
        for (QWidget* child : widget->findChildren<QWidget*>()) child->ensurePolished();
      }
      QTest::qWait(50);
    }
    qInstallMessageHandler(previous);
    captured_messages = nullptr;
    for (const QString& message : messages) {
      EXPECT_FALSE(message.contains(QStringLiteral("Could not parse"))) << message.toStdString();
    }
  });
}

}  // namespace
