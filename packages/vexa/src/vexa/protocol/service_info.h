// Description of one service as announced in the handshake.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace vexa {

struct ServiceInfo {
  std::string id;
  std::string partnerId;
  std::string versionName;
  std::vector<std::string> features;
  nlohmann::json configInfo;

  // Sets of descriptors are keyed by id.
  bool operator<(const ServiceInfo& other) const { return id < other.id; }
};

void to_json(nlohmann::json& j, const ServiceInfo& info);
// "id" and "partnerId" are required; a missing one or a member of the wrong
// type raises the JSON library's exception.
void from_json(const nlohmann::json& j, ServiceInfo& info);

}  // namespace vexa
