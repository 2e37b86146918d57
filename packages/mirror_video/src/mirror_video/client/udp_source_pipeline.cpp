#include "mirror_video/client/udp_source_pipeline.h"

#include <random>
#include <utility>

#include "kvlog/log_fmt.h"
#include "mirror_video/client/pipeline_loop.h"
#include "mirror_video/data/pipe_node/buffer_feedback_pipe_node.h"
#include "mirror_video/data/traversal.h"
#include "mirror_video/data/video_packet.h"
#include "mirror_video/log_tag.h"
#include "platform/json_integer.h"
#include "vexa/data/pipe_node/crypto_pipe_node.h"
#include "vexa/data/pipe_node/custom_packet_pipe_node.h"
#include "vexa/data/pipe_node/kcp_pipe_node.h"
#include "vexa/data/pipe_node/sequence_analyzer_pipe_node.h"
#include "vexa/network/udc/base_pipe.h"
#include "vexa/network/udc/i_unified_data_channel.h"

namespace vexa {
namespace video {

namespace {
constexpr int32_t kUdpBindPolicy = 1;
}  // namespace

uint32_t UdpSourcePipeline::RandomAuthCode() {
  std::random_device device;
  std::uniform_int_distribution<uint32_t> pick(1, 4294967294u);
  return pick(device);
}

UdpSourcePipeline::UdpSourcePipeline() : UdpSourcePipeline(&UdpSourcePipeline::RandomAuthCode) {}

UdpSourcePipeline::UdpSourcePipeline(AuthCodeSource auth_codes)
    : auth_codes_(auth_codes ? std::move(auth_codes) : AuthCodeSource(&UdpSourcePipeline::RandomAuthCode)),
      state_(std::make_shared<PipeState>()),
      loop_(std::make_shared<PipelineLoop>("UdpSourcePipeline", PipelineLoop::kSpin)) {
  KVLOGI(kLogTag, "Create UDP source pipeline");
}

UdpSourcePipeline::~UdpSourcePipeline() {
  auto state = state_;
  loop_->Shutdown([state] {
    state->feedback.reset();
    state->pipe.reset();
  });
}

void UdpSourcePipeline::RunInThisThread(const std::function<void()>& task) { loop_->RunInThisThread(task); }

void UdpSourcePipeline::SetSource(std::shared_ptr<IVideoSource> source) { source_ = std::move(source); }

std::shared_ptr<IVideoSource> UdpSourcePipeline::GetSource() const { return source_; }

void UdpSourcePipeline::ReplacePipe(std::unique_ptr<vexa::v1::BasePipe> pipe) {
  auto state = state_;
  auto shared = std::make_shared<std::unique_ptr<vexa::v1::BasePipe>>(std::move(pipe));
  RunInThisThread([state, shared] {
    state->feedback.reset();
    state->pipe = std::move(*shared);
  });
}

nlohmann::json UdpSourcePipeline::Init(const vexa::v1::Context& context) {
  context_ = context;
  if (static_cast<int32_t>(context_.GetConnectPolicy()) != kUdpBindPolicy) return nullptr;
  auto udc = context_.GetUdc();
  if (!udc) {
    KVLOGE(kLogTag, "Video bind failed: the session has no data channel");
    return nullptr;
  }
  auto server = udc->CreatePipeWithUdpServer(std::make_unique<Traversal>(), loop_->Io());
  if (!server.first) {
    KVLOGE(kLogTag, "Video bind failed");
    return nullptr;
  }
  const uint16_t port = server.second;
  ReplacePipe(std::move(server.first));
  KVLOGI(kLogTag, "Video bind at {}", port);
  return nlohmann::json{{"dataPort", port}};
}

bool UdpSourcePipeline::Setup(const nlohmann::json& answer) {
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
    auto pipe = udc ? udc->CreatePipeWithUdpClient(std::make_unique<Traversal>(), ip, port, loop_->Io()) : nullptr;
    if (pipe) {
      ReplacePipe(std::move(pipe));
      KVLOGI(kLogTag, "Video connect to {}:{}", ip, port);
    }
  }
  bool has_pipe = false;
  auto state = state_;
  RunInThisThread([state, &has_pipe] {
    if (!state->pipe) return;
    has_pipe = true;
    state->pipe->Recv([](std::vector<uint8_t>&&, const nlohmann::json&) {});
  });
  if (!has_pipe) {
    KVLOGE(kLogTag, "Video setup failed: no data pipe");
    return false;
  }
  return true;
}

bool UdpSourcePipeline::SetupPipe(uint32_t auth_code) {
  auto& state = *state_;
  state.feedback.reset();
  if (!state.pipe) {
    KVLOGE(kLogTag, "Video pipeline not built: no data pipe");
    return false;
  }
  auto& pipe = *state.pipe;
  pipe.ClearNodes();
  state.feedback = std::make_shared<BufferFeedbackPipeNode>();
  pipe.AppendNode(state.feedback);
  const auto cipher = context_.GetCipher();
  if (!cipher.method.empty()) pipe.AppendNode<vexa::v1::CryptoPipeNode>(cipher, false);
  pipe.AppendNode<vexa::v1::CustomPacketPipeNode<VideoPacket, true>>("Video Packet");
  pipe.AppendNode<vexa::v1::SequenceAnalyzerPipeNode>("Video");
  pipe.AppendNode<vexa::v1::KcpPipeNode>(loop_->Io(), auth_code);
  KVLOGI(kLogTag, "Video pipeline: {}", pipe.GetNodesName());
  return true;
}

nlohmann::json UdpSourcePipeline::Prepare() {
  const uint32_t auth_code = auth_codes_();
  bool built = false;
  RunInThisThread([this, auth_code, &built] { built = SetupPipe(auth_code); });
  if (!built) return nullptr;
  return nlohmann::json{{"authCode", auth_code}};
}

void UdpSourcePipeline::Start(const std::string&) {
  KVLOGI(kLogTag, "Start udp source pipeline");
  if (!source_) {
    KVLOGE(kLogTag, "Start udp source pipeline without a source");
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
          if (!state->pipe || !state->feedback) return;
          nlohmann::json meta{{"timestamp", frame.timestamp}};
          state->frame.assign(frame.data, frame.data + frame.size);
          taken = state->pipe->TrySend(state->frame, meta);
        });
        return taken;
      },
      [](const IVideoSource::CursorData&) {});
  source_->Start();
}

void UdpSourcePipeline::Stop(const std::string&) {
  KVLOGI(kLogTag, "Stop udp source pipeline");
  if (source_) {
    source_->Stop();
    source_->SetOutput(nullptr, nullptr);
    source_.reset();
  }
  auto state = state_;
  RunInThisThread([state] {
    state->feedback.reset();
    if (state->pipe) state->pipe->ClearNodes();
    std::vector<uint8_t>().swap(state->frame);
  });
}

void UdpSourcePipeline::FeedbackServerBufferCount(const std::string&, uint32_t count) {
  auto state = state_;
  RunInThisThread([state, count] {
    if (state->feedback) state->feedback->SetBufferCount(static_cast<int>(count));
  });
}

void UdpSourcePipeline::SetBufferCountThreshold(int32_t threshold) {
  auto state = state_;
  RunInThisThread([state, threshold] {
    if (state->feedback) state->feedback->SetBufferCountThreshold(threshold);
  });
}

}  // namespace video
}  // namespace vexa
