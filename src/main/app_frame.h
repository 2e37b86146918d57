// The frame of the program's process: command line, logging and the Qt
// message bridge, the single-instance application object, the web-open
// listener, start and run-duration analytics, the event loop, and the restart
// when the loop ends with 101. The client's own object graph is built and
// torn down by the five phase hooks.
#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QtGlobal>
#include <chrono>
#include <functional>

class QMessageLogContext;

namespace event {
class UtilsEventReport;
}  // namespace event

namespace app {

struct Phases {
  using Hook = std::function<void(QCommandLineParser&)>;
  // After the application object exists, before the style is set.
  Hook setup1;
  // After the web-open listener and the start analytics, before the loop.
  Hook setup2;
  // First thing after the loop returned.
  Hook teardown1;
  // Only on the restart path, before the executable path is taken.
  Hook teardown2;
  // After the restart decision, before the frame returns.
  Hook teardown3;
};

// The whole run; returns the loop's exit code, or 0 after a restart.
int RunMain(int& argc, char** argv, const Phases& phases);

// How long the shutdown steps may take once the X server went before the
// process ends with the run's status without the rest (8 s).
void SetXLossShutdownLimit(std::chrono::milliseconds limit);

}  // namespace app

void InitOption(QCommandLineParser& parser);
void InitLogger();
void QtLogToZentorLog(QtMsgType type, const QMessageLogContext& context, const QString& message);
// Reports the helper daemon's status once at start.
void LaunchDeamonStatusReport(event::UtilsEventReport& report);
// The helper daemon's status as reported at start: "Running",
// "BackgroundServcieNotAppend", "ProcessNotRunning"; "" for "not installed"
// and unknown values, which are not reported.
const char* LaunchDeamonStatusText(int status);
