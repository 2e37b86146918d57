#include "base/deps/http/http_client.h"

#include <string.h>

#include <exception>
#include <memory>

#include "base/deps/log/nub_log.h"

namespace ms {
namespace ehttp {

namespace {

bool HasLineBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

bool HeadersValid(const HttpMap& headers) {
  for (const auto& h : headers) {
    if (HasLineBreak(h.first) || HasLineBreak(h.second)) return false;
  }
  return true;
}

// application/x-www-form-urlencoded
std::string FormEncode(const std::string& s) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(s.size());
  for (unsigned char ch : s) {
    if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '-' || ch == '.' ||
        ch == '_' || ch == '*') {
      out += static_cast<char>(ch);
    } else if (ch == ' ') {
      out += '+';
    } else {
      out += '%';
      out += kHex[ch >> 4];
      out += kHex[ch & 15];
    }
  }
  return out;
}

template <typename F>
bool Guarded(const std::string& url, F&& run) {
  try {
    return run();
  } catch (const std::exception& e) {
    NUB_LOG_ERROR << "http happen error: " << e.what() << ", url: " << url;
  } catch (...) {
    NUB_LOG_ERROR << "http happen unknown error, url: " << url;
  }
  return false;
}

}  // namespace

int HttpClient::SetPoolSize(int n) { return HttpPool::Instance().setPoolSize(n); }
int HttpClient::SetExpire(int n) { return HttpPool::Instance().setExpire(n); }
int HttpClient::SetTimeout(int n) { return HttpPool::Instance().setTimeout(n); }
std::string HttpClient::SetCaFile(const std::string& path) { return HttpPool::Instance().setCaFile(path); }

std::string HttpClient::MakeHeaderString(const HttpMap& headers) {
  std::string out;
  for (const auto& h : headers) {
    if (HasLineBreak(h.first) || HasLineBreak(h.second)) continue;
    out += h.first + ": " + h.second + "\r\n";
  }
  return out;
}

std::string HttpClient::MakeParamString(const HttpMap& params) {
  std::string out;
  for (const auto& p : params) {
    if (!out.empty()) out += "&";
    out += FormEncode(p.first) + "=" + FormEncode(p.second);
  }
  return out;
}

bool HttpClient::JsonParse(const std::string& text, nub::Json::Value& value) {
  try {
    nub::Json::CharReaderBuilder builder;
    builder["allowComments"] = true;
    std::unique_ptr<nub::Json::CharReader> reader(builder.newCharReader());
    nub::Json::Value parsed;
    std::string errors;
    if (!reader->parse(text.data(), text.data() + text.size(), &parsed, &errors) || !parsed.isObject()) {
      NUB_LOG_ERROR << "json parse error, data: " << text;
      return false;
    }
    value = parsed;
    return true;
  } catch (const std::exception& e) {
    NUB_LOG_ERROR << "json parse error: " << e.what() << ", data: " << text;
  }
  return false;
}

bool HttpClient::Request(int method, const std::string& url, const std::string& headers, const std::string& body,
                         HttpStrRsp& rsp, int timeout) {
  ft_http_req_t req;
  memset(&req, 0, sizeof(req));
  int rc = ft_http_parse_url(&req, url.c_str());
  rsp.error_code = rc;
  if (rc != 0) {
    NUB_LOG_ERROR << "url parse failed, url: " << url;
    return false;
  }
  if (!headers.empty()) {
    req.headers = headers.data();
    req.headers_len = static_cast<int>(headers.size());
  }
  if (!body.empty()) {
    req.body = body.data();
    req.body_len = static_cast<int>(body.size());
  }
  const std::string host(url.c_str() + req.host_offset, static_cast<size_t>(req.host_len));
  HttpPool& pool = HttpPool::Instance();
  HttpNodePtr node;
  rc = pool.get(host, req.port, req.https, node);
  rsp.error_code = rc;
  if (rc != 0) return false;
  for (bool retried = false;; retried = true) {
    ft_http_client_t* c = node->client;
    const int old = ft_http_get_timeout(c);
    if (timeout > 0) {
      if (method == M_GET) NUB_LOG_INFO << "http change timeout value. default:" << old << " now:" << timeout;
      ft_http_set_timeout(c, timeout);
    }
    rc = ft_http_send_request(c, method, &req);
    // An idle connection the server closed meanwhile yields no status line
    // at all: once more on a new connection.
    if (!retried && node->reused && (rc == ERR_SOCKET_SEND || rc == ERR_SOCKET_RECV) && c->status_code == 0 &&
        c->parse_state == 0) {
      NUB_LOG_WARN << "+http " << node->key << " idle connection lost, error code: " << rc << ", retry";
      node.clear();
      rc = pool.get(host, req.port, req.https, node, true);
      rsp.error_code = rc;
      if (rc != 0) return false;
      continue;
    }
    rsp.error_code = rc;
    rsp.status_code = c->status_code;
    if (rc != 0 && method == M_GET)
      NUB_LOG_ERROR << "http fail. url:" << url << " status_code:" << rsp.status_code << " error_code:" << rc;
    if (c->recv_data && c->recv_len > 0) rsp.body.assign(c->recv_data);
    ft_http_set_timeout(c, old);
    pool.set(node);
    return rc == 0;
  }
}

