#include "main_window/connected_page/pages/byod/byod_page.h"

#include <QMediaPlayer>
#include <QMetaObject>
#include <QPainter>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOption>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>

#include "component/button/color_series.h"
#include "controller/code_verify_client_service.h"
#include "controller/controller.h"
#include "controller/screen_share_service.h"
#include "controller/sdk_obj.h"
#include "main_window/connected_page/pages/receiver_name.h"
#include "data_center/data_center.h"
#include "interrupt_dialog/dialog_manager/dialog_manager.h"
#include "interrupt_dialog/driver_install/driver_install_dialog.h"
#include "kvlog/log_fmt.h"
#include "request/qstring_formatter.h"
#include "ui_byod_page.h"
#include "utils/app_utils.h"
#include "utils/driver_manager/driver_manager.h"
#include "utils/log_tag.h"
#include "utils/process_info.h"
#include "utils/text_utils.h"
#include "virtual_device/video_frame.h"

namespace {

constexpr uint32_t kVerifyByCode = 1;
constexpr int kClosedCode = -9012;
constexpr auto kVerifyWindow = std::chrono::minutes(30);
// The form's heights of the step rows and the description, and the lines a
// step text may wrap to before it elides.
constexpr int kStep1Height = 40;
constexpr int kStep2Height = 66;
constexpr int kDescriptionHeight = 34;
constexpr int kStep1MaxLines = 4;
constexpr int kStep2MaxLines = 6;

unsigned Bits(uint8_t funcs) { return funcs; }

bool CameraReady() { return utils::DriverManager::GetInstance()->CameraDriverIsReady(); }
bool RootReady() { return utils::DriverManager::GetInstance()->RootDriverIsReady(); }
bool AllReady() { return CameraReady() && RootReady(); }

int Rounded(double value) { return static_cast<int>(std::lround(value)); }

// Runs on scope exit, also when an exception leaves the scope.
class ScopeExit {
 public:
  explicit ScopeExit(std::function<void(bool unwinding)> f) : f_(std::move(f)), exceptions_(std::uncaught_exceptions()) {}
  ~ScopeExit() {
    try {
      f_(std::uncaught_exceptions() > exceptions_);
    } catch (...) {
    }
  }
  ScopeExit(const ScopeExit&) = delete;
  ScopeExit& operator=(const ScopeExit&) = delete;

 private:
  std::function<void(bool)> f_;
  int exceptions_;
};

QString ErrorTitle(int code) {
  switch (code) {
    case 1:
    case 2:
    case 3:
      return ByodPage::tr("Driver init error, please try again");
    case -9013:
    case -9007:
      return ByodPage::tr("Device removed");
    case -9011:
      return ByodPage::tr("Receiver function not opened");
    case -9006:
    case -9002:
      return ByodPage::tr("Someone is using it, please try again later");
    case -9001:
      return ByodPage::tr("Request denied");
    default:
      return ByodPage::tr("Unknow error code:") + QString::number(code);
  }
}

// The name in blue, each emoji in it at the small size; the pieces are
// escaped so that markup in a receiver's name shows as text.
QString GetZoomEmoji(const QString& name) {
  static const QRegularExpression kEmoji(QStringLiteral(
      "[\\x{1F600}-\\x{1F64F}\\x{1F300}-\\x{1F5FF}\\x{1F680}-\\x{1F6FF}\\x{2600}-\\x{26FF}\\x{2700}-\\x{27BF}"
      "\\x{1F700}-\\x{1F77F}]"));
  const QString emoji_font =
      QStringLiteral("<font style='font-size: %1px; color:#4981F2;'>%2</font>").arg(Rounded(10 * ScaleCache()));
  QString pieces;
  int last = 0;
  QRegularExpressionMatchIterator it = kEmoji.globalMatch(name);
  while (it.hasNext()) {
    const QRegularExpressionMatch match = it.next();
    const QString before = name.mid(last, match.capturedStart() - last);
    if (!before.isEmpty()) pieces += before.toHtmlEscaped();
    pieces += emoji_font.arg(match.captured());
    last = match.capturedEnd();
  }
  return QStringLiteral("<font color=#4981F2>") + pieces + name.mid(last).toHtmlEscaped() + QStringLiteral("</font>");
}

}  // namespace

