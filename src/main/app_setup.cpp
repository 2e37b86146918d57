#include "main/app_setup.h"

#include <QApplication>
#include <QIcon>
#include <QMetaObject>
#include <QPointer>
#include <QUuid>
#include <QWeakPointer>
#include <QWidget>
#include <vector>

#include "component/mirror_menu/mirror_list/mirror_list_data.h"
#include "config/setting.h"
#include "controller/controller.h"
#include "controller/screen_share_service.h"
#include "data_center/data_center.h"
#include "interrupt_dialog/dialog_manager/dialog_manager.h"
#include "interrupt_dialog/notice_dialogs.h"
#include "interrupt_dialog/permission/permission_dialog.h"
#include "interrupt_dialog/permission/permission_dialog_factory.h"
#include "interrupt_dialog/satisfaction_survey/satisfaction_survey_dialog.h"
#include "interrupt_dialog/save_log/savelog_loading_dialog.h"
#include "interrupt_dialog/update/update_widget.h"
#include "kvlog/log_fmt.h"
#include "main_window/main_window.h"
#include "min_mode/min_mode_main_widget.h"
#include "mirror_manager/mirror_manager.h"
#include "orrin/orrin.h"
#include "platform/system_notifications.h"
#include "request/origins_file.h"
#include "request/request_context.h"
#include "utils/app_switches.h"
#include "utils/app_utils.h"
#include "utils/dock_click_handler.h"
#include "utils/driver_manager/driver_manager.h"
#include "utils/log_tag.h"
#include "utils/translate.h"
#include "utils/window_mode_manager.h"

using utils::kLogTag;

