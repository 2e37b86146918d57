#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include "testsupport/widget_support.h"

namespace testsupport {

bool SaveScreenshot(QWidget* widget, const QString& label, const QString& name) {
  const QString dir = QStringLiteral(KV_SCREENSHOT_DIR "/") + label;
  if (!widget || !QDir().mkpath(dir)) return false;
  return widget->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"), "PNG");
}

bool SaveScreenshot(const QImage& picture, const QString& label, const QString& name) {
  const QString dir = QStringLiteral(KV_SCREENSHOT_DIR "/") + label;
  if (picture.isNull() || !QDir().mkpath(dir)) return false;
  return picture.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"), "PNG");
}

}  // namespace testsupport
