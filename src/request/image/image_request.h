// Downloads a picture from a full URL (an avatar, an organisation's logo)
// and hands it over as a QPixmap on the requester's reply thread. Owned
// through a std::shared_ptr: replies reach the object only while it lives.
#pragma once

#include <QPixmap>
#include <QString>
#include <functional>
#include <memory>
#include <string>

#include "request/request_define.h"
#include "request/request_interface.h"

namespace request {

class ImageRequest : public IRequest, public std::enable_shared_from_this<ImageRequest> {
 public:
  using ImageCallback = std::function<void(const QPixmap&)>;

  // Redirection answers followed in a row before the download is given up.
  static constexpr int kMaxRedirections = 5;

  explicit ImageRequest(std::shared_ptr<RequestContext> context);

  // True when the GET was accepted; the callback then comes at most once,
  // for a successful reply only (a body that is no picture: a null pixmap).
  bool RequestImage(const QString& url, ImageCallback callback);
  void OnGetResult(ReqErrCode code, const std::string& body, ImageCallback callback);
  // Asks again with the redirection's text as the URL.
  void OnHttpRedirection(const QString& url, ImageCallback callback);

 private:
  bool Request(const QString& url, ImageCallback callback, int redirections);
  void HandleResult(ReqErrCode code, const std::string& body, ImageCallback callback, int redirections);
  void Redirect(const QString& url, ImageCallback callback, int redirections);
};

// The full URL of a picture the account service names: an absolute http(s)
// address as it is, a relative one resolved against origin (the service's
// own). Empty, so that the caller shows its placeholder, for an empty
// address, one with blanks, markup or quotes, another scheme, or no host.
QString ResolveImageUrl(const QString& address, const std::string& origin);

}  // namespace request
