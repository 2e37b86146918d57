#include "byod/client/camera/tcp_camera_sink_pipeline.h"

#include <chrono>
#include <utility>

#include "byod/common/byod_packet.h"
#include "byod/log_tag.h"
#include "kvlog/log_fmt.h"
#include "platform/json_integer.h"
#include "tracyplus/profiler.h"
#include "vexa/data/pipe_node/crypto_pipe_node.h"
#include "vexa/data/pipe_node/custom_packet_pipe_node.h"
#include "vexa/data/pipe_node/stream_split_pipe_node.h"
#include "vexa/executor/executor.h"
#include "vexa/network/udc/i_unified_data_channel.h"

namespace vexa {
namespace byod {
namespace client {
namespace {

constexpr std::chrono::milliseconds kTcpCameraLatencyLogPeriod{30000};

}  // namespace

TcpCameraSinkPipeline::TcpCameraSinkPipeline(std::shared_ptr<DeviceSessionManager> manager)
    : SinkPipelineBase(std::move(manager)) {}

TcpCameraSinkPipeline::~TcpCameraSinkPipeline() = default;

bool TcpCameraSinkPipeline::Setup(const nlohmann::json& setup) {
  if (!setup.is_object() || !setup.contains("dataPort")) return false;
  const auto port = platform::GetJsonInteger<uint16_t>(setup.at("dataPort"));
  auto udc = context_.GetUdc();
  if (udc) {
    pipe_ = udc->CreatePipeWithTcpClient(context_.GetHandshakeRemoteIp(), port, vexa::v1::Executor::GetCoreContext());
  } else {
    pipe_.reset();
  }
  if (!pipe_) {
    KVLOGE(kLogTag, "create tcp camera sink pipeline failed!");
    return false;
  }
  KVLOGI(kLogTag, "create tcp camera sink pipeline succeed, pipe id:{}", pipe_->GetPid());
  SetupPipeNode();
  StartRecv();
  return true;
}

void TcpCameraSinkPipeline::SetupPipeNode() {
  pipe_->ClearNodes();
  pipe_->AppendNode<vexa::v1::CustomPacketPipeNode<ByodPacket, true>>("ByodCameraSinkPacket");
  if (context_.CheckFeature("crypto")) pipe_->AppendNode<vexa::v1::CryptoPipeNode>(context_.GetCipher(), false);
  if (context_.CheckFeature("stream_split")) pipe_->AppendNode<vexa::v1::StreamSplitPipeNode<4>>();
  KVLOGI(kLogTag, "camera pipe nodes: {}", pipe_->GetNodesName());
}

void TcpCameraSinkPipeline::Dispatch(std::vector<uint8_t>&& data, const nlohmann::json& meta) {
  const auto id = platform::GetJsonInteger<uint64_t>(meta.at("deviceId"));
  auto timestamp = platform::GetJsonInteger<uint64_t>(meta.at("timestamp"));
  if (timeoffset_) {
    timestamp = ApplyTimeOffset(timestamp, timeoffset_->load());
    const int64_t latency = SteadyNowMillis() - static_cast<int64_t>(timestamp);
    if (tracyplus::Preprocess()) tracyplus::profiler::Plot("bCameraRecvLatency", latency);
    KVLOG_THROTTLE_SLOT(0, kTcpCameraLatencyLogPeriod, kLogTag, "camera latency:{}", latency);
  }
  auto session = lookup_.Find(id);
  if (!session) return;
  session->OnRecvData(std::move(data), platform::GetJsonInteger<uint16_t>(meta.at("deviceSessionSeq")), timestamp);
}

}  // namespace client
}  // namespace byod
}  // namespace vexa
