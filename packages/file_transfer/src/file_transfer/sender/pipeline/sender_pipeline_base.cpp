#include "file_transfer/sender/pipeline/sender_pipeline_base.h"

#include <utility>

#include "file_transfer/common/file_packet_pipe_node.h"
#include "file_transfer/common/file_transfer_protocol.h"
#include "kvlog/log_fmt.h"
#include "vexa/data/pipe_node/crypto_pipe_node.h"
#include "vexa/data/pipe_node/stream_split_pipe_node.h"

namespace vexa {
namespace transfer {

nlohmann::json SenderPipelineBase::Init(const v1::Context& context) {
  context_ = context;
  return nlohmann::json::object();
}

void SenderPipelineBase::SyncSend(std::vector<uint8_t>&& data, FileId fid, FilePacket::PacketType type,
                                  std::function<void()> done) {
  if (!pipe_) {
    KVLOGE(kLogTag, "no data pipe, slice of fid {} dropped", fid);
    return;
  }
  const nlohmann::json meta = {{"fid", fid}, {"type", static_cast<uint8_t>(type)}};
  // An earlier completion still pending is dropped uncalled: the pipe may
  // report idle from inside ForceSend.
  send_done_ = nullptr;
  pipe_->ForceSend(data, meta);
  send_done_ = std::move(done);
}

void SenderPipelineBase::SetupPipeNode(const char* kind) {
  pipe_->AppendNode(std::make_shared<FilePacketPipeNode>(kSenderNodeName));
  if (context_.CheckFeature(kFeatureCrypto)) {
    pipe_->AppendNode(std::make_shared<v1::CryptoPipeNode>(context_.GetCipher(), false));
  }
  if (context_.CheckFeature(kFeatureStreamSplit)) {
    pipe_->AppendNode(std::make_shared<v1::StreamSplitPipeNode<2>>());
  }
  KVLOGI(kLogTag, "{} file sender pipeline nodes: {}", kind, pipe_->GetNodesName());
}

void SenderPipelineBase::InstallCompletionTrigger() {
  pipe_->SetIdleNotify([this] {
    if (!send_done_) return;
    auto done = std::move(send_done_);
    send_done_ = nullptr;
    done();
  });
}

}  // namespace transfer
}  // namespace vexa
