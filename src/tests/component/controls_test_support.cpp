#include "controls_test_support.h"

#include <QImage>
#include <QTest>
#include <QWidget>

#include "testsupport/log_file.h"
#include "testsupport/widget_support.h"

namespace controls_test {

QString Value(const QWidget& widget, const QString& selector, const QString& property) {
  return testsupport::StyleValue(widget.styleSheet(), selector, property);
}

size_t LogLines(const std::string& text, char level) {
  const std::string marker = std::string("[") + level + "]";
  size_t n = 0;
  for (const auto& line : testsupport::GrepOwnLog(text)) n += line.find(marker) != std::string::npos;
  return n;
}

bool WriteSolidPng(const QString& path, const QColor& color, const QSize& size) {
  QImage image(size, QImage::Format_ARGB32);
  image.fill(color);
  return image.save(path, "PNG");
}

QColor CenterColor(QWidget* widget) {
  const QImage image = widget->grab().toImage();
  return image.pixelColor(image.width() / 2, image.height() / 2);
}

namespace {
QStringList* g_messages = nullptr;
void CollectMessage(QtMsgType, const QMessageLogContext&, const QString& message) {
  if (g_messages != nullptr) g_messages->append(message);
}
}  // namespace

QStringList QtMessages(const std::function<void()>& action) {
  QStringList messages;
  g_messages = &messages;
  const QtMessageHandler previous = qInstallMessageHandler(CollectMessage);
  action();
  qInstallMessageHandler(previous);
  g_messages = nullptr;
  return messages;
}

bool ShowAndWait(QWidget* widget) {
  widget->show();
  widget->ensurePolished();
  return QTest::qWaitForWindowExposed(widget->window());
}

}  // namespace controls_test
