// Registers font files as application fonts once each and remembers the
// family each one brought.
#pragma once

#include <QFontDatabase>
#include <QString>
#include <map>

namespace utils {

class FontFactory {
 public:
  struct FontInfo {
    QString family;
    int id = -1;
  };

  // The family of the font file; "" when it does not load (tried again on
  // the next call). Needs a GUI application.
  QString RegisterFont(const QString& path);

 private:
  QFontDatabase database_;
  std::map<QString, FontInfo> fonts_;
};

}  // namespace utils
