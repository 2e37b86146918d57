// Speaker controller over a trace pipe. State lives on the Core unit of the
// executor that built it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "device_control/common/trace_pipe.h"
#include "device_control/controller/speaker/speaker_controller.h"

namespace vexa {
namespace v1 {
class Executor;
class ControlPipe;
}  // namespace v1

namespace ctrl {

class SpeakerQueryerImpl : public ISpeakerController {
 public:
  // On an executor thread; asks for the speaker list at once.
  explicit SpeakerQueryerImpl(std::shared_ptr<v1::ControlPipe> pipe);
  ~SpeakerQueryerImpl() override;

  std::vector<SpeakerInfo> GetInfos() override;
  void SetInfosChangedHandler(InfosChangedHandler handler) override;
  void SetDefault(const std::string& id, SetReply reply) override;
  void SetVolume(const std::string& id, int volume, SetReply reply) override;
  void SetMute(const std::string& id, bool mute, SetReply reply) override;

  // "infos" of a reply or notification; JSON errors for anything else.
  static std::vector<SpeakerInfo> ReadInfos(const nlohmann::json& content);

 private:
  void QuerySpeakerInfos();
  void OnDeviceInfosReply(const nlohmann::json& content);

  v1::Executor* executor_;
  std::unique_ptr<TracePipe> trace_pipe_;
  std::vector<SpeakerInfo> infos_;
  InfosChangedHandler infos_changed_;
};

}  // namespace ctrl
}  // namespace vexa
