// Fetches one file over HTTP(S) into "<path>.download" and renames it into
// place when the transfer ends well; can continue a partial file with a
// range request, gives up after a time without data, reports progress
// through a callback and the end once through Finished.
#pragma once

#include <QFile>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <functional>

class QNetworkReply;

class Downloader : public QObject {
  Q_OBJECT

 public:
  enum DownloadState { kDownloadFailed = 0, kDownloadSuccess = 1 };
  Q_ENUM(DownloadState)

  static constexpr int kDefaultTimeoutMs = 30000;

  explicit Downloader(QObject* parent = nullptr, int timeout_ms = kDefaultTimeoutMs);
  ~Downloader() override;

  // Start only while no transfer runs.
  void Download(const QUrl& url, const QString& path);
  // Aborts a running transfer: its partial file goes, no Finished follows.
  void StopDownload();
  // The next Download continues a non-empty partial file.
  void SetBreakPointEnable(bool enable);
  // (value, total) byte counts; set before the first Download.
  void SetProgressCallback(std::function<void(long long, long long)> callback);

 signals:
  // At most once per transfer.
  void Finished(Downloader::DownloadState state);

 private slots:
  void OnDataReadyRead();
  void OnDownloadTimeout();
  void OnReplyFinished();

 private:
  void OnDownloadProgress(qint64 received, qint64 total);
  void WriteAvailable();

  QTimer watchdog_;
  QString save_path_;
  QString partial_path_;
  QNetworkAccessManager manager_;
  QNetworkReply* reply_ = nullptr;
  QFile partial_;
  bool break_point_ = false;
  std::function<void(long long, long long)> progress_;
  bool range_sent_ = false;
  bool status_checked_ = false;
};
