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
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "component/window_shape.h"
#include "deamon_service.h"
#include "event_report/event_report.h"
#include "event_report/utils_event_report.h"
#include "interrupt_dialog/feedback/feedback.h"
#include "kvlog/log.h"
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

// Set by the frame from before its application object connects to the X
// server until the run is over: ends the run when Qt's own X connection
// broke. Never returns.
std::atomic<std::function<void()>*> g_end_on_x_loss{nullptr};

// What Qt's xcb plug-in writes just before it ends the process with exit(1)
// because its connection to the X server broke: from its event dispatch, or
// from its Xlib handler while that is Xlib's.
bool IsQtXcbConnectionLoss(QtMsgType type, const QString& message) {
  return type == QtWarningMsg && message.startsWith(QLatin1String("The X11 connection broke"));
}

// What Qt writes before it aborts when no platform plug-in could start. With
// the xcb plug-in's connection open already (its Xlib handler is in place),
// the server went while the plug-in started.
bool IsQtPlatformStartFailure(QtMsgType type, const QString& message) {
  return type == QtFatalMsg &&
         message.startsWith(QLatin1String("This application failed to start because no Qt platform plugin"));
}

// What Qt's xcb plug-in writes when it could not open its connection to
// the X server (none at the display's address, or one that went before its
// set-up reply); the display's name follows.
constexpr char kQtXcbConnectFailure[] = "could not connect to display";

bool IsQtXcbConnectFailure(QtMsgType type, const QString& message) {
  return type == QtWarningMsg && message.startsWith(QLatin1String(kQtXcbConnectFailure));
}

// The display Qt's plug-in could not open, once it said so.
std::optional<std::string>& UnopenedDisplay() {
  static std::optional<std::string> display;
  return display;
}

// What Qt writes before it aborts because the platform plug-in it was told
// to use (QT_QPA_PLATFORM, -platform) could not be found or loaded.
bool IsQtPlatformPluginFailure(QtMsgType type, const QString& message) {
  return type == QtFatalMsg && message.startsWith(QLatin1String("This application failed to start because")) &&
         message.contains(QLatin1String("Qt platform plugin"));
}

// The plug-in Qt names in a message (the first quoted word), else the one
// chosen; control characters of the name become "?", so it stays one line.
std::string NamedPlatform(const QString& message) {
  const int open = message.indexOf(QLatin1Char('"'));
  const int close = open < 0 ? -1 : message.indexOf(QLatin1Char('"'), open + 1);
  QString name = close > open + 1 ? message.mid(open + 1, close - open - 1)
                                  : QString::fromLocal8Bit(qgetenv("QT_QPA_PLATFORM"));
  if (name.isEmpty()) name = QStringLiteral("xcb");
  for (QChar& c : name) {
    if (c.category() == QChar::Other_Control) c = QLatin1Char('?');
  }
  return name.toStdString();
}

// One line on standard error and in the log, and the process ends with 1
// (Qt would abort).
[[noreturn]] void EndRunWith(const std::string& text) {
  KVLOGE(kLogTag, "{}", text);
  kvlog::v3::Flush();
  std::fprintf(stderr, "%s\n", text.c_str());
  std::fflush(nullptr);
  ::_exit(1);
}

// No X server to start on.
[[noreturn]] void EndRunWithoutXServer(const std::string& display) {
  if (display.empty()) EndRunWith("CorvaneClient: cannot open the X display: DISPLAY is not set");
  EndRunWith(fmt::format("CorvaneClient: cannot open the X display \"{}\"", display));
}

// A display platform whose plug-in Qt could not load (the program runs on X11).
[[noreturn]] void EndRunWithoutPlatform(const std::string& platform) {
  EndRunWith(fmt::format("CorvaneClient: cannot start the display platform \"{}\"; this program runs on X11 "
                         "(QT_QPA_PLATFORM=xcb)",
                         platform));
}

// The thread that runs the frame; Qt's application object may be gone
// already (its X connection closes last).
std::atomic<std::thread::id> g_main_thread{};

