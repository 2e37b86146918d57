// The widget test main and its helpers: application font, resources and the
// style-sheet rules the other cases read values with.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QPropertyAnimation>

#include "testsupport/widget_support.h"

namespace {

TEST(WidgetTestSupport, ApplicationUsesDejaVuSansAndTheProgramsResources) {
  ASSERT_NE(qApp, nullptr);
  EXPECT_EQ(QApplication::font().family(), "DejaVu Sans");
  EXPECT_EQ(QFontInfo(QApplication::font()).family(), "DejaVu Sans");
  for (const char* path : {":/qss/custom_push_button.qss", ":/qss/border_push_button.qss",
                           ":/image/downward_toolstips_arrow@2x.png", ":/dependencies_info.txt"}) {
    EXPECT_TRUE(QFile::exists(QString::fromLatin1(path))) << path;
  }
}

// The main's message handler fails a case on Qt's animation warnings.
TEST(WidgetTestSupport, AnimationWithoutTargetOrPropertyFailsTheCase) {
  EXPECT_NONFATAL_FAILURE(
      {
        QPropertyAnimation no_target;
        no_target.setPropertyName("opacity");
        no_target.start();
      },
      "Changing state of an animation without target");
  EXPECT_NONFATAL_FAILURE(
      {
        QObject target;
        QPropertyAnimation no_property(&target, "opacity");
      },
      "you're trying to animate a non-existing property opacity");
  // Other messages pass.
  qWarning("a warning of no animation");
}

TEST(WidgetTestSupport, StyleRulesSplitSelectorPropertyAndValue) {
  const QString sheet = QStringLiteral(
      "/* a comment { x: y; } */\n"
      "QPushButton {\n  min-width: 28px;\n  border-image: url(\":/image/a b.png\");\n}\n"
      "QPushButton:hover { background-color : rgba(1,2,3,4) ; color: white }\n"
      "QWidget#background, QLabel#arrow {border: 0.5px solid rgba(199,199,199,80);}");
  const auto rules = testsupport::StyleRules(sheet);
  ASSERT_EQ(rules.size(), 5u);
  struct Expected {
    const char* selector;
    const char* property;
    const char* value;
  };
  const Expected expected[] = {
      {"QPushButton", "min-width", "28px"},
      {"QPushButton", "border-image", "url(\":/image/a b.png\")"},
      {"QPushButton:hover", "background-color", "rgba(1,2,3,4)"},
      {"QPushButton:hover", "color", "white"},
      {"QWidget#background, QLabel#arrow", "border", "0.5px solid rgba(199,199,199,80)"},
  };
  for (size_t i = 0; i < rules.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rules[i].selector, expected[i].selector);
    EXPECT_EQ(rules[i].property, expected[i].property);
    EXPECT_EQ(rules[i].value, expected[i].value);
  }
  EXPECT_EQ(testsupport::StyleValue(sheet, "QPushButton:hover", "color"), "white");
  EXPECT_TRUE(testsupport::StyleValue(sheet, "QPushButton:pressed", "color").isNull());
}

}  // namespace
