#include "request/image/image_request.h"

#include <QUrl>
#include <utility>

#include "kvlog/log_fmt.h"
#include "ovx_http/url.h"
#include "request/component/http/http_requester_interface.h"
#include "request/qstring_formatter.h"
#include "request/request_context.h"
#include "utils/log_tag.h"

namespace request {

using utils::kLogTag;

QString ResolveImageUrl(const QString& address, const std::string& origin) {
  const QString text = address.trimmed();
  if (text.isEmpty()) return QString();
  for (const QChar c : text) {
    if (c.isSpace() || c.category() == QChar::Other_Control || c == QLatin1Char('<') || c == QLatin1Char('>') ||
        c == QLatin1Char('"') || c == QLatin1Char('\'') || c == QLatin1Char('\\')) {
      return QString();
    }
  }
  const QUrl url(text, QUrl::StrictMode);
  if (!url.isValid()) return QString();
  QUrl full = url;
  if (url.scheme().isEmpty()) {
    const QUrl base(QString::fromStdString(origin), QUrl::StrictMode);
    if (!base.isValid() || base.host().isEmpty()) return QString();
    full = base.resolved(url);
  }
  const QString scheme = full.scheme().toLower();
  if ((scheme != QLatin1String("http") && scheme != QLatin1String("https")) || full.host().isEmpty()) return QString();
  return full.toString(QUrl::FullyEncoded);
}

ImageRequest::ImageRequest(std::shared_ptr<RequestContext> context) : IRequest(std::move(context)) {}

bool ImageRequest::RequestImage(const QString& url, ImageCallback callback) {
  return Request(url, std::move(callback), 0);
}

void ImageRequest::OnGetResult(ReqErrCode code, const std::string& body, ImageCallback callback) {
  HandleResult(code, body, std::move(callback), 0);
}

void ImageRequest::OnHttpRedirection(const QString& url, ImageCallback callback) {
  Redirect(url, std::move(callback), 1);
}

bool ImageRequest::Request(const QString& url, ImageCallback callback, int redirections) {
  if (url.isEmpty()) {
    KVLOGE(kLogTag, "url is empty");
    return false;
  }
  const std::string full = url.toStdString();
  const std::string origin = ovx_http::GetOrigin(full);
  const std::string path = ovx_http::GetPathAndSearch(full);
  if (!context) {
    KVLOGE(kLogTag, "context is null");
    return false;
  }
  auto http = context->http_requester;
  if (!http) {
    KVLOGE(kLogTag, "HttpRequester is null");
    return false;
  }
  // A weak reference: a reply past the cancelled test must not reach an
  // object its owner has let go meanwhile.
  std::weak_ptr<ImageRequest> self = weak_from_this();
  if (self.expired()) {
    KVLOGE(kLogTag, "image request not held by a shared pointer");
    return false;
  }
  auto flag = cancelled;
  return http->Get(origin, path,
                   [self, flag, callback, redirections](ReqErrCode code, const std::string& body) {
                     if (flag->load()) return;
                     const std::shared_ptr<ImageRequest> request = self.lock();
                     if (!request) return;
                     request->HandleResult(code, body, callback, redirections);
                   });
}

void ImageRequest::HandleResult(ReqErrCode code, const std::string& body, ImageCallback callback, int redirections) {
  if (code == kSuccess) {
    QPixmap pixmap;
    pixmap.loadFromData(reinterpret_cast<const uchar*>(body.data()), static_cast<uint>(body.size()));
    callback(pixmap);
    return;
  }
  if (code == kRedirection && redirections < kMaxRedirections) {
    Redirect(QString::fromStdString(body), std::move(callback), redirections + 1);
    return;
  }
  KVLOGE(kLogTag, "request image fail, ec: {}", static_cast<int>(code));
}

void ImageRequest::Redirect(const QString& url, ImageCallback callback, int redirections) {
  KVLOGI(kLogTag, "http redirection: {}", url);
  Request(url, std::move(callback), redirections);
}

}  // namespace request
