// The dialog frame's own pictures among the program's resources: each one
// readable, each one different, the spinner an animation.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QMovie>
#include <QTranslator>
#include <QUrl>
#include <vector>

#include "testsupport/widget_support.h"

namespace {

TEST(DialogPictures, EachPictureLoadsAndDiffersFromTheOthers) {
  // The close buttons' style sheet names them without the slash, as Qt accepts.
  const std::vector<QString> paths = {
      ":image/windows_close_normal@2x.png",   ":image/windows_close_hover@2x.png",
      ":image/windows_close_press@2x.png",    ":image/macos_close_normal@2x.png",
      ":image/macos_close_hover@2x.png",      ":image/macos_close_press@2x.png",
      ":/image/mirror_item_checkbox_sel@2x.png", ":/image/mirror_item_checkbox_nor@2x.png",
  };
  const std::vector<QImage> images = testsupport::LoadDistinctPictures(paths);
  // A @2x picture is twice the size the style sheet gives it.
  EXPECT_EQ(images[0].size(), QSize(32, 32));
  EXPECT_EQ(images[3].size(), QSize(24, 24));
  EXPECT_EQ(images[6].size(), QSize(28, 28));
}

TEST(DialogPictures, LoadingGifIsAnAnimationWithDistinctFrames) {
  QImageReader reader(QStringLiteral(":image/loading.gif"));
  ASSERT_TRUE(reader.canRead()) << reader.errorString().toStdString();
  EXPECT_EQ(reader.format(), "gif");
  EXPECT_TRUE(reader.supportsAnimation());
  EXPECT_GT(reader.imageCount(), 1);
  EXPECT_EQ(reader.loopCount(), -1);  // for ever

  QMovie movie(QStringLiteral(":image/loading.gif"));
  ASSERT_TRUE(movie.isValid());
  ASSERT_TRUE(movie.jumpToFrame(0));
  const QImage first = movie.currentImage();
  ASSERT_FALSE(first.isNull());
  EXPECT_EQ(first.size(), QSize(68, 68));
  ASSERT_TRUE(movie.jumpToNextFrame());
  EXPECT_NE(movie.currentImage(), first);
  // The corners are transparent, so the spinner sits on any background.
  EXPECT_EQ(qAlpha(first.convertToFormat(QImage::Format_ARGB32).pixel(0, 0)), 0);
}

TEST(DialogPictures, NoticeIconsLoadDifferAndTheConnectingSpinnerAnimates) {
  const std::vector<QString> paths = {
      ":/image/connect_wifi_icon@2x.png", ":/image/macos_download_fail@2x.png",
      ":/image/about_icon@2x.png",        ":/image/permission_icon@2x.png",
  };
  std::vector<QImage> images;
  for (const QString& path : paths) {
    SCOPED_TRACE(path.toStdString());
    QImage image(path);
    ASSERT_FALSE(image.isNull());
    // Twice the frame's 52-pixel icon square.
    EXPECT_EQ(image.size(), QSize(104, 104));
    EXPECT_EQ(qAlpha(image.convertToFormat(QImage::Format_ARGB32).pixel(0, 0)), 0);
    images.push_back(image.convertToFormat(QImage::Format_ARGB32));
  }
  QMovie connecting(QStringLiteral(":image/connecting.gif"));
  ASSERT_TRUE(connecting.isValid());
  EXPECT_GT(connecting.frameCount(), 1);
  ASSERT_TRUE(connecting.jumpToFrame(0));
  const QImage first = connecting.currentImage().convertToFormat(QImage::Format_ARGB32);
  ASSERT_TRUE(connecting.jumpToNextFrame());
  EXPECT_NE(connecting.currentImage().convertToFormat(QImage::Format_ARGB32), first);
  images.push_back(first);
  // Not the loading dialog's spinner either.
  QMovie loading(QStringLiteral(":image/loading.gif"));
  ASSERT_TRUE(loading.jumpToFrame(0));
  images.push_back(loading.currentImage().convertToFormat(QImage::Format_ARGB32));
  for (size_t i = 0; i < images.size(); ++i) {
    for (size_t j = i + 1; j < images.size(); ++j) {
      EXPECT_NE(images[i], images[j]) << i << " vs " << j;
    }
  }
}

}  // namespace

namespace {

TEST(DialogTranslations, EnglishCatalogueHoldsTheFrameAndFieldTexts) {
  QTranslator english;
  ASSERT_TRUE(english.load(QStringLiteral(":/en.qm")));
  EXPECT_EQ(english.translate("InterruptWidgetDialog", "Don't prompt again"), "Don't show again");
  EXPECT_EQ(english.translate("PincodeLineEdit", "Please enter pincode"), "Enter the connection code");
}

}  // namespace
