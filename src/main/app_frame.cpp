#include "main/app_frame.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QDateTime>
#include <QSocketNotifier>
#include <cstdlib>
#include <memory>

#include "deamon_service.h"
#include "event_report/event_report.h"
#include "event_report/utils_event_report.h"
#include "kvlog/log_fmt.h"
#include "tracyplus/tracy_addon.h"
#include "utils/app_utils.h"
#include "utils/log_tag.h"
#include "utils/single_application.h"

using utils::kLogTag;

void InitOption(QCommandLineParser& parser) {
  parser.addOption(QCommandLineOption(QStringList{"pc", "pincode"}, "connect to pincode when application start",
                                      "pincode-value"));
}

void InitLogger() {
  kvlog::v3::Init("ZentorShare");
  const QString version = GetClientVersion() + "-" + GetCommitHash() + QString(" qt version: %1").arg(QT_VERSION_STR);
  for (const char* name : {"KVLOG_FILE_DIR", "KVLOG_SINKS", "KVLOG_LEVEL"}) {
    const char* value = std::getenv(name);
    KVLOGI(kLogTag, "env {}: {}", name, value ? value : "");
  }
  KVLOGI(kLogTag, "app version = {}", version.toStdString());
  const char* dir = kvlog::v3::GetLogFileDirectory();
  KVLOGI(kLogTag, "log dir = {}", dir ? dir : "");
  KVLOGI(kLogTag, "\n{}\n", DumpDependenciesInfo());
  qInstallMessageHandler(QtLogToZentorLog);
}

void QtLogToZentorLog(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  std::string prefix;
  if (context.file && context.function) prefix = fmt::format("{}_{}_{} ", context.file, context.function, context.line);
  const std::string text = fmt::format("{}{}", prefix, message.toUtf8().toStdString());
  switch (type) {
    case QtDebugMsg:
    case QtWarningMsg:
    case QtInfoMsg:
      KVLOGT(kLogTag, "{}", text);
      break;
    case QtCriticalMsg:
    case QtFatalMsg:
      KVLOGE(kLogTag, "{}", text);
      break;
    default:
      break;
  }
}

const char* LaunchDeamonStatusText(int status) {
  switch (status) {
    case 0:
      return "Running";
    case 2:
      return "BackgroundServcieNotAppend";
    case 3:
      return "ProcessNotRunning";
    default:
      return "";
  }
}

void LaunchDeamonStatusReport(event::UtilsEventReport& report) {
  const std::string status = LaunchDeamonStatusText(launchdeamon::LaunchDeamon::GetStatus());
  if (!status.empty()) report.ReportLaunchDeamonStatus(status);
}

namespace app {

namespace {

int g_signal_fds[2] = {-1, -1};

void OnQuitSignal(int) {
  const char byte = 1;
  [[maybe_unused]] ssize_t n = ::write(g_signal_fds[0], &byte, 1);
}

// SIGTERM and SIGINT leave the event loop with 0, like the system's quit
// request, so that the shutdown steps run.
void QuitOnSignals(QObject* owner) {
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signal_fds) != 0) return;
  ::fcntl(g_signal_fds[0], F_SETFL, O_NONBLOCK);
  auto* notifier = new QSocketNotifier(g_signal_fds[1], QSocketNotifier::Read, owner);
  QObject::connect(notifier, &QSocketNotifier::activated, owner, [] {
    char bytes[16];
    [[maybe_unused]] ssize_t n = ::read(g_signal_fds[1], bytes, sizeof(bytes));
    KVLOGI(kLogTag, "quit signal");
    QCoreApplication::exit(0);
  });
  struct sigaction action {};
  action.sa_handler = OnQuitSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGTERM, &action, nullptr);
  ::sigaction(SIGINT, &action, nullptr);
}

void RunPhase(const Phases::Hook& hook, QCommandLineParser& parser) {
  if (hook) hook(parser);
}

}  // namespace

int RunMain(int& argc, char** argv, const Phases& phases) {
  QCommandLineParser parser;
  InitOption(parser);
  if (qEnvironmentVariableIsSet("APP_USE_TRACY")) tracyplus::StartupTracy();
  const QDateTime start = QDateTime::currentDateTime();
  InitLogger();
  KVLOGI(kLogTag, "ZENTOR Oversea version");

  auto application = std::make_shared<utils::SingleApplication>(argc, argv, true);
  QuitOnSignals(application.get());
  QApplication::setEffectEnabled(Qt::UI_AnimateCombo, false);
  RunPhase(phases.setup1, parser);
  QApplication::setStyle("fusion");
  application->setStyleSheet("");
  application->StartWebOpenListen();
  event::UtilsEventReport report;
  report.StartTime();
  report.CrashStatistics();
  LaunchDeamonStatusReport(report);
  RunPhase(phases.setup2, parser);

  int ret = application->exec();

  RunPhase(phases.teardown1, parser);
  qInstallMessageHandler(nullptr);
  report.StartDuration(start.secsTo(QDateTime::currentDateTime()));
  EventReport::Instance()->Close();
  if (ret == kRestartExitCode) {
    RunPhase(phases.teardown2, parser);
    const QString program = QCoreApplication::applicationFilePath();
    KVLOGI(kLogTag, "processEvents");
    QCoreApplication::processEvents();
    KVLOGI(kLogTag, "processEvents end");
    // Stops the listener and closes the local server before the new copy starts.
    application.reset();
    RestartApp(program);
    ret = 0;
  }
  RunPhase(phases.teardown3, parser);
  return ret;
}

}  // namespace app