ByodPage::ByodPage(QWidget* parent)
    : QWidget(parent), ui_(new Ui_ByodPage), clock_([] { return std::chrono::steady_clock::now(); }) {
  qRegisterMetaType<BYODDeviceInfos>("BYODDeviceInfos");
  qRegisterMetaType<BYODVideoPreviewData>("BYODVideoPreviewData");
  qRegisterMetaType<BYODAudioPreviewData>("BYODAudioPreviewData");
  qRegisterMetaType<uintptr_t>("uintptr_t");
  ui_->setupUi(this);
  // The main switch shows no text of its own.
  ui_->main_switch->setAccessibleName(tr("BYOM switch"));
  InitUI();
  InitSlots();
  InitMacosDriverInstallDialog();
}

ByodPage::~ByodPage() {
  if (byod_service_) disconnect(byod_service_.get(), nullptr, this, nullptr);
  {
    std::lock_guard<std::mutex> lock(frame_mutex_);
    frames_open_ = false;
  }
  if (code_verify_service_) disconnect(code_verify_service_.get(), nullptr, this, nullptr);
  delete ui_;
}

void ByodPage::SetSteadyClock(SteadyClock clock) {
  clock_ = clock ? std::move(clock) : SteadyClock([] { return std::chrono::steady_clock::now(); });
}

void ByodPage::InitUI() {
  ui_->login->IniPosition(NotLoginWidget::kByom);
  ShowPicture();
  InitStatusDialog();
  const double factor = GetOriginFactorRatio();
  QFont title_font = ui_->title->font();
  title_font.setPixelSize(static_cast<int>(18 * factor));
  ui_->title->setFont(title_font);
  title_font.setPixelSize(static_cast<int>(12 * factor));
  ui_->description->setFont(title_font);
  InitText();
  QTimer::singleShot(0, this, [this] {
    ScaleWindow(&code_verify_dialog_);
    ScaleWindow(&error_dialog_);
    ScaleWindow(&success_dialog_);
    ScaleWindow(&loading_dialog_);
  });
  auto* drivers = utils::DriverManager::GetInstance();
  all_driver_dialog_.Init(
      [drivers] {
        if (!drivers->CameraDriverIsReady()) drivers->InstallCameraDriver();
        if (!drivers->RootDriverIsReady()) drivers->InstallRootDriver();
      },
      AllReady);
  root_driver_dialog_.Init([drivers] { drivers->InstallRootDriver(); }, RootReady);
  camera_driver_dialog_.Init([drivers] { drivers->InstallCameraDriver(); }, CameraReady);
}

void ByodPage::InitStatusDialog() {
  success_dialog_.SetIconUrl(QUrl(QStringLiteral(":/image/macos_download_success@2x.png")));
  success_dialog_.SetTitle(tr("Open success"));
  success_dialog_.SetDescription(QString(), Qt::AlignHCenter);
  success_dialog_.SetMainButtonText(tr("Got it"), Qt::white, kBlueSeries);
  success_dialog_.SetMinorButtonText(QString(), kBlueSeries.normal, kBlueSeries);
  connect(&success_dialog_, &InterruptWidgetDialog::closeClicked, &success_dialog_, &QWidget::hide);
  connect(&success_dialog_, &InterruptWidgetDialog::mainBtnClicked, &success_dialog_, &QWidget::hide);
  success_dialog_.hide();

  error_dialog_.SetIconUrl(QUrl(QStringLiteral(":/image/macos_download_fail@2x.png")));
  error_dialog_.SetDescription(QString(), Qt::AlignHCenter);
  error_dialog_.SetMainButtonText(tr("Got it"), Qt::white, kBlueSeries);
  error_dialog_.SetMinorButtonText(QString(), kBlueSeries.normal, kBlueSeries);
  connect(&error_dialog_, &InterruptWidgetDialog::closeClicked, &error_dialog_, &QWidget::hide);
  connect(&error_dialog_, &InterruptWidgetDialog::mainBtnClicked, &error_dialog_, &QWidget::hide);
  error_dialog_.hide();

  loading_dialog_.SetTitle(tr("Waiting for peer consent"));
  loading_dialog_.SetMinorButtonText(tr("Cancel"), kBlueSeries.normal, kBlueSeries);
  connect(&loading_dialog_, &InterruptWidgetDialog::minorBtnClicked, this, &ByodPage::Cancel);
  connect(&loading_dialog_, &InterruptWidgetDialog::closeClicked, this, &ByodPage::Cancel);
  loading_dialog_.Hide();
  code_verify_dialog_.hide();
}

