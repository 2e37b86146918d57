// Sends file packets over a pipe of the session's unified data channel, on
// the receiver's "dataPid".
#pragma once

#include "file_transfer/sender/pipeline/sender_pipeline_base.h"

namespace vexa {
namespace transfer {

class UdcSenderPipeline : public SenderPipelineBase {
 public:
  UdcSenderPipeline() = default;
  ~UdcSenderPipeline() override;
  bool Setup(const nlohmann::json& config) override;
};

}  // namespace transfer
}  // namespace vexa
