// Microphone controller over a trace pipe; levels come on one data pipe per
// microphone. State lives on the Core unit of the executor that built it.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "device_control/common/trace_pipe.h"
#include "device_control/controller/mic/mic_controller.h"

namespace vexa {
namespace v1 {
class Executor;
class BasePipe;
class ControlPipe;
}  // namespace v1

namespace ctrl {

class MicQueryerImpl : public IMicController {
 public:
  // On an executor thread; asks for the microphone list at once.
  explicit MicQueryerImpl(std::shared_ptr<v1::ControlPipe> pipe);
  ~MicQueryerImpl() override;

  void SetDataPipeCreator(DataPipeCreator creator);
  void SetFeatureList(std::set<std::string> features);

  std::set<std::string> GetFeatureList() override;
  std::vector<MicInfo> GetInfos() override;
  void SetInfosChangedHandler(InfosChangedHandler handler) override;
  void SetDefault(const std::string& id, SetReply reply) override;
  void SetMute(const std::string& id, bool mute, SetReply reply) override;
  void StartCheckVolume(const std::string& id, OnVolume onVolume) override;
  void StopCheckVolume(const std::string& id) override;

  // "infos" of a reply or notification; JSON errors for anything else.
  static std::vector<MicInfo> ReadInfos(const nlohmann::json& content);
  // One level message: (errorCode, level as sent); nullopt after the
  // warning for what does not read.
  static std::optional<std::pair<ErrorCode, double>> ReadLevel(const std::vector<uint8_t>& bytes);
  // The level within 0..100, with the warning when it was not.
  static float ClampLevel(double level);

 private:
  void QueryMicInfos();
  void OnDeviceInfosReply(const nlohmann::json& content);
  void OnLevel(const std::string& id, const std::vector<uint8_t>& bytes);

  v1::Executor* executor_;
  std::unique_ptr<TracePipe> trace_pipe_;
  DataPipeCreator creator_;
  std::vector<MicInfo> infos_;
  InfosChangedHandler infos_changed_;
  std::map<std::string, OnVolume> volume_handlers_;
  std::map<std::string, std::unique_ptr<v1::BasePipe>> volume_pipes_;
  std::set<std::string> features_;
};

}  // namespace ctrl
}  // namespace vexa