bool HttpClient::MapRequest(int method, const std::string& url, const HttpMap& headers, const std::string& body,
                            HttpStrRsp& rsp, int timeout) {
  // A line break would end the header line and start another.
  if (!HeadersValid(headers)) {
    NUB_LOG_ERROR << "http header with line break refused, url: " << url;
    rsp.error_code = ERR_OUT_MEMORY;
    return false;
  }
  return Request(method, url, MakeHeaderString(headers), body, rsp, timeout);
}

bool HttpClient::JsonResult(bool ok, bool copy_always, const HttpStrRsp& raw, HttpJsonRsp& rsp) {
  if (ok || copy_always) {
    rsp.status_code = raw.status_code;
    rsp.error_code = raw.error_code;
  }
  if (!ok) return false;
  if (raw.body.empty()) return true;
  return JsonParse(raw.body, rsp.body);
}

namespace {
HttpStrRsp FreshRecord() {
  HttpStrRsp r;
  r.status_code = -1;
  r.error_code = 0;
  return r;
}
}  // namespace

// ---- GET ----------------------------------------------------------------------

bool HttpClient::Get(const std::string& url, HttpStrRsp& rsp, int timeout) {
  return Request(M_GET, url, "", "", rsp, timeout);
}
bool HttpClient::Get(const std::string& url, const std::string& headers, HttpStrRsp& rsp, int timeout) {
  return Request(M_GET, url, headers, "", rsp, timeout);
}
bool HttpClient::Get(const std::string& url, const HttpMap& headers, HttpStrRsp& rsp, int timeout) {
  return MapRequest(M_GET, url, headers, "", rsp, timeout);
}
bool HttpClient::Get(const std::string& url, HttpJsonRsp& rsp, int timeout) {
  HttpStrRsp raw = FreshRecord();
  const bool ok = Get(url, raw, timeout);
  return JsonResult(ok, true, raw, rsp);
}
bool HttpClient::Get(const std::string& url, const std::string& headers, HttpJsonRsp& rsp, int timeout) {
  HttpStrRsp raw = FreshRecord();
  const bool ok = Get(url, headers, raw, timeout);
  return JsonResult(ok, true, raw, rsp);
}
bool HttpClient::Get(const std::string& url, const HttpMap& headers, HttpJsonRsp& rsp, int timeout) {
  HttpStrRsp raw = FreshRecord();
  const bool ok = Get(url, headers, raw, timeout);
  return JsonResult(ok, true, raw, rsp);
}

// ---- POST ---------------------------------------------------------------------

bool HttpClient::Post(const std::string& url, HttpStrRsp& rsp, int timeout) {
  return Guarded(url, [&] { return Request(M_POST, url, "", "", rsp, timeout); });
}
bool HttpClient::Post(const std::string& url, const std::string& headers, const std::string& body, HttpStrRsp& rsp,
                      int timeout) {
  return Guarded(url, [&] { return Request(M_POST, url, headers, body, rsp, timeout); });
}
bool HttpClient::Post(const std::string& url, const HttpMap& headers, const std::string& body, HttpStrRsp& rsp,
                      int timeout) {
  return Guarded(url, [&] { return MapRequest(M_POST, url, headers, body, rsp, timeout); });
}
bool HttpClient::Post(const std::string& url, const HttpMap& headers, const nub::Json::Value& body, HttpStrRsp& rsp,
                      int timeout) {
  return Guarded(url, [&] { return MapRequest(M_POST, url, headers, body.toStyledString(), rsp, timeout); });
}
bool HttpClient::Post(const std::string& url, const HttpMap& headers, const HttpMap& params, HttpStrRsp& rsp,
                      int timeout) {
  return Guarded(url, [&] { return MapRequest(M_POST, url, headers, MakeParamString(params), rsp, timeout); });
}
bool HttpClient::Post(const std::string& url, HttpJsonRsp& rsp, int timeout) {
  HttpStrRsp raw = FreshRecord();
  const bool ok = Post(url, raw, timeout);
  return JsonResult(ok, false, raw, rsp);
}
bool HttpClient::Post(const std::string& url, const std::string& headers, const std::string& body, HttpJsonRsp& rsp,
                      int timeout) {
  HttpStrRsp raw = FreshRecord();
  const bool ok = Post(url, headers, body, raw, timeout);
  return JsonResult(ok, false, raw, rsp);
}
bool HttpClient::Post(const std::string& url, const HttpMap& headers, const std::string& body, HttpJsonRsp& rsp,
                      int timeout) {
  HttpStrRsp raw = FreshRecord();
  const bool ok = Post(url, headers, body, raw, timeout);
  return JsonResult(ok, false, raw, rsp);
}
bool HttpClient::Post(const std::string& url, const HttpMap& headers, const nub::Json::Value& body, HttpJsonRsp& rsp,
                      int timeout) {
  HttpStrRsp raw = FreshRecord();
  const bool ok = Post(url, headers, body, raw, timeout);
  return JsonResult(ok, false, raw, rsp);
}
bool HttpClient::Post(const std::string& url, const HttpMap& headers, const HttpMap& params, HttpJsonRsp& rsp,
                      int timeout) {
  HttpStrRsp raw = FreshRecord();
  const bool ok = Post(url, headers, params, raw, timeout);
  return JsonResult(ok, false, raw, rsp);
}

