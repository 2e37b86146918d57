#include "event_tracking/privacy_security.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "common/log_tag.h"
#include "kvlog/log_fmt.h"

namespace tracking {

std::string ReadStrategyReply(const std::string& body) {
  try {
    const nlohmann::json reply = nlohmann::json::parse(body);
    if (!reply.is_object()) throw std::runtime_error("reply is not a JSON object");
    const auto data = reply.find("data");
    if (data == reply.end()) return std::string();
    if (!data->is_string()) throw std::runtime_error("\"data\" is not a string");
    return data->get<std::string>();
  } catch (const std::exception& e) {
    KVLOGE(kLogTag, "Exception when json, {}", e.what());
    return std::string();
  }
}

PrivacySecurity::PrivacySecurity(const std::string& strategy_origin)
    : strategy_origin_(strategy_origin.empty() ? std::string(kStrategyOrigin) : ovx_http::GetOrigin(strategy_origin)) {
  KVLOGI(kLogTag, "set strategy_origin: {}, use: {}", strategy_origin, strategy_origin_);
  SetRunning(true);
}

PrivacySecurity::~PrivacySecurity() { SetRunning(false); }

std::string PrivacySecurity::GetTrackingUrl() {
  const std::string body =
      nlohmann::json{{"appcode", kStrategyAppCode}, {"functype", kStrategyFuncType}}.dump();
  const ovx_http::Response response =
      client_.PostJson(ovx_http::JoinPath(strategy_origin_, kStrategyUrl), body, {});
  if (!IsRunning()) return std::string();
  if (response.GetStatus() == 200) return ReadStrategyReply(response.GetBody());
  KVLOGE(kLogTag, "get url fail, status: {}, error: {}", response.GetStatus(), response.Error());
  return std::string();
}

void PrivacySecurity::Close() {
  SetRunning(false);
  client_.Close();
}

}  // namespace tracking
