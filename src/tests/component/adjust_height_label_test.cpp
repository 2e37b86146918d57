// The multi-line label whose height follows its text.
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "component/adjust_height_label.h"
#include "testsupport/widget_support.h"

namespace {

// The users' style sheets give the border; without one the text wraps at the
// label's width once it is laid out (QTextEdit wraps at its viewport's width).
void NoFrame(AdjustHeightLabel& label) { label.setStyleSheet(QStringLiteral("QTextEdit { border: none; }")); }

void ShowFrameless(AdjustHeightLabel& label) {
  NoFrame(label);
  label.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&label));
}

int LabelLines(AdjustHeightLabel& label) {
  int lines = 0;
  for (QTextBlock b = label.document()->begin(); b.isValid(); b = b.next()) lines += b.layout()->lineCount();
  return lines;
}

// Wraps to three lines at 330 pixels in DejaVu Sans at the default size.
const QString kThreeLines = QStringLiteral(
    "The receiver is busy with another sender right now. Wait until it is free, or ask the "
    "person who shares.");

TEST(AdjustHeightLabelTest, ConstructedAsAFixedWidthReadOnlyLabel) {
  AdjustHeightLabel label;
  ASSERT_NO_FATAL_FAILURE(ShowFrameless(label));
  EXPECT_EQ(label.textInteractionFlags(), Qt::NoTextInteraction);
  EXPECT_EQ(label.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_EQ(label.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_EQ(label.minimumWidth(), 330);
  EXPECT_EQ(label.maximumWidth(), 330);
  EXPECT_EQ(label.document()->documentMargin(), 0);
  EXPECT_EQ(label.document()->textWidth(), 330);
  EXPECT_EQ(label.palette().color(QPalette::Active, QPalette::Base), QColor(255, 255, 255, 255));
  EXPECT_EQ(label.palette().color(QPalette::Disabled, QPalette::Text), QColor(0, 0, 0, 0));
  EXPECT_STREQ(label.metaObject()->className(), "AdjustHeightLabel");
}

TEST(AdjustHeightLabelTest, HeightFollowsTheText) {
  QWidget page;
  auto* layout = new QVBoxLayout(&page);
  auto* label = new AdjustHeightLabel(&page);
  layout->addWidget(label);
  label->setStyleSheet(QStringLiteral("QTextEdit { color: black; background: white; border: none; }"));
  page.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
  ASSERT_EQ(label->document()->textWidth(), 330);

  label->SetText(kThreeLines, Qt::AlignLeft);
  ASSERT_EQ(LabelLines(*label), 3) << "the text should wrap to three lines";
  const int three = label->GetTextEditHeight();
  EXPECT_EQ(label->minimumHeight(), three);
  EXPECT_EQ(label->maximumHeight(), three);
  EXPECT_EQ(three, static_cast<int>(label->document()->size().height()));
  testsupport::SaveScreenshot(label, QStringLiteral("widgets"), QStringLiteral("three_line_label"));

  label->SetText(QStringLiteral("Short."), Qt::AlignCenter);
  EXPECT_EQ(LabelLines(*label), 1);
  EXPECT_LT(label->GetTextEditHeight(), three);
  EXPECT_EQ(label->maximumHeight(), label->GetTextEditHeight());
  EXPECT_EQ(label->minimumHeight(), label->GetTextEditHeight());
  EXPECT_EQ(label->alignment(), Qt::AlignCenter);
}

TEST(AdjustHeightLabelTest, CheckMaxWidth) {
  struct Case {
    int start;  // maximum width before the call
    int width;
    int expected;
  };
  const Case cases[] = {{330, 200, 200}, {200, 250, 200}, {200, 330, 330},
                        {200, 400, 330}, {330, 500, 330}, {200, 150, 150}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " -> " << c.width);
    AdjustHeightLabel label;
    ASSERT_NO_FATAL_FAILURE(ShowFrameless(label));
    if (c.start != 330) label.CheckMaxWidth(c.start);
    ASSERT_EQ(label.maximumWidth(), c.start);
    label.CheckMaxWidth(c.width);
    EXPECT_EQ(label.maximumWidth(), c.expected);
    EXPECT_EQ(label.minimumWidth(), c.expected);
    EXPECT_EQ(label.document()->textWidth(), c.expected);
  }
}

TEST(AdjustHeightLabelTest, NarrowingRewrapsButHeightWaitsForTheNextText) {
  AdjustHeightLabel label;
  ASSERT_NO_FATAL_FAILURE(ShowFrameless(label));
  label.SetText(kThreeLines, Qt::AlignLeft);
  ASSERT_EQ(LabelLines(label), 3);
  const int three = label.maximumHeight();
  label.CheckMaxWidth(200);
  EXPECT_GT(LabelLines(label), 3) << "re-wrapped at 200 pixels";
  EXPECT_EQ(label.maximumHeight(), three) << "no content change yet";
  label.SetText(kThreeLines, Qt::AlignLeft);
  EXPECT_GT(label.maximumHeight(), three);
  EXPECT_EQ(label.maximumHeight(), label.GetTextEditHeight());
}

// The scroll area that holds a label gets its wheel: see the x11 binary.
TEST(AdjustHeightLabelTest, WheelIsLeftUnaccepted) {
  AdjustHeightLabel label;
  label.SetText(kThreeLines, Qt::AlignLeft);
  label.setFixedHeight(20);  // room to scroll, were the wheel taken
  label.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&label));
  ASSERT_GT(label.verticalScrollBar()->maximum(), 0);
  const int before = label.verticalScrollBar()->value();
  const QPointF at(10, 10);
  QWheelEvent wheel(at, label.viewport()->mapToGlobal(at.toPoint()), QPoint(0, -120), QPoint(0, -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(label.viewport(), &wheel);
  EXPECT_FALSE(wheel.isAccepted());
  EXPECT_EQ(label.verticalScrollBar()->value(), before);
}

}  // namespace