namespace app {

void ReopenCallback(platform::SystemNotificationCenter*, void* observer, const std::string&, const void*,
                    const void*) {
  auto* widget = static_cast<QWidget*>(observer);
  if (!widget) return;
  // The widget lives on the main thread; the call comes from the centre's.
  QMetaObject::invokeMethod(widget, [widget] { widget->show(); }, Qt::QueuedConnection);
}

ClientSetup::ClientSetup() = default;

ClientSetup::~ClientSetup() {
  // Tear-down phase 3 released everything when the frame ran it.
  StopObservingReopen();
}

Phases ClientSetup::MakePhases() {
  Phases phases;
  phases.setup1 = [this](QCommandLineParser& p) { SetupPhase1(p); };
  phases.setup2 = [this](QCommandLineParser& p) { SetupPhase2(p); };
  phases.teardown1 = [this](QCommandLineParser& p) { TeardownPhase1(p); };
  phases.teardown2 = [this](QCommandLineParser& p) { TeardownPhase2(p); };
  phases.teardown3 = [this](QCommandLineParser& p) { TeardownPhase3(p); };
  return phases;
}

void ClientSetup::SetupPhase1(QCommandLineParser&) {
  // A developer's own cloud, before any request reads the origins.
  const std::string origins_note = request::UseOriginsFileFromEnvironment();
  if (!origins_note.empty()) KVLOGW(kLogTag, "{}", origins_note);
  auto* setting = Setting::GetInstance();
  const bool first_open = setting->GetValueInternal<bool>(Setting::kFirstOpen);
  DataCenter::GetAppData()->SetFirstOpen(first_open);
  setting->SetValueInternal(Setting::kFirstOpen, false);
  // The ultrasonic way listens only when the user turned it on; the model starts off.
  if (setting->GetSwitchValue(Setting::kUltrasonicEnable)) DataCenter::GetUltrasonicData()->SetEnable(true);
}

void ClientSetup::SetupPhase2(QCommandLineParser& parser) {
  utils::InitCppMeteType();

  // Every window carries the program's icon (_NET_WM_ICON on X11), the
  // pictures of the icon installed in the hicolor theme.
  QIcon icon;
  for (int size : {16, 24, 32, 48, 64, 128, 256}) {
    icon.addFile(QStringLiteral(":/icons/hicolor/%1x%1/apps/corvane-client.png").arg(size), QSize(size, size));
  }
  QApplication::setWindowIcon(icon);

  QFont font = QApplication::font();
  font.setFamily(QStringLiteral("PingFang SC"));
  utils::SetupDockClickHandler();
  QApplication::setFont(font);

  utils::Translate();
  kvs::Orrin::SetPortRange({0, 0});

  auto* setting = Setting::GetInstance();
  QString uuid = setting->GetValueInternal<QString>(Setting::kUuid);
  if (uuid.isEmpty()) {
    const QString braced = QUuid::createUuid().toString();
    uuid = braced.mid(1, braced.size() - 2);
    setting->SetValueInternal(Setting::kUuid, uuid);
  }

  controller_ = QSharedPointer<Controller>(new Controller(uuid.toStdString(), kScreenShareFlags));

  permission_dialog_ = PermissionDialogFactory::CreatePermissionDialog(kScreenRecord);
  do_not_disturb_dialog_ = QSharedPointer<DoNotDisturbDialog>(new DoNotDisturbDialog());
  switch_device_dialog_ = QSharedPointer<SwitchDeviceDialog>(new SwitchDeviceDialog());
  satisfaction_survey_dialog_ = QSharedPointer<SatisfactionSurveyDialog>(new SatisfactionSurveyDialog());
  savelog_dialog_ = QSharedPointer<SavelogLoadingDialog>(new SavelogLoadingDialog());
  mirror_list_data_ = std::make_shared<MirrorListData>();
  mirror_manager_ = std::make_shared<MirrorManager>();

  mirror_manager_->SetScreenPermissionWidget(permission_dialog_);
  DialogManager::Instance()->SetController(controller_);
  DialogManager::Instance()->CreateAllDialog();
  mirror_manager_->SetController(controller_);
  mirror_manager_->SetMirrorListData(mirror_list_data_);

  main_window_ = std::make_shared<MainWindow>();
  min_mode_widget_ = std::make_shared<MinModeMainWidget>();
  ScaleWindow(main_window_.get());
  QObject::connect(min_mode_widget_.get(), &MinModeMainWidget::ShowAppListWindow, main_window_.get(),
                   &MainWindow::ShowMirrorPage);
  // The edge button keeps off the main window's Account and More buttons.
  QObject::connect(main_window_.get(), &MainWindow::CornerRectChanged, &min_mode_widget_->expand_button(),
                   &ExpendToolsbarButton::SetKeepClear);
  window_mode_manager_ = new WindowModeManager();
  // Never deleted; the list in static storage keeps it reachable for leak checkers.
  static auto* const kept_managers = new std::vector<WindowModeManager*>();
  kept_managers->push_back(window_mode_manager_);
  min_mode_widget_->SetWindowModeManager(window_mode_manager_);
  main_window_->SetWindowModeManager(window_mode_manager_);
  qApp->installNativeEventFilter(min_mode_widget_.get());

  reopen_center_ = platform::SystemNotificationCenter::Default();
  if (reopen_center_) {
    platform::SystemNotificationCenter* center = reopen_center_.get();
    reopen_center_->AddObserver(main_window_.get(), utils::kClientReopenNotification,
                                [center](void* observer, const std::string& name) {
                                  ReopenCallback(center, observer, name, nullptr, nullptr);
                                });
  }

  update_widget_ = std::make_unique<UpdateWidget>();
  update_widget_->SetController(controller_);

  satisfaction_survey_dialog_->SetController(controller_);
  switch_device_dialog_->SetController(controller_);
  min_mode_widget_->SetController(controller_);
  min_mode_widget_->SetScreenPermissionDialog(permission_dialog_);

  utils::DriverManager::GetInstance()->SetController(controller_.toWeakRef());

  min_mode_widget_->SetSatisfactionSurveyDialog(satisfaction_survey_dialog_);
  min_mode_widget_->SetDoNotDisturbDialog(do_not_disturb_dialog_);
  min_mode_widget_->SetSwitchDeviceDialog(switch_device_dialog_);
  main_window_->SetSatisfactionSurveyDialog(satisfaction_survey_dialog_);
  main_window_->SetSwitchDeviceDialog(switch_device_dialog_);
  main_window_->SetSavelogDialog(savelog_dialog_);
  main_window_->SetController(controller_);
  main_window_->SetMirrorPageData(mirror_list_data_);
  main_window_->SetMirrorManager(mirror_manager_);
  min_mode_widget_->SetMirrorManager(mirror_manager_);
  ScaleWindow(min_mode_widget_.get());
  ScaleWindow(satisfaction_survey_dialog_.get());
  ScaleWindow(do_not_disturb_dialog_.get());
  ScaleWindow(switch_device_dialog_.get());
  ScaleWindow(&min_mode_widget_->expand_button());
  DialogManager::ScaleAllDialog();

  main_window_->show();

  QObject::connect(
      qApp, &QCoreApplication::aboutToQuit, qApp,
      [] {
        KVLOGE(kLogTag, "app exit");
        DialogManager::Instance()->Release();
      },
      Qt::DirectConnection);

  controller_->InitService();

  if (!parser.parse(QCoreApplication::arguments())) {
    KVLOGI(kLogTag, "cmd parse error {}", parser.helpText().toStdString());
  }
  if (parser.isSet(QStringLiteral("pincode"))) {
    const QString code = parser.value(QStringLiteral("pincode"));
    // The code is the session's key: it stays out of the log.
    KVLOGI(kLogTag, "has set app start pincode {}", "***");
    if (code.size() == 6 || code.size() == 8) controller_->Connect(code.toUpper().toStdString(), {}, {});
  }
}

void ClientSetup::TeardownPhase1(QCommandLineParser&) {
  if (!controller_) return;
  if (auto context = controller_->GetContext()) context->Stop();
}

void ClientSetup::TeardownPhase2(QCommandLineParser&) {
  if (controller_) {
    if (auto service = controller_->GetScreenShareService()) {
      unsigned long id = 0;
      service->OpenVirtualDisplay(false, id);
    }
  }
  KVLOGI(kLogTag, "close all windows");
  QApplication::closeAllWindows();
  KVLOGI(kLogTag, "close min_window windows");
  ReleaseMinModeWidget();
  KVLOGI(kLogTag, "close main_window windows");
  ReleaseMainWindow();
  KVLOGI(kLogTag, "close all windows end");
}

void ClientSetup::TeardownPhase3(QCommandLineParser&) {
  utils::SetExitFlag();
  if (controller_) controller_->ReleaseSdkObj();
  update_widget_.reset();
  ReleaseMinModeWidget();
  ReleaseMainWindow();
  mirror_manager_.reset();
  mirror_list_data_.reset();
  savelog_dialog_.reset();
  satisfaction_survey_dialog_.reset();
  switch_device_dialog_.reset();
  do_not_disturb_dialog_.reset();
  permission_dialog_.reset();
  controller_.reset();
}

void ClientSetup::StopObservingReopen() {
  if (reopen_center_ && main_window_) reopen_center_->RemoveEveryObserver(main_window_.get());
}

void ClientSetup::ReleaseMinModeWidget() {
  if (!min_mode_widget_) return;
  min_mode_widget_->close();
  // An installed filter must not outlive its widget.
  if (qApp) qApp->removeNativeEventFilter(min_mode_widget_.get());
  min_mode_widget_.reset();
}

void ClientSetup::ReleaseMainWindow() {
  if (!main_window_) return;
  StopObservingReopen();
  main_window_->close();
  main_window_.reset();
}

}  // namespace app
