#include "interrupt_dialog/update/update_service.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QStandardPaths>
#include <QUrl>
#include <mutex>
#include <utility>

#include "kvlog/log_fmt.h"
#include "request/qstring_formatter.h"
#include "utils/log_tag.h"

namespace {

std::mutex g_timing_mutex;
UpdateService::Timing g_default_timing;

QString g_update_file_path;

// The cache location needs the application's name, known once the
// application object exists.
void BuildUpdateFilePath() {
  g_update_file_path = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + "/ZentorShare.dmg";
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(BuildUpdateFilePath)

const QString& kUpdateFilePath = g_update_file_path;

void UpdateService::SetDefaultTiming(const Timing& timing) {
  std::lock_guard<std::mutex> lock(g_timing_mutex);
  g_default_timing = timing;
}

UpdateService::Timing UpdateService::DefaultTiming() {
  std::lock_guard<std::mutex> lock(g_timing_mutex);
  return g_default_timing;
}

UpdateService::UpdateService() : UpdateService(DefaultTiming()) {}

UpdateService::UpdateService(const Timing& timing)
    : downloader_(nullptr, timing.download_timeout_ms), query_interval_ms_(timing.query_interval_ms) {}

UpdateService::~UpdateService() = default;

void UpdateService::StartQuerryUpdateInfo() {
  query_timer_.setInterval(query_interval_ms_);
  query_timer_.start();
  connect(&query_timer_, &QTimer::timeout, this, &UpdateService::OnQuerryTick,
          static_cast<Qt::ConnectionType>(Qt::DirectConnection | Qt::UniqueConnection));
}

void UpdateService::StopQuerryUpdateInfo() { query_timer_.stop(); }

void UpdateService::SetDownloadFilePath(const QString& path) { download_file_path_ = path; }

void UpdateService::SetBreakPointEnable(bool enable) { downloader_.SetBreakPointEnable(enable); }

void UpdateService::RegisterDownloadResultCallback(std::function<void(long long, long long)> callback) {
  downloader_.SetProgressCallback(std::move(callback));
}

void UpdateService::OnQuerryTick() {
  update_info_.FetchUpdateInfo();
  if (update_info_.NeedToUpdate()) {
    KVLOGI(utils::kLogTag, "NeedToUpdate");
    download_url_ = update_info_.GetDownloadUrl();
    emit UpdateInfoResult(true, update_info_.IsForceUpdate(), update_info_.GetUpdateDescription());
    query_timer_.stop();
  } else {
    KVLOGI(utils::kLogTag, "Not NeedToUpdate");
    emit UpdateInfoResult(false, update_info_.IsForceUpdate(), QString());
  }
}

bool UpdateService::HasExpectedMd5() const {
  return QString::fromLatin1(GetFileMd5sum(download_file_path_).toHex()) == update_info_.GetFileMd5();
}

void UpdateService::StartDownload() {
  // Unique: one DownloadFinished per transfer however often this runs.
  connect(&downloader_, &Downloader::Finished, this, &UpdateService::OnDownloadFinished,
          static_cast<Qt::ConnectionType>(Qt::DirectConnection | Qt::UniqueConnection));
  if (HasExpectedMd5()) {
    KVLOGI(utils::kLogTag, "Already esixt same file {} md5sum  {} ", download_file_path_, update_info_.GetFileMd5());
    emit DownloadFinished(true);
    return;
  }
  downloader_.SetBreakPointEnable(true);
  downloader_.Download(QUrl(download_url_), download_file_path_);
}

void UpdateService::StopDownload() { downloader_.StopDownload(); }

void UpdateService::RetryDownload() { downloader_.Download(QUrl(download_url_), download_file_path_); }

void UpdateService::OnDownloadFinished(Downloader::DownloadState state) {
  KVLOGE(utils::kLogTag, "Download state {}", static_cast<int>(state));
  if (!HasExpectedMd5()) {
    emit DownloadFinished(false);
    return;
  }
  emit DownloadFinished(state == Downloader::kDownloadSuccess);
}

QByteArray GetFileMd5sum(const QString& path) {
  QFile file(path);
  QByteArray content;
  if (file.open(QIODevice::ReadOnly)) {
    content = file.readAll();
    file.close();
  }
  return QCryptographicHash::hash(content, QCryptographicHash::Md5);
}
