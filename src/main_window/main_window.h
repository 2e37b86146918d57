// The program's main window. The connect page owns the discovery manager and
// shows its near and LAN lists, each saying what it waits for while empty: a
// row (double-click or Return) or the connect code field with "Connect"
// starts an attempt through the controller, whose progress and failure the
// connect dialog shows; a receiver in safe mode asks
// for its four-digit code through the code dialog. From a successful connect
// until the disconnect, the connected page shows the feature pages; its
// screen page lists the mirror sources, starts and stops the share through
// the mirror manager and ends the session through the switch-device dialog.
// The corner of every page holds the user button and the more-menu button:
// the more-menu reaches feedback, log export, the ultrasonic switch, about
// and Quit; the user panel the account's dialogs. Quit (also Ctrl+Q) asks
// the satisfaction survey first when it is due, then ends the event loop
// with 0. The corner's place on the screen is published for windows that
// must keep off it.
#pragma once

#include <QPointer>
#include <QRect>
#include <QSharedPointer>
#include <QWidget>
#include <memory>
#include <vector>

#include "connection/device_info.h"

namespace connection {
class DevDiscoverMgr;
}

class CloseDialog;
class ConnectedPage;
class Controller;
class ConnectDialog;
class CustomPushButton;
class DataItem;
class MirrorListData;
class MirrorManager;
class MoreMenu;
class UserInfoPanel;
class CustomMenu;
class QListWidget;
class SatisfactionSurveyDialog;
class SavelogLoadingDialog;
class SwitchDeviceDialog;
class WindowModeManager;
class BlockedCloseFilter;
class CodeVerifyDialog;
class PincodeLineEdit;
class QPushButton;
class QStackedWidget;

class MainWindow : public QWidget {
  Q_OBJECT

 public:
  // With the program's discovery manager (all discover ways).
  explicit MainWindow(QWidget* parent = nullptr);
  // With the given discovery manager, initialised and started here.
  explicit MainWindow(std::unique_ptr<connection::DevDiscoverMgr> discover_mgr, QWidget* parent = nullptr);
  ~MainWindow() override;

  void SetSatisfactionSurveyDialog(QSharedPointer<SatisfactionSurveyDialog> dialog);
  void SetSwitchDeviceDialog(QSharedPointer<SwitchDeviceDialog> dialog);
  void SetSavelogDialog(QSharedPointer<SavelogLoadingDialog> dialog);
  void SetController(QSharedPointer<Controller> controller);
  void SetMirrorPageData(std::shared_ptr<MirrorListData> data);
  void SetMirrorManager(std::shared_ptr<MirrorManager> manager);
  void SetWindowModeManager(WindowModeManager* manager);

  // The Account and More buttons in global coordinates; empty while the
  // window is hidden or minimized.
  QRect CornerRect() const;

 signals:
  // CornerRect() changed: the window moved, resized, showed or hid.
  void CornerRectChanged(const QRect& rect);

 protected:
  // A user's close follows "QuitApp"; other closes (tear-down) just close.
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 public slots:
  // Brings the window up on its mirror page.
  void ShowMirrorPage();
  // Ends the program as the close dialog's Quit does.
  void Quit();

 private:
  void InitMirrorPage();
  void OnDisconnected();
  void OnServiceInitSuccess();
  void OnSourceListChanged();
  void OnSourcePicked(int row);
  void OnMirrorClicked();
  void OnDisconnectClicked();
  void SetSharing(bool sharing);
  void BringUp();
  void AskOnClose();
  // The user's close of the window, as the close rule ("QuitApp") says.
  void OnUserClose();
  void UpdateVisibleFlag();
  void InitConnectPage();
  // Shows a page of the main stack at the window size it needs.
  void ShowStackPage(QWidget* page);
  void OnConnectClicked();
  void OnConnecting();
  void OnConnected(int error_code);
  void OnCanceled();
  void OnRequestSafeCode();
  void OnSafeCodeChanged(const QString& text);
  void CancelConnect();
  void InitDeviceLists();
  void OnNearDevicesChanged(const connection::DeviceList& devices);
  void OnLanDevicesChanged(const connection::DeviceList& devices);
  void OnDeviceActivated(QListWidget* list, int row);
  void SetPublishPaused(bool paused);
  void InitMenus();
  void ToggleMenu(CustomMenu* menu, QWidget* anchor);
  void HideMenus();
  void PlaceCorner();
  void UpdateCornerRect();
  void UpdateUserButton();
  void OnUserButtonClicked();
  void OnUltrasonicClicked(bool on);
  void ShowManagedDialog(QWidget* dialog);

  QSharedPointer<Controller> controller_;
  QStackedWidget* stack_ = nullptr;
  QWidget* connect_page_ = nullptr;
  PincodeLineEdit* pincode_edit_ = nullptr;
  QPushButton* connect_button_ = nullptr;
  QListWidget* near_list_ = nullptr;
  QListWidget* lan_list_ = nullptr;
  QPushButton* refresh_button_ = nullptr;
  // The records the rows show, row by row.
  connection::DeviceList near_devices_;
  connection::DeviceList lan_devices_;
  std::unique_ptr<connection::DevDiscoverMgr> discover_mgr_;
  // Publication paused for the current attempt.
  bool publish_paused_ = false;
  // The safe-code dialog shows in place of the connecting dialog.
  bool code_replaced_connecting_ = false;
  ConnectedPage* connected_page_ = nullptr;
  QWidget* mirror_page_ = nullptr;
  QListWidget* source_list_ = nullptr;
  CustomPushButton* mirror_button_ = nullptr;
  QPushButton* disconnect_button_ = nullptr;
  // The items the rows show, row by row.
  std::vector<std::shared_ptr<DataItem>> sources_;
  // "auto_mirror" was on at the connect: the share starts with the next list.
  bool auto_mirror_pending_ = false;
  bool sharing_ = false;
  std::shared_ptr<MirrorListData> mirror_list_data_;
  std::shared_ptr<MirrorManager> mirror_manager_;
  WindowModeManager* window_mode_manager_ = nullptr;
  QSharedPointer<SatisfactionSurveyDialog> satisfaction_survey_dialog_;
  QSharedPointer<SwitchDeviceDialog> switch_device_dialog_;
  QSharedPointer<SavelogLoadingDialog> savelog_dialog_;
  // The close dialog this window is wired to (owned by the dialog manager).
  QPointer<CloseDialog> close_dialog_;
  QWidget* corner_ = nullptr;
  QPushButton* user_button_ = nullptr;
  QPushButton* more_button_ = nullptr;
  MoreMenu* more_menu_ = nullptr;
  // What CornerRectChanged last said.
  QRect corner_rect_;
  UserInfoPanel* user_panel_ = nullptr;
  // Quit waits for the satisfaction survey to close.
  bool quit_after_survey_ = false;
  // Windows of their own, held for the window's life.
  std::unique_ptr<ConnectDialog> connect_dialog_;
  // The close of the window while a modal dialog is up.
  std::unique_ptr<BlockedCloseFilter> blocked_close_;
  std::unique_ptr<CodeVerifyDialog> code_dialog_;
};
