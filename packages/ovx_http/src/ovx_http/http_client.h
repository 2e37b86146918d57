// Blocking HTTP client: one request in, one response out on the caller's
// thread, bounded by one total deadline (60 s unless changed).
#pragma once

#include <map>
#include <memory>
#include <string>

#include "ovx_http/error_code.h"
#include "ovx_http/option.h"
#include "ovx_http/response.h"
#include "ovx_http/url.h"

namespace ovx_http {

class DnsQuery;

class HttpClient {
 public:
  HttpClient();
  // Uses the given host check service instead of the process-wide one.
  explicit HttpClient(std::shared_ptr<DnsQuery> dns_query);
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  void SetAllTimeout(long ms);
  void SetConnectTimeout(long ms);
  Response Request(const RequestOption& option);
  Response Get(const std::string& url, const std::map<std::string, std::string>& headers);
  Response Post(const std::string& url, const std::string& body, const std::map<std::string, std::string>& headers);
  Response Delete(const std::string& url, const std::string& body,
                  const std::map<std::string, std::string>& headers);
  Response PostJson(const std::string& url, const std::string& body,
                    const std::map<std::string, std::string>& headers);
  void Close();

  class HttpClientImpl;

 private:
  std::unique_ptr<HttpClientImpl> impl_;
};

}  // namespace ovx_http
