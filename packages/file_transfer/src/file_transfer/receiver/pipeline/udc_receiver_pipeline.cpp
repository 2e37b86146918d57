#include "file_transfer/receiver/pipeline/udc_receiver_pipeline.h"

#include <utility>

#include "file_transfer/receiver/pipeline/receiver_pipeline_nodes.h"
#include "kvlog/log_fmt.h"
#include "vexa/executor/executor.h"
#include "vexa/network/line/requirement.h"
#include "vexa/network/udc/i_unified_data_channel.h"

namespace vexa {
namespace transfer {

UdcReceiverPipeline::~UdcReceiverPipeline() {
  output_ = nullptr;
  pipe_.reset();
}

nlohmann::json UdcReceiverPipeline::Init(const v1::Context& context) {
  context_ = context;
  auto udc = context_.GetUdc();
  const uint32_t pid = udc ? udc->GeneratePid() : 0;
  if (udc && pid != 0) {
    pipe_ = udc->CreateBasePipe(pid, kReceiverPipeName, v1::Requirement{true, 0, -1}, v1::Executor::GetCoreContext());
  }
  if (!pipe_) {
    KVLOGE(kLogTag, "create udc file receiver pipeline failed");
    return nlohmann::json::object();
  }
  // The peer's queue-size byte comes inside each packet's payload (counted by
  // the header's length); the head takes it off after the file-packet node.
  pipe_->EnableFeedback(10);
  KVLOGI(kLogTag, "create udc file receiver pipeline succeed, pid:{}", pid);
  return nlohmann::json{{kKeyDataPid, pid}};
}

bool UdcReceiverPipeline::Setup(const nlohmann::json&) {
  if (!pipe_) return false;
  SetupPipeNode();
  return true;
}

void UdcReceiverPipeline::SetupPipeNode() {
  AppendReceiverNodes(*pipe_, context_);
  KVLOGI(kLogTag, "udc file receiver pipeline nodes: {}", pipe_->GetNodesName());
}

void UdcReceiverPipeline::StartRecv(Output output) {
  if (!pipe_) return;
  output_ = std::move(output);
  pipe_->Recv([this](std::vector<uint8_t>&& bytes, const nlohmann::json& meta) {
    const auto type = meta.value("type", uint8_t{0});
    if (type != FilePacket::kSlice && type != FilePacket::kLastSlice) return;
    if (output_) output_(std::move(bytes), meta.value("fid", FileId{0}), static_cast<FilePacket::PacketType>(type));
  });
}

}  // namespace transfer
}  // namespace vexa
