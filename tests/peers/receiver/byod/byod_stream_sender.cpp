#include "receiver/byod_stream_sender.h"

#include <algorithm>
#include <future>
#include <utility>

#include <asio/post.hpp>

#include "byod/common/byod_packet.h"
#include "byod/common/truncate_packet_pipe_node.h"
#include "vexa/data/pipe_node/crypto_pipe_node.h"
#include "vexa/data/pipe_node/custom_packet_pipe_node.h"
#include "vexa/data/pipe_node/fec_pipe_node.h"
#include "vexa/data/pipe_node/kcp_pipe_node.h"
#include "vexa/data/pipe_node/linked_pipe_node.h"
#include "vexa/data/pipe_node/sequence_analyzer_pipe_node.h"
#include "vexa/data/pipe_node/sequence_pipe_node.h"
#include "vexa/data/pipe_node/stream_split_pipe_node.h"
#include "vexa/network/line/requirement.h"
#include "vexa/network/udc/base_pipe.h"
#include "vexa/network/udc/i_unified_data_channel.h"

namespace testpeer {
namespace {

using PacketNode = vexa::v1::CustomPacketPipeNode<vexa::byod::ByodPacket, true>;

// The packet node, letting bytes marked "raw" pass without a header.
class SenderPacketNode : public PacketNode {
 public:
  using PacketNode::PacketNode;
  void Pack(const std::vector<uint8_t>& data, nlohmann::json&& meta) override {
    if (meta.contains("raw")) {
      if (next_) next_->Pack(data, std::move(meta));
      return;
    }
    PacketNode::Pack(data, std::move(meta));
  }
};

// Cuts packed bytes into chunks of the given sizes, in turn.
class ChunkNode : public vexa::v1::LinkedPipeNode {
 public:
  std::string GetName() const override { return "Chunks"; }
  void Pack(const std::vector<uint8_t>& data, nlohmann::json&& meta) override {
    if (!next_) return;
    if (sizes.empty()) {
      next_->Pack(data, std::move(meta));
      return;
    }
    size_t at = 0;
    while (at < data.size()) {
      const size_t n = std::min(std::max<size_t>(sizes[turn++ % sizes.size()], 1), data.size() - at);
      next_->Pack(std::vector<uint8_t>(data.begin() + static_cast<std::ptrdiff_t>(at),
                                       data.begin() + static_cast<std::ptrdiff_t>(at + n)),
                  nlohmann::json(meta));
      at += n;
    }
  }
  void Unpack(std::vector<uint8_t>&& data, nlohmann::json&& meta) override {
    if (prior_) prior_->Unpack(std::move(data), std::move(meta));
  }
  std::vector<size_t> sizes;
  size_t turn = 0;
};

}  // namespace

struct ByodStreamSender::Pipe {
  std::unique_ptr<vexa::v1::BasePipe> pipe;
  std::shared_ptr<ChunkNode> chunks;
  uint32_t pid = 0;
  uint16_t port = 0;
  std::string nodes;
};

ByodStreamSender::ByodStreamSender() : guard_(asio::make_work_guard(io_)) {
  thread_ = std::thread([this] { io_.run(); });
}

ByodStreamSender::~ByodStreamSender() {
  Close();
  guard_.reset();
  thread_.join();
}

void ByodStreamSender::RunOnLoop(const std::function<void()>& task) {
  std::promise<void> done;
  asio::post(io_, [&] {
    task();
    done.set_value();
  });
  done.get_future().wait();
}

nlohmann::json ByodStreamSender::Open(const vexa::v1::Context& context, bool udc, bool camera, bool mic) {
  nlohmann::json keys = nlohmann::json::object();
  auto factory = context.GetUdc();
  if (!factory) return keys;
  context_ = context;
  udc_ = udc;
  auto make = [&](Stream stream) -> std::unique_ptr<Pipe> {
    auto out = std::make_unique<Pipe>();
    if (udc) {
      out->pipe = factory->CreateBasePipe(0, stream == Stream::kCamera ? "camera" : "mic",
                                          vexa::v1::Requirement{false, 3, -1}, io_);
      if (out->pipe) out->pid = out->pipe->GetPid();
    } else {
      auto server = factory->CreatePipeWithTcpServer(io_);
      out->pipe = std::move(server.first);
      out->port = server.second;
    }
    if (!out->pipe) return nullptr;
    return out;
  };
  std::unique_ptr<Pipe> cameraPipe = camera ? make(Stream::kCamera) : nullptr;
  std::unique_ptr<Pipe> micPipe = mic ? make(Stream::kMic) : nullptr;
  if (cameraPipe) keys[udc ? "dataPid" : "dataPort"] = udc ? cameraPipe->pid : cameraPipe->port;
  if (micPipe) keys[udc ? "micDataPid" : "micDataPort"] = udc ? micPipe->pid : micPipe->port;
  auto holder = std::make_shared<std::pair<std::unique_ptr<Pipe>, std::unique_ptr<Pipe>>>(std::move(cameraPipe),
                                                                                       std::move(micPipe));
  RunOnLoop([this, holder] {
    camera_ = std::move(holder->first);
    mic_ = std::move(holder->second);
    if (camera_) Build(*camera_, Stream::kCamera);
    if (mic_) Build(*mic_, Stream::kMic);
  });
  return keys;
}

void ByodStreamSender::Build(Pipe& p, Stream stream) {
  auto& pipe = *p.pipe;
  const bool crypto = context_.CheckFeature("crypto");
  const auto cipher = context_.GetCipher();
  p.chunks = std::make_shared<ChunkNode>();
  if (stream == Stream::kCamera) {
    pipe.AppendNode<SenderPacketNode>("ByodCameraSinkPacket");
    if (crypto) pipe.AppendNode<vexa::v1::CryptoPipeNode>(cipher, false);
    if (udc_) {
      pipe.AppendNode<vexa::v1::SequenceAnalyzerPipeNode>("ByodCamera", std::chrono::seconds(5), 0u);
      pipe.AppendNode<vexa::v1::SequencePipeNode>(0u);
      pipe.AppendNode<vexa::v1::StreamSplitPipeNode<4>>();
      pipe.AppendNode(p.chunks);
      pipe.AppendNode<vexa::v1::KcpPipeNode>(pipe.GetIoContext(), 1u);
    } else {
      if (context_.CheckFeature("stream_split")) pipe.AppendNode<vexa::v1::StreamSplitPipeNode<4>>();
      pipe.AppendNode(p.chunks);
    }
  } else {
    pipe.AppendNode<SenderPacketNode>("ByodMicSinkPacket");
    if (udc_) {
      if (crypto) pipe.AppendNode<vexa::v1::CryptoPipeNode>(cipher, true);
      pipe.AppendNode<vexa::v1::SequenceAnalyzerPipeNode>("ByodMic", std::chrono::seconds(5), 0u);
      pipe.AppendNode<vexa::v1::SequencePipeNode>(0u);
      pipe.AppendNode<vexa::byod::TruncatePacketPipeNode>();
      pipe.AppendNode<vexa::v1::FecPipeNode>();
      pipe.AppendNode<vexa::v1::LossrateEvaluatorPipeNode>();
      pipe.AppendNode<vexa::v1::FecSequencePipeNode>();
    } else {
      if (crypto) pipe.AppendNode<vexa::v1::CryptoPipeNode>(cipher, false);
      if (context_.CheckFeature("stream_split")) pipe.AppendNode<vexa::v1::StreamSplitPipeNode<4>>();
      pipe.AppendNode(p.chunks);
    }
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    p.nodes = pipe.GetNodesName();
  }
  // Receiving lets feedback (FEC's k requests, KCP's acknowledgements) reach the nodes.
  pipe.Recv([this](std::vector<uint8_t>&&, const nlohmann::json&) {
    std::lock_guard<std::mutex> lock(mutex_);
    ++received_;
  });
}

void ByodStreamSender::Close() {
  RunOnLoop([this] {
    camera_.reset();
    mic_.reset();
  });
}

ByodStreamSender::Pipe& ByodStreamSender::Get(Stream stream) {
  return stream == Stream::kCamera ? *camera_ : *mic_;
}

const ByodStreamSender::Pipe& ByodStreamSender::Get(Stream stream) const {
  return stream == Stream::kCamera ? *camera_ : *mic_;
}

void ByodStreamSender::SetChunks(Stream stream, std::vector<size_t> sizes) {
  RunOnLoop([&] {
    auto& slot = stream == Stream::kCamera ? camera_ : mic_;
    if (slot) {
      slot->chunks->sizes = std::move(sizes);
      slot->chunks->turn = 0;
    }
  });
}

void ByodStreamSender::SendPacket(Stream stream, const std::vector<uint8_t>& payload, uint16_t seq,
                                  uint8_t deviceType, uint64_t deviceId, uint64_t timestamp) {
  const nlohmann::json meta = {
      {"deviceSessionSeq", seq}, {"deviceType", deviceType}, {"deviceId", deviceId}, {"timestamp", timestamp}};
  RunOnLoop([&] {
    auto& slot = stream == Stream::kCamera ? camera_ : mic_;
    if (slot) slot->pipe->ForceSend(payload, meta);
  });
}

void ByodStreamSender::SendRaw(Stream stream, const std::vector<uint8_t>& bytes) {
  RunOnLoop([&] {
    auto& slot = stream == Stream::kCamera ? camera_ : mic_;
    if (slot) slot->pipe->ForceSend(bytes, nlohmann::json{{"raw", true}});
  });
}

std::string ByodStreamSender::NodesName(Stream stream) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto& slot = stream == Stream::kCamera ? camera_ : mic_;
  return slot ? slot->nodes : "";
}

uint32_t ByodStreamSender::Pid(Stream stream) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto& slot = stream == Stream::kCamera ? camera_ : mic_;
  return slot ? slot->pid : 0;
}

uint16_t ByodStreamSender::Port(Stream stream) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto& slot = stream == Stream::kCamera ? camera_ : mic_;
  return slot ? slot->port : 0;
}

size_t ByodStreamSender::Received() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return received_;
}

}  // namespace testpeer
