// Microphone packets over a pipe of the session's unified data channel
// ("micDataPid"), protected by FEC.
#pragma once

#include <memory>
#include <vector>

#include "byod/client/mic/mic_session_internal.h"
#include "byod/client/mic/i_mic_sink_pipeline.h"
#include "byod/client/common/sink_pipeline_base.h"

namespace vexa {
namespace byod {
namespace client {

class UdcMicSinkPipeline : public SinkPipelineBase<IMicSinkPipeline, MicSessionInternal> {
 public:
  explicit UdcMicSinkPipeline(std::shared_ptr<DeviceSessionManager> manager);
  ~UdcMicSinkPipeline() override;

  bool Setup(const nlohmann::json& setup) override;

 protected:
  void SetupPipeNode() override;
  void Dispatch(std::vector<uint8_t>&& data, const nlohmann::json& meta) override;
};

}  // namespace client
}  // namespace byod
}  // namespace vexa