// ---- PUT ----------------------------------------------------------------------

bool HttpClient::Put(const std::string& url, HttpStrRsp& rsp, int timeout) {
  return Request(M_PUT, url, "", "", rsp, timeout);
}
bool HttpClient::Put(const std::string& url, const std::string& headers, const std::string& body, HttpStrRsp& rsp,
                     int timeout) {
  return Request(M_PUT, url, headers, body, rsp, timeout);
}
bool HttpClient::Put(const std::string& url, const HttpMap& headers, const std::string& body, HttpStrRsp& rsp,
                     int timeout) {
  return MapRequest(M_PUT, url, headers, body, rsp, timeout);
}
bool HttpClient::Put(const std::string& url, const HttpMap& headers, const nub::Json::Value& body, HttpStrRsp& rsp,
                     int timeout) {
  return MapRequest(M_PUT, url, headers, body.toStyledString(), rsp, timeout);
}
bool HttpClient::Put(const std::string& url, const HttpMap& headers, const HttpMap& params, HttpStrRsp& rsp,
                     int timeout) {
  return MapRequest(M_PUT, url, headers, MakeParamString(params), rsp, timeout);
}
bool HttpClient::Put(const std::string& url, HttpJsonRsp& rsp, int timeout) {
  HttpStrRsp raw = FreshRecord();
  const bool ok = Put(url, raw, timeout);
  return JsonResult(ok, false, raw, rsp);
}
bool HttpClient::Put(const std::string& url, const std::string& headers, const std::string& body, HttpJsonRsp& rsp,
                     int timeout) {
  HttpStrRsp raw = FreshRecord();
  const bool ok = Put(url, headers, body, raw, timeout);
  return JsonResult(ok, false, raw, rsp);
}
bool HttpClient::Put(const std::string& url, const HttpMap& headers, const std::string& body, HttpJsonRsp& rsp,
                     int timeout) {
  HttpStrRsp raw = FreshRecord();
  const bool ok = Put(url, headers, body, raw, timeout);
  return JsonResult(ok, false, raw, rsp);
}
bool HttpClient::Put(const std::string& url, const HttpMap& headers, const nub::Json::Value& body, HttpJsonRsp& rsp,
                     int timeout) {
  HttpStrRsp raw = FreshRecord();
  const bool ok = Put(url, headers, body, raw, timeout);
  return JsonResult(ok, false, raw, rsp);
}
bool HttpClient::Put(const std::string& url, const HttpMap& headers, const HttpMap& params, HttpJsonRsp& rsp,
                     int timeout) {
  HttpStrRsp raw = FreshRecord();
  const bool ok = Put(url, headers, params, raw, timeout);
  return JsonResult(ok, false, raw, rsp);
}

// ---- DELETE -------------------------------------------------------------------

bool HttpClient::Delete(const std::string& url, HttpStrRsp& rsp, int timeout) {
  return Request(M_DELETE, url, "", "", rsp, timeout);
}
bool HttpClient::Delete(const std::string& url, const std::string& headers, const std::string& body, HttpStrRsp& rsp,
                        int timeout) {
  return Request(M_DELETE, url, headers, body, rsp, timeout);
}
bool HttpClient::Delete(const std::string& url, const HttpMap& headers, HttpStrRsp& rsp, int timeout) {
  return MapRequest(M_DELETE, url, headers, "", rsp, timeout);
}
bool HttpClient::Delete(const std::string& url, const HttpMap& headers, const std::string& body, HttpStrRsp& rsp,
                        int timeout) {
  return MapRequest(M_DELETE, url, headers, body, rsp, timeout);
}
bool HttpClient::Delete(const std::string& url, const HttpMap& headers, const nub::Json::Value& body,
                        HttpStrRsp& rsp, int timeout) {
  return MapRequest(M_DELETE, url, headers, body.toStyledString(), rsp, timeout);
}
bool HttpClient::Delete(const std::string& url, const HttpMap& headers, const HttpMap& params, HttpStrRsp& rsp,
                        int timeout) {
  return MapRequest(M_DELETE, url, headers, MakeParamString(params), rsp, timeout);
}

}  // namespace ehttp
}  // namespace ms
