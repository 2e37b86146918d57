// Looks up the analytics upload address at the provider's strategy service.
#pragma once

#include <string>

#include "common/running_status.h"
#include "ovx_http/http_client.h"

namespace tracking {

// Used when the configuration names no strategy origin.
inline constexpr char kStrategyOrigin[] = "https://analytics-console.corvane.example";
inline constexpr char kStrategyUrl[] = "/buz/strategy/ip";
inline constexpr char kStrategyAppCode[] = "viv-azoduredira";
inline constexpr char kStrategyFuncType[] = "tormay";

// The "data" text of a strategy reply body; "" when it has none, and "" with
// an error line when the body is not a JSON object or "data" is no text.
std::string ReadStrategyReply(const std::string& body);

class PrivacySecurity : public RunningStatus {
 public:
  explicit PrivacySecurity(const std::string& strategy_origin);
  ~PrivacySecurity();
  PrivacySecurity(const PrivacySecurity&) = delete;
  PrivacySecurity& operator=(const PrivacySecurity&) = delete;

  // Blocks for the request; "" on any failure.
  std::string GetTrackingUrl();
  // Ends a request in progress at once ("").
  void Close();

 private:
  std::string strategy_origin_;
  ovx_http::HttpClient client_;
};

}  // namespace tracking
