// Camera controller over a trace pipe. State lives on the Core unit of the
// executor that built it.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "device_control/common/trace_pipe.h"
#include "device_control/controller/camera/camera_controller.h"

namespace vexa {
namespace v1 {
class Executor;
class ControlPipe;
}  // namespace v1

namespace ctrl {

class CameraQueryerImpl : public ICameraController {
 public:
  // On an executor thread; asks for the whole camera state at once.
  explicit CameraQueryerImpl(std::shared_ptr<v1::ControlPipe> pipe);
  ~CameraQueryerImpl() override;

  void SetFeatureList(std::set<std::string> features);

  std::set<std::string> GetFeatureList() override;
  void SetListener(std::shared_ptr<IListener> listener) override;
  CameraInfo GetCameraInfo() override;
  std::vector<PtzMode> GetSupportedPtzModes() override;
  void SetPtzMode(PtzMode mode, SetReply reply) override;
  PtzMode GetCurrentPtzMode() override;
  void SetEnable(bool enable, SetReply reply) override;
  bool GetPreviewOpened() override;
  void SetPreviewOpened(bool opened, SetReply reply) override;
  std::vector<PresetInfo> GetPresets() override;
  void SetPreset(int index, SetReply reply) override;

  // The readers of the five state handlers; JSON errors for what does not read.
  static CameraInfo ReadCameraInfo(const nlohmann::json& content);
  static std::vector<PtzMode> ReadSupportedPtzModes(const nlohmann::json& content);
  static PtzMode ReadPtzMode(const nlohmann::json& content);
  static std::vector<PresetInfo> ReadPresets(const nlohmann::json& content);
  static bool ReadPreviewOpened(const nlohmann::json& content);

 private:
  void QueryCameraInfo();
  void QuerySupportedPtzModes();
  void QueryCurrentPtzMode();
  void QueryPresets();
  void QueryPreviewOpennd();
  void OnCameraInfoReply(const nlohmann::json& content);
  void OnSupportedPtzModesReply(const nlohmann::json& content);
  void OnCurrentPtzModeReply(const nlohmann::json& content);
  void OnPresetsReply(const nlohmann::json& content);
  void OnPreviewOpenedReply(const nlohmann::json& content);

  v1::Executor* executor_;
  std::unique_ptr<TracePipe> trace_pipe_;
  std::shared_ptr<IListener> listener_;
  CameraInfo info_;
  std::vector<PresetInfo> presets_;
  PtzMode mode_{0};
  std::vector<PtzMode> modes_;
  std::set<std::string> features_;
  bool preview_opened_ = false;
};

}  // namespace ctrl
}  // namespace vexa
