// Sends a user's problem report, optionally with the program's log folder,
// to the bug-report service. At start it asks the strategy service for the
// report URL (the default one serves until then) and turns each report's
// result code into one of two signals.
#pragma once

#include <QByteArray>
#include <QMap>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>
#include <memory>
#include <string>

class CrashUploadDialog;
class DnsResolver;
class QNetworkReply;

namespace bugreport {
class Reporter;
}

class Feedback : public QObject {
  Q_OBJECT

 public:
  explicit Feedback(QObject* parent = nullptr);
  ~Feedback() override;

  // Keys read: "type", "questionDescription", "usrName", "usrPhone" (UTF-8).
  // The outcome comes later as one of the signals, on the reporter's thread.
  void Submit(const QMap<QString, std::string>& fields, bool with_log);

  // The report URL a strategy answer names, or a null string when it names none.
  static QString ReadStrategyAnswer(const QByteArray& body);

  // Waits, at most limit, until every thread that uploaded reports (of any
  // Feedback, gone or not) has ended; false when one still runs.
  static bool WaitForReports(std::chrono::milliseconds limit);

  CrashUploadDialog& GetCrashUploadDialog() { return *crash_dialog_; }

  // What a report's callback shares with the reporter; cleared first when
  // the reporter goes, so a late callback only logs.
  struct Link;

 signals:
  void SubmitFeedbackFailed(const QString& reason);
  void SubmitFeedbackSuccess();

 private:
  void InitUrl();
  void SendStrategyRequest();
  bool IsGetStrategyUrlSuccess(QNetworkReply* reply);
  void InitReporter();

  DnsResolver* resolver_ = nullptr;
  QNetworkAccessManager manager_;
  QTimer timer_;
  QString report_url_;
  QString app_name_;
  std::unique_ptr<bugreport::Reporter> reporter_;
  std::unique_ptr<CrashUploadDialog> crash_dialog_;
  QNetworkReply* open_request_ = nullptr;
  std::shared_ptr<Link> link_;
};
