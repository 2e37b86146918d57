// The program's frame with the client's set-up and tear-down, plus actions
// for the whole-program tests. Always: the safe-mode code 4321 is answered.
// PROBE_RECORD: file that gets one line per event and the state after
// set-up. PROBE_RESTART_MARK: when the file does not exist yet, it is
// created, phase 2 opens the virtual display and asks for a restart.
// PROBE_BAR: after set-up the bar asks for the source list, then the window
// is hidden and shown big again. PROBE_HIDE: after set-up the main window is
// hidden; showing it again is recorded. PROBE_FULL_WINDOW: after set-up
// the main window is hidden and the bar's full-window button clicked; the
// record tells whether the window came back or the permission dialog showed.
// PROBE_TEARDOWN3_HANG: tear-down phase 3 never ends. PROBE_X_LOSS_LIMIT_MS:
// the frame's time limit for the shutdown after the X server went.
#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QStackedWidget>
#include <QTimer>
#include <chrono>
#include <string>

#include "controller/controller.h"
#include "controller/screen_share_service.h"
#include "data_center/data_center.h"
#include "interrupt_dialog/permission/permission_dialog.h"
#include "interrupt_dialog/update/update_widget.h"
#include "kvlog/log_fmt.h"
#include "main/app_frame.h"
#include "tests/frame/probe_record.h"
#include "main/app_setup.h"
#include "main_window/main_window.h"
#include "min_mode/min_mode_main_widget.h"
#include "platform/audio/microphone_capture.h"
#include "platform/display_list.h"
#include "utils/app_utils.h"
#include "utils/window_mode_manager.h"

namespace {

constexpr int kSafeCode = 4321;

using probe::Record;

std::string Bit(bool value) { return value ? "1" : "0"; }

// Whether an OpenGL driver and libavcodec are mapped into the process, and
// Qt's GL integration choice.
std::string GlState() {
  QFile maps(QStringLiteral("/proc/self/maps"));
  const QByteArray text = maps.open(QIODevice::ReadOnly) ? maps.readAll() : QByteArray();
  const bool driver = text.contains("libGLX_mesa") || text.contains("_dri.so");
  return "gl driver " + Bit(driver) + " avcodec " + Bit(text.contains("/libavcodec.so")) + " integration " +
         qEnvironmentVariable("QT_XCB_GL_INTEGRATION").toStdString();
}

std::string Displays() { return "displays " + std::to_string(platform::DisplayList::Get()->Displays().size()); }

// The main stack's page, or the connected page's current page.
std::string Page(MainWindow* window) {
  auto* stack = window->findChild<QStackedWidget*>(QStringLiteral("main_stack"));
  QWidget* page = stack ? stack->currentWidget() : nullptr;
  if (page && page->objectName() == "connected_page") {
    auto* pages = page->findChild<QStackedWidget*>(QStringLiteral("page_stack"));
    page = pages ? pages->currentWidget() : nullptr;
  }
  return page ? page->objectName().toStdString() : "none";
}

std::string WindowState(MainWindow* window) {
  return "page " + Page(window) + " visible " + Bit(window->isVisible()) + " flag " +
         Bit(DataCenter::GetAppData()->GetMainWindowVisiable());
}

bool PermissionDialogShown() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (dynamic_cast<PermissionDialog*>(widget) && widget->isVisible()) return true;
  }
  return false;
}

// Records the main window's next shows.
class ShowWatch : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) Record("main_window shown");
    return QObject::eventFilter(watched, event);
  }
};

// Records the libraries in the process when the main window is first shown.
class FirstShowWatch : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!done_ && event->type() == QEvent::Show && qobject_cast<MainWindow*>(watched)) {
      done_ = true;
      Record("main window shown " + GlState());
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  bool done_ = false;
};

