#include "utils/font_factory.h"

#include <QStringList>

#include "kvlog/log_fmt.h"
#include "utils/log_tag.h"

namespace utils {

QString FontFactory::RegisterFont(const QString& path) {
  const auto found = fonts_.find(path);
  if (found != fonts_.end()) return found->second.family;
  KVLOGI(kLogTag, "addApplicationFont");
  const int id = QFontDatabase::addApplicationFont(path);
  if (id == -1) return QString();
  const QStringList families = QFontDatabase::applicationFontFamilies(id);
  FontInfo info;
  info.family = families.isEmpty() ? QString() : families.first();
  info.id = id;
  fonts_[path] = info;
  return info.family;
}

}  // namespace utils
