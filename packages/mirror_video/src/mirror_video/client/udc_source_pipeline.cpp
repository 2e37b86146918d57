#include "mirror_video/client/udc_source_pipeline.h"

#include <utility>

#include "kvlog/log_fmt.h"
#include "mirror_video/client/pipeline_loop.h"
#include "mirror_video/data/capability_json.h"
#include "mirror_video/data/capability_packet.h"
#include "mirror_video/data/config_helper.h"
#include "mirror_video/data/cursor_packet.h"
#include "mirror_video/data/pipe_node/buffer_feedback_pipe_node.h"
#include "mirror_video/data/pipe_node/cursor_size_optimize_pipe_node.h"
#include "mirror_video/log_tag.h"
#include "vexa/data/pipe_node/crypto_pipe_node.h"
#include "vexa/data/pipe_node/custom_packet_pipe_node.h"
#include "vexa/data/pipe_node/fragment_pipe_node.h"
#include "vexa/data/pipe_node/kcp_pipe_node.h"
#include "vexa/data/pipe_node/sequence_analyzer_pipe_node.h"
#include "vexa/data/pipe_node/sequence_pipe_node.h"
#include "vexa/data/pipe_node/stream_split_pipe_node.h"
#include "vexa/data/pipe_node/timestamp_pipe_node.h"
#include "vexa/network/udc/base_pipe.h"
#include "vexa/network/udc/i_unified_data_channel.h"

