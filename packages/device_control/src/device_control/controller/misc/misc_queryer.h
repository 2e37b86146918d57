// Miscellaneous controller: home and shutdown over a trace pipe, screenshots
// answered on a data pipe per request. The controller keeps the pipes of
// pending screenshots and closes each after its answer and all at its end.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "device_control/common/trace_pipe.h"
#include "device_control/controller/misc/misc_controller.h"
#include "vexa/executor/life.h"

namespace vexa {
namespace v1 {
class Executor;
class BasePipe;
class ControlPipe;
}  // namespace v1

namespace ctrl {

class MiscQueryerImpl : public IMiscController, public v1::Life {
 public:
  // On an executor thread. Sends nothing.
  explicit MiscQueryerImpl(std::shared_ptr<v1::ControlPipe> pipe);
  ~MiscQueryerImpl() override;

  void SetDataPipeCreator(DataPipeCreator creator);
  void SetFeatureList(std::set<std::string> features);

  std::set<std::string> GetFeatureList() override;
  void ClickHome(SetReply reply) override;
  void ShutDown(SetReply reply) override;
  void GetScreenShot(OnImage onImage) override;

  // One screenshot answer: (errorCode, image); nullopt after the warning for
  // what does not read.
  static std::optional<std::pair<ErrorCode, std::vector<uint8_t>>> ReadScreenShot(const std::vector<uint8_t>& bytes);

 private:
  struct ShotPipe {
    std::unique_ptr<v1::BasePipe> pipe;
    bool answered = false;
  };

  void Request(MiscMessageId id, SetReply reply);
  void OnScreenShot(uint64_t key, const OnImage& onImage, const std::vector<uint8_t>& bytes);

  v1::Executor* executor_;
  std::unique_ptr<TracePipe> trace_pipe_;
  DataPipeCreator creator_;
  std::set<std::string> features_;
  // Pipes of screenshots asked for and not yet released, by request number.
  uint64_t next_shot_ = 0;
  std::map<uint64_t, ShotPipe> shot_pipes_;
};

}  // namespace ctrl
}  // namespace vexa
