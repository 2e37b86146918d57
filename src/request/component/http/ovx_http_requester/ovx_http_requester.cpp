#include "request/component/http/ovx_http_requester/ovx_http_requester.h"

#include <map>
#include <utility>

#include "kvlog/log_fmt.h"
#include "ovx_http/http_client.h"
#include "request/mask_secrets.h"
#include "request/request_host.h"
#include "utils/log_tag.h"
#include "utils/thread_pool/thread_pool.h"

namespace request {
namespace {

using utils::kLogTag;
using Kind = OvxHttpRequester::Kind;

constexpr long kConnectTimeoutMs = 20000;

ReqErrCode LibErrorToCode(int error) {
  switch (error) {
    case ovx_http::kProxyError:
      return kProxyError;
    case ovx_http::kConnectFailed:
    case ovx_http::kSslConnectError:
    case ovx_http::kPeerVerifyFailed:
    case ovx_http::kTimeout:
      return kNetworkError;
    case ovx_http::kInitFailed:
    case ovx_http::kResolveHostFailed:
    case ovx_http::kPartialReply:
    case ovx_http::kReadError:
    case ovx_http::kAborted:
    case ovx_http::kRecvError:
      return kTransferError;
    default:
      return kUnknown;
  }
}

ReqErrCode OvxStatusToCode(int status) {
  if (status == 200) return kSuccess;
  if (status == 401) return kUnauthorized;
  if (status >= 400 && status <= 499) return kClientError;
  if (status >= 500) return kServerError;
  return kUnknown;
}

// Exact-case names; of several entries with one exact name the first wins.
std::map<std::string, std::string> ToLibHeaders(const IHttpRequester::HeaderMap& headers) {
  std::map<std::string, std::string> out;
  for (const auto& h : headers) out.emplace(h.first, h.second);
  return out;
}

std::string PercentEncode(const std::string& text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (const unsigned char c : text) {
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                            c == '-' || c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0x0f]);
    }
  }
  return out;
}

void LogLibError(const OvxHttpRequester::Task& t, const std::string& joined, const std::string& request_url,
                 int error) {
  // URLs may carry a code in their query: logged masked.
  switch (t.kind) {
    case Kind::kGet:
      KVLOGI(kLogTag, "Get {} error, lib error code: {}", MaskSecrets(joined), error);
      break;
    case Kind::kGetHeaders:
    case Kind::kPostJsonHeaders:
    case Kind::kDelete:
      KVLOGI(kLogTag, "Get {} error: {}", MaskSecrets(joined), error);
      break;
    case Kind::kGetQuery:
    case Kind::kPost:
      KVLOGI(kLogTag, "Get {}{} error: {}", t.url, MaskSecrets(t.path), error);
      break;
    case Kind::kPostJsonTimed:
      KVLOGI(kLogTag, "Post {} {} error: {}", MaskSecrets(request_url), MaskSecrets(t.body), error);
      break;
  }
}

void RunTask(const OvxHttpRequester::Task& t) {
  const std::string joined = ovx_http::JoinPath(t.url, t.path);
  std::string request_url = joined;
  if (t.kind == Kind::kGetQuery) request_url = ovx_http::JoinParams(joined, BuildQueryString(t.query));

  ovx_http::RequestOption option;
  ovx_http::Method method = ovx_http::kGet;
  std::map<std::string, std::string> headers;
  switch (t.kind) {
    case Kind::kGet:
      break;
    case Kind::kGetHeaders:
    case Kind::kGetQuery:
      headers = ToLibHeaders(t.headers);
      break;
    case Kind::kPost:
      method = ovx_http::kPost;
      break;
    case Kind::kPostJsonTimed:
      method = ovx_http::kPost;
      headers["Content-Type"] = "application/json";
      break;
    case Kind::kPostJsonHeaders:
      method = ovx_http::kPost;
      headers = ToLibHeaders(t.headers);
      if (headers.find("Content-Type") == headers.end()) headers["Content-Type"] = "application/json";
      break;
    case Kind::kDelete:
      method = ovx_http::kDelete;
      headers = ToLibHeaders(t.headers);
      break;
  }
  option.SetUrl(request_url, method);
  option.SetHeaders(headers);
  if (method != ovx_http::kGet) option.SetBody(t.body);
  const std::string ca_file = CaFileForUrl(t.url);
  if (!ca_file.empty()) option.SetCaFile(ca_file, true);
  const bool timed = (t.kind == Kind::kGetQuery || t.kind == Kind::kPostJsonTimed) && t.timeout_ms > 0;
  if (timed) option.SetConnectTimeout(t.timeout_ms, false);

  ovx_http::Response response = t.client->Request(option);
  if (timed && response.Error() != 0) {
    if (t.kind == Kind::kGetQuery) {
      KVLOGW(kLogTag, "{} error: {}, will retry", MaskSecrets(t.path), response.Error());
    } else {
      KVLOGI(kLogTag, "{} error: {}, will retry", MaskSecrets(request_url), response.Error());
    }
    option.SetConnectTimeout(-1, true);
    response = t.client->Request(option);
  }

  const int error = response.Error();
  if (error != 0) {
    LogLibError(t, joined, request_url, error);
    t.callback(LibErrorToCode(error), std::string());
    return;
  }
  const int status = response.GetStatus();
  if (status >= 300 && status <= 399) {
    if (t.kind == Kind::kPostJsonTimed) {
      KVLOGW(kLogTag, "request {}{} Redirection {}, new location url: {}", t.url, MaskSecrets(t.path), status, "");
    } else {
      KVLOGW(kLogTag, "Get {}{} Redirection {}, new location url: {}", t.url, MaskSecrets(t.path), status, "");
    }
    t.callback(kRedirection, std::string());
    return;
  }
  if (status != 200) {
    if (t.kind == Kind::kPostJsonTimed) {
      KVLOGI(kLogTag, "request {}{} error {}", t.url, MaskSecrets(t.path), status);
    } else {
      KVLOGI(kLogTag, "Get {}{} error {}", t.url, MaskSecrets(t.path), status);
    }
  }
  t.callback(OvxStatusToCode(status), response.GetBody());
}

