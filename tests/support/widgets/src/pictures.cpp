#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include "testsupport/widget_support.h"

namespace testsupport {

std::pair<int, int> InkColumns(const QImage& picture, const QColor& background) {
  std::pair<int, int> span{-1, -1};
  for (int x = 0; x < picture.width(); ++x) {
    for (int y = 0; y < picture.height(); ++y) {
      if (picture.pixelColor(x, y) == background) continue;
      if (span.first < 0) span.first = x;
      span.second = x;
      break;
    }
  }
  return span;
}

std::vector<QImage> LoadDistinctPictures(const std::vector<QString>& paths) {
  std::vector<QImage> images;
  for (const QString& path : paths) {
    QImage image(path);
    EXPECT_FALSE(image.isNull()) << path.toStdString();
    EXPECT_TRUE(image.isNull() || image.hasAlphaChannel()) << path.toStdString();
    images.push_back(image.convertToFormat(QImage::Format_ARGB32));
  }
  for (size_t i = 0; i < images.size(); ++i) {
    for (size_t j = i + 1; j < images.size(); ++j) {
      EXPECT_NE(images[i], images[j]) << paths[i].toStdString() << " vs " << paths[j].toStdString();
    }
  }
  return images;
}

}  // namespace testsupport
