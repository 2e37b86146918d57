#include "mirror_video/client/multicast_source_pipeline.h"

#include <utility>

#include "kvlog/log_fmt.h"
#include "mirror_video/client/pipeline_loop.h"
#include "mirror_video/data/video_packet.h"
#include "mirror_video/log_tag.h"
#include "vexa/data/pipe_node/custom_packet_pipe_node.h"
#include "vexa/data/pipe_node/kcp_pipe_node.h"
#include "vexa/network/udc/base_pipe.h"
#include "vexa/network/udc/i_unified_data_channel.h"

namespace vexa {
namespace video {

MulticastSourcePipeline::MulticastSourcePipeline() : MulticastSourcePipeline(MulticastSendNode::Endpoints()) {}

MulticastSourcePipeline::MulticastSourcePipeline(MulticastSendNode::Endpoints endpoints)
    : endpoints_(std::move(endpoints)),
      state_(std::make_shared<PipeState>()),
      loop_(std::make_shared<PipelineLoop>("MulticastSourcePipeline")) {
  KVLOGI(kLogTag, "Create Multicast source pipeline");
}

MulticastSourcePipeline::~MulticastSourcePipeline() {
  auto state = state_;
  loop_->Shutdown([state] {
    state->send_node.reset();
    state->pipe.reset();
  });
}

void MulticastSourcePipeline::RunInThisThread(const std::function<void()>& task) { loop_->RunInThisThread(task); }

void MulticastSourcePipeline::SetSource(std::shared_ptr<IVideoSource> source) { source_ = std::move(source); }

std::shared_ptr<IVideoSource> MulticastSourcePipeline::GetSource() const { return source_; }

nlohmann::json MulticastSourcePipeline::Init(const vexa::v1::Context& context) {
  if (!info_.is_null()) return info_;
  const std::string local_ip = context.GetLocalIp();
  auto udc = context.GetUdc();
  if (!udc) {
    KVLOGE(kLogTag, "Multicast pipeline not initialised: the session has no data channel");
    return nullptr;
  }
  auto state = state_;
  uint16_t port = 0;
  std::pair<std::string, uint16_t> group;
  const auto endpoints = endpoints_;
  auto& io = loop_->Io();
  RunInThisThread([state, endpoints, &io, &local_ip, &port, &group] {
    auto node = std::make_shared<MulticastSendNode>(io, endpoints);
    port = node->Bind(local_ip);
    group = node->GetMulticastEndpoint();
    if (port != 0) state->send_node = std::move(node);
  });
  if (port == 0) {
    KVLOGE(kLogTag, "Multicast pipeline not initialised: bind at {} failed", local_ip);
    return nullptr;
  }
  KVLOGI(kLogTag, "Video bind at {}", port);
  auto pipe = udc->CreateBasePipe(0, "video.multicast", vexa::v1::Requirement{false, 3, -1}, loop_->Io());
  if (!pipe) {
    KVLOGE(kLogTag, "Multicast pipeline not initialised: no pipe");
    RunInThisThread([state] { state->send_node.reset(); });
    return nullptr;
  }
  RunInThisThread([state, &pipe] { state->pipe = std::move(pipe); });
  info_ = nlohmann::json{{"multicastSourcePort", port}, {"multicastIp", group.first}, {"multicastPort", group.second}};
  return info_;
}

bool MulticastSourcePipeline::Setup(const nlohmann::json&) { return true; }

void MulticastSourcePipeline::SetupPipe(uint32_t conv) {
  auto& state = *state_;
  auto& pipe = *state.pipe;
  pipe.ClearNodes();
  pipe.AppendNode<vexa::v1::CustomPacketPipeNode<VideoPacket, true>>("Video packet");
  pipe.AppendNode<vexa::v1::KcpPipeNode>(loop_->Io(), conv);
  pipe.AppendNode(state.send_node);
  KVLOGI(kLogTag, "Setup pipe: {}, conv = {}", pipe.GetNodesName(), conv);
}

nlohmann::json MulticastSourcePipeline::Prepare() {
  auto state = state_;
  bool ready = false;
  uint32_t conv = 0;
  RunInThisThread([this, state, &ready, &conv] {
    if (!state->pipe || !state->send_node) return;
    conv = state->send_node->Reset();
    SetupPipe(conv);
    ready = true;
  });
  if (!ready) {
    KVLOGE(kLogTag, "Multicast pipeline not prepared: not initialised");
    return nullptr;
  }
  return nlohmann::json{{"auth_code", conv}};
}

void MulticastSourcePipeline::AddMember(const std::string& session_id, const std::string& member_id) {
  auto state = state_;
  RunInThisThread([state, &session_id, &member_id] { state->members.push_back(Member{session_id, member_id, 0, false}); });
}

std::vector<MulticastSourcePipeline::Member> MulticastSourcePipeline::Members() {
  std::vector<Member> out;
  auto state = state_;
  RunInThisThread([state, &out] { out = state->members; });
  return out;
}

void MulticastSourcePipeline::Start(const std::string& session_id) {
  auto state = state_;
  RunInThisThread([this, state, &session_id] {
    bool all = true;
    for (auto& m : state->members) {
      if (m.sessionId == session_id) m.started = true;
      all = all && m.started;
    }
    if (all) StartStream();
  });
}

void MulticastSourcePipeline::StartStream() {
  auto state = state_;
  if (state->streaming) return;
  KVLOGI(kLogTag, "Start Multicast source pipeline");
  if (!source_) {
    KVLOGE(kLogTag, "Start Multicast source pipeline without a source");
    return;
  }
  std::vector<std::string> ids;
  for (const auto& m : state->members) ids.push_back(m.memberId);
  if (state->send_node) state->send_node->SetMembers(ids);
  state->streaming = true;
  std::weak_ptr<PipelineLoop> weak_loop = loop_;
  source_->SetOutput(
      [weak_loop, state](const IVideoSource::VideoData& frame) {
        auto loop = weak_loop.lock();
        if (!loop) return false;
        bool taken = false;
        loop->RunInThisThread([&] {
          if (!state->pipe || !state->streaming) return;
          for (const auto& m : state->members) {
            if (m.bufferCount > static_cast<uint32_t>(state->threshold)) return;
          }
          nlohmann::json meta{{"timestamp", frame.timestamp}};
          state->frame.assign(frame.data, frame.data + frame.size);
          taken = state->pipe->TrySend(state->frame, meta);
        });
        return taken;
      },
      [](const IVideoSource::CursorData&) {});
  source_->Start();
}

void MulticastSourcePipeline::Stop(const std::string& session_id) {
  auto state = state_;
  bool empty = false;
  RunInThisThread([state, &session_id, &empty] {
    for (auto it = state->members.begin(); it != state->members.end(); ++it) {
      if (it->sessionId != session_id) continue;
      if (state->send_node) state->send_node->RemoveMember(it->memberId);
      state->members.erase(it);
      break;
    }
    empty = state->members.empty();
  });
  if (empty) StopStream();
}

void MulticastSourcePipeline::StopStream() {
  KVLOGI(kLogTag, "Stop Multicast source pipeline");
  if (source_) {
    source_->Stop();
    source_->SetOutput(nullptr, nullptr);
    source_.reset();
  }
  auto state = state_;
  RunInThisThread([state] {
    state->streaming = false;
    for (auto& m : state->members) m.bufferCount = 0;
    if (state->pipe) state->pipe->ClearNodes();
    std::vector<uint8_t>().swap(state->frame);
  });
}

void MulticastSourcePipeline::FeedbackServerBufferCount(const std::string& session_id, uint32_t count) {
  auto state = state_;
  RunInThisThread([state, &session_id, count] {
    for (auto& m : state->members) {
      if (m.sessionId == session_id) m.bufferCount = count;
    }
  });
}

void MulticastSourcePipeline::SetBufferCountThreshold(int32_t threshold) {
  auto state = state_;
  RunInThisThread([state, threshold] { state->threshold = threshold; });
}

}  // namespace video
}  // namespace vexa
