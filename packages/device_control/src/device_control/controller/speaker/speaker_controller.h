// The panel's speakers: list, default, volume and mute.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "device_control/common/error_code.h"

namespace vexa {
namespace ctrl {

struct SpeakerInfo {
  std::string id;
  std::string name;
  bool isDefault = false;
  bool isMute = false;
  int32_t volume = 0;
};

bool operator==(const SpeakerInfo& lhs, const SpeakerInfo& rhs);
bool operator!=(const SpeakerInfo& lhs, const SpeakerInfo& rhs);
// Every member required; "volume" a number (truncated) or a boolean.
void from_json(const nlohmann::json& j, SpeakerInfo& info);

class ISpeakerController {
 public:
  using InfosChangedHandler = std::function<void(const std::vector<SpeakerInfo>&)>;

  virtual ~ISpeakerController() = default;
  virtual std::vector<SpeakerInfo> GetInfos() = 0;
  virtual void SetInfosChangedHandler(InfosChangedHandler handler) = 0;
  virtual void SetDefault(const std::string& id, SetReply reply) = 0;
  virtual void SetVolume(const std::string& id, int volume, SetReply reply) = 0;
  virtual void SetMute(const std::string& id, bool mute, SetReply reply) = 0;
};

}  // namespace ctrl
}  // namespace vexa
