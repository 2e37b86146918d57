#include "interrupt_dialog/update/update_widget.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLocale>
#include <QResizeEvent>
#include <QShowEvent>
#include <QTextDocument>
#include <QUrl>

#include "controller/controller.h"
#include "data_center/data_center.h"
#include "interrupt_dialog/update/update_service.h"
#include "kvlog/log_fmt.h"
#include "ui_update_widget.h"
#include "utils/log_tag.h"

using utils::kLogTag;

namespace {

constexpr int kMaxQueryResults = 5;

// The description comes from the update service: shown as text, never as markup.
void SetTextDescription(InterruptWidgetDialog* page, const QString& text, Qt::AlignmentFlag align) {
  if (Qt::mightBeRichText(text)) {
    page->SetDescriptionHtml(Qt::convertFromPlainText(text), align);
  } else {
    page->SetDescription(text, align);
  }
}

}  // namespace

UpdateWidget::UpdateWidget(QWidget* parent)
    : MovableWidget(parent), ui_(new Ui_UpdateWidget), service_(std::make_unique<UpdateService>()) {
  ui_->setupUi(this);
  InitConnection();
  InitUpdateServer();
  setWindowFlags(Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
  setAttribute(Qt::WA_TranslucentBackground);
  setWindowModality(Qt::ApplicationModal);
  for (MovableWidget* page : std::initializer_list<MovableWidget*>{
           ui_->update_new_version_dialog, ui_->update_download_dialog, ui_->update_success_dialog,
           ui_->update_fail_dialog}) {
    page->SetMovable(false);
  }
  SetAutoAdjustSize(true);
}

UpdateWidget::~UpdateWidget() {
  // Deletes the partial file of a running download.
  service_->StopDownload();
  delete ui_;
  ui_ = nullptr;
  controller_.reset();
  service_.reset();
}

void UpdateWidget::SetController(QSharedPointer<Controller> controller) {
  controller_ = std::move(controller);
  if (!controller_) return;
  connect(controller_.data(), &Controller::Connected, this, [this](int error_code) {
    if (error_code == 0) download_allowed_ = false;
  });
  connect(controller_.data(), &Controller::Disconnected, this, [this] { download_allowed_ = true; });
}

void UpdateWidget::InitConnection() {
  auto* new_version = ui_->update_new_version_dialog;
  connect(new_version, &InterruptWidgetDialog::closeClicked, this, [this] {
    // Before SetController a forced prompt is only hidden.
    if (force_ && !controller_) {
      hide();
      return;
    }
    ExitIfForced("close");
    reporter_.UpdateRefuse();
    hide();
  });
  connect(new_version, &InterruptWidgetDialog::mainBtnClicked, this, [this] { ExecInstall(); });
  connect(new_version, &InterruptWidgetDialog::minorBtnClicked, this, [this] { hide(); });

  auto* download = ui_->update_download_dialog;
  connect(download, &InterruptWidgetDialog::closeClicked, this, [this] {
    ExitIfForced("close");
    hide();
  });
  connect(download, &InterruptWidgetDialog::minorBtnClicked, this, [this] {
    reporter_.UpdateCacel();
    service_->StopDownload();
    ExitIfForced("cancel");
    hide();
  });

  auto* success = ui_->update_success_dialog;
  connect(success, &InterruptWidgetDialog::closeClicked, this, [this] {
    ExitIfForced("close");
    hide();
  });
  connect(success, &InterruptWidgetDialog::minorBtnClicked, this, [this] { ExecInstall(); });

  auto* fail = ui_->update_fail_dialog;
  connect(fail, &InterruptWidgetDialog::closeClicked, this, [this] {
    ExitIfForced("close");
    hide();
  });
  connect(fail, &InterruptWidgetDialog::mainBtnClicked, this, [this] {
    service_->RetryDownload();
    ui_->stackedWidget->setCurrentIndex(1);
  });
  connect(fail, &InterruptWidgetDialog::minorBtnClicked, this, [this] {
    ExitIfForced("cancel");
    hide();
  });

  connect(ui_->stackedWidget, &QStackedWidget::currentChanged, this, [this] { FitToCurrentPage(); });
}

void UpdateWidget::InitUpdateServer() {
  connect(service_.get(), &UpdateService::UpdateInfoResult, this, &UpdateWidget::OnQuerryUpdateInfoResult);
  service_->SetDownloadFilePath(kUpdateFilePath);
  service_->SetBreakPointEnable(true);
  service_->StartQuerryUpdateInfo();
  service_->RegisterDownloadResultCallback(
      [this](long long value, long long total) { OnDownloadProgress(value, total); });
  connect(service_.get(), &UpdateService::DownloadFinished, this, &UpdateWidget::OnDownloadFinished);
}

void UpdateWidget::OnQuerryUpdateInfoResult(bool need_update, bool is_force, const QString& update_info) {
  KVLOGI(kLogTag, "Update Querry Result {}, Info {}", need_update, update_info.toStdString());
  const int before = result_count_++;
  force_ = is_force;
  if (need_update) {
    if (download_allowed_) {
      auto* page = ui_->update_new_version_dialog;
      if (QLocale().name() == QLatin1String("zh_CN")) {
        SetTextDescription(page, update_info, Qt::AlignLeft);
      } else {
        page->SetDescription(tr("Upgrade to experience more features"), Qt::AlignHCenter);
      }
      page->SetForceStatus(is_force);
      service_->StartDownload();
    }
    KVLOGW(kLogTag, "querry outof max times , stop querry update info");
    service_->StopQuerryUpdateInfo();
    return;
  }
  if (before < kMaxQueryResults - 1) return;
  KVLOGW(kLogTag, "querry outof max times , stop querry update info");
  service_->StopQuerryUpdateInfo();
}

void UpdateWidget::OnDownloadProgress(long long value, long long total) {
  if (total == 0 || !ui_) return;
  const long long percent = value * 100 / total;
  KVLOGI(kLogTag, "download progress {}", percent);
  ui_->update_download_dialog->SetDescription(QStringLiteral("%1%").arg(percent), Qt::AlignHCenter);
}

void UpdateWidget::OnDownloadFinished(bool is_success) {
  KVLOGI(kLogTag, "download status {}", is_success);
  if (!is_success) return;
  if (DataCenter::GetConnectionData()->IsConnected()) {
    KVLOGI(kLogTag, "current conneted , dont pop new update");
    return;
  }
  ui_->stackedWidget->setCurrentIndex(0);
  reporter_.UpdatePop();
  show();
}

void UpdateWidget::ExitIfForced(const char* button) {
  if (!force_ || !controller_) return;
  KVLOGW(kLogTag, "force update, {} click", button);
  controller_->Cancel();
  QCoreApplication::exit(0);
}

void UpdateWidget::ExecInstall() {
  const QUrl url = QUrl::fromLocalFile(QFileInfo(kUpdateFilePath).absoluteFilePath());
  if (QDesktopServices::openUrl(url)) KVLOGI(kLogTag, "open install file {}", url.toString().toStdString());
  KVLOGI(kLogTag, "app exit");
  QCoreApplication::exit(0);
}

void UpdateWidget::FitToCurrentPage() {
  QStackedWidget* stack = ui_->stackedWidget;
  for (int i = 0; i < stack->count(); ++i) stack->widget(i)->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  QWidget* page = stack->currentWidget();
  if (!page) return;
  page->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
  page->resize(page->minimumSizeHint());
  page->adjustSize();
  stack->resize(stack->minimumSizeHint());
  adjustSize();
  resize(minimumSizeHint());
  PlaceCurrentPage();
}

void UpdateWidget::PlaceCurrentPage() {
  QStackedWidget* stack = ui_->stackedWidget;
  if (QWidget* page = stack->currentWidget()) page->move(stack->contentsRect().topLeft());
}

void UpdateWidget::showEvent(QShowEvent* event) {
  MovableWidget::showEvent(event);
  // Children get their show events first.
  if (ui_) PlaceCurrentPage();
}

void UpdateWidget::resizeEvent(QResizeEvent* event) {
  MovableWidget::resizeEvent(event);
  if (ui_ && ui_->stackedWidget->currentIndex() == 0) SetAnchorPos(kCenter, kDefaultPos);
}
