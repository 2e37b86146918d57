// Receives file packets on a pipe of the session's unified data channel,
// on a pid it offers as "dataPid"; everything runs on the Core unit.
#pragma once

#include <memory>

#include "file_transfer/receiver/pipeline/i_receiver_pipeline.h"
#include "vexa/executor/life.h"
#include "vexa/network/udc/base_pipe.h"

namespace vexa {
namespace transfer {

class UdcReceiverPipeline : public IReceiverPipeline, private v1::Life {
 public:
  UdcReceiverPipeline() = default;
  ~UdcReceiverPipeline() override;
  nlohmann::json Init(const v1::Context& context) override;
  // True whatever the peer sent; false only without a pipe.
  bool Setup(const nlohmann::json& config) override;
  void StartRecv(Output output) override;

 private:
  void SetupPipeNode();

  v1::Context context_;
  std::unique_ptr<v1::BasePipe> pipe_;
  Output output_;
};

}  // namespace transfer
}  // namespace vexa
