// The adaptive button in a Chinese interface (the binary's environment names
// the Chinese language): the text with its trailing space, no word wrap, the
// image left of the text and the gap between them.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QSpacerItem>
#include <QTemporaryDir>
#include <algorithm>

#include "component/button/adaptive_btn.h"
#include "controls_test_support.h"
#include "testsupport/widget_support.h"
#include "utils/translate.h"

namespace {

constexpr int kPadding = 12;

QLabel* TextLabel(AdaptiveBtn& button) { return button.findChild<QLabel*>("text_label"); }
QLabel* ImageLabel(AdaptiveBtn& button) { return button.findChild<QLabel*>("image_label"); }
// Left spacer, image, gap, text, right spacer.
QSpacerItem* Gap(AdaptiveBtn& button) { return button.layout()->itemAt(2)->spacerItem(); }

void SetUpLikeTheMirrorPage(AdaptiveBtn& button) {
  button.SetPadding(kPadding);
  button.SetTextAttribute(Qt::white, 14);
  button.SetMinWidth(162);
  button.SetMaxWidth(178);
  button.SetMutiLineBoxHeight({40, 44, 58});
}

TEST(AdaptiveBtnChineseTest, TheInterfaceIsChinese) { ASSERT_TRUE(utils::IsCN()); }

TEST(AdaptiveBtnChineseTest, LayoutHoldsImageAndGap) {
  AdaptiveBtn button;
  ASSERT_EQ(button.layout()->count(), 5);
  ASSERT_NE(ImageLabel(button), nullptr);
  EXPECT_EQ(button.layout()->itemAt(1)->widget(), ImageLabel(button));
  ASSERT_NE(Gap(button), nullptr);
  EXPECT_EQ(Gap(button)->sizeHint(), QSize(0, 0));
  EXPECT_EQ(Gap(button)->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
  EXPECT_EQ(button.layout()->itemAt(3)->widget(), TextLabel(button));
  EXPECT_FALSE(TextLabel(button)->wordWrap());
}

TEST(AdaptiveBtnChineseTest, TextGetsOneSpaceAndKeepsTheBoxHeight) {
  AdaptiveBtn button;
  SetUpLikeTheMirrorPage(button);
  button.SetMutiLineBoxHeight({44, 44, 58});
  button.SetText(QStringLiteral("开始"));
  EXPECT_EQ(TextLabel(button)->text(), QStringLiteral("开始 "));
  // A text far wider than the button would need three lines elsewhere.
  button.SetText(QString(60, QChar(0x955C)));
  button.UpdateUI();
  EXPECT_EQ(button.height(), 44);
  EXPECT_FALSE(TextLabel(button)->wordWrap());
}

TEST(AdaptiveBtnChineseTest, ImageShowsAtItsSizeAndHides) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath("start.png");
  ASSERT_TRUE(controls_test::WriteSolidPng(path, Qt::white, QSize(32, 32)));
  AdaptiveBtn button;
  SetUpLikeTheMirrorPage(button);
  button.SetText(QStringLiteral("开始"));
  button.SetImage(path, QSize(16, 16));
  EXPECT_FALSE(ImageLabel(button)->isHidden());
  EXPECT_EQ(ImageLabel(button)->minimumSize(), QSize(16, 16));
  EXPECT_EQ(ImageLabel(button)->maximumSize(), QSize(16, 16));
  EXPECT_EQ(ImageLabel(button)->pixmap(Qt::ReturnByValue).size(), QSize(16, 16));
  button.SetSpacing(8);
  ASSERT_TRUE(controls_test::ShowAndWait(&button));
  button.UpdateUI();
  button.UpdateUI();
  testsupport::SaveScreenshot(&button, QStringLiteral("controls"), "adaptive_button_chinese_with_image");

  button.SetImage(QString(), QSize(16, 16));
  EXPECT_TRUE(ImageLabel(button)->isHidden());
}

TEST(AdaptiveBtnChineseTest, NeededWidthAddsGapAndImage) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath("start.png");
  ASSERT_TRUE(controls_test::WriteSolidPng(path, Qt::white, QSize(32, 32)));
  AdaptiveBtn button;
  button.SetPadding(kPadding);
  button.SetText(QStringLiteral("开始镜像到接收端"));
  button.SetImage(path, QSize(16, 16));
  button.SetSpacing(8);
  ASSERT_TRUE(controls_test::ShowAndWait(&button));
  button.UpdateUI();
  button.UpdateUI();
  EXPECT_EQ(Gap(button)->sizeHint(), QSize(8, 0));
  EXPECT_EQ(Gap(button)->minimumSize().width(), 8);
  const QFontMetrics metrics(TextLabel(button)->font());
  const int needed = metrics.boundingRect(TextLabel(button)->text()).width() + 2 * metrics.averageCharWidth() +
                     2 * kPadding + 8 + 16;
  EXPECT_EQ(button.minimumWidth(), needed);
  EXPECT_EQ(button.maximumWidth(), needed);
  // Laid out, the gap stands 8 wide between image and text.
  EXPECT_EQ(TextLabel(button)->geometry().left() - ImageLabel(button)->geometry().right() - 1, 8);
}

}  // namespace
