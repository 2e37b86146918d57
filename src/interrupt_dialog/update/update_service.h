// The update flow below the prompt: asks the update service on a timer
// whether a new version exists, then fetches the installer to a fixed path
// (skipped when a file with the expected MD5 is there) and checks its MD5
// after every transfer. Reports through two signals and a progress callback.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

#include "interrupt_dialog/update/downloader.h"
#include "interrupt_dialog/update/update_info.h"

class UpdateService : public QObject {
  Q_OBJECT

 public:
  struct Timing {
    int query_interval_ms = 6000;
    int download_timeout_ms = Downloader::kDefaultTimeoutMs;
  };
  // What services built afterwards use (tests shorten the waits).
  static void SetDefaultTiming(const Timing& timing);
  static Timing DefaultTiming();

  UpdateService();
  explicit UpdateService(const Timing& timing);
  ~UpdateService() override;

  // Queries every interval, the first one interval after the call.
  void StartQuerryUpdateInfo();
  void StopQuerryUpdateInfo();
  void SetDownloadFilePath(const QString& path);
  void SetBreakPointEnable(bool enable);
  // Replaces the downloader's progress callback: (value, total) byte counts.
  void RegisterDownloadResultCallback(std::function<void(long long, long long)> callback);
  void StartDownload();
  void StopDownload();
  void RetryDownload();

 signals:
  void UpdateInfoResult(bool need_update, bool force_udpate, const QString& update_info);
  void DownloadFinished(bool is_success);

 private slots:
  void OnQuerryTick();
  void OnDownloadFinished(Downloader::DownloadState state);

 private:
  bool HasExpectedMd5() const;

  QString download_url_;
  QString download_file_path_;
  QTimer query_timer_;
  UpdateInfo update_info_;
  Downloader downloader_;
  int query_interval_ms_;
};

// MD5 of the file's whole content (16 bytes); a file that cannot be opened
// counts as empty.
QByteArray GetFileMd5sum(const QString& path);

// Where the installer goes: the per-user cache folder followed by
// "/ZentorShare.dmg". Set when the application object is built; empty
// before.
extern const QString& kUpdateFilePath;
