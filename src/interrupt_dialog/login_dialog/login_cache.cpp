#include "interrupt_dialog/login_dialog/login_cache.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

#include "kvlog/log_fmt.h"
#include "utils/log_tag.h"

namespace {

QString CachePath(const char* name) {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  return QDir(folder).filePath(QString::fromLatin1(name));
}

void WriteCacheFile(const char* name, const std::string& text) {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  const QString path = CachePath(name);
  QDir().mkpath(folder);
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) ||
      file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()) ||
      !file.commit()) {
    KVLOGE(utils::kLogTag, "write cache file {} fail: {}", path.toStdString(), file.errorString().toStdString());
  }
}

}  // namespace

void LoginCache::WriteUserInfoToCache(const std::string& text) { WriteCacheFile("user_info.json", text); }

void LoginCache::WriteUserTeamsToCache(const std::string& text) { WriteCacheFile("user_teams.json", text); }

void LoginCache::Forget() {
  for (const char* name : {"user_info.json", "user_teams.json"}) {
    QFile file(CachePath(name));
    if (file.exists() && !file.remove()) {
      KVLOGE(utils::kLogTag, "remove cache file {} fail: {}", file.fileName().toStdString(),
             file.errorString().toStdString());
    }
  }
}