namespace vexa {
namespace video {

namespace {
constexpr uint8_t kPipePriority = 3;
constexpr int kCursorFragmentSize = 1400;
constexpr uint32_t kKcpConversation = 1;
}  // namespace

int32_t FindTheBestCapabilityIndex(const video_common::Capability& wanted,
                                   const std::vector<video_common::Capability>& capabilities) {
  for (size_t i = 0; i < capabilities.size(); ++i) {
    if (capabilities[i] == wanted) return static_cast<int32_t>(i);
  }
  for (size_t i = 0; i < capabilities.size(); ++i) {
    if (capabilities[i].Covers(wanted)) return static_cast<int32_t>(i);
  }
  return -1;
}

UdcSourcePipeline::UdcSourcePipeline(const ConfigHelper& config)
    : config_(config),
      state_(std::make_shared<PipeState>()),
      loop_(std::make_shared<PipelineLoop>("UdcSourcePipeline", PipelineLoop::kSpin)) {
  KVLOGI(kLogTag, "Create udc source pipeline");
}

UdcSourcePipeline::~UdcSourcePipeline() {
  auto state = state_;
  loop_->Shutdown([state] {
    state->feedback.reset();
    state->video.reset();
    state->cursor.reset();
  });
}

void UdcSourcePipeline::RunInThisThread(const std::function<void()>& task) { loop_->RunInThisThread(task); }

void UdcSourcePipeline::SetSource(std::shared_ptr<IVideoSource> source) { source_ = std::move(source); }

std::shared_ptr<IVideoSource> UdcSourcePipeline::GetSource() const { return source_; }

nlohmann::json UdcSourcePipeline::Init(const vexa::v1::Context& context) {
  context_ = context;
  return nullptr;
}

bool UdcSourcePipeline::Setup(const nlohmann::json& answer) {
  if (!context_.CheckFeature("dynamic_capability")) return true;
  std::vector<video_common::Capability> capabilities;
  try {
    capabilities = answer.at("capabilities").get<std::vector<video_common::Capability>>();
  } catch (const nlohmann::json::exception& e) {
    KVLOGE(kLogTag, "Receiver capabilities unreadable, keeping {} known: {}", state_->capabilities.size(), e.what());
    return true;
  }
  auto state = state_;
  RunInThisThread([state, &capabilities] { state->capabilities = std::move(capabilities); });
  return true;
}

std::unique_ptr<vexa::v1::BasePipe> UdcSourcePipeline::MakeVideoPipe(uint32_t pid, bool reliable) {
  reliable_ = reliable;
  auto udc = context_.GetUdc();
  if (!udc) return nullptr;
  return udc->CreateBasePipe(pid, "video", vexa::v1::Requirement{reliable, kPipePriority, -1}, loop_->Io());
}

std::unique_ptr<vexa::v1::BasePipe> UdcSourcePipeline::InitVideoPipeV2(uint32_t pid) {
  const bool reliable =
      (config_.IsTcpEnabled() && config_.IsTcpFirst()) ? true : !context_.CheckFeature("udp");
  KVLOGE(kLogTag, "udc pipeline v2 reliable:{}", reliable);
  return MakeVideoPipe(pid, reliable);
}

std::unique_ptr<vexa::v1::BasePipe> UdcSourcePipeline::InitVideoPipeV1(uint32_t pid) {
  const bool reliable = !context_.CheckFeature("udp");
  KVLOGE(kLogTag, "udc pipeline v1 reliable:{}", reliable);
  return MakeVideoPipe(pid, reliable);
}

nlohmann::json UdcSourcePipeline::Prepare() {
  auto udc = context_.GetUdc();
  if (!udc) {
    KVLOGE(kLogTag, "Video pipeline not built: the session has no data channel");
    return nullptr;
  }
  const uint32_t pid = udc->GeneratePid();
  std::unique_ptr<vexa::v1::BasePipe> video =
      context_.CheckFeature("pipeline_priority_v2") ? InitVideoPipeV2(pid) : InitVideoPipeV1(pid);
  if (!video) {
    KVLOGE(kLogTag, "Video pipeline not built: no video pipe");
    return nullptr;
  }
  nlohmann::json result{{"dataPid", pid}};
  std::unique_ptr<vexa::v1::BasePipe> cursor;
  if (context_.CheckFeature("standalone_cursor")) {
    cursor = udc->CreateBasePipe(0, "cursor", vexa::v1::Requirement{false, kPipePriority, -1}, loop_->Io());
    if (cursor) {
      result["cursorPid"] = cursor->GetPid();
    } else {
      KVLOGE(kLogTag, "Cursor pipe not made");
    }
  }
  auto state = state_;
  RunInThisThread([this, state, &video, &cursor] {
    state->feedback.reset();
    state->video = std::move(video);
    // Without the feature any earlier cursor pipe stays until destruction.
    if (cursor) state->cursor = std::move(cursor);
    SetupPipe();
  });
  return result;
}

void UdcSourcePipeline::SetupPipe() {
  auto& state = *state_;
  state.dynamic_capability = context_.CheckFeature("dynamic_capability");
  auto& video = *state.video;
  video.ClearNodes();
  state.feedback = std::make_shared<BufferFeedbackPipeNode>();
  video.AppendNode(state.feedback);
  if (state.dynamic_capability) video.AppendNode<vexa::v1::CustomPacketPipeNode<CapabilityPacket, true>>("capability");
  const auto cipher = context_.GetCipher();
  if (context_.CheckFeature("crypto")) video.AppendNode<vexa::v1::CryptoPipeNode>(cipher, false);
  video.AppendNode<vexa::v1::TimestampPipeNode>();
  video.AppendNode<vexa::v1::SequencePipeNode>(0);
  video.AppendNode<vexa::v1::SequenceAnalyzerPipeNode>("Video");
  if (!reliable_) {
    video.AppendNode<vexa::v1::StreamSplitPipeNode<4>>();
    video.AppendNode<vexa::v1::KcpPipeNode>(loop_->Io(), kKcpConversation);
  }
  KVLOGI(kLogTag, "Video pipeline: {}", video.GetNodesName());
  video.Recv([](std::vector<uint8_t>&&, const nlohmann::json&) {});

  if (!state.cursor) return;
  auto& cursor = *state.cursor;
  cursor.ClearNodes();
  if (context_.CheckFeature("cursor_size_optimize")) cursor.AppendNode<CursorSizeOptimizePipeNode>();
  cursor.AppendNode<vexa::v1::CustomPacketPipeNode<CursorPacket, true>>("video_cursor");
  cursor.AppendNode<vexa::v1::CryptoPipeNode>(cipher, true);
  cursor.AppendNode<vexa::v1::FragmentPipeNode>(kCursorFragmentSize);
  cursor.Recv([](std::vector<uint8_t>&&, const nlohmann::json&) {});
  KVLOGI(kLogTag, "cursor pipeline: {}", cursor.GetNodesName());
}

void UdcSourcePipeline::Start(const std::string&) {
  KVLOGI(kLogTag, "Start udc source pipeline");
  if (!source_) {
    KVLOGE(kLogTag, "Start udc source pipeline without a source");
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
          if (!state->video || !state->feedback) return;
          int32_t index = 0;
          if (state->dynamic_capability) {
            index = FindTheBestCapabilityIndex(frame.capability, state->capabilities);
            if (index < 0) {
              KVLOGE(kLogTag, "no suitable capability found, want: {}", std::string(frame.capability));
              for (const auto& c : state->capabilities) KVLOGE(kLogTag, "exist: {}", std::string(c));
              // Refused: no receiver capability fits it.
              return;
            }
          }
          nlohmann::json meta{{"timestamp", frame.timestamp}, {"capabilityId", index}};
          state->frame.assign(frame.data, frame.data + frame.size);
          taken = state->video->TrySend(state->frame, meta);
        });
        return taken;
      },
      [weak_loop, state](const IVideoSource::CursorData& update) {
        auto loop = weak_loop.lock();
        if (!loop) return;
        loop->RunInThisThread([&] {
          if (!state->cursor) return;
          nlohmann::json meta{{"cursorType", update.data.empty() ? 0 : 2},
                              {"cursor", update.cursor},
                              {"video", update.video},
                              {"scale", update.scale},
                              {"timestamp", update.timestamp}};
          state->cursor->ForceSend(update.data, meta);
        });
      });
  source_->Start();
}

void UdcSourcePipeline::Stop(const std::string&) {
  KVLOGI(kLogTag, "Stop udc source pipeline");
  if (source_) {
    source_->Stop();
    source_->SetOutput(nullptr, nullptr);
    source_.reset();
  }
  auto state = state_;
  RunInThisThread([state] {
    state->feedback.reset();
    state->video.reset();
    std::vector<uint8_t>().swap(state->frame);
  });
}

void UdcSourcePipeline::FeedbackServerBufferCount(const std::string&, uint32_t count) {
  auto state = state_;
  RunInThisThread([state, count] {
    if (state->feedback) state->feedback->SetBufferCount(static_cast<int>(count));
  });
}

void UdcSourcePipeline::SetBufferCountThreshold(int32_t threshold) {
  auto state = state_;
  RunInThisThread([state, threshold] {
    if (state->feedback) state->feedback->SetBufferCountThreshold(threshold);
  });
}

}  // namespace video
}  // namespace vexa
