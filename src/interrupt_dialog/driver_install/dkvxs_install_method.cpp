#include "interrupt_dialog/driver_install/dkvxs_install_method.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStringList>

#include "kvlog/log_fmt.h"
#include "utils/log_tag.h"

namespace {

const QString kDkvxsProgram = QStringLiteral("/DKVXService.exe");

}  // namespace

void InstallDkvxs() {
  // The program's own folder, never the working directory: whoever picks
  // the latter (a download folder, a shortcut) would pick what runs.
  const QString program = QCoreApplication::applicationDirPath() + kDkvxsProgram;
  QProcess process;
  process.setProgram(program);
  process.setArguments(QStringList{QStringLiteral("install")});
  process.setWorkingDirectory(QString());
  const bool ret = process.startDetached();
  KVLOGI(utils::kLogTag, "dkvxservice start ret is {}", ret);
}