void AfterSetup(app::ClientSetup& setup) {
  MainWindow* window = setup.main_window();
  Record("after setup " + WindowState(window));
  Record("bar hidden " + Bit(!setup.min_mode_widget()->isVisible()) + " update hidden " +
         Bit(!setup.update_widget()->isVisible()));
  Record("last code " + setup.controller()->GetLastConnectInfo().code);
  // PROBE_FOLDERS: the home the program took (HOME as it is now, Qt's).
  if (qEnvironmentVariableIsSet("PROBE_FOLDERS")) {
    Record("folders HOME " + qEnvironmentVariable("HOME").toStdString() + " home " +
           QDir::homePath().toStdString());
  }
  // Whether anything chose a microphone back end (put back as found).
  const auto microphone = platform::MicrophoneCapture::Set(nullptr);
  platform::MicrophoneCapture::Set(microphone);
  Record("microphone chosen " + Bit(microphone != nullptr));

  Controller* controller = setup.controller().get();
  QObject::connect(controller, &Controller::RequestSafeCode, controller, [controller] {
    Record("safe code asked");
    controller->CheckSafeModeCode(kSafeCode);
  });
  QObject::connect(controller, &Controller::Connected, controller, [controller](int error) {
    Record("connected " + std::to_string(error) + " code " + controller->GetLastConnectInfo().code);
  });
  QObject::connect(setup.update_widget(), &QObject::destroyed, [] { Record("update widget destroyed"); });

  const QString mark = qEnvironmentVariable("PROBE_RESTART_MARK");
  if (!mark.isEmpty() && !QFile::exists(mark)) {
    QFile file(mark);
    file.open(QIODevice::WriteOnly);
    unsigned long id = 0;
    const bool open = setup.controller()->GetScreenShareService()->OpenVirtualDisplay(true, id);
    Record("virtual display " + Bit(open) + " " + Displays());
    QTimer::singleShot(0, [] { QuitAppWithRestartRet(); });
    return;
  }
  if (qEnvironmentVariableIsSet("PROBE_BAR")) {
    QTimer::singleShot(0, [&setup, window] {
      emit setup.min_mode_widget()->ShowAppListWindow();
      Record("app list " + WindowState(window));
      window->hide();
      QCoreApplication::processEvents();
      Record("hidden " + WindowState(window));
      setup.window_mode_manager()->ShowBig();
      QCoreApplication::processEvents();
      Record("show big " + WindowState(window));
    });
  }
  if (qEnvironmentVariableIsSet("PROBE_FULL_WINDOW")) {
    QTimer::singleShot(0, [&setup, window] {
      window->hide();
      QCoreApplication::processEvents();
      setup.min_mode_widget()->OnSwitch2MaxModeClick();
      QCoreApplication::processEvents();
      Record("full window " + WindowState(window) + " permission " + Bit(PermissionDialogShown()));
    });
  }
  if (qEnvironmentVariableIsSet("PROBE_HIDE")) {
    QTimer::singleShot(0, [window] {
      window->hide();
      QCoreApplication::processEvents();
      window->installEventFilter(new ShowWatch(window));
      Record("hidden " + WindowState(window));
    });
  }
}

}  // namespace

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsSet("PROBE_X_LOSS_LIMIT_MS"))
    app::SetXLossShutdownLimit(std::chrono::milliseconds(qEnvironmentVariableIntValue("PROBE_X_LOSS_LIMIT_MS")));
  app::ClientSetup setup;
  const app::Phases base = setup.MakePhases();
  app::Phases phases;
  phases.setup1 = [&](QCommandLineParser& p) {
    Record("setup1 pid " + std::to_string(::getpid()) + " " + Displays());
    base.setup1(p);
    qApp->installEventFilter(new FirstShowWatch(qApp));
    Record("first open " + Bit(DataCenter::GetAppData()->GetFirstOpen()));
    Record("ultrasonic " + Bit(DataCenter::GetUltrasonicData()->IsEnable()));
  };
  phases.setup2 = [&](QCommandLineParser& p) {
    base.setup2(p);
    AfterSetup(setup);
  };
  phases.teardown1 = [&](QCommandLineParser& p) {
    Record("teardown1");
    base.teardown1(p);
  };
  phases.teardown2 = [&](QCommandLineParser& p) {
    Record("teardown2");
    base.teardown2(p);
    Record("teardown2 end " + Displays());
  };
  phases.teardown3 = [&](QCommandLineParser& p) {
    Record("teardown3");
    if (qEnvironmentVariableIsSet("PROBE_TEARDOWN3_HANG")) {
      for (;;) ::pause();
    }
    base.teardown3(p);
    Record("teardown3 end");
  };
  return app::RunMain(argc, argv, phases);
}
