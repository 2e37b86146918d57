// The panel's microphones: list, default, mute and input levels.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "device_control/common/error_code.h"

namespace vexa {
namespace ctrl {

struct MicInfo {
  std::string id;
  std::string name;
  bool isDefault = false;
  bool isMute = false;
};

bool operator==(const MicInfo& lhs, const MicInfo& rhs);
bool operator!=(const MicInfo& lhs, const MicInfo& rhs);
// All four members with exactly their types; JSON errors otherwise.
void from_json(const nlohmann::json& j, MicInfo& info);

class IMicController {
 public:
  using InfosChangedHandler = std::function<void(const std::vector<MicInfo>&)>;
  using OnVolume = std::function<void(ErrorCode, float)>;

  virtual ~IMicController() = default;
  virtual std::set<std::string> GetFeatureList() = 0;
  virtual std::vector<MicInfo> GetInfos() = 0;
  virtual void SetInfosChangedHandler(InfosChangedHandler handler) = 0;
  virtual void SetDefault(const std::string& id, SetReply reply) = 0;
  virtual void SetMute(const std::string& id, bool mute, SetReply reply) = 0;
  virtual void StartCheckVolume(const std::string& id, OnVolume onVolume) = 0;
  virtual void StopCheckVolume(const std::string& id) = 0;
};

}  // namespace ctrl
}  // namespace vexa