IHttpRequester::HeaderMap TokenHeaders(const std::string& token) {
  IHttpRequester::HeaderMap headers;
  headers.emplace("Authorization", "Bearer " + token);
  return headers;
}

}  // namespace

std::string BuildQueryString(const IHttpRequester::QueryMap& query) {
  std::string out;
  for (const auto& q : query) {
    if (!out.empty()) out.push_back('&');
    out += PercentEncode(q.first) + "=" + PercentEncode(q.second);
  }
  return out;
}

OvxHttpRequester::OvxHttpRequester(std::shared_ptr<utils::ThreadPool> pool, std::shared_ptr<DnsRequester> dns)
    : IHttpRequester(std::move(pool), std::move(dns)), client_(std::make_shared<ovx_http::HttpClient>()) {
  KVLOGI(kLogTag, "use http client pimpl: ovx_http");
  client_->SetConnectTimeout(kConnectTimeoutMs);
}

OvxHttpRequester::~OvxHttpRequester() = default;

void OvxHttpRequester::Close() {
  if (client_) client_->Close();
}

bool OvxHttpRequester::Queue(Task task) {
  if (!task.callback) return false;
  task.client = client_;
  if (!task.client) return false;
  // The pool's error once it is stopped reaches the caller.
  pool_->enqueue([task = std::move(task)]() { RunTask(task); });
  return true;
}

bool OvxHttpRequester::Get(const std::string& url, const std::string& path, Callback callback) {
  Task t;
  t.kind = Kind::kGet;
  t.url = url;
  t.path = path;
  t.callback = std::move(callback);
  return Queue(std::move(t));
}

bool OvxHttpRequester::Get(const std::string& url, const std::string& path, const HeaderMap& headers,
                           Callback callback) {
  Task t;
  t.kind = Kind::kGetHeaders;
  t.url = url;
  t.path = path;
  t.headers = headers;
  t.callback = std::move(callback);
  return Queue(std::move(t));
}

bool OvxHttpRequester::Get(const std::string& url, const std::string& path, const std::string& token,
                           Callback callback) {
  return Get(url, path, TokenHeaders(token), std::move(callback));
}

bool OvxHttpRequester::Get(const std::string& url, const std::string& path, const QueryMap& query,
                           const HeaderMap& headers, Callback callback, long timeout_ms) {
  Task t;
  t.kind = Kind::kGetQuery;
  t.url = url;
  t.path = path;
  t.query = query;
  t.headers = headers;
  t.timeout_ms = timeout_ms;
  t.callback = std::move(callback);
  return Queue(std::move(t));
}

bool OvxHttpRequester::Post(const std::string& url, const std::string& path, Callback callback) {
  Task t;
  t.kind = Kind::kPost;
  t.url = url;
  t.path = path;
  t.callback = std::move(callback);
  return Queue(std::move(t));
}

bool OvxHttpRequester::PostJson(const std::string& url, const std::string& path, const std::string& body,
                                Callback callback, long timeout_ms) {
  Task t;
  t.kind = Kind::kPostJsonTimed;
  t.url = url;
  t.path = path;
  t.body = body;
  t.timeout_ms = timeout_ms;
  t.callback = std::move(callback);
  return Queue(std::move(t));
}

bool OvxHttpRequester::PostJson(const std::string& url, const std::string& path, const std::string& body,
                                const HeaderMap& headers, Callback callback) {
  Task t;
  t.kind = Kind::kPostJsonHeaders;
  t.url = url;
  t.path = path;
  t.body = body;
  t.headers = headers;
  t.callback = std::move(callback);
  return Queue(std::move(t));
}

bool OvxHttpRequester::PostJson(const std::string& url, const std::string& path, const std::string& body,
                                const std::string& token, Callback callback) {
  return PostJson(url, path, body, TokenHeaders(token), std::move(callback));
}

bool OvxHttpRequester::Delete(const std::string& url, const std::string& path, const std::string& body,
                              const std::string& token, Callback callback) {
  Task t;
  t.kind = Kind::kDelete;
  t.url = url;
  t.path = path;
  t.body = body;
  t.headers = TokenHeaders(token);
  t.callback = std::move(callback);
  return Queue(std::move(t));
}

}  // namespace request
