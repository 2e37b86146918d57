#include "file_transfer/sender/pipeline/tcp_sender_pipeline.h"

#include "file_transfer/common/file_transfer_protocol.h"
#include "file_transfer/common/message_reader.h"
#include "file_transfer/common/tcp_line.h"
#include "kvlog/log_fmt.h"
#include "vexa/executor/executor.h"
#include "vexa/network/line/i_line.h"
#include "vexa/network/udc/i_unified_data_channel.h"

namespace vexa {
namespace transfer {

TcpSenderPipeline::~TcpSenderPipeline() = default;

bool TcpSenderPipeline::Setup(const nlohmann::json& config) {
  if (!config.is_object() || !config.contains(kKeyTransferPort)) return false;
  uint16_t port = 0;
  try {
    port = ReadTransferPort(config);
  } catch (const BadContent& e) {
    KVLOGE(kLogTag, "bad transfer port {}: {}", config.dump(), e.what());
    return false;
  }
  auto udc = context_.GetUdc();
  if (udc) {
    auto line = CreateClientTcpLine(context_.GetRemoteIp(), port, nullptr);
    if (line) pipe_ = udc->CreatePipeWithLine(std::move(line), v1::Executor::GetCoreContext());
  }
  if (!pipe_) {
    KVLOGE(kLogTag, "create tcp file sender pipeline failed, port:{}", port);
    return false;
  }
  KVLOGI(kLogTag, "create tcp file sender pipeline succeed, port:{}", port);
  SetupPipeNode("tcp");
  if (!context_.CheckFeature(kFeatureIndependentSessionPipe)) SendLocalSessionId();
  InstallCompletionTrigger();
  return true;
}

void TcpSenderPipeline::SendLocalSessionId() {
  const std::string uuid = context_.GetLocalUuid();
  const std::vector<uint8_t> payload(uuid.begin(), uuid.end());
  pipe_->ForceSend(payload, nlohmann::json{{"fid", 0}, {"type", static_cast<uint8_t>(FilePacket::kSessionId)}});
}

}  // namespace transfer
}  // namespace vexa
