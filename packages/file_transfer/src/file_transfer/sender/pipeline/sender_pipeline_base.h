// What both sender pipelines share: the context, the pipe, the one pending
// completion and the node chain.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "file_transfer/sender/pipeline/i_sender_pipeline.h"
#include "vexa/network/udc/base_pipe.h"

namespace vexa {
namespace transfer {

class SenderPipelineBase : public ISenderPipeline {
 public:
  nlohmann::json Init(const v1::Context& context) override;
  void SyncSend(std::vector<uint8_t>&& data, FileId fid, FilePacket::PacketType type,
                std::function<void()> done) override;

 protected:
  // Appends file packet, crypto and stream split nodes as negotiated and
  // logs the chain under kind ("tcp", "udc").
  void SetupPipeNode(const char* kind);
  // The pipe's idle notification: runs the pending completion once.
  void InstallCompletionTrigger();

  // Destroyed in reverse: the completion uncalled, the pipe, the context.
  v1::Context context_;
  std::unique_ptr<v1::BasePipe> pipe_;
  std::function<void()> send_done_;
};

}  // namespace transfer
}  // namespace vexa
