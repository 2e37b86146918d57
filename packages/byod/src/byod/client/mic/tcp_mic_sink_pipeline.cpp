#include "byod/client/mic/tcp_mic_sink_pipeline.h"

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

constexpr std::chrono::milliseconds kTcpMicLatencyLogPeriod{30000};

}  // namespace

TcpMicSinkPipeline::TcpMicSinkPipeline(std::shared_ptr<DeviceSessionManager> manager)
    : SinkPipelineBase(std::move(manager)) {}

TcpMicSinkPipeline::~TcpMicSinkPipeline() = default;

bool TcpMicSinkPipeline::Setup(const nlohmann::json& setup) {
  if (!context_.CheckFeature("mic") || !setup.is_object() || !setup.contains("micDataPort")) return false;
  const auto port = platform::GetJsonInteger<uint16_t>(setup.at("micDataPort"));
  auto udc = context_.GetUdc();
  if (udc) {
    pipe_ = udc->CreatePipeWithTcpClient(context_.GetHandshakeRemoteIp(), port, vexa::v1::Executor::GetCoreContext());
  } else {
    pipe_.reset();
  }
  if (!pipe_) {
    KVLOGE(kLogTag, "create mic sink pipeline failed!");
    return false;
  }
  KVLOGI(kLogTag, "create mic sink pipeline succeed, pipe id:{}", pipe_->GetPid());
  SetupPipeNode();
  StartRecv();
  return true;
}

void TcpMicSinkPipeline::SetupPipeNode() {
  pipe_->ClearNodes();
  pipe_->AppendNode<vexa::v1::CustomPacketPipeNode<ByodPacket, true>>("ByodMicSinkPacket");
  if (context_.CheckFeature("crypto")) pipe_->AppendNode<vexa::v1::CryptoPipeNode>(context_.GetCipher(), false);
  if (context_.CheckFeature("stream_split")) pipe_->AppendNode<vexa::v1::StreamSplitPipeNode<4>>();
  KVLOGI(kLogTag, "mic sink pipeline nodes: {}", pipe_->GetNodesName());
}

void TcpMicSinkPipeline::Dispatch(std::vector<uint8_t>&& data, const nlohmann::json& meta) {
  const auto id = platform::GetJsonInteger<uint64_t>(meta.at("deviceId"));
  auto timestamp = platform::GetJsonInteger<uint64_t>(meta.at("timestamp"));
  if (timeoffset_) {
    timestamp = ApplyTimeOffset(timestamp, timeoffset_->load());
    const int64_t latency = SteadyNowMillis() - static_cast<int64_t>(timestamp);
    if (tracyplus::Preprocess() && tracyplus::profiler::IsConnected()) {
      tracyplus::profiler::Plot("bMicRecvLatency", latency);
    }
    KVLOG_THROTTLE_SLOT(0, kTcpMicLatencyLogPeriod, kLogTag, "mic latency:{}", latency);
  }
  auto session = lookup_.Find(id);
  if (!session) return;
  session->OnRecvData(std::move(data), platform::GetJsonInteger<uint16_t>(meta.at("deviceSessionSeq")), timestamp);
}

}  // namespace client
}  // namespace byod
}  // namespace vexa
