// Camera frames over a TCP data port of the panel ("dataPort").
#pragma once

#include <memory>
#include <vector>

#include "byod/client/camera/camera_session_internal.h"
#include "byod/client/camera/i_camera_sink_pipeline.h"
#include "byod/client/common/sink_pipeline_base.h"

namespace vexa {
namespace byod {
namespace client {

class TcpCameraSinkPipeline : public SinkPipelineBase<ICameraSinkPipeline, CameraSessionInternal> {
 public:
  explicit TcpCameraSinkPipeline(std::shared_ptr<DeviceSessionManager> manager);
  ~TcpCameraSinkPipeline() override;

  bool Setup(const nlohmann::json& setup) override;

 protected:
  void SetupPipeNode() override;
  void Dispatch(std::vector<uint8_t>&& data, const nlohmann::json& meta) override;
};

}  // namespace client
}  // namespace byod
}  // namespace vexa
