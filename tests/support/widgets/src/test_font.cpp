#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QStringList>

#include "testsupport/widget_support.h"

namespace testsupport {

void UseTestFont() {
  // Registered here rather than through the program's font factory, which
  // logs: a first log line builds the logger and its flush thread, and a
  // parent whose cases fork into children must stay single-threaded.
  static const QString family = [] {
    const int id = QFontDatabase::addApplicationFont(QStringLiteral(KV_TEST_FONT_FILE));
    const QStringList families = id == -1 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    return families.isEmpty() ? QString() : families.first();
  }();
  if (family.isEmpty()) return;
  QFont font = QApplication::font();
  font.setFamily(family);
  QApplication::setFont(font);
}

}  // namespace testsupport
