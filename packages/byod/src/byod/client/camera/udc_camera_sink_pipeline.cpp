#include "byod/client/camera/udc_camera_sink_pipeline.h"

#include <chrono>
#include <utility>

#include "byod/common/byod_packet.h"
#include "byod/log_tag.h"
#include "kvlog/log_fmt.h"
#include "platform/json_integer.h"
#include "tracyplus/profiler.h"
#include "vexa/data/pipe_node/crypto_pipe_node.h"
#include "vexa/data/pipe_node/custom_packet_pipe_node.h"
#include "vexa/data/pipe_node/kcp_pipe_node.h"
#include "vexa/data/pipe_node/sequence_analyzer_pipe_node.h"
#include "vexa/data/pipe_node/sequence_pipe_node.h"
#include "vexa/data/pipe_node/stream_split_pipe_node.h"
#include "vexa/executor/executor.h"
#include "vexa/network/udc/i_unified_data_channel.h"

namespace vexa {
namespace byod {
namespace client {
namespace {

constexpr std::chrono::milliseconds kUdcCameraLatencyLogPeriod{30000};

}  // namespace

UdcCameraSinkPipeline::UdcCameraSinkPipeline(std::shared_ptr<DeviceSessionManager> manager)
    : SinkPipelineBase(std::move(manager)) {}

UdcCameraSinkPipeline::~UdcCameraSinkPipeline() = default;

bool UdcCameraSinkPipeline::Setup(const nlohmann::json& setup) {
  if (!setup.is_object() || !setup.contains("dataPid")) return false;
  const auto pid = platform::GetJsonInteger<uint32_t>(setup.at("dataPid"));
  auto udc = context_.GetUdc();
  if (udc) {
    pipe_ = udc->CreateBasePipe(pid, "camera", vexa::v1::Requirement{false, 3, -1},
                                vexa::v1::Executor::GetCoreContext());
  } else {
    pipe_.reset();
  }
  if (!pipe_) {
    KVLOGE(kLogTag, "create udc camera sink pipeline failed!");
    return false;
  }
  KVLOGI(kLogTag, "create udc camera sink pipeline, pipe id:{}", pipe_->GetPid());
  SetupPipeNode();
  StartRecv();
  return true;
}

void UdcCameraSinkPipeline::SetupPipeNode() {
  pipe_->AppendNode<vexa::v1::CustomPacketPipeNode<ByodPacket, true>>("ByodCameraSinkPacket");
  if (context_.CheckFeature("crypto")) pipe_->AppendNode<vexa::v1::CryptoPipeNode>(context_.GetCipher(), false);
  pipe_->AppendNode<vexa::v1::SequenceAnalyzerPipeNode>("ByodCamera", std::chrono::seconds(5), 0u);
  pipe_->AppendNode<vexa::v1::SequencePipeNode>(0u);
  pipe_->AppendNode<vexa::v1::StreamSplitPipeNode<4>>();
  pipe_->AppendNode<vexa::v1::KcpPipeNode>(pipe_->GetIoContext(), 1u);
  KVLOGI(kLogTag, "camera sink pipeline nodes: {}", pipe_->GetNodesName());
}

void UdcCameraSinkPipeline::Dispatch(std::vector<uint8_t>&& data, const nlohmann::json& meta) {
  const auto id = platform::GetJsonInteger<uint64_t>(meta.at("deviceId"));
  auto timestamp = platform::GetJsonInteger<uint64_t>(meta.at("timestamp"));
  if (timeoffset_) {
    timestamp = ApplyTimeOffset(timestamp, timeoffset_->load());
    const int64_t latency = SteadyNowMillis() - static_cast<int64_t>(timestamp);
    if (tracyplus::Preprocess()) tracyplus::profiler::Plot("bCameraRecvLatency", latency);
    KVLOG_THROTTLE_SLOT(0, kUdcCameraLatencyLogPeriod, kLogTag, "camera latency:{}", latency);
  }
  auto session = lookup_.Find(id);
  if (!session) return;
  session->OnRecvData(std::move(data), platform::GetJsonInteger<uint16_t>(meta.at("deviceSessionSeq")), timestamp);
}

}  // namespace client
}  // namespace byod
}  // namespace vexa
