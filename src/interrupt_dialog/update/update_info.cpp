#include "interrupt_dialog/update/update_info.h"

#include <QEventLoop>
#include <QNetworkInterface>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QUrl>
#include <nlohmann/json.hpp>

#include "config/setting.h"
#include "interrupt_dialog/update/app_info.h"
#include "kvlog/log_fmt.h"
#include "request/qstring_formatter.h"
#include "request/request_host.h"
#include "utils/dns_resolver/dns_resolver.h"
#include "utils/log_tag.h"

namespace {

constexpr char kCheckPath[] = "/api/v1/update";

QString CheckUrl() { return QString::fromStdString(GetUpdateHost()) + kCheckPath; }

QString ReadString(const nlohmann::json& json, const char* key) {
  return QString::fromStdString(json.at(key).get<std::string>());
}

// Every value percent-encoded, so "&", "=" or "#" in one cannot add or end
// parameters.
QByteArray QueryPair(const char* key, const QString& value) {
  return QByteArray(key) + '=' + QUrl::toPercentEncoding(value);
}

}  // namespace

std::string ReadUpdateAnswer(const QByteArray& body, UpdateAnswer& answer) {
  try {
    const nlohmann::json json = nlohmann::json::parse(body.constData(), body.constData() + body.size());
    answer.name = ReadString(json, "name");
    answer.version_code = ReadString(json, "versionCode");
    answer.download_url = ReadString(json, "downloadUrl");
    answer.file_md5 = ReadString(json, "fileMd5");
    answer.has_update = json.at("hasUpdate").get<bool>();
    answer.update_desc = ReadString(json, "updateDesc");
    answer.force_update = json.at("isForceUpdate").get<bool>();
    answer.policy_id = ReadString(json, "policyId");
    answer.policy_id_read = true;
  } catch (const std::exception& e) {
    return e.what();
  }
  return {};
}

QString GetMacAddress() {
  for (const QNetworkInterface& iface : QNetworkInterface::allInterfaces()) {
    const auto flags = iface.flags();
    if (flags.testFlag(QNetworkInterface::IsUp) && flags.testFlag(QNetworkInterface::IsRunning) &&
        !flags.testFlag(QNetworkInterface::IsLoopBack)) {
      return iface.hardwareAddress();
    }
  }
  return QString();
}

UpdateInfo::UpdateInfo(QObject* parent) : QObject(parent), resolver_(new DnsResolver(this)) {
  connect(resolver_, &DnsResolver::Resolvered, this, &UpdateInfo::OnResolvered);
  resolver_->Resolve(CheckUrl());
}

UpdateInfo::~UpdateInfo() = default;

void UpdateInfo::OnResolvered(const QString& url, const QString& ip, int port) {
  KVLOGI(utils::kLogTag, "Resolvered {}, {}:{}", url, ip, port);
  resolved_ = true;
}

bool UpdateInfo::FetchUpdateInfo() {
  if (!resolved_) {
    KVLOGW(utils::kLogTag, "not dns");
    return false;
  }
  if (querying_) {
    // The reply of the waiting query must stay its own.
    KVLOGW(utils::kLogTag, "update query running, skip");
    return false;
  }
  Setting* setting = Setting::GetInstance();
  const QString device = setting->GetValueInternal<bool>(Setting::kAgreeUserPlan)
                             ? GetMacAddress()
                             : setting->GetValueInternal<QString>(Setting::kUuid);
  const QString policy_id = setting->GetValueInternal<QString>(Setting::kPolicyOtaId);

  QUrl url(CheckUrl());
  const QByteArray query = QueryPair("appKey", AppInfo::GetAppKey()) + '&' +
                           QueryPair("versionCode", AppInfo::GetVersion()) + '&' +
                           QueryPair("platform", "android_rom") + '&' + QueryPair("deviceMac", device) + '&' +
                           QueryPair("policyId", policy_id);
  url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
  KVLOGI(utils::kLogTag, "Request url: {}", url.toString(QUrl::FullyEncoded));

  QNetworkRequest request(url);
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
  const std::string ca_file = request::CaFileForUrl(GetUpdateHost());
  if (!ca_file.empty()) {
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.setCaCertificates(QSslCertificate::fromPath(QString::fromStdString(ca_file), QSsl::Pem));
    request.setSslConfiguration(ssl);
  }
  QNetworkReply* reply = manager_.get(request);
  reply_ = reply;
  querying_ = true;
  QPointer<UpdateInfo> self(this);
  QEventLoop loop;
  connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  if (!reply->isFinished()) loop.exec();
  if (self.isNull()) return false;
  querying_ = false;
  // The application is quitting (every event loop was asked to end).
  if (!reply->isFinished()) reply->abort();

  if (reply->error() != QNetworkReply::NoError) {
    KVLOGE(utils::kLogTag, "Fetch update info failed, reply error:{}", reply->errorString());
    reply->deleteLater();
    if (reply_ == reply) reply_ = nullptr;
    return false;
  }
  ParseInfo(reply->readAll());
  return true;
}

bool UpdateInfo::ParseInfo(const QByteArray& body) {
  KVLOGI(utils::kLogTag, "Request return json: {}", std::string(body.constData(), static_cast<size_t>(body.size())));
  UpdateAnswer read = answer_;
  const std::string error = ReadUpdateAnswer(body, read);
  const bool policy_read = read.policy_id_read;
  read.policy_id_read = false;
  answer_ = read;
  if (policy_read) Setting::SetValue<QString>(Setting::kPolicyOtaId, answer_.policy_id);
  if (error.empty()) {
    const QString line = QString("App Name: \"%1\" Origin Version: \"%2\" Download Url: \"%3\" File Md5: \"%4\" "
                                 "Need Update: %5 Update Description: \"%6\"")
                             .arg(answer_.name, answer_.version_code, answer_.download_url, answer_.file_md5,
                                  answer_.has_update ? "true" : "false", answer_.update_desc);
    KVLOGI(utils::kLogTag, "{}", line);
    KVLOGI(utils::kLogTag, "Fetch and parse update info successfully. {}", line);
  } else {
    KVLOGW(utils::kLogTag, "Parse update info json exception: {}", error);
    KVLOGW(utils::kLogTag, "May Not Need to Update or Request Url Error");
  }
  if (reply_ != nullptr) {
    reply_->deleteLater();
    reply_ = nullptr;
  }
  return true;
}

bool UpdateInfo::NeedToUpdate() const {
  return answer_.has_update && AppInfo::GetVersion() != answer_.version_code;
}