void ByodPage::InitSlots() {
  connect(DataCenter::GetConnectionData(), &ConnectionData::ConnectChanged, this, &ByodPage::OnConnectionChanged);
  connect(ui_->main_switch, &QPushButton::clicked, this, &ByodPage::OnMainSwitchClicked);
  connect(ui_->camera_control, &CameraControlWidget::CameraToggleClicked, this, &ByodPage::OnCameraToggleClick);
  connect(ui_->camera_control, &CameraControlWidget::CameraRotation180Clicked, this, &ByodPage::CameraRotation180);
  connect(ui_->mic_control, &MicrophoneControlWidget::MicToggleClicked, this, &ByodPage::OnMicToggleClick);
  connect(ui_->speaker_control, &SpeakerControlWidget::SpeakerToggleClicked, this, &ByodPage::OnSpeakerToggleClick);
  connect(ui_->speaker_control, &SpeakerControlWidget::TestAudioClicked, this, &ByodPage::OnTestAudioClicked);
  connect(&code_verify_dialog_, &CodeVerifyDialog::inputChanged, this, &ByodPage::OnCodeInput);
  connect(&code_verify_dialog_, &CodeVerifyDialog::closeClicked, this, &ByodPage::OnCodeVerifyDialogClosed);
}

void ByodPage::InitMacosDriverInstallDialog() {
  if (!ProcessInfo::Available("12.3")) return;
  auto* dialog = qobject_cast<DriverInstallDialog*>(DialogManager::GetDriverInstallDialog());
  if (!dialog) return;
  connect(dialog, &DriverInstallDialog::GoToInstallClicked, this, &ByodPage::OnGoToInstall);
}

void ByodPage::SetController(QSharedPointer<Controller> controller) { controller_ = std::move(controller); }

void ByodPage::SetByodManager(std::shared_ptr<BYODClientService> service) {
  if (byod_service_) disconnect(byod_service_.get(), nullptr, this, nullptr);
  byod_service_ = std::move(service);
  if (!byod_service_) return;
  BYODClientService* s = byod_service_.get();
  connect(s, &BYODClientService::DeviceListResponse, this, &ByodPage::OnUpdateDeviceList);
  connect(s, &BYODClientService::Started, this, &ByodPage::OnStart);
  connect(s, &BYODClientService::Stoped, this, &ByodPage::OnStop);
  connect(s, &BYODClientService::Errored, this, &ByodPage::OnError);
  connect(s, &BYODClientService::MicPreviewDataUpdate, this, &ByodPage::OnMicDataUpdate);
  connect(s, &BYODClientService::CameraPreviewDataUpdate, this, &ByodPage::OnCameraDataUpdate, Qt::DirectConnection);
}

void ByodPage::SetCodeVerifyManager(std::shared_ptr<CodeVerifyClientService> service) {
  if (code_verify_service_) disconnect(code_verify_service_.get(), nullptr, this, nullptr);
  code_verify_service_ = std::move(service);
  if (!code_verify_service_) return;
  connect(code_verify_service_.get(), &CodeVerifyClientService::Checked, this, &ByodPage::OnVerifyCheckResult);
  connect(code_verify_service_.get(), &CodeVerifyClientService::Timeout, this, &ByodPage::OnVerifyTimeout);
}

void ByodPage::paintEvent(QPaintEvent* event) {
  QStyleOption option;
  option.initFrom(this);
  QPainter painter(this);
  style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
  QWidget::paintEvent(event);
}

void ByodPage::SetCameraPreview() {
  ui_->stackedWidget->setCurrentWidget(ui_->byom_preview);
  preview_shown_ = true;
}

void ByodPage::ShowPicture() {
  ui_->stackedWidget->setCurrentWidget(ui_->byom_img);
  preview_shown_ = false;
}

void ByodPage::CameraRowToggled(bool on) {
  ui_->camera_control->Toggled(on);
  camera_row_on_ = on;
}

// ---- texts ----

void ByodPage::InitText() {
  HandleStep1Text();
  QFont font = ui_->step2_title->font();
  font.setPixelSize(Rounded(14 * ScaleCache()));
  const QString step2 =
      tr("In a video conference, adjust the following settings:Microphone and speaker switch to "
         "ZENTOR-Audio,Camera switch to ZENTOR-Camera");
  const int lines = WholeLines(step2, font, ui_->step2_title->maximumWidth(), kStep2MaxLines);
  if (lines > 0) {
    ui_->step2_title->setText(step2);
    ui_->step2_title->setToolTip(QString());
  } else {
    ShowElided(ui_->step2_title, step2, font, 3);
  }
  FitRow(ui_->step2_widget, ui_->step2_title, kStep2Height);
  font.setPixelSize(Rounded(12 * ScaleCache()));
  ShowElided(ui_->description,
             tr("Personal computers running videoconferencing softwares to support the use of audio/video "
                "equipment from the public equipment in the conference room"),
             font, 2);
  FitRow(nullptr, ui_->description, kDescriptionHeight);
}

