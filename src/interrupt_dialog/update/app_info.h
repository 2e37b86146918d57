// The update configuration "VersionConfig.json" of the installed client: its
// name, the key the update service knows it by and the version it carries.
// Read once per process, on the first use of a getter.
#pragma once

#include <QString>

class AppInfo {
 public:
  static QString GetAppKey();
  static QString GetVersion();

  // <program folder>/../Resources/VersionConfig.json
  static QString DefaultConfigFile();
  // Reads another file instead; only before the first getter ran (false,
  // nothing changed, afterwards).
  static bool SetConfigFile(const QString& path);

  // True when all three members were read; members read before a failure
  // keep their values.
  bool Load();

 private:
  AppInfo();
  static AppInfo& Instance();

  QString app_name_;
  QString app_key_;
  QString version_;
};
