// One HTTP transfer over one libcurl easy handle.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>

#include "ovx_http/option.h"
#include "ovx_http/response.h"

struct curl_slist;

namespace ovx_http {

class Session {
 public:
  Session();
  explicit Session(std::shared_ptr<Options> options);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  std::shared_ptr<void> InitCurlOptions(std::shared_ptr<Options> options);
  void InitCurlOptions(std::shared_ptr<RequestOption> option);
  void SetUrl(const std::string& url);
  void SetHeaders(const std::map<std::string, std::string>& headers);
  Response Request(std::shared_ptr<RequestOption> option);
  Response Request(const std::string& body, Method method);

 private:
  std::shared_ptr<curl_slist> header_list_;
  std::shared_ptr<void> handle_;
  std::string url_;
};

// libcurl callbacks; user data is a std::string* and a
// std::map<std::string, std::string>* respectively.
size_t OnRecvBody(char* data, size_t size, size_t count, void* body);
size_t OnRecvHeader(char* data, size_t size, size_t count, void* headers);
// One "name: value" line per entry in key order; null for an empty map.
curl_slist* ToCurlHeaders(const std::map<std::string, std::string>& headers);

}  // namespace ovx_http