void ByodPage::ShowElided(QLabel* label, const QString& text, const QFont& font, int max_lines) {
  const QString shown = GetElidedText(text, font, label->maximumWidth(), max_lines);
  label->setText(shown);
  // An elided text shows whole as the tool tip.
  label->setToolTip(shown == text ? QString() : text);
}

int ByodPage::WholeLines(const QString& text, const QFont& font, int width, int max_lines) {
  if (width <= 0) return 0;
  const auto [lines, fits] = utils::WrappedLines(text, font, width);
  return fits && lines <= max_lines ? std::max(lines, 1) : 0;
}

void ByodPage::FitRow(QWidget* row, QLabel* label, int least) {
  // The style sheet's font decides the lines' height.
  label->ensurePolished();
  const int height = std::max(least, label->heightForWidth(label->maximumWidth()));
  label->setMinimumHeight(height);
  label->setMaximumHeight(height);
  if (row == nullptr) return;
  row->setMinimumHeight(height);
  row->setMaximumHeight(height);
}

// The receiver's name shows whole, the text wrapping onto as many lines as
// it needs; only a text that cannot wrap to fit (a word wider than the
// column, or too many lines) elides, whole in the tool tip.
void ByodPage::HandleStep1Text() {
  QFont font = ui_->step2_title->font();
  font.setPixelSize(Rounded(14 * ScaleCache()));
  const QString source = tr("Enabling \"%1\" audio/video devices").arg(device_name_);
  const int pos = source.indexOf(device_name_, 0, Qt::CaseSensitive);
  KVLOGI(utils::kLogTag, "step1_title source text: {}", source);
  const int width = ui_->step1_title->maximumWidth();
  const int lines = WholeLines(source, font, width, kStep1MaxLines);
  const QString elided = lines > 0 ? source : GetElidedText(source, font, width, 2);
  QString head;
  QString name;
  QString tail;
  if (elided.contains(device_name_)) {
    head = elided.left(pos);
    name = elided.mid(pos, device_name_.size());
    tail = elided.mid(pos + device_name_.size());
  } else {
    head = elided.left(pos);
    name = elided.mid(pos);
  }
  const QString text =
      QStringLiteral("%1%2%3").arg(head.toHtmlEscaped(), GetZoomEmoji(name), tail.toHtmlEscaped());
  KVLOGI(utils::kLogTag, "step1_titile text: {}", text);
  ui_->step1_title->setTextFormat(Qt::RichText);
  ui_->step1_title->setText(text);
  FitRow(ui_->step1_widget, ui_->step1_title, kStep1Height);
  // The receiver's name is outside text: the tool tip shows it as it is.
  ui_->step1_title->setToolTip(elided == source ? QString() : utils::PlainToolTip(source));
}

// ---- connection and device list ----

void ByodPage::OnConnectionChanged(bool connected) {
  if (!byod_service_) {
    KVLOGE(utils::kLogTag, "byod service is null");
    return;
  }
  KVLOGI(utils::kLogTag, "connection change to: {}", connected);
  CameraRowToggled(false);
  ui_->camera_control->Rotation180(false);
  ui_->mic_control->Toggled(false);
  ui_->speaker_control->Toggled(false);
  ShowPicture();
  ui_->preview->SetStart(false);
  code_verify_dialog_.Hide();
  last_verify_time_ = clock_() - std::chrono::seconds(3600);
  DataCenter::GetByodData()->SetSpeakerStart(false);
  funcs_ = 0;
  UpdateMainSwitchStyle();

  if (connected) {
    const char* disable = std::getenv("DISABLE_BYOM_PREVIEW");
    if (controller_ && disable && *disable) byod_service_->SetEnablePreviewData(false);
    byod_service_->QueryDeviceList();
    if (code_verify_service_ && code_verify_service_->IsReceiverSupport()) {
      if (std::shared_ptr<CodeVerifyClientService> verify = CodeVerifyService()) {
        code_verify_dialog_.SetVerifyNumCount(verify->GetLength());
      }
    }
    device_name_ = ReceiverName(controller_);
    InitText();
  } else {
    SetLoadingDialogVisiable(false);
    code_verify_dialog_.Hide();
  }
  ui_->rootStackedWidget->setCurrentWidget(ui_->content);
}

