// Camera frames over a pipe of the session's unified data channel ("dataPid"),
// made reliable by KCP over the unreliable channel.
#pragma once

#include <memory>
#include <vector>

#include "byod/client/camera/camera_session_internal.h"
#include "byod/client/camera/i_camera_sink_pipeline.h"
#include "byod/client/common/sink_pipeline_base.h"

namespace vexa {
namespace byod {
namespace client {

class UdcCameraSinkPipeline : public SinkPipelineBase<ICameraSinkPipeline, CameraSessionInternal> {
 public:
  explicit UdcCameraSinkPipeline(std::shared_ptr<DeviceSessionManager> manager);
  ~UdcCameraSinkPipeline() override;

  bool Setup(const nlohmann::json& setup) override;

 protected:
  void SetupPipeNode() override;
  void Dispatch(std::vector<uint8_t>&& data, const nlohmann::json& meta) override;
};

}  // namespace client
}  // namespace byod
}  // namespace vexa
