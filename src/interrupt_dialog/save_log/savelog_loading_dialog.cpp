#include "interrupt_dialog/save_log/savelog_loading_dialog.h"

#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTimer>
#include <mutex>

#include "bugreport/data/report_info.h"
#include "bugreport/reporter_codes.h"
#include "bugreport/utils/capture_log.h"
#include "component/button/color_series.h"
#include "kvlog/log_fmt.h"
#include "ui_interrupt_widget_dialog.h"
#include "utils/app_utils.h"
#include "utils/log_tag.h"

struct SavelogLoadingDialog::Link {
  std::mutex lock;
  SavelogLoadingDialog* dialog = nullptr;
};

namespace {

constexpr int kSaveLogSpinnerSize = 34;

std::shared_ptr<bugreport::ReportInfo> BuildLogSet() {
  auto info = std::make_shared<bugreport::ReportInfo>();
  // This program's own folder, wherever its logger writes.
  info->SetLogFiles({{utils::GetLogDir().toStdString(), "logs/ZentorShare"}});
  return info;
}

QString ArchivePath(const QString& folder) {
  const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_hh-mm-ss.zzz"));
  const QString name = QStringLiteral("%1_%2_ShareClientLog.zip").arg(stamp).arg(::getpid());
  return folder + "/" + name;
}

void SaveLogRun(std::shared_ptr<SavelogLoadingDialog::Link> link, std::shared_ptr<std::atomic<bool>> flag,
                SavelogLoadingDialog::CaptureFunction capture, QString folder) {
  kvlog::v3::SetCurrentThreadName("SaveLog");
  if (!flag->load()) return;
  const auto info = BuildLogSet();
  const QString path = ArchivePath(folder);
  if (!flag->load()) return;
  KVLOGI(utils::kLogTag, "save log start, path: {}", path.toStdString());
  const int code = capture(info, path.toStdString());
  KVLOGE(utils::kLogTag, "save log end");
  {
    // Cancel and the dialog's end take this lock: once they hold it no
    // result of this run goes out.
    std::lock_guard<std::mutex> guard(link->lock);
    if (flag->load() && link->dialog != nullptr) {
      emit link->dialog->SaveResult(code);
      return;
    }
  }
  const bool removed = QFile::remove(path);
  KVLOGE(utils::kLogTag, "cancel save log [{}], remove result: {}", path.toStdString(), removed ? "true" : "false");
}

}  // namespace

SavelogLoadingDialog::SavelogLoadingDialog(QWidget* parent)
    : InterruptWidgetDialog(parent),
      link_(std::make_shared<Link>()),
      capture_([](const std::shared_ptr<bugreport::ReportInfo>& info, const std::string& path) {
        return bugreport::CaptureLog(info, path);
      }) {
  link_->dialog = this;
  movie_.setCacheMode(QMovie::CacheAll);
  movie_.setFileName(QStringLiteral(":image/loading.gif"));
  const int movie_side = static_cast<int>(kSaveLogSpinnerSize * GetOriginFactorRatio());
  movie_.setScaledSize(QSize(movie_side, movie_side));

  SetTitle(tr("Saving logs to local"));
  SetDescription(QString(), Qt::AlignHCenter);
  ui_->icon->setFixedSize(kSaveLogSpinnerSize, kSaveLogSpinnerSize);
  ui_->icon->setMovie(&movie_);
  ui_->icon->setAlignment(Qt::AlignCenter);
  // The spinner runs while the dialog is shown (showEvent / hideEvent).
  SetMainButtonText(QString(), Qt::white, kBlueSeries);
  SetMinorButtonText(tr("Cancel"), kBlueSeries.normal, kBlueSeries);
  adjustSize();
  resize(sizeHint());

  connect(this, &InterruptWidgetDialog::minorBtnClicked, this, &SavelogLoadingDialog::Cancel);
  connect(this, &InterruptWidgetDialog::closeClicked, this, &SavelogLoadingDialog::Cancel);
  connect(&result_dialog_, &SaveResultDialog::closeClicked, &result_dialog_, &QWidget::hide);
  connect(&result_dialog_, &SaveResultDialog::buttonClicked, this, &SavelogLoadingDialog::HandleResultButton);
  connect(this, &SavelogLoadingDialog::SaveResult, this, &SavelogLoadingDialog::HandleResult, Qt::QueuedConnection);
  QTimer::singleShot(0, this, [this] {
    ScaleWindow(&result_dialog_);
    ScaleWindow(this);
  });
}

SavelogLoadingDialog::~SavelogLoadingDialog() {
  {
    std::lock_guard<std::mutex> guard(link_->lock);
    link_->dialog = nullptr;
  }
  StopRun();
}

void SavelogLoadingDialog::SetCaptureFunction(CaptureFunction capture) { capture_ = std::move(capture); }

void SavelogLoadingDialog::ShowAndSaveLog() {
  show();
  StopRun();
  run_flag_ = std::make_shared<std::atomic<bool>>(true);
  folder_ = utils::LogExportFolder();
  worker_ = std::thread(SaveLogRun, link_, run_flag_, capture_, folder_);
}

void SavelogLoadingDialog::StopRun() {
  if (worker_.joinable()) {
    if (run_flag_ && run_flag_->load()) {
      {
        std::lock_guard<std::mutex> guard(link_->lock);
        run_flag_->store(false);
      }
      worker_.detach();
      KVLOGI(utils::kLogTag, "Savelog thread detach");
    } else {
      KVLOGI(utils::kLogTag, "join begin");
      worker_.join();
      KVLOGI(utils::kLogTag, "join end");
    }
  }
  run_flag_.reset();
}

void SavelogLoadingDialog::Cancel() {
  StopRun();
  hide();
}

void SavelogLoadingDialog::HandleResult(int code) {
  last_failed_ = code != 0;
  hide();
  if (code == 0) {
    result_dialog_.SetTitle(tr("Logs are saved"));
    // Each language has its own colon (full-width in Chinese and Japanese).
    result_dialog_.SetDescription(tr("%1\uFF1A%2").arg(tr("Log save path"), QDir::toNativeSeparators(folder_)));
    result_dialog_.SetIconPath(QStringLiteral(":/image/macos_download_success@2x.png"));
    result_dialog_.SetButtonText(tr("Confirm"));
  } else {
    const QString description =
        code == bugreport::kEmptySavePath ? tr("Local log is empty") : tr("Insufficient system storage space");
    result_dialog_.SetTitle(tr("Save failed, please try again"));
    result_dialog_.SetDescription(description);
    result_dialog_.SetIconPath(QStringLiteral(":/image/macos_download_fail@2x.png"));
    result_dialog_.SetButtonText(tr("Retry"));
  }
  result_dialog_.adjustSize();
  result_dialog_.resize(result_dialog_.sizeHint());
  result_dialog_.show();
}

void SavelogLoadingDialog::HandleResultButton() {
  result_dialog_.hide();
  if (last_failed_) ShowAndSaveLog();
}

void SavelogLoadingDialog::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  movie_.start();
}

void SavelogLoadingDialog::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  movie_.stop();
}
