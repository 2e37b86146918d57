#include "interrupt_dialog/update/app_info.h"

#include <QCoreApplication>
#include <QFile>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

#include "kvlog/log_fmt.h"
#include "request/qstring_formatter.h"
#include "utils/log_tag.h"

namespace {

std::mutex g_mutex;
bool g_built = false;
QString& ConfigFile() {
  static QString file;
  return file;
}

}  // namespace

QString AppInfo::DefaultConfigFile() {
  return QCoreApplication::applicationDirPath() + "/../Resources/VersionConfig.json";
}

bool AppInfo::SetConfigFile(const QString& path) {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (g_built) return false;
  ConfigFile() = path;
  return true;
}

AppInfo& AppInfo::Instance() {
  static AppInfo* instance = [] {
    {
      std::lock_guard<std::mutex> lock(g_mutex);
      g_built = true;
      if (ConfigFile().isEmpty()) ConfigFile() = DefaultConfigFile();
    }
    return new AppInfo();
  }();
  return *instance;
}

AppInfo::AppInfo() {
  if (!Load()) KVLOGE(utils::kLogTag, "Load app info failed");
}

QString AppInfo::GetAppKey() { return Instance().app_key_; }

QString AppInfo::GetVersion() { return Instance().version_; }

bool AppInfo::Load() {
  QFile file(ConfigFile());
  if (!file.open(QIODevice::ReadOnly)) {
    KVLOGE(utils::kLogTag, "Open version config failed \"{}\"", file.fileName());
    return false;
  }
  const QByteArray bytes = file.readAll();
  const std::string text(bytes.constData(), static_cast<size_t>(bytes.size()));
  KVLOGI(utils::kLogTag, "App version config json: {}", text);
  try {
    const nlohmann::json config = nlohmann::json::parse(text);
    app_name_ = QString::fromStdString(config.at("appName").get<std::string>());
    app_key_ = QString::fromStdString(config.at("appKey").get<std::string>());
    version_ = QString::fromStdString(config.at("version").get<std::string>());
  } catch (const std::exception& e) {
    KVLOGE(utils::kLogTag, "Load app info exception: {}", e.what());
    return false;
  }
  KVLOGI(utils::kLogTag, "{}",
         QString("App Name: \"%1\" App Key: \"%2\" Version: \"%3\"").arg(app_name_, app_key_, version_));
  return true;
}
