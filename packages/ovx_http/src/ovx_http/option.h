// Request method, client-wide options and the per-request description.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace ovx_http {

// A fixed underlying type: callers pass any int, and values outside 0..3
// must stay representable so the transfer can refuse them.
enum Method : int {
  kGet = 0,
  kPost = 1,
  kPut = 2,
  kDelete = 3,
};

// A client's defaults, shared by pointer with the client's tasks.
struct Options {
  bool follow_location = true;
  bool proxy_enable = true;
  bool verbose = false;
  bool certificate_verify = true;
  std::atomic<int64_t> connect_timeout{0};  // ms; 0 or less is libcurl's default
};

// One request. Every setting remembers whether it was set; a setter without
// force only fills what is unset. Copies share the flag values but a setter
// always installs a fresh one, so copies never change each other.
class RequestOption {
 public:
  RequestOption();
  RequestOption(const RequestOption& other);
  RequestOption& operator=(const RequestOption& other);
  ~RequestOption();

  void SetUrl(const std::string& url, Method method);
  void SetBody(const std::string& body);
  void SetHeaders(const std::map<std::string, std::string>& headers);
  void SetConnectTimeout(long ms, bool force);
  void SetFollowLocation(bool value, bool force);
  void SetProxyEnable(bool value, bool force);
  void SetEnableCertificateVerify(bool value, bool force);
  // PEM file of the authorities that verify the peer; empty keeps libcurl's default.
  void SetCaFile(const std::string& path, bool force);

  const std::string& GetUrl() const { return url_; }
  const std::string& GetBody() const { return body_; }
  Method GetMethod() const { return method_; }
  std::map<std::string, std::string> GetHeaders() const { return headers_; }
  long GetConnectTimeout() const { return connect_timeout_ < 0 ? -1 : static_cast<long>(connect_timeout_); }
  bool IsFollowLocation() const { return !follow_location_ || *follow_location_; }
  bool IsProxyEnable() const { return !proxy_enable_ || *proxy_enable_; }
  bool IsEnableCertificateVerify() const { return !certificate_verify_ || *certificate_verify_; }
  std::string GetCaFile() const { return ca_file_ ? *ca_file_ : std::string(); }

 private:
  std::string url_;
  std::string body_;
  Method method_ = kGet;
  std::map<std::string, std::string> headers_;
  int64_t connect_timeout_ = -1;
  std::shared_ptr<bool> follow_location_;
  std::shared_ptr<bool> proxy_enable_;
  std::shared_ptr<bool> certificate_verify_;
  std::shared_ptr<std::string> ca_file_;
};

}  // namespace ovx_http
