#include <gtest/gtest.h>

#include <QImage>

#include "testsupport/widget_support.h"

namespace testsupport {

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
