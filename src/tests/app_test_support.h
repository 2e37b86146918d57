// One application-core scenario per child process: the settings store is a
// process-wide object built on first use, in a fresh data folder.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>

#include "testsupport/child_process.h"
#include "testsupport/env_guard.h"
#include "testsupport/temp_dir.h"

namespace apptest {

// The body runs in a child whose XDG_DATA_HOME is a fresh folder (given to
// it); in memory when asked, where the settings file's syncs cost little.
inline void InFreshDataFolder(const std::function<void(const std::string& folder)>& body, bool in_memory = false) {
  std::unique_ptr<testsupport::EnvGuard> tmp;
  if (in_memory && QFile::exists("/dev/shm")) tmp = std::make_unique<testsupport::EnvGuard>("TMPDIR", "/dev/shm");
  testsupport::TempDir dir("corvane-data");
  const std::string folder = dir.path();
  const auto r = testsupport::RunInChild({{"XDG_DATA_HOME", folder}}, [&] { body(folder); });
  EXPECT_TRUE(r.Ok()) << r.out << r.err;
}

// A GUI application (offscreen in tests) for what needs one, e.g. pixmaps.
class GuiApp {
 public:
  GuiApp();
  ~GuiApp();

 private:
  int argc_ = 1;
  char name_[16] = "corvane_test";
  char* argv_[2] = {name_, nullptr};
  QCoreApplication* app_;
};

inline std::string IniPath(const std::string& folder) { return folder + "/ZentorWispClient.ini"; }

// The top-level keys of the ini file.
inline QStringList FileKeys(const std::string& folder) {
  QSettings file(QString::fromStdString(IniPath(folder)), QSettings::IniFormat);
  return file.childKeys();
}

inline QByteArray FileBytes(const std::string& path) {
  QFile f(QString::fromStdString(path));
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

}  // namespace apptest
