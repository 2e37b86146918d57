#include "vexa/protocol/service_info.h"

namespace vexa {
namespace {

// The digit after "R."; 0 when the name is too short or has no digit there.
int MajorVersionOf(const std::string& versionName) {
  if (versionName.size() < 3) return 0;
  const char digit = versionName[2];
  return (digit >= '0' && digit <= '9') ? digit - '0' : 0;
}

}  // namespace

void to_json(nlohmann::json& j, const ServiceInfo& info) {
  j = nlohmann::json{{"id", info.id},
                     {"partnerId", info.partnerId},
                     {"majorVersion", MajorVersionOf(info.versionName)},
                     {"versionName", info.versionName},
                     {"features", info.features},
                     {"configInfo", info.configInfo}};
}

void from_json(const nlohmann::json& j, ServiceInfo& info) {
  ServiceInfo out;
  out.id = j.at("id").get<std::string>();
  out.partnerId = j.at("partnerId").get<std::string>();
  if (auto it = j.find("versionName"); it != j.end()) out.versionName = it->get<std::string>();
  if (auto it = j.find("features"); it != j.end()) out.features = it->get<std::vector<std::string>>();
  if (auto it = j.find("configInfo"); it != j.end()) out.configInfo = *it;
  info = std::move(out);
}

}  // namespace vexa
