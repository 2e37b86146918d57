// The BYOD page: turns the receiver's camera, microphone and speaker into
// this computer's devices, one row at a time or all with the main switch,
// behind the driver-install and verification-code gates, with the camera's
// preview, the microphone's level and a test sound.
#pragma once

#include <QSharedPointer>
#include <QString>
#include <QWidget>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "controller/byod_client_service.h"
#include "event_report/share_device_event_report.h"
#include "interrupt_dialog/code_verify/code_verify_dialog.h"
#include "interrupt_dialog/driver_install/byod_driver_install_dialog.h"
#include "interrupt_dialog/interrupt_widget_dialog.h"
#include "interrupt_dialog/loading_dialog.h"

class Controller;
class CodeVerifyClientService;
class QFont;
class QLabel;
class QMediaPlayer;
class Ui_ByodPage;

class ByodPage : public QWidget {
  Q_OBJECT

 public:
  // The functions of the pending mask.
  enum Func : uint8_t { kCamera = 1, kMic = 2, kSpeaker = 4 };
  using SteadyClock = std::function<std::chrono::steady_clock::time_point()>;

  explicit ByodPage(QWidget* parent = nullptr);
  ~ByodPage() override;

  void SetController(QSharedPointer<Controller> controller);
  void SetByodManager(std::shared_ptr<BYODClientService> service);
  void SetCodeVerifyManager(std::shared_ptr<CodeVerifyClientService> service);
  // The clock of the verification window; std::chrono::steady_clock by default.
  void SetSteadyClock(SteadyClock clock);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private slots:
  void SetCameraPreview();

 private:
  friend class MainWindowTestPeer;  // tests only

  void InitUI();
  void InitSlots();
  void InitMacosDriverInstallDialog();
  void InitStatusDialog();
  void InitText();
  void HandleStep1Text();
  void ShowElided(QLabel* label, const QString& text, const QFont& font, int max_lines);
  // The lines the text takes wrapped at words to that width, or 0 when a line
  // does not fit or it needs more than max_lines.
  static int WholeLines(const QString& text, const QFont& font, int width, int max_lines);
  // Gives the label, and the row that holds it when there is one, the height
  // of the label's text at its width, at least least.
  static void FitRow(QWidget* row, QLabel* label, int least);

  void OnConnectionChanged(bool connected);
  void OnUpdateDeviceList(const BYODDeviceInfos& devices);
  void OnMainSwitchClicked();
  void OnCameraToggleClick(bool on);
  void OnMicToggleClick(bool on);
  void OnSpeakerToggleClick(bool on);
  void OnTestAudioClicked();
  void CameraRotation180(bool on);
  void OnStart(uintptr_t device_id);
  void OnStop(uintptr_t device_id);
  void OnError(uintptr_t device_id, int code);
  void OnCameraDataUpdate(BYODVideoPreviewData frame);
  void OnMicDataUpdate(BYODAudioPreviewData frame);

  void TryStartFuncs(uint8_t funcs);
  void StopFuncs(uint8_t funcs);
  void ToggleCamera(bool on);
  void ToggleMic(bool on);
  void ToggleSpeaker(bool on);
  void OnFuncStarted(uint8_t func);
  void OnFuncError(uint8_t func, int code);
  void Cancel();
  bool IsAllOn() const;
  void UpdateMainSwitchStyle();
  void ShowPicture();  // the illustration page of the picture area
  void CameraRowToggled(bool on);
  void SetSuccessDialogVisiable(bool visible);
  void SetErrorDialogVisiable(bool visible);
  void SetLoadingDialogVisiable(bool visible);

  // Gates: true when a dialog was shown and the request is held back.
  bool CheckAndShowAllDriverInstallDialog();
  bool CheckAndShowCameraDriverInstallDialog();
  bool CheckAndShowMicDriverInstallDialog();
  bool CheckAndShowDriverDialog(const std::function<bool()>& ready, ByodDriverInstallDialog& prompt);
  bool CheckAndShowVerifyDialog();
  void OnCodeInput(const QString& code);
  void OnVerifyCheckResult(bool ok);
  void OnVerifyTimeout();
  void OnCodeVerifyDialogClosed();
  void OnGoToInstall();
  std::shared_ptr<CodeVerifyClientService> CodeVerifyService() const;

  Ui_ByodPage* ui_;
  QString device_name_;
  QSharedPointer<Controller> controller_;
  std::optional<uint64_t> camera_id_;
  std::optional<uint64_t> mic_id_;
  uint8_t funcs_ = 0;
  std::shared_ptr<BYODClientService> byod_service_;
  std::shared_ptr<CodeVerifyClientService> code_verify_service_;
  InterruptWidgetDialog error_dialog_;
  InterruptWidgetDialog success_dialog_;
  LoadingDialog loading_dialog_;
  std::chrono::steady_clock::time_point last_verify_time_{};
  CodeVerifyDialog code_verify_dialog_;
  event::ShareDeivceEventReport event_report_;
  ByodDriverInstallDialog all_driver_dialog_;
  ByodDriverInstallDialog root_driver_dialog_;
  ByodDriverInstallDialog camera_driver_dialog_;
  QMediaPlayer* test_player_ = nullptr;
  SteadyClock clock_;
  // What the camera row and the picture area show, for the frame threads.
  std::atomic<bool> camera_row_on_{false};
  std::atomic<bool> preview_shown_{false};
  // A frame thread may be inside OnCameraDataUpdate while the page goes: the
  // destructor closes this under the lock, so no frame touches a gone page.
  std::mutex frame_mutex_;
  bool frames_open_ = true;
};
