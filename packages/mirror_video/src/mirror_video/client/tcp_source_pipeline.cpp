#include "mirror_video/client/tcp_source_pipeline.h"

#include <chrono>
#include <limits>
#include <utility>
#include <vector>

#include "kvlog/log_fmt.h"
#include "mirror_video/client/pipeline_loop.h"
#include "mirror_video/data/pipe_node/buffer_feedback_pipe_node.h"
#include "mirror_video/data/video_packet.h"
#include "mirror_video/log_tag.h"
#include "platform/json_integer.h"
#include "vexa/data/pipe_node/crypto_pipe_node.h"
#include "vexa/data/pipe_node/custom_packet_pipe_node.h"
#include "vexa/data/pipe_node/sequence_analyzer_pipe_node.h"
#include "vexa/network/udc/base_pipe.h"
#include "vexa/network/udc/i_unified_data_channel.h"

namespace vexa {
namespace video {

namespace {
constexpr int32_t kListenPolicy = 1;
}  // namespace

TcpSourcePipeline::TcpSourcePipeline()
    : state_(std::make_shared<PipeState>()), loop_(std::make_shared<PipelineLoop>("TcpSourcePipeline", PipelineLoop::kSpin)) {
  KVLOGI(kLogTag, "Create TCP source pipeline");
}

TcpSourcePipeline::~TcpSourcePipeline() {
  // The pipe uses the loop's sockets and timers: release it on the loop
  // before the loop ends.
  auto state = state_;
  loop_->Shutdown([state] {
    state->feedback.reset();
    state->pipe.reset();
  });
}

void TcpSourcePipeline::RunInThisThread(const std::function<void()>& task) { loop_->RunInThisThread(task); }

void TcpSourcePipeline::SetSource(std::shared_ptr<IVideoSource> source) { source_ = std::move(source); }

std::shared_ptr<IVideoSource> TcpSourcePipeline::GetSource() const { return source_; }

void TcpSourcePipeline::ReplacePipe(std::unique_ptr<vexa::v1::BasePipe> pipe) {
  auto state = state_;
  auto shared = std::make_shared<std::unique_ptr<vexa::v1::BasePipe>>(std::move(pipe));
  RunInThisThread([state, shared] {
    state->feedback.reset();
    state->pipe = std::move(*shared);
    if (state->pipe) state->pipe->SetTailBusyBytes(kUnsentBytesBound);
  });
}

nlohmann::json TcpSourcePipeline::Init(const vexa::v1::Context& context) {
  context_ = context;
  if (static_cast<int32_t>(context_.GetConnectPolicy()) != kListenPolicy || !context_.CheckFeature("nat")) {
    return nullptr;
  }
  auto udc = context_.GetUdc();
  if (!udc) {
    KVLOGE(kLogTag, "Video listen failed: the session has no data channel");
    return nullptr;
  }
  auto server = udc->CreatePipeWithTcpServer(loop_->Io());
  if (!server.first) {
    KVLOGE(kLogTag, "Video listen failed");
    return nullptr;
  }
  const uint16_t port = server.second;
  ReplacePipe(std::move(server.first));
  KVLOGI(kLogTag, "Video listen at {}", port);
  return nlohmann::json{{"dataPort", port}};
}

bool TcpSourcePipeline::Setup(const nlohmann::json& answer) {
  bool has_pipe = false;
  if (answer.is_object() && answer.contains("dataPort")) {
    const auto& value = answer["dataPort"];
    const auto read = platform::JsonInteger<uint16_t>(value);
    if (!read) {
      KVLOGE(kLogTag, "Video setup failed: invalid dataPort {}", value.dump());
      return false;
    }
    const uint16_t port = *read;
    const std::string ip = context_.GetRemoteIp();
    auto udc = context_.GetUdc();
    auto pipe = udc ? udc->CreatePipeWithTcpClient(ip, port, loop_->Io()) : nullptr;
    if (pipe) {
      ReplacePipe(std::move(pipe));
      KVLOGI(kLogTag, "Video connect to {}:{}", ip, port);
    }
  }
  auto state = state_;
  RunInThisThread([state, &has_pipe] { has_pipe = static_cast<bool>(state->pipe); });
  if (!has_pipe) {
    KVLOGE(kLogTag, "Video setup failed: no data pipe");
    return false;
  }
  return true;
}

void TcpSourcePipeline::SetupPipe() {
  auto& state = *state_;
  state.feedback.reset();
  if (!state.pipe) {
    KVLOGE(kLogTag, "Video pipeline not built: no data pipe");
    return;
  }
  auto& pipe = *state.pipe;
  pipe.ClearNodes();
  state.feedback = std::make_shared<BufferFeedbackPipeNode>();
  pipe.AppendNode(state.feedback);
  const auto cipher = context_.GetCipher();
  if (!cipher.method.empty()) pipe.AppendNode<vexa::v1::CryptoPipeNode>(cipher, false);
  pipe.AppendNode<vexa::v1::CustomPacketPipeNode<VideoPacket, true>>("Video packet");
  pipe.AppendNode<vexa::v1::SequenceAnalyzerPipeNode>("Video");
  KVLOGI(kLogTag, "Video pipeline: {}", pipe.GetNodesName());
}

nlohmann::json TcpSourcePipeline::Prepare() {
  RunInThisThread([this] { SetupPipe(); });
  return nullptr;
}

void TcpSourcePipeline::Start(const std::string&) {
  KVLOGI(kLogTag, "Start tcp source pipeline");
  if (!source_) {
    KVLOGE(kLogTag, "Start tcp source pipeline without a source");
    return;
  }
  std::weak_ptr<PipelineLoop> weak_loop = loop_;
  auto state = state_;
  source_->SetOutput(
      [weak_loop, state](const IVideoSource::VideoData& frame) {
        auto loop = weak_loop.lock();
        if (!loop) return false;
        bool taken = false;
        loop->RunInThisThread([&] {
          // Without a chain nothing may pass, not even unframed bytes.
          if (!state->pipe || !state->feedback) return;
          nlohmann::json meta{{"timestamp", frame.timestamp}};
          // The chain reads the frame where it lies and copies what it keeps,
          // so the frame's storage is free again once the send returns.
          taken = state->pipe->TrySend(frame.data, frame.size, meta);
        });
        return taken;
      },
      [](const IVideoSource::CursorData&) {});
  source_->Start();
}

void TcpSourcePipeline::Stop(const std::string&) {
  KVLOGI(kLogTag, "Stop tcp source pipeline");
  if (source_) {
    source_->Stop();
    source_->SetOutput(nullptr, nullptr);
    source_.reset();
  }
  auto state = state_;
  RunInThisThread([state] {
    state->feedback.reset();
    if (state->pipe) state->pipe->ClearNodes();
  });
}

void TcpSourcePipeline::FeedbackServerBufferCount(const std::string&, uint32_t count) {
  auto state = state_;
  RunInThisThread([state, count] {
    if (state->feedback) state->feedback->SetBufferCount(static_cast<int>(count));
  });
}

void TcpSourcePipeline::SetBufferCountThreshold(int32_t threshold) {
  auto state = state_;
  RunInThisThread([state, threshold] {
    if (state->feedback) state->feedback->SetBufferCountThreshold(threshold);
  });
}

}  // namespace video
}  // namespace vexa
