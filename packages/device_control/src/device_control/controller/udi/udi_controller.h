// Generic requests to the panel and its events per target.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace vexa {
namespace ctrl {

struct UdiRequest {
  std::string target;
  std::string body;
  std::map<std::string, std::string> headers;
  int64_t timeout = 0;
};

struct UdiResponse {
  int32_t code = 0;
  std::string body;
};

// {"target", "body", "headers", "timeout"}
void to_json(nlohmann::json& j, const UdiRequest& request);
// "code" a number or boolean, "body" a string; JSON errors otherwise.
void from_json(const nlohmann::json& j, UdiResponse& response);

class IUdiController {
 public:
  using ResponseCallback = std::function<void(const UdiResponse&)>;
  using NotifyCallback = std::function<void(const std::string&)>;

  virtual ~IUdiController() = default;
  virtual void Get(const UdiRequest& request, ResponseCallback callback) = 0;
  virtual void Set(const UdiRequest& request, ResponseCallback callback) = 0;
  virtual void StartListen(const std::string& target, NotifyCallback callback) = 0;
  virtual void StopListen(const std::string& target) = 0;
};

// The device-control package's version text.
extern const char* const kVersionName;
std::string GetVersionName();

}  // namespace ctrl
}  // namespace vexa
