#include "common/http_client.h"

namespace tracking {

HttpClient::HttpClient(const std::string& origin) : origin_(origin) {}

void HttpClient::SetHeader(const std::multimap<std::string, std::string>& headers) {
  headers_.clear();
  for (const auto& [name, value] : headers) headers_.emplace(name, value);
}

bool HttpClient::PostJsonData(const char* path, const std::string& body) {
  const ovx_http::Response response =
      client_.PostJson(ovx_http::JoinPath(origin_, path != nullptr ? path : ""), body, headers_);
  const int status = response.GetStatus();
  return status >= 200 && status <= 399;
}

void HttpClient::Close() { client_.Close(); }

}  // namespace tracking
