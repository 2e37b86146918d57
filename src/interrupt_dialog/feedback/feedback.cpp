#include "interrupt_dialog/feedback/feedback.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSysInfo>
#include <QUrl>
#include <mutex>

#include "bugreport/data/report_info.h"
#include "bugreport/reporter.h"
#include "bugreport/worker/worker.h"
#include "event_tracking/privacy_security.h"
#include "interrupt_dialog/crash_upload_dialog.h"
#include "interrupt_dialog/feedback/feedback_settings.h"
#include "kvlog/log_fmt.h"
#include "ovx_http/url.h"
#include "utils/app_utils.h"
#include "utils/dns_resolver/dns_resolver.h"
#include "utils/log_tag.h"

struct Feedback::Link {
  std::mutex lock;
  Feedback* self = nullptr;
};

namespace {

std::string Utf8(const QString& text) { return text.toUtf8().toStdString(); }

std::string Field(const QMap<QString, std::string>& fields, const char* key) {
  return fields.value(QString::fromLatin1(key), std::string());
}

}  // namespace

Feedback::Feedback(QObject* parent)
    : QObject(parent),
      report_url_(QString::fromStdString(GetFeedbackSettings().default_report_url)),
      app_name_(QStringLiteral("ZentorShare")),
      crash_dialog_(std::make_unique<CrashUploadDialog>()),
      link_(std::make_shared<Link>()) {
  link_->self = this;
  KVLOGI(utils::kLogTag, "app name: {}", Utf8(app_name_));
  connect(crash_dialog_.get(), &CrashUploadDialog::upload, this, [this] {
    crash_dialog_->hide();
    QMap<QString, std::string> fields;
    fields.insert(QStringLiteral("type"), std::string("\xE8\x87\xAA\xE5\x8A\xA8\xE4\xB8\x8A\xE6\x8A\xA5"));
    Submit(fields, true);
  });
  connect(crash_dialog_.get(), &CrashUploadDialog::cancel, crash_dialog_.get(), &QWidget::hide);
  QTimer::singleShot(0, this, [this] { ScaleWindow(crash_dialog_.get()); });
  InitUrl();
}

Feedback::~Feedback() {
  {
    // From here on a report's late callback finds no reporter.
    std::lock_guard<std::mutex> guard(link_->lock);
    link_->self = nullptr;
  }
  reporter_.reset();
  delete resolver_;
  resolver_ = nullptr;
}

void Feedback::InitUrl() {
  const FeedbackSettings& settings = GetFeedbackSettings();
  connect(&timer_, &QTimer::timeout, this, &Feedback::SendStrategyRequest, Qt::UniqueConnection);
  connect(&manager_, &QNetworkAccessManager::finished, this,
          [this](QNetworkReply* reply) {
            if (reply == open_request_) open_request_ = nullptr;
            const bool found = IsGetStrategyUrlSuccess(reply);
            reply->deleteLater();
            if (found) timer_.stop();
          },
          Qt::UniqueConnection);
  if (resolver_ != nullptr) return;
  DnsResolver::Timing timing;
  timing.retry_ms = settings.resolve_retry_ms;
  resolver_ = new DnsResolver(this, timing);
  connect(resolver_, &DnsResolver::Resolvered, this, [this, period = settings.strategy_period_ms](
                                                         const QString& url, const QString& ip, int port) {
    KVLOGI(utils::kLogTag, "Resolvered {}, {}:{}", Utf8(url), Utf8(ip), port);
    timer_.start(static_cast<int>(period));
  });
  resolver_->Resolve(QString::fromStdString(settings.strategy_url));
}

void Feedback::SendStrategyRequest() {
  if (resolver_ != nullptr) resolver_->Stop();
  // One request at a time: a tick while one is open sends nothing.
  if (open_request_ != nullptr) {
    KVLOGT(utils::kLogTag, "strategy request still open");
    return;
  }
  const FeedbackSettings& settings = GetFeedbackSettings();
  QNetworkRequest request(QUrl(QString::fromStdString(settings.strategy_url)));
  request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
  if (!settings.ca_file.empty()) {
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.setCaCertificates(QSslCertificate::fromPath(QString::fromStdString(settings.ca_file), QSsl::Pem));
    request.setSslConfiguration(ssl);
  }
  const QByteArray body =
      QByteArray("{\"appcode\":\"") + tracking::kStrategyAppCode + QByteArray("\",\"functype\":\"sabrel\"}");
  open_request_ = manager_.post(request, body);
}

