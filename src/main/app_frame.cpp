#include "main/app_frame.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QMetaObject>
#include <QSocketNotifier>
#include <QThread>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <memory>

#include "deamon_service.h"
#include "event_report/event_report.h"
#include "event_report/utils_event_report.h"
#include "kvlog/log_fmt.h"
#include "platform/audio/microphone_capture.h"
#include "platform/display_server.h"
#include "tracyplus/tracy_addon.h"
#include "utils/app_utils.h"
#include "utils/log_tag.h"
#include "utils/single_application.h"

using utils::kLogTag;

namespace {
// The logger's application name: its file-name prefix and folder.
constexpr char kLogAppName[] = "ZentorShare";

// Set by the frame while its loop may run: ends the run when Qt's own X
// connection broke.
std::atomic<std::function<void()>*> g_end_on_x_loss{nullptr};

// What Qt's xcb plug-in writes, on the main thread, just before it ends the
// process with exit(1) because its connection to the X server broke.
bool IsQtXcbConnectionLoss(QtMsgType type, const QString& message) {
  return type == QtWarningMsg && message.startsWith(QLatin1String("The X11 connection broke"));
}
}  // namespace

void InitOption(QCommandLineParser& parser) {
  parser.addOption(QCommandLineOption(QStringList{"pc", "pincode"}, "connect to pincode when application start",
                                      "pincode-value"));
}

void InitLogger() {
  kvlog::v3::Init(kLogAppName);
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
  if (IsQtXcbConnectionLoss(type, message) && QCoreApplication::instance() &&
      QThread::currentThread() == QCoreApplication::instance()->thread()) {
    if (auto* end = g_end_on_x_loss.load()) (*end)();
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
constexpr char kQuitSignalByte = 1;
constexpr char kXServerLostByte = 2;

void OnQuitSignal(int) {
  const char byte = kQuitSignalByte;
  [[maybe_unused]] ssize_t n = ::write(g_signal_fds[0], &byte, 1);
}

// On the thread whose X call found the server gone.
void OnXServerLost(const std::string&) {
  const char byte = kXServerLostByte;
  [[maybe_unused]] ssize_t n = ::write(g_signal_fds[0], &byte, 1);
}

// SIGTERM and SIGINT leave the event loop with 0, like the system's quit
// request, so that the shutdown steps run; so does the loss of the X server
// (a logout, a remote session that dropped) once a connection of the
// platform's back ends found out.
void QuitOnSignals(QObject* owner) {
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signal_fds) != 0) return;
  ::fcntl(g_signal_fds[0], F_SETFL, O_NONBLOCK);
  auto* notifier = new QSocketNotifier(g_signal_fds[1], QSocketNotifier::Read, owner);
  QObject::connect(notifier, &QSocketNotifier::activated, owner, [] {
    char bytes[16];
    const ssize_t n = ::read(g_signal_fds[1], bytes, sizeof(bytes));
    bool lost = false;
    for (ssize_t i = 0; i < n; ++i) lost = lost || bytes[i] == kXServerLostByte;
    KVLOGI(kLogTag, "{}", lost ? "X server gone, quitting" : "quit signal");
    QCoreApplication::exit(0);
  });
  // Registered for the whole process; the pair is never closed.
  platform::AddDisplayServerLostListener(&OnXServerLost);
  struct sigaction action {};
  action.sa_handler = OnQuitSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGTERM, &action, nullptr);
  ::sigaction(SIGINT, &action, nullptr);
}

// Every write of the program to its environment, first thing while no other
// thread runs: glibc's setenv is not safe against a getenv on another thread.
// A value already in the environment is kept.
void PrepareEnvironment() {
  // Nothing in the program draws with OpenGL: without Qt's GLX integration the
  // first native window does not load the GL driver (on a machine without a
  // GPU, Mesa's software rasteriser with LLVM: about a quarter of the time to the
  // first window).
  if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION")) qputenv("QT_XCB_GL_INTEGRATION", "none");
  // Probing JACK for the microphone starts no JACK server.
  platform::PrepareMicrophoneEnvironment();
  // The name the logger's Init sets: it then finds it set and writes nothing,
  // though the profiler's threads may run by then.
  kvlog::v3::SetEnv("app_name", kLogAppName, false);
  // The program's log folder goes to the logger as its second variable, so
  // that KVLOG_FILE_DIR, or a log_dir of the user's, still chooses another.
  if (qEnvironmentVariableIsEmpty("log_dir")) {
    kvlog::v3::SetEnv("log_dir", QFile::encodeName(utils::DefaultLogDir() + "/").constData(), true);
  }
}

void RunPhase(const Phases::Hook& hook, QCommandLineParser& parser) {
  if (hook) hook(parser);
}

}  // namespace

int RunMain(int& argc, char** argv, const Phases& phases) {
  PrepareEnvironment();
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

  // After the loop: the same steps whether it returned or Qt's lost X
  // connection ends the run from inside it.
  bool shutting_down = false;
  auto shutdown = [&](int ret) {
    shutting_down = true;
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
  };
  // Qt's xcb plug-in calls exit(1) once its X connection broke, deep inside
  // the loop and with every thread still running. The run ends here
  // instead, as on SIGTERM: what the loop's end does, then the shutdown
  // steps, then the process ends with 0 (the application object and the
  // loop's frames stay, as they would under Qt's exit).
  std::function<void()> end_on_x_loss = [&] {
    if (shutting_down) return;
    KVLOGW(kLogTag, "X server gone, quitting");
    g_end_on_x_loss = nullptr;
    QMetaObject::invokeMethod(application.get(), "aboutToQuit", Qt::DirectConnection);
    const int ret = shutdown(0);
    KVLOGI(kLogTag, "exit {} after the X server went", ret);
    std::exit(ret);
  };
  g_end_on_x_loss = &end_on_x_loss;
  const int ret = application->exec();
  g_end_on_x_loss = nullptr;
  return shutdown(ret);
}

}  // namespace app
