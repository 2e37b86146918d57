#include "interrupt_dialog/update/downloader.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <utility>

#include "kvlog/log_fmt.h"
#include "request/qstring_formatter.h"
#include "request/request_host.h"
#include "utils/log_tag.h"

namespace {

bool IsRedirect(int status) {
  return status == 301 || status == 302 || status == 303 || status == 305 || status == 307 || status == 308;
}

// Folders made here are the user's alone.
bool MakeOwnerOnlyPath(const QString& folder) {
  QStringList missing;
  QString path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
  while (!QFileInfo::exists(path)) {
    missing.prepend(path);
    const QString parent = QFileInfo(path).absolutePath();
    if (parent == path) break;
    path = parent;
  }
  for (const QString& path : missing) {
    if (!QDir().mkdir(path)) return false;
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  }
  return true;
}

}  // namespace

Downloader::Downloader(QObject* parent, int timeout_ms) : QObject(parent), manager_(this) {
  watchdog_.setInterval(timeout_ms);
  connect(&watchdog_, &QTimer::timeout, this, &Downloader::OnDownloadTimeout);
}

Downloader::~Downloader() {
  watchdog_.stop();
  if (reply_ != nullptr) reply_->disconnect(this);
}

void Downloader::SetBreakPointEnable(bool enable) { break_point_ = enable; }

void Downloader::SetProgressCallback(std::function<void(long long, long long)> callback) {
  progress_ = std::move(callback);
}

void Downloader::Download(const QUrl& url, const QString& path) {
  save_path_ = path;
  const QString folder = QFileInfo(path).absolutePath();
  if (!QDir(folder).exists()) MakeOwnerOnlyPath(folder);
  partial_path_ = path + ".download";
  partial_.close();
  partial_.setFileName(partial_path_);

  QNetworkRequest request(url);
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
  const QString origin = url.adjusted(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery |
                                      QUrl::RemoveFragment)
                             .toString();
  const std::string ca_file = request::CaFileForUrl(origin.toStdString());
  if (!ca_file.empty()) {
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.setCaCertificates(QSslCertificate::fromPath(QString::fromStdString(ca_file), QSsl::Pem));
    request.setSslConfiguration(ssl);
  }
  range_sent_ = false;
  status_checked_ = false;
  const qint64 size = QFileInfo(partial_path_).size();
  if (break_point_) {
    if (size > 0) {
      request.setRawHeader("Range", QString("bytes=%1-").arg(size).toLatin1());
      range_sent_ = true;
      KVLOGI(utils::kLogTag, "Download in break point way,starting from {} bytes", size);
    }
  } else {
    QFile::remove(partial_path_);
  }
  // Unbuffered: sizes read for progress and resumption are those on disk.
  if (!partial_.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
    // A background update must not end the program in use.
    KVLOGE(utils::kLogTag, "Open file failed \"{}\"", partial_path_);
    emit Finished(kDownloadFailed);
    return;
  }
  reply_ = manager_.get(request);
  if (reply_->error() != QNetworkReply::NoError) {
    KVLOGE(utils::kLogTag, "requse error {}", static_cast<int>(reply_->error()));
  }
  watchdog_.start();
  KVLOGI(utils::kLogTag, "Downloading ... (Url: \"{}\" Save Path: \"{}\")", url.toString(), partial_path_);
  connect(reply_, &QNetworkReply::readyRead, this, &Downloader::OnDataReadyRead);
  connect(reply_, &QNetworkReply::finished, this, &Downloader::OnReplyFinished);
  connect(reply_, &QNetworkReply::downloadProgress, this, &Downloader::OnDownloadProgress);
}

void Downloader::WriteAvailable() {
  if (reply_ == nullptr || reply_->error() != QNetworkReply::NoError) return;
  if (!status_checked_) {
    status_checked_ = true;
    const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (range_sent_ && status != 206) {
      // The whole file instead of the rest: it replaces the partial data.
      KVLOGW(utils::kLogTag, "range not honoured (status {}), starting over", status);
      partial_.resize(0);
    }
  }
  partial_.write(reply_->readAll());
}

void Downloader::OnDataReadyRead() {
  WriteAvailable();
  watchdog_.start();
}

void Downloader::OnDownloadProgress(qint64 received, qint64 total) {
  if (!progress_) return;
  progress_(received + partial_.size(), total + partial_.size());
}

void Downloader::OnReplyFinished() {
  QNetworkReply* reply = reply_;
  if (reply == nullptr) return;
  watchdog_.stop();
  if (reply->bytesAvailable() > 0) WriteAvailable();
  partial_.close();
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  reply->disconnect(this);
  reply->deleteLater();
  reply_ = nullptr;
  if (reply->error() == QNetworkReply::NoError && !IsRedirect(status)) {
    if (QFile::exists(save_path_)) QFile::remove(save_path_);
    const bool renamed = QFile::rename(partial_path_, save_path_);
    if (renamed) KVLOGI(utils::kLogTag, "Download and Rename successfully. File path: \"{}\"", save_path_);
    emit Finished(renamed ? kDownloadSuccess : kDownloadFailed);
    return;
  }
  if (reply->error() != QNetworkReply::NoError) {
    KVLOGE(utils::kLogTag, "Download failed, reply error: {}", reply->errorString());
  } else {
    KVLOGE(utils::kLogTag, "Download failed, request was redirected. Redirect Code: {}", status);
  }
  QFile::remove(partial_path_);
  if (reply->error() != QNetworkReply::OperationCanceledError) emit Finished(kDownloadFailed);
}

void Downloader::OnDownloadTimeout() {
  KVLOGE(utils::kLogTag, "Download timeout");
  watchdog_.stop();
  if (reply_ != nullptr) {
    // Late data or a late end of the abandoned reply must not act here.
    reply_->disconnect(this);
    reply_->deleteLater();
    reply_ = nullptr;
  }
  partial_.close();
  emit Finished(kDownloadFailed);
}

void Downloader::StopDownload() {
  if (reply_ != nullptr && !reply_->isFinished()) reply_->abort();
}
