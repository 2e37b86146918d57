// Shared pieces of the HTTP client tests: a transfer record bound to the
// strings its request points into, and the exact request lines.
#pragma once

#include <string>

#include "base/deps/http/http.h"

namespace httptest {

const char* const kUserAgentLine =
    "User-Agent: Mozilla/5.0 (Windows NT 6.1; WOW64; rv:29.0) Gecko/20100101 Firefox/29.0\r\n";

// One connection record; the request's texts live as long as it does.
class Transfer {
 public:
  Transfer() : c(ms::ehttp::ft_http_new()) {}
  ~Transfer() { ms::ehttp::ft_http_destroy(c); }
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;

  int Connect(uint16_t port, int timeout = 5000, const char* host = "127.0.0.1") {
    return ms::ehttp::ft_http_connect_server(c, host, port, 0, timeout);
  }

  int Send(int method, const std::string& url, const std::string& body = "", const std::string& headers = "") {
    url_ = url;
    body_ = body;
    headers_ = headers;
    ms::ehttp::ft_http_req_t req{};
    const int rc = ms::ehttp::ft_http_parse_url(&req, url_.c_str());
    if (rc != 0) return rc;
    if (!body_.empty()) {
      req.body = body_.data();
      req.body_len = static_cast<int>(body_.size());
    }
    if (!headers_.empty()) {
      req.headers = headers_.data();
      req.headers_len = static_cast<int>(headers_.size());
    }
    return ms::ehttp::ft_http_send_request(c, method, &req);
  }

  std::string Body() const { return c->recv_data ? std::string(c->recv_data) : std::string(); }

  ms::ehttp::ft_http_client_t* c;

 private:
  std::string url_;
  std::string body_;
  std::string headers_;
};

// The fixed lines after the request line for a plain connection.
inline std::string FixedLines(bool keepalive) {
  return std::string("Host:127.0.0.1\r\nAccept: */*\r\n") + kUserAgentLine +
         (keepalive ? "Connection: Keep-Alive\r\n" : "Connection: close\r\n");
}

}  // namespace httptest
