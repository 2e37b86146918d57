#include "request/component/http/qt_http_requester/qt_http_requester.h"

#include <QByteArray>
#include <QList>
#include <QMetaObject>
#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QUrl>
#include <QVariant>
#include <stdexcept>
#include <utility>

#include "kvlog/log_fmt.h"
#include "request/component/dns/dns_requester.h"
#include "request/component/http/ovx_http_requester/ovx_http_requester.h"
#include "request/mask_secrets.h"
#include "request/qstring_formatter.h"
#include "request/request_host.h"
#include "utils/log_tag.h"
#include "utils/thread_pool/thread_pool.h"

namespace request {
namespace {

using utils::kLogTag;

constexpr char kUserAgent[] = "TolvekClinet";
constexpr unsigned int kResolveRetries = 3;

class MyProxyFactory : public QNetworkProxyFactory {
 public:
  ~MyProxyFactory() override = default;
  QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override {
    QList<QNetworkProxy> proxies = QNetworkProxyFactory::systemProxyForQuery(query);
    if (proxies.isEmpty()) proxies.append(QNetworkProxy(QNetworkProxy::NoProxy));
    return proxies;
  }
};

ReqErrCode QtStatusToCode(int status) {
  if (status == 200) return kSuccess;
  if (status == 401) return kUnauthorized;
  if (status >= 300 && status <= 399) return kRedirection;
  if (status >= 400 && status <= 499) return kClientError;
  if (status >= 500) return kServerError;
  return kUnknown;
}

ReqErrCode NetworkErrorToCode(int error) {
  if ((error >= 1 && error <= 11) || error == 99 || error == 499) return kNetworkError;
  if ((error >= 101 && error <= 105) || error == 199) return kProxyError;
  if ((error >= 201 && error <= 207) || error == 299) return kClientError;
  if (error >= 401 && error <= 403) return kServerError;
  return kUnknown;
}

// A proxy failure stays a proxy failure; any other reply that carries an
// HTTP error status is judged by that status, the rest by the network error.
ReqErrCode ParseQtError(QNetworkReply* reply) {
  const int error = static_cast<int>(reply->error());
  if ((error >= 101 && error <= 105) || error == 199) return kProxyError;
  const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  if (status.isValid() && status.toInt() >= 400) return QtStatusToCode(status.toInt());
  if (error != QNetworkReply::NoError) return NetworkErrorToCode(error);
  if (!status.isValid()) {
    KVLOGE(kLogTag, "get http status fail, will return succuss");
    return kSuccess;
  }
  return QtStatusToCode(status.toInt());
}

QByteArray Bytes(const std::string& text) { return QByteArray(text.data(), static_cast<int>(text.size())); }

}  // namespace

QtHttpRequester::QtHttpRequester(std::shared_ptr<utils::ThreadPool> pool, std::shared_ptr<DnsRequester> dns,
                                 QObject* /*parent*/)
    : QObject(nullptr), IHttpRequester(std::move(pool), std::move(dns)), guard_(std::make_shared<Guard>()) {
  KVLOGI(kLogTag, "use http client pimpl: qt");
  manager_.setProxyFactory(new MyProxyFactory());
  guard_->self = this;
}

QtHttpRequester::~QtHttpRequester() {
  std::lock_guard<std::mutex> lock(guard_->mutex);
  guard_->self = nullptr;
}

bool QtHttpRequester::Start(Send send) {
  if (!send.callback) return false;
  const std::string url = send.url;
  auto pool = pool_;
  auto guard = guard_;
  auto handler = [send = std::move(send), pool, guard](ReqErrCode code, const std::string& address) {
    if (code != kSuccess || address.empty()) {
      send.callback(kDnsResolveFailed, std::string());
      return;
    }
    auto step = [send, guard]() {
      const QString full_url = QString::fromUtf8(Bytes(send.url + send.path));
      std::lock_guard<std::mutex> lock(guard->mutex);
      QtHttpRequester* self = guard->self;
      if (self == nullptr) return;
      QMetaObject::invokeMethod(
          self, [self, full_url, send]() { self->DoSend(full_url, send); }, Qt::QueuedConnection);
    };
    try {
      pool->enqueue(std::move(step));
    } catch (const std::runtime_error&) {
      // The pool is stopping: the request is dropped without a callback.
      KVLOGW(kLogTag, "thread pool stopped, drop request {}", send.url);
    }
  };
  return dns_->Resolve(url, std::move(handler), kResolveRetries);
}

void QtHttpRequester::DoSend(const QString& full_url, const Send& send) {
  QNetworkRequest request(QUrl(full_url, QUrl::TolerantMode));
  request.setRawHeader("User-Agent", kUserAgent);
  const bool json = send.op == Op::kPost || send.op == Op::kPostJson || send.op == Op::kPostJsonHeaders ||
                    send.op == Op::kPostJsonToken || send.op == Op::kDelete;
  const bool token = send.op == Op::kGetToken || send.op == Op::kPostJsonToken || send.op == Op::kDelete;
  if (token) request.setRawHeader("Authorization", Bytes("Bearer " + send.token));
  if (json) request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
  for (const auto& h : send.headers) request.setRawHeader(Bytes(h.first), Bytes(h.second));
  if (send.op == Op::kGetQuery) {
    // Names and values are percent-encoded so "&", "=" and "#" stay inside them.
    QUrl url = request.url();
    const std::string query = BuildQueryString(send.query);
    url.setQuery(query.empty() ? QString() : QString::fromLatin1(Bytes(query)), QUrl::StrictMode);
    request.setUrl(url);
  }
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
  const std::string ca_file = CaFileForUrl(send.url);
  if (!ca_file.empty()) {
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.setCaCertificates(QSslCertificate::fromPath(QString::fromStdString(ca_file), QSsl::Pem));
    request.setSslConfiguration(ssl);
  }
  KVLOGT(kLogTag, "request url: {}", MaskSecrets(full_url.toStdString()));

  QNetworkReply* reply = nullptr;
  switch (send.op) {
    case Op::kGet:
    case Op::kGetHeaders:
    case Op::kGetToken:
    case Op::kGetQuery:
      reply = manager_.get(request);
      break;
    case Op::kPost:
      reply = manager_.post(request, QByteArray());
      break;
    case Op::kPostJson:
    case Op::kPostJsonHeaders:
    case Op::kPostJsonToken:
      reply = manager_.post(request, Bytes(send.body));
      break;
    case Op::kDelete:
      reply = manager_.deleteResource(request);
      break;
  }
  Callback callback = send.callback;
  connect(reply, &QNetworkReply::finished, this, [full_url, reply, callback]() {
    const ReqErrCode code = ParseQtError(reply);
    if (code != kSuccess) KVLOGE(kLogTag, "{} error: {}", MaskSecrets(full_url.toStdString()), static_cast<int>(code));
    const QByteArray body = reply->readAll();
    const std::string text(body.constData(), static_cast<size_t>(body.size()));
    KVLOGT(kLogTag, "request url [{}] res: {}", MaskSecrets(full_url.toStdString()), MaskSecrets(text));
    callback(code, text);
    reply->deleteLater();
  });
}

bool QtHttpRequester::Get(const std::string& url, const std::string& path, Callback callback) {
  Send s;
  s.op = Op::kGet;
  s.url = url;
  s.path = path;
  s.callback = std::move(callback);
  return Start(std::move(s));
}

bool QtHttpRequester::Get(const std::string& url, const std::string& path, const HeaderMap& headers,
                          Callback callback) {
  Send s;
  s.op = Op::kGetHeaders;
  s.url = url;
  s.path = path;
  s.headers = headers;
  s.callback = std::move(callback);
  return Start(std::move(s));
}

bool QtHttpRequester::Get(const std::string& url, const std::string& path, const std::string& token,
                          Callback callback) {
  Send s;
  s.op = Op::kGetToken;
  s.url = url;
  s.path = path;
  s.token = token;
  s.callback = std::move(callback);
  return Start(std::move(s));
}

bool QtHttpRequester::Get(const std::string& url, const std::string& path, const QueryMap& query,
                          const HeaderMap& headers, Callback callback, long /*timeout_ms*/) {
  Send s;
  s.op = Op::kGetQuery;
  s.url = url;
  s.path = path;
  s.query = query;
  s.headers = headers;
  s.callback = std::move(callback);
  return Start(std::move(s));
}

bool QtHttpRequester::Post(const std::string& url, const std::string& path, Callback callback) {
  Send s;
  s.op = Op::kPost;
  s.url = url;
  s.path = path;
  s.callback = std::move(callback);
  return Start(std::move(s));
}

bool QtHttpRequester::PostJson(const std::string& url, const std::string& path, const std::string& body,
                               Callback callback, long /*timeout_ms*/) {
  Send s;
  s.op = Op::kPostJson;
  s.url = url;
  s.path = path;
  s.body = body;
  s.callback = std::move(callback);
  return Start(std::move(s));
}

bool QtHttpRequester::PostJson(const std::string& url, const std::string& path, const std::string& body,
                               const HeaderMap& headers, Callback callback) {
  Send s;
  s.op = Op::kPostJsonHeaders;
  s.url = url;
  s.path = path;
  s.body = body;
  s.headers = headers;
  s.callback = std::move(callback);
  return Start(std::move(s));
}

bool QtHttpRequester::PostJson(const std::string& url, const std::string& path, const std::string& body,
                               const std::string& token, Callback callback) {
  Send s;
  s.op = Op::kPostJsonToken;
  s.url = url;
  s.path = path;
  s.body = body;
  s.token = token;
  s.callback = std::move(callback);
  return Start(std::move(s));
}

bool QtHttpRequester::Delete(const std::string& url, const std::string& path, const std::string& body,
                             const std::string& token, Callback callback) {
  Send s;
  s.op = Op::kDelete;
  s.url = url;
  s.path = path;
  s.body = body;
  s.token = token;
  s.callback = std::move(callback);
  return Start(std::move(s));
}

}  // namespace request