bool OnMainThread() { return std::this_thread::get_id() == g_main_thread.load(); }

// Ends the run on the main thread while the frame runs; returns elsewhere.
void EndRunOnXLoss() {
  if (!OnMainThread()) return;
  if (auto* end = g_end_on_x_loss.load()) (*end)();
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
  if (IsQtXcbConnectFailure(type, message)) {
    UnopenedDisplay() = message.mid(int(std::strlen(kQtXcbConnectFailure))).trimmed().toStdString();
  }
  if (IsQtXcbConnectionLoss(type, message) ||
      (IsQtPlatformStartFailure(type, message) && platform::DisplayLostHandlerReplaced())) {
    EndRunOnXLoss();
  }
  // The plug-in could not open its connection at all: no handler of Qt's
  // is in place, and nothing of the run has started.
  if (IsQtPlatformStartFailure(type, message) && UnopenedDisplay()) EndRunWithoutXServer(*UnopenedDisplay());
  // Nothing of the run has started either.
  if (IsQtPlatformPluginFailure(type, message) && !platform::DisplayLostHandlerReplaced()) {
    EndRunWithoutPlatform(NamedPlatform(message));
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

// Once the shutdown after a lost X server began, it gets this long: a step
// may wait for a thread that waits on the lost server for ever. Then the
// process ends with the run's status without the rest.
std::atomic<int64_t> g_x_loss_limit_ms{8000};
std::atomic<int> g_x_loss_status{0};
std::atomic<bool> g_x_loss_limit_started{false};

void LimitShutdownAfterXLoss() {
  if (g_x_loss_limit_started.exchange(true)) return;
  const std::chrono::milliseconds limit(g_x_loss_limit_ms.load());
  std::thread([limit] {
    std::this_thread::sleep_for(limit);
    const int status = g_x_loss_status.load();
    KVLOGE(kLogTag, "shutdown not over {} ms after the X server went, exit {}", limit.count(), status);
    kvlog::v3::Flush();
    ::_exit(status);
  }).detach();
}

void OnQuitSignal(int) {
  const char byte = kQuitSignalByte;
  [[maybe_unused]] ssize_t n = ::write(g_signal_fds[0], &byte, 1);
}

// On the thread whose X call found the server gone.
void OnXServerLost(const std::string&) {
  const char byte = kXServerLostByte;
  [[maybe_unused]] ssize_t n = ::write(g_signal_fds[0], &byte, 1);
}

// On the thread whose Xlib call found Qt's own connection gone (Qt makes
// Xlib requests whenever it names a window), after OnXServerLost; Xlib ends
// the process with exit(1) once this returns. The main thread ends the run
// here. Another thread has handed the loss on and waits for the main thread
// to end the process.
void OnQtXlibConnectionLost(const std::string&) {
  EndRunOnXLoss();
  if (OnMainThread()) return;
  // The main thread may be the one waiting for this thread.
  LimitShutdownAfterXLoss();
  for (;;) ::pause();
}

// A write to a peer that went (the X server's socket among them) fails
// with EPIPE instead of ending the process. A handler rather than SIG_IGN:
// programs the client starts get the default back.
void OnBrokenPipe(int) {}

void SurviveBrokenPipes() {
  struct sigaction action {};
  action.sa_handler = OnBrokenPipe;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGPIPE, &action, nullptr);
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
    if (lost) LimitShutdownAfterXLoss();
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
  // Root started without HOME (sudo -H, a service): Qt's folders for the
  // settings would be under "/"; the password database's home instead, as
  // the logger takes.
  const QByteArray home = qgetenv("HOME");
  if (home.isEmpty() || home[0] != '/') qputenv("HOME", QFile::encodeName(utils::HomeDir()));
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

void SetXLossShutdownLimit(std::chrono::milliseconds limit) { g_x_loss_limit_ms = limit.count(); }

int RunMain(int& argc, char** argv, const Phases& phases) {
  PrepareEnvironment();
  QCommandLineParser parser;
  InitOption(parser);
  if (qEnvironmentVariableIsSet("APP_USE_TRACY")) tracyplus::StartupTracy();
  const QDateTime start = QDateTime::currentDateTime();
  InitLogger();
  KVLOGI(kLogTag, "ZENTOR Oversea version");

  // How far the run got, for the shutdown steps that apply to it.
  std::shared_ptr<utils::SingleApplication> application;
  event::UtilsEventReport report;
  bool setup_begun = false;
  bool report_started = false;
  bool loop_over = false;
  bool x_lost = false;
  int ret = 0;
  int next_step = 0;
  // The steps after the loop, each once and in order: an X loss found
  // inside one goes on with the next, and leaves the restart out.
  auto shutdown = [&] {
    for (;;) {
      switch (next_step++) {
        case 0:
          if (setup_begun) RunPhase(phases.teardown1, parser);
          break;
        case 1:
          qInstallMessageHandler(nullptr);
          if (report_started) {
            report.StartDuration(start.secsTo(QDateTime::currentDateTime()));
            EventReport::Instance()->Close();
          }
          break;
        case 2:
          if (ret != kRestartExitCode) break;
          if (!x_lost) {
            RunPhase(phases.teardown2, parser);
            const QString program = QCoreApplication::applicationFilePath();
            KVLOGI(kLogTag, "processEvents");
            QCoreApplication::processEvents();
            KVLOGI(kLogTag, "processEvents end");
            // Stops the listener and closes the local server before the new copy starts.
            application.reset();
            RestartApp(program);
          }
          ret = 0;
          break;
        case 3:
          if (setup_begun) RunPhase(phases.teardown3, parser);
          // A problem report still uploading may use what the process's
          // static objects hold: its thread gets a moment to end first.
          Feedback::WaitForReports(std::chrono::seconds(2));
          break;
        default:
          return ret;
      }
    }
  };
  // Qt's xcb plug-in, and Xlib under it, call exit(1) once Qt's X connection
  // broke, from its first request on: inside the loop, inside a window's
  // creation during the set-up, with every thread still running. The run
  // ends here instead, as on SIGTERM: what the loop's end does, then the
  // shutdown steps for what has started, then the process ends with 0.
  std::function<void()> end_on_x_loss = [&] {
    if (!x_lost) KVLOGW(kLogTag, "X server gone, quitting");
    x_lost = true;
    if (ret == kRestartExitCode) ret = 0;
    g_x_loss_status = ret;
    LimitShutdownAfterXLoss();
    if (!loop_over && application) {
      loop_over = true;
      QMetaObject::invokeMethod(application.get(), "aboutToQuit", Qt::DirectConnection);
    }
    const int code = shutdown();
    KVLOGI(kLogTag, "exit {} after the X server went", code);
    // The application object, the frames on the stack and the threads are
    // left as they are: the destructors of static objects, which exit()
    // would run under them, are not.
    kvlog::v3::Flush();
    std::fflush(nullptr);
    ::_exit(code);
  };
  g_main_thread = std::this_thread::get_id();
  g_end_on_x_loss = &end_on_x_loss;
  // Before Qt's first connection: a loss found while Xlib opens it too.
  SurviveBrokenPipes();
  platform::SetUnownedDisplayLostHandler(&OnQtXlibConnectionLost);

  application = std::make_shared<utils::SingleApplication>(argc, argv, true);
  QuitOnSignals(application.get());
  QApplication::setEffectEnabled(Qt::UI_AnimateCombo, false);
  component::KeepTranslucentWindowsShaped(application.get());
  setup_begun = true;
  RunPhase(phases.setup1, parser);
  QApplication::setStyle("fusion");
  application->setStyleSheet("");
  application->StartWebOpenListen();
  report.StartTime();
  report_started = true;
  report.CrashStatistics();
  LaunchDeamonStatusReport(report);
  RunPhase(phases.setup2, parser);

  ret = application->exec();
  loop_over = true;
  g_x_loss_status = ret == kRestartExitCode ? 0 : ret;
  const int code = shutdown();
  // Qt's X connection closes with the application object.
  application.reset();
  g_end_on_x_loss = nullptr;
  return code;
}

}  // namespace app