void ByodPage::OnUpdateDeviceList(const BYODDeviceInfos& devices) {
  camera_id_.reset();
  mic_id_.reset();
  KVLOGI(utils::kLogTag, "UpdateDeviceList, size: {}", devices.size());
  for (const kvs::utils::BYODDeviceInfo& device : devices) {
    if (device.type == 2 && !mic_id_) {
      mic_id_ = device.id;
      KVLOGI(utils::kLogTag, "set microphone id {}", device.id);
    } else if (device.type == 1 && !camera_id_) {
      camera_id_ = device.id;
      KVLOGI(utils::kLogTag, "set camera id {}", device.id);
    }
    KVLOGI(utils::kLogTag, "found byod device: {}, id: {}", device.name, device.id);
  }
  ui_->camera_control->setVisible(camera_id_.has_value());
  ui_->preview->SetStart(camera_id_.has_value());
  ui_->mic_control->setVisible(mic_id_.has_value());
  UpdateMainSwitchStyle();
}

// ---- requests ----

bool ByodPage::IsAllOn() const {
  return (!camera_id_ || ui_->camera_control->IsOpend()) && (!mic_id_ || ui_->mic_control->IsOpend()) &&
         ui_->speaker_control->IsOpend();
}

void ByodPage::UpdateMainSwitchStyle() {
  ui_->main_switch->setProperty("opend", IsAllOn());
  style()->unpolish(this);
  style()->unpolish(ui_->main_switch);
  style()->polish(this);
  style()->polish(ui_->main_switch);
  update();
}

void ByodPage::OnMainSwitchClicked() {
  utils::DriverManager::GetInstance()->PrintCameraExtensionInfo();
  if (CheckAndShowAllDriverInstallDialog()) return;
  KVLOGI(utils::kLogTag, "main switch btn clicked");
  const bool all_on = IsAllOn();
  KVLOGI(utils::kLogTag, "main switch btn clicked {}", !all_on);
  uint8_t mask = 0;
  if (camera_id_ && ui_->camera_control->IsOpend() == all_on) mask |= kCamera;
  if (mic_id_ && ui_->mic_control->IsOpend() == all_on) mask |= kMic;
  if (ui_->speaker_control->IsOpend() == all_on) mask |= kSpeaker;
  if (all_on) {
    event_report_.StopAllVirtualDevice();
    StopFuncs(mask);
    return;
  }
  event_report_.StartAllVirtualDevice();
  funcs_ = mask;
  if (CheckAndShowVerifyDialog()) return;
  TryStartFuncs(funcs_);
}

void ByodPage::OnCameraToggleClick(bool on) {
  utils::DriverManager::GetInstance()->PrintCameraExtensionInfo();
  if (!on) {
    event_report_.StopVirtualCamera();
    ToggleCamera(false);
    return;
  }
  if (CheckAndShowCameraDriverInstallDialog()) return;
  event_report_.StartVirtualCamera();
  funcs_ = kCamera;
  if (CheckAndShowVerifyDialog()) return;
  TryStartFuncs(funcs_);
}

void ByodPage::OnMicToggleClick(bool on) {
  if (!on) {
    event_report_.StopVirtualMic();
    ToggleMic(false);
    return;
  }
  if (CheckAndShowMicDriverInstallDialog()) return;
  event_report_.StartVirtualMic();
  funcs_ = kMic;
  if (CheckAndShowVerifyDialog()) return;
  TryStartFuncs(funcs_);
}

void ByodPage::OnSpeakerToggleClick(bool on) {
  if (!on) {
    ToggleSpeaker(false);
    return;
  }
  funcs_ = kSpeaker;
  TryStartFuncs(kSpeaker);
}

void ByodPage::TryStartFuncs(uint8_t funcs) {
  KVLOGI(utils::kLogTag, "try start byom,funcs: {:b}", Bits(funcs));
  SetLoadingDialogVisiable(true);
  if (funcs & kCamera) {
    ToggleCamera(true);
  } else if (funcs & kMic) {
    ToggleMic(true);
  } else if (funcs & kSpeaker) {
    ToggleSpeaker(true);
  } else {
    KVLOGE(utils::kLogTag, "no funcs");
    SetLoadingDialogVisiable(false);
  }
}

void ByodPage::StopFuncs(uint8_t funcs) {
  KVLOGI(utils::kLogTag, "try stop byom,funcs: {:b}", Bits(funcs));
  if (funcs & kCamera) ToggleCamera(false);
  if (funcs & kMic) ToggleMic(false);
  if (funcs & kSpeaker) ToggleSpeaker(false);
}

