// The result of one request.
#pragma once

#include <map>
#include <string>

#include "ovx_http/error_code.h"

namespace ovx_http {

class Response {
 public:
  Response();
  ~Response();

  void SetHeaders(const std::map<std::string, std::string>& headers) { headers_ = headers; }
  void SetHeaders(std::map<std::string, std::string>&& headers) { headers_ = std::move(headers); }
  const std::map<std::string, std::string>& GetHeaders() const { return headers_; }
  std::string GetBody() const { return body_; }
  void SetBody(const std::string& body) { body_ = body; }
  void SetBody(std::string&& body) { body_ = std::move(body); }
  int GetStatus() const { return status_; }
  void SetStatus(int status) { status_ = status; }
  int Error() const { return error_; }
  void SetError(int error) { error_ = error; }

 private:
  std::map<std::string, std::string> headers_;
  std::string body_;
  int status_ = -1;
  // A response that no transfer filled in must not read as success.
  int error_ = kUnknown;
};

}  // namespace ovx_http
