#include "component/button/style_template.h"

#include <QFile>

#include "kvlog/log_fmt.h"
#include "utils/app_utils.h"
#include "utils/log_tag.h"

namespace component {

int Scaled(int value) {
  if (value == 0) return 0;
  return static_cast<int>(value * ScaleCache() + 0.5);
}

int CornerRadius(bool round, int max_height) { return round ? ScaleRadius(max_height / 2) : Scaled(8); }

int StyleFontSize(const QFont& font) {
  const int pixel_size = font.pixelSize();
  if (pixel_size < 0) return Scaled(10);
  return Scaled(pixel_size);
}

QString ReadStyleTemplate(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    KVLOGE(utils::kLogTag, "open file {} error", path.toStdString());
    return QString();
  }
  const QString text = QString::fromUtf8(file.readAll());
  if (text.isEmpty()) KVLOGE(utils::kLogTag, "file {} read error", path.toStdString());
  return text;
}

}  // namespace component