void ByodPage::ToggleCamera(bool on) {
  KVLOGI(utils::kLogTag, "ToggleCamera: {}", on);
  bool armed = true;
  ScopeExit guard([this, on, &armed](bool) {
    if (on && armed) OnFuncError(kCamera, 0);
  });
  if (ui_->camera_control->IsOpend() == on) {
    KVLOGW(utils::kLogTag, "already ...");
    return;
  }
  if (!byod_service_) {
    KVLOGE(utils::kLogTag, "byod service is null");
    return;
  }
  if (!camera_id_) {
    KVLOGE(utils::kLogTag, "camera_id_ is null");
    return;
  }
  armed = false;
  if (on) {
    byod_service_->Start(static_cast<uintptr_t>(*camera_id_));
  } else {
    byod_service_->Stop(static_cast<uintptr_t>(*camera_id_));
  }
}

void ByodPage::ToggleMic(bool on) {
  KVLOGI(utils::kLogTag, "ToggleMic: {}", on);
  bool armed = true;
  ScopeExit guard([this, on, &armed](bool) {
    if (on && armed) OnFuncError(kMic, 0);
  });
  if (ui_->mic_control->IsOpend() == on) {
    KVLOGW(utils::kLogTag, "already ...");
    return;
  }
  if (!byod_service_) {
    KVLOGE(utils::kLogTag, "byod service is null");
    return;
  }
  if (!mic_id_) {
    KVLOGE(utils::kLogTag, "mic_id_ is null");
    return;
  }
  armed = false;
  if (on) {
    byod_service_->Start(static_cast<uintptr_t>(*mic_id_));
  } else {
    byod_service_->Stop(static_cast<uintptr_t>(*mic_id_));
  }
}

void ByodPage::ToggleSpeaker(bool on) {
  KVLOGI(utils::kLogTag, "ToggleSpeaker: {}", on);
  bool done = false;
  ScopeExit guard([this, on, &done](bool) {
    if (on && done) {
      OnFuncStarted(kSpeaker);
      DataCenter::GetByodData()->SetSpeakerStart(true);
    } else if (on) {
      OnFuncError(kSpeaker, 0);
      DataCenter::GetByodData()->SetSpeakerStart(false);
    } else {
      DataCenter::GetByodData()->SetSpeakerStart(false);
      ui_->speaker_control->Toggled(false);
      UpdateMainSwitchStyle();
    }
  });
  if (ui_->speaker_control->IsOpend() == on) {
    KVLOGW(utils::kLogTag, "already ...");
    return;
  }
  if (!controller_) {
    KVLOGE(utils::kLogTag, "controller is null");
    return;
  }
  std::shared_ptr<ScreenShareService> share = controller_->GetScreenShareService();
  if (!share) {
    KVLOGE(utils::kLogTag, "ScreenShareService is null");
    return;
  }
  done = true;
  // Stopping while mirroring would end the mirror's own audio.
  if (on || !DataCenter::GetMirrorData()->IsMirroring()) share->SetAudioStart(on, true);
}

// ---- outcomes ----

void ByodPage::OnStart(uintptr_t device_id) {
  KVLOGI(utils::kLogTag, "byom {} started", device_id);
  if (camera_id_ && *camera_id_ == device_id) {
    OnFuncStarted(kCamera);
  } else if (mic_id_ && *mic_id_ == device_id) {
    OnFuncStarted(kMic);
  }
}

void ByodPage::OnFuncStarted(uint8_t func) {
  if (func & kSpeaker) {
    ui_->speaker_control->Toggled(true);
    funcs_ &= static_cast<uint8_t>(~kSpeaker);
  } else if (func & kCamera) {
    CameraRowToggled(true);
    ui_->preview->SetStart(true);
    funcs_ &= static_cast<uint8_t>(~kCamera);
    CameraRotation180(false);
  } else if (func & kMic) {
    ui_->mic_control->Toggled(true);
    funcs_ &= static_cast<uint8_t>(~kMic);
  } else {
    KVLOGE(utils::kLogTag, "unknow func: {:b}", Bits(func));
  }
  UpdateMainSwitchStyle();
  if (funcs_ != 0) {
    TryStartFuncs(funcs_);
    return;
  }
  SetLoadingDialogVisiable(false);
  SetErrorDialogVisiable(false);
  SetSuccessDialogVisiable(true);
}

void ByodPage::OnStop(uintptr_t device_id) {
  KVLOGI(utils::kLogTag, "byom {} stoped", device_id);
  if (camera_id_ && *camera_id_ == device_id) {
    KVLOGI(utils::kLogTag, "camera stoped");
    CameraRowToggled(false);
    ShowPicture();
    ui_->preview->SetStart(false);
    UpdateMainSwitchStyle();
  } else if (mic_id_ && *mic_id_ == device_id) {
    KVLOGI(utils::kLogTag, "microphone stoped");
    ui_->mic_control->Toggled(false);
    UpdateMainSwitchStyle();
  }
}

