// The records handed to the messaging library's callbacks: the status of a
// connection change or of an asynchronous call, and the context of a datum.
// Both libraries of the messaging module build against this declaration.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

namespace ms {

class AppException : public std::exception {
 public:
  AppException(int code, const std::string& message) : code(code), message(message) {}
  ~AppException() override;
  // The message when it is not empty, else the fixed text of the code.
  const char* what() const noexcept override;

  int32_t code;
  std::string message;
};

// Where a datum or a status arrived: kind 1 push, 2 call, 0 status.
struct Context {
  int32_t kind = 0;
  uint64_t sequence = 0;
  int32_t platform = 0;
  std::string cid;
  std::string uid;
  std::string token;
  std::string topic;
  std::string mid;
};

}  // namespace ms
