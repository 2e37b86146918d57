#include "byod/client/mic/udc_mic_sink_pipeline.h"

#include <chrono>
#include <utility>

#include "byod/common/byod_packet.h"
#include "byod/common/truncate_packet_pipe_node.h"
#include "byod/log_tag.h"
#include "kvlog/log_fmt.h"
#include "platform/json_integer.h"
#include "tracyplus/profiler.h"
#include "vexa/data/pipe_node/crypto_pipe_node.h"
#include "vexa/data/pipe_node/custom_packet_pipe_node.h"
#include "vexa/data/pipe_node/fec_pipe_node.h"
#include "vexa/data/pipe_node/sequence_analyzer_pipe_node.h"
#include "vexa/data/pipe_node/sequence_pipe_node.h"
#include "vexa/executor/executor.h"
#include "vexa/network/udc/i_unified_data_channel.h"

namespace vexa {
namespace byod {
namespace client {
namespace {

constexpr std::chrono::milliseconds kUdcMicLatencyLogPeriod{30000};

}  // namespace

UdcMicSinkPipeline::UdcMicSinkPipeline(std::shared_ptr<DeviceSessionManager> manager)
    : SinkPipelineBase(std::move(manager)) {}

UdcMicSinkPipeline::~UdcMicSinkPipeline() = default;

bool UdcMicSinkPipeline::Setup(const nlohmann::json& setup) {
  if (!context_.CheckFeature("mic") || !setup.is_object() || !setup.contains("micDataPid")) return false;
  const auto pid = platform::GetJsonInteger<uint32_t>(setup.at("micDataPid"));
  auto udc = context_.GetUdc();
  if (udc) {
    pipe_ = udc->CreateBasePipe(pid, "mic", vexa::v1::Requirement{false, 3, -1}, vexa::v1::Executor::GetCoreContext());
  } else {
    pipe_.reset();
  }
  if (!pipe_) {
    KVLOGE(kLogTag, "create udc mic sink pipeline failed!");
    return false;
  }
  KVLOGI(kLogTag, "create udc mic sink pipeline succeed, pipe id:{}", pipe_->GetPid());
  SetupPipeNode();
  StartRecv();
  return true;
}

void UdcMicSinkPipeline::SetupPipeNode() {
  pipe_->AppendNode<vexa::v1::CustomPacketPipeNode<ByodPacket, true>>("ByodMicSinkPacket");
  if (context_.CheckFeature("crypto")) pipe_->AppendNode<vexa::v1::CryptoPipeNode>(context_.GetCipher(), true);
  pipe_->AppendNode<vexa::v1::SequenceAnalyzerPipeNode>("ByodMic", std::chrono::seconds(5), 0u);
  pipe_->AppendNode<vexa::v1::SequencePipeNode>(0u);
  pipe_->AppendNode<TruncatePacketPipeNode>();
  pipe_->AppendNode<vexa::v1::FecPipeNode>();
  pipe_->AppendNode<vexa::v1::LossrateEvaluatorPipeNode>();
  pipe_->AppendNode<vexa::v1::FecSequencePipeNode>();
  KVLOGI(kLogTag, "mic sink pipeline nodes: {}", pipe_->GetNodesName());
}

void UdcMicSinkPipeline::Dispatch(std::vector<uint8_t>&& data, const nlohmann::json& meta) {
  if (platform::GetJsonInteger<uint32_t>(meta.at("deviceType")) != static_cast<uint32_t>(DeviceType::kMic)) {
    KVLOGW(kLogTag, "invalid mic packet");
    return;
  }
  const auto id = platform::GetJsonInteger<uint64_t>(meta.at("deviceId"));
  auto timestamp = platform::GetJsonInteger<uint64_t>(meta.at("timestamp"));
  if (timeoffset_) {
    timestamp = ApplyTimeOffset(timestamp, timeoffset_->load());
    const int64_t latency = SteadyNowMillis() - static_cast<int64_t>(timestamp);
    if (tracyplus::Preprocess() && tracyplus::profiler::IsConnected()) {
      tracyplus::profiler::Plot("bMicRecvLatency", latency);
    }
    KVLOG_THROTTLE_SLOT(0, kUdcMicLatencyLogPeriod, kLogTag, "mic latency:{}", latency);
  }
  auto session = lookup_.Find(id);
  if (!session) {
    KVLOGW(kLogTag, "invalid mic packet");
    return;
  }
  session->OnRecvData(std::move(data), platform::GetJsonInteger<uint16_t>(meta.at("deviceSessionSeq")), timestamp);
}

}  // namespace client
}  // namespace byod
}  // namespace vexa