void ByodPage::OnError(uintptr_t device_id, int code) {
  KVLOGI(utils::kLogTag, "byom {} error {}", device_id, code);
  if (camera_id_ && *camera_id_ == device_id) {
    OnFuncError(kCamera, code);
  } else if (mic_id_ && *mic_id_ == device_id) {
    OnFuncError(kMic, code);
  }
}

void ByodPage::OnFuncError(uint8_t func, int code) {
  KVLOGE(utils::kLogTag, "func {:b} error: {}", Bits(func), code);
  if (func & kSpeaker) {
    KVLOGE(utils::kLogTag, "Speaker error: {}", code);
  } else if (func & kCamera) {
    event_report_.StartVirtualCameraResult(code);
    CameraRowToggled(false);
    ShowPicture();
    ui_->preview->SetStart(false);
  } else if (func & kMic) {
    event_report_.StartVirtualMicResult(code);
    ui_->mic_control->Toggled(false);
  } else {
    KVLOGE(utils::kLogTag, "unknow func: {:b}", Bits(func));
  }
  funcs_ = 0;
  UpdateMainSwitchStyle();
  error_dialog_.SetTitle(ErrorTitle(code));
  if (code != kClosedCode) SetErrorDialogVisiable(true);
  SetLoadingDialogVisiable(false);
  SetSuccessDialogVisiable(false);
}

void ByodPage::Cancel() {
  SetLoadingDialogVisiable(false);
  SetSuccessDialogVisiable(false);
  SetErrorDialogVisiable(false);
  if (!byod_service_) {
    KVLOGE(utils::kLogTag, "byod service is null");
    return;
  }
  if (funcs_ & kSpeaker) ui_->speaker_control->Toggled(false);
  if (funcs_ & kCamera) {
    CameraRowToggled(false);
    ShowPicture();
    ui_->preview->SetStart(false);
    if (camera_id_) byod_service_->Stop(static_cast<uintptr_t>(*camera_id_));
  }
  if (funcs_ & kMic) {
    ui_->mic_control->Toggled(false);
    if (mic_id_) byod_service_->Stop(static_cast<uintptr_t>(*mic_id_));
  }
  funcs_ = 0;
  UpdateMainSwitchStyle();
}

// ---- picture, level, rotation, test sound ----

void ByodPage::OnCameraDataUpdate(BYODVideoPreviewData frame) {
  if (!frame) return;
  std::lock_guard<std::mutex> lock(frame_mutex_);
  if (!frames_open_) return;
  const virtual_device::Resolution size = frame->GetResolution();
  if (size.width <= 1 || size.height <= 1) return;
  ui_->preview->UpdateData(std::move(frame));
  if (camera_row_on_ && !preview_shown_) {
    KVLOGI(utils::kLogTag, "byom show camera preview");
    QMetaObject::invokeMethod(this, "SetCameraPreview", Qt::QueuedConnection);
  }
}

void ByodPage::OnMicDataUpdate(BYODAudioPreviewData frame) { ui_->mic_control->DataUpdate(std::move(frame)); }

void ByodPage::CameraRotation180(bool on) {
  KVLOGI(utils::kLogTag, "camera set rotation180: {}", on);
  if (!byod_service_) {
    KVLOGE(utils::kLogTag, "byod service is null");
    return;
  }
  byod_service_->EnableRotation180(on);
  ui_->camera_control->Rotation180(on);
}

void ByodPage::OnTestAudioClicked() {
  KVLOGI(utils::kLogTag, "click test audio");
  if (!test_player_) {
    test_player_ = new QMediaPlayer(this);
    KVLOGI(utils::kLogTag, "init test player");
  }
  test_player_->stop();
  test_player_->setMedia(QUrl(QStringLiteral("qrc:/sound/test_audio.mp3")));
  test_player_->setPosition(0);
  KVLOGI(utils::kLogTag, "play test audio");
  test_player_->play();
  KVLOGI(utils::kLogTag, "play test audio end");
}

// ---- dialogs ----

void ByodPage::SetSuccessDialogVisiable(bool visible) {
  KVLOGI(utils::kLogTag, "set success dialog visiable: {}", visible);
  success_dialog_.setVisible(visible);
}

void ByodPage::SetErrorDialogVisiable(bool visible) {
  KVLOGI(utils::kLogTag, "set error dialog visiable: {}", visible);
  error_dialog_.setVisible(visible);
}

