// The program's frame with hooks that record and quit, for the whole-program
// tests. PROBE_RECORD: file that gets one line per hook; PROBE_RESTART_MARK:
// when the file does not exist yet, it is created and phase 2 asks for a
// restart; PROBE_EXIT: otherwise phase 2 ends the loop with this code.
// Without either the probe runs until it is ended.
#include <fcntl.h>
#include <unistd.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTimer>
#include <string>

#include "kvlog/log_fmt.h"
#include "main/app_frame.h"
#include "tests/frame/probe_record.h"
#include "tracyplus/tracy_addon.h"
#include "utils/app_utils.h"

namespace {

using probe::Record;

}  // namespace

int main(int argc, char* argv[]) {
  app::Phases phases;
  phases.setup1 = [](QCommandLineParser&) {
    Record("setup1 pid " + std::to_string(::getpid()));
    Record(std::string("tracy ") + (tracyplus::Preprocess() ? "1" : "0"));
  };
  phases.setup2 = [](QCommandLineParser&) {
    Record("setup2");
    const QString mark = qEnvironmentVariable("PROBE_RESTART_MARK");
    if (!mark.isEmpty() && !QFile::exists(mark)) {
      QFile file(mark);
      file.open(QIODevice::WriteOnly);
      QTimer::singleShot(0, [] { QuitAppWithRestartRet(); });
    } else if (qEnvironmentVariableIsSet("PROBE_EXIT")) {
      const int code = qEnvironmentVariableIntValue("PROBE_EXIT");
      QTimer::singleShot(0, [code] { QCoreApplication::exit(code); });
    }
  };
  phases.teardown1 = [](QCommandLineParser&) { Record("teardown1"); };
  phases.teardown2 = [](QCommandLineParser&) { Record("teardown2"); };
  phases.teardown3 = [](QCommandLineParser&) { Record("teardown3"); };
  return app::RunMain(argc, argv, phases);
}
