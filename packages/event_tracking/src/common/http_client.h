// The analytics package's JSON poster: one origin, a fixed set of headers.
#pragma once

#include <map>
#include <string>

#include "ovx_http/http_client.h"

namespace tracking {

class HttpClient {
 public:
  explicit HttpClient(const std::string& origin);

  // Replaces the headers; a name given twice keeps its first value.
  void SetHeader(const std::multimap<std::string, std::string>& headers);
  // True for a final status from 200 to 399.
  bool PostJsonData(const char* path, const std::string& body);
  // Ends a waiting post and every later one at once (false).
  void Close();

 private:
  std::string origin_;
  std::map<std::string, std::string> headers_;
  ovx_http::HttpClient client_;
};

}  // namespace tracking
