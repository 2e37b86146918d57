#include "receiver/mirror_video_data_end.h"

#include <fstream>
#include <future>
#include <utility>

#include <asio/post.hpp>
#include <nlohmann/json.hpp>

#include "mirror_video/data/video_packet.h"
#include "vexa/data/pipe_node/crypto_pipe_node.h"
#include "vexa/data/pipe_node/custom_packet_pipe_node.h"
#include "vexa/data/pipe_node/linked_pipe_node.h"
#include "vexa/network/udc/base_pipe.h"
#include "vexa/network/udc/i_unified_data_channel.h"

namespace testpeer {

// Between the crypto and the packet node: sees each body as it travelled.
class MirrorVideoDataEnd::WireProbe : public vexa::v1::LinkedPipeNode {
 public:
  explicit WireProbe(MirrorVideoDataEnd& owner) : owner_(owner) {}
  std::string GetName() const override { return "Wire probe"; }
  void Pack(const std::vector<uint8_t>& data, nlohmann::json&& meta) override {
    if (next_) next_->Pack(data, std::move(meta));
  }
  void Unpack(std::vector<uint8_t>&& data, nlohmann::json&& meta) override {
    owner_.OnWireBody(data.size());
    if (prior_) prior_->Unpack(std::move(data), std::move(meta));
  }

 private:
  MirrorVideoDataEnd& owner_;
};

MirrorVideoDataEnd::MirrorVideoDataEnd(std::string id, std::string partnerId, std::vector<std::string> features)
    : id_(std::move(id)),
      partner_id_(std::move(partnerId)),
      features_(std::move(features)),
      guard_(asio::make_work_guard(io_)) {
  thread_ = std::thread([this] { io_.run(); });
}

MirrorVideoDataEnd::~MirrorVideoDataEnd() {
  RunOnLoop([this] { pipe_.reset(); });
  guard_.reset();
  thread_.join();
}

void MirrorVideoDataEnd::RunOnLoop(const std::function<void()>& task) {
  std::promise<void> done;
  asio::post(io_, [&] {
    task();
    done.set_value();
  });
  done.get_future().wait();
}

std::string MirrorVideoDataEnd::Launch(const std::string&, const vexa::v1::Context& context, const std::string&) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    contexts_.push_back(context);
  }
  auto udc = context.GetUdc();
  if (!udc) return "{}";
  auto server = udc->CreatePipeWithTcpServer(io_);
  if (!server.first) return "{}";
  const auto cipher = context.GetCipher();
  auto pipe = std::make_shared<std::unique_ptr<vexa::v1::BasePipe>>(std::move(server.first));
  RunOnLoop([this, pipe, cipher] {
    pipe_ = std::move(*pipe);
    cipher_ = cipher;
    BuildChain();
    pipe_->Recv([this](std::vector<uint8_t>&& data, const nlohmann::json& meta) { OnFrame(std::move(data), meta); });
  });
  {
    std::lock_guard<std::mutex> lock(mutex_);
    port_ = server.second;
  }
  return nlohmann::json{{"dataPort", server.second}}.dump();
}

void MirrorVideoDataEnd::BuildChain() {
  pipe_->ClearNodes();
  if (!cipher_.method.empty()) pipe_->AppendNode<vexa::v1::CryptoPipeNode>(cipher_, false);
  pipe_->AppendNode<WireProbe>(*this);
  pipe_->AppendNode<vexa::v1::CustomPacketPipeNode<vexa::video::VideoPacket, true>>("Video packet");
}

void MirrorVideoDataEnd::RestartChain() {
  RunOnLoop([this] {
    if (pipe_) BuildChain();
  });
}

void MirrorVideoDataEnd::Stop(const std::string&) {
  RunOnLoop([this] { pipe_.reset(); });
}

void MirrorVideoDataEnd::OnWireBody(size_t size) {
  std::lock_guard<std::mutex> lock(mutex_);
  wire_sizes_.push_back(size);
}

void MirrorVideoDataEnd::OnFrame(std::vector<uint8_t>&& data, const nlohmann::json& meta) {
  Frame frame;
  frame.arrival = std::chrono::steady_clock::now();
  frame.seq = meta.value("seq", 0u);
  frame.timestamp = meta.value("timestamp", uint64_t{0});
  std::lock_guard<std::mutex> lock(mutex_);
  if (frames_.size() < wire_sizes_.size()) frame.wire_size = wire_sizes_[frames_.size()];
  if (!dump_path_.empty()) {
    std::ofstream out(dump_path_, std::ios::binary | std::ios::app);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
  }
  if (keep_bytes_) frame.bytes = std::move(data);
  frames_.push_back(std::move(frame));
}

void MirrorVideoDataEnd::SetKeepBytes(bool keep) {
  std::lock_guard<std::mutex> lock(mutex_);
  keep_bytes_ = keep;
}

void MirrorVideoDataEnd::SetDumpPath(const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  dump_path_ = path;
}

std::vector<MirrorVideoDataEnd::Frame> MirrorVideoDataEnd::Frames() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return frames_;
}

std::vector<MirrorVideoDataEnd::Frame> MirrorVideoDataEnd::FramesFrom(size_t first) const {
  std::lock_guard<std::mutex> lock(mutex_);
  if (first >= frames_.size()) return {};
  return std::vector<Frame>(frames_.begin() + static_cast<std::ptrdiff_t>(first), frames_.end());
}

size_t MirrorVideoDataEnd::FrameCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return frames_.size();
}

uint16_t MirrorVideoDataEnd::DataPort() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return port_;
}

std::vector<vexa::v1::Context> MirrorVideoDataEnd::Contexts() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return contexts_;
}

}  // namespace testpeer
