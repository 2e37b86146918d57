// Sends file packets over a TCP line of its own, dialled to the receiver's
// "transferPort" at the session's remote address.
#pragma once

#include "file_transfer/sender/pipeline/sender_pipeline_base.h"

namespace vexa {
namespace transfer {

class TcpSenderPipeline : public SenderPipelineBase {
 public:
  TcpSenderPipeline() = default;
  ~TcpSenderPipeline() override;
  bool Setup(const nlohmann::json& config) override;

 private:
  void SendLocalSessionId();
};

}  // namespace transfer
}  // namespace vexa