QString Feedback::ReadStrategyAnswer(const QByteArray& body) {
  if (body.isEmpty()) return QString();
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(body, &error);
  if (error.error != QJsonParseError::NoError || !document.isObject()) return QString();
  const QJsonObject object = document.object();
  if (object.isEmpty() || !object.contains(QStringLiteral("data"))) return QString();
  const QString url = object.value(QStringLiteral("data")).toString();
  return url.isEmpty() ? QString() : url;
}

bool Feedback::IsGetStrategyUrlSuccess(QNetworkReply* reply) {
  if (reply == nullptr || reply->error() != QNetworkReply::NoError) return false;
  const QString url = ReadStrategyAnswer(reply->readAll());
  if (url.isEmpty()) return false;
  KVLOGW(utils::kLogTag, "get sabrel querry url {}", Utf8(url));
  report_url_ = url;
  return true;
}

bool Feedback::WaitForReports(std::chrono::milliseconds limit) { return bugreport::Worker::WaitForThreads(limit); }

void Feedback::InitReporter() {
  const FeedbackSettings& settings = GetFeedbackSettings();
  const std::string url = Utf8(report_url_);
  bugreport::BaseInfo base;
  base.protocol = bugreport::kHttp;  // the host carries its scheme
  base.host = ovx_http::GetOrigin(url);
  base.path = ovx_http::GetPathAndSearch(url);
  KVLOGI(utils::kLogTag, "feedback url: {}, host: {}", base.path, base.host);
  base.appId = settings.app_id;
  base.appSecret = settings.app_secret;
  base.caFile = settings.ca_file;
  base.appName = Utf8(app_name_);
  base.version = Utf8(GetClientVersion() + "(" + GetCommitHash() + ")");
  base.sysName = Utf8(QSysInfo::prettyProductName());
  base.sysVersion = Utf8(QSysInfo::productVersion());
  base.sysLang = Utf8(QLocale::languageToString(QLocale().language()));
  base.devId = "unknown";
  base.devName = Utf8(QSysInfo::machineHostName());
  base.devVersion = "unknown";
  reporter_ = std::make_unique<bugreport::Reporter>(base);
}

void Feedback::Submit(const QMap<QString, std::string>& fields, bool with_log) {
  if (!reporter_) InitReporter();
  auto info = std::make_shared<bugreport::ReportInfo>();
  std::string kept;
  if (with_log) {
    const std::string dir = Utf8(utils::GetLogDir());
    KVLOGI(utils::kLogTag, "feedback append log dir: {}", dir);
    kept = Utf8(utils::BackupsCurrentLog(utils::GetLogDir()));
    // Whatever the folder is called, the archive holds it as "ZentorShare/".
    info->AddLogFile({dir, "ZentorShare"});
  }
  info->SetProperty("type", Field(fields, "type"));
  info->SetProperty("message", Field(fields, "questionDescription"));
  info->SetProperty("usrName", Field(fields, "usrName"));
  info->SetProperty("usrPhone", Field(fields, "usrPhone"));
  reporter_->AsyncReport(info, [link = link_, kept](int code) {
    if (kept.empty() || !QFile::remove(QString::fromStdString(kept))) {
      KVLOGE(utils::kLogTag, "remove {} failed", kept);
    }
    KVLOGI(utils::kLogTag, "result code is {}", code);
    QString reason;
    if (code == 0) {
      KVLOGI(utils::kLogTag, "Submit data successful");
    } else {
      KVLOGI(utils::kLogTag, "Submit data error");
      if (code == -1) {
        reason = QStringLiteral("Please feedback after networking");
      } else if ((code >= -1209 && code <= -1201) || (code >= 301 && code <= 499)) {
        reason = Feedback::tr("Failed to compress file, please try again");
      } else {
        // 500 and above, and every other code: the user hears of the loss.
        reason = Feedback::tr("Server exception, please try again later");
      }
    }
    std::lock_guard<std::mutex> guard(link->lock);
    if (link->self == nullptr) {
      KVLOGW(utils::kLogTag, "feedback gone, result {} dropped", code);
      return;
    }
    if (code == 0) {
      emit link->self->SubmitFeedbackSuccess();
    } else {
      emit link->self->SubmitFeedbackFailed(reason);
    }
  });
}
