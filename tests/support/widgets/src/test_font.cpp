#include <QApplication>
#include <QFont>

#include "testsupport/widget_support.h"
#include "utils/font_factory.h"

namespace testsupport {

void UseTestFont() {
  static utils::FontFactory factory;
  const QString family = factory.RegisterFont(QStringLiteral(KV_TEST_FONT_FILE));
  if (family.isEmpty()) return;
  QFont font = QApplication::font();
  font.setFamily(family);
  QApplication::setFont(font);
}

}  // namespace testsupport
