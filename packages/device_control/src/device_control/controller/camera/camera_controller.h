// The panel's camera: identity and enable state, PTZ modes, presets and
// preview, with a listener for changes.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "device_control/common/error_code.h"

namespace vexa {
namespace ctrl {

struct CameraInfo {
  std::string id;
  std::string name;
  // As the panel reports it; -1 when not reported.
  int8_t enable = -1;
};

struct PresetInfo {
  int32_t index = 0;
  std::string name;
  bool isCurrent = false;
};

// Values belong to the panel; stored and sent as integers.
enum class PtzMode : int32_t {};

bool operator==(const CameraInfo& lhs, const CameraInfo& rhs);
bool operator!=(const CameraInfo& lhs, const CameraInfo& rhs);
bool operator==(const PresetInfo& lhs, const PresetInfo& rhs);
bool operator!=(const PresetInfo& lhs, const PresetInfo& rhs);
// "id" and "name" strings; "enable", when present, a number (no boolean).
void from_json(const nlohmann::json& j, CameraInfo& info);
// All three required; "index" a number (truncated) or a boolean.
void from_json(const nlohmann::json& j, PresetInfo& info);

class ICameraController {
 public:
  class IListener {
   public:
    virtual ~IListener() = default;
    // On the Core thread, at once.
    virtual void OnCameraInfoChanged(const CameraInfo& info) = 0;
    // The other four on the External unit, posted.
    virtual void OnCurrentPtzModeChanged(PtzMode mode) = 0;
    virtual void OnPreviewOpenedChanged(bool opened) = 0;
    virtual void OnSupportedPtzModesChanged(const std::vector<PtzMode>& modes) = 0;
    virtual void OnPresetsChanged(const std::vector<PresetInfo>& presets) = 0;
  };

  virtual ~ICameraController() = default;
  virtual std::set<std::string> GetFeatureList() = 0;
  virtual void SetListener(std::shared_ptr<IListener> listener) = 0;
  virtual CameraInfo GetCameraInfo() = 0;
  virtual std::vector<PtzMode> GetSupportedPtzModes() = 0;
  virtual void SetPtzMode(PtzMode mode, SetReply reply) = 0;
  virtual PtzMode GetCurrentPtzMode() = 0;
  virtual void SetEnable(bool enable, SetReply reply) = 0;
  virtual bool GetPreviewOpened() = 0;
  virtual void SetPreviewOpened(bool opened, SetReply reply) = 0;
  virtual std::vector<PresetInfo> GetPresets() = 0;
  virtual void SetPreset(int index, SetReply reply) = 0;
};

}  // namespace ctrl
}  // namespace vexa