void ByodPage::SetLoadingDialogVisiable(bool visible) {
  KVLOGI(utils::kLogTag, "set loading visiable: {}", visible);
  if (visible) {
    loading_dialog_.Show();
  } else {
    loading_dialog_.Hide();
  }
}

// ---- gates ----

bool ByodPage::CheckAndShowAllDriverInstallDialog() { return CheckAndShowDriverDialog(AllReady, all_driver_dialog_); }

bool ByodPage::CheckAndShowCameraDriverInstallDialog() {
  return CheckAndShowDriverDialog(CameraReady, camera_driver_dialog_);
}

bool ByodPage::CheckAndShowMicDriverInstallDialog() { return CheckAndShowDriverDialog(RootReady, root_driver_dialog_); }

bool ByodPage::CheckAndShowDriverDialog(const std::function<bool()>& ready, ByodDriverInstallDialog& prompt) {
  if (ready()) return false;
  if (ProcessInfo::Available("12.3")) {
    auto* dialog = qobject_cast<DriverInstallDialog*>(DialogManager::GetDriverInstallDialog());
    if (!dialog) return false;
    dialog->Init(ready);
    dialog->show();
    return true;
  }
  prompt.show();
  return true;
}

void ByodPage::OnGoToInstall() {
  auto* drivers = utils::DriverManager::GetInstance();
  const bool root = drivers->RootDriverIsReady();
  const bool camera = drivers->CameraDriverIsReady();
  if (!root && !camera) {
    drivers->InstallRootDriverAndCameraDriver();
  } else if (!root) {
    drivers->InstallRootDriver();
  } else if (!camera) {
    drivers->InstallCameraDriver();
  }
}

std::shared_ptr<CodeVerifyClientService> ByodPage::CodeVerifyService() const {
  return controller_ ? controller_->GetCodeVerifyClientService() : nullptr;
}

bool ByodPage::CheckAndShowVerifyDialog() {
  const auto elapsed = clock_() - last_verify_time_;
  KVLOGI(utils::kLogTag, "Verified within 30 minutes, {} minutes",
         std::chrono::duration_cast<std::chrono::minutes>(elapsed).count());
  if (elapsed < kVerifyWindow) return false;
  std::shared_ptr<CodeVerifyClientService> verify = CodeVerifyService();
  if (!verify || !verify->IsReceiverSupport() ||
      verify->GetVerifyType(kvs::utils::CodeVerifyOpera::kBYOD) != kVerifyByCode) {
    KVLOGI(utils::kLogTag, "not support code verify");
    return false;
  }
  if (!verify->Apply(kvs::utils::CodeVerifyOpera::kBYOD)) {
    KVLOGI(utils::kLogTag, "code verify apply fail");
    return false;
  }
  code_verify_dialog_.SetVerifyStatus(CodeVerifyDialog::kVerifyInput);
  code_verify_dialog_.show();
  return true;
}

void ByodPage::OnCodeInput(const QString& code) {
  std::shared_ptr<CodeVerifyClientService> verify = CodeVerifyService();
  if (!verify) {
    KVLOGE(utils::kLogTag, "code verify service is null");
    return;
  }
  const int expected = verify->GetLength();
  if (code.toUcs4().size() != expected) {
    code_verify_dialog_.SetVerifyStatus(CodeVerifyDialog::kVerifyInput);
    return;
  }
  verify->Check(code.toUtf8().toStdString());
}

void ByodPage::OnVerifyCheckResult(bool ok) {
  const bool visible = code_verify_dialog_.isVisible();
  KVLOGI(utils::kLogTag, "byom code verify, result: {}, dialog: {}, type: {}", ok, visible, Bits(funcs_));
  if (!visible) return;
  if (ok) {
    last_verify_time_ = clock_();
    code_verify_dialog_.SetVerifyStatus(CodeVerifyDialog::kVerifySuccess);
    TryStartFuncs(funcs_);
  } else {
    code_verify_dialog_.SetVerifyStatus(CodeVerifyDialog::kVerifyError);
  }
}

void ByodPage::OnVerifyTimeout() { code_verify_dialog_.SetVerifyStatus(CodeVerifyDialog::kVerifyTimeout); }

void ByodPage::OnCodeVerifyDialogClosed() {
  if (controller_) {
    if (std::shared_ptr<CodeVerifyClientService> verify = controller_->GetCodeVerifyClientService()) verify->Abandon();
  }
  funcs_ = 0;
  code_verify_dialog_.Hide();
}
