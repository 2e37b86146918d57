#include "file_transfer/sender/pipeline/udc_sender_pipeline.h"

#include "file_transfer/common/file_transfer_protocol.h"
#include "file_transfer/common/message_reader.h"
#include "kvlog/log_fmt.h"
#include "vexa/executor/executor.h"
#include "vexa/network/line/requirement.h"
#include "vexa/network/udc/i_unified_data_channel.h"

namespace vexa {
namespace transfer {

UdcSenderPipeline::~UdcSenderPipeline() = default;

bool UdcSenderPipeline::Setup(const nlohmann::json& config) {
  if (!config.is_object() || !config.contains(kKeyDataPid)) return false;
  uint32_t pid = 0;
  try {
    pid = ReadDataPid(config);
  } catch (const BadContent& e) {
    KVLOGE(kLogTag, "bad data pid {}: {}", config.dump(), e.what());
    return false;
  }
  auto udc = context_.GetUdc();
  if (udc) {
    pipe_ = udc->CreateBasePipe(pid, kSenderPipeName, v1::Requirement{true, 0, -1}, v1::Executor::GetCoreContext());
  }
  if (!pipe_) {
    KVLOGE(kLogTag, "create udc file sender pipeline failed\xEF\xBC\x8C pid:{}", pid);
    return false;
  }
  KVLOGI(kLogTag, "create udc file sender pipeline succeed, pid:{}", pid);
  // The head now puts its queue-size byte in front of every slice, above the
  // file-packet node: the header's length counts that byte, as the peer's
  // file-packet node expects before its head takes the byte off.
  pipe_->EnableFeedback(10);
  InstallCompletionTrigger();
  SetupPipeNode("udc");
  // The receiver has nothing to say on this pipe.
  pipe_->Recv([](std::vector<uint8_t>&&, const nlohmann::json&) {});
  return true;
}

}  // namespace transfer
}  // namespace vexa
