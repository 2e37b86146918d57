#include "receiver/mirror_video_data_end.h"

#include <algorithm>
#include <fstream>
#include <future>
#include <utility>

#include <asio/post.hpp>
#include <nlohmann/json.hpp>

#include "mirror_video/data/capability_packet.h"
#include "mirror_video/data/config_helper.h"
#include "mirror_video/data/cursor_packet.h"
#include "mirror_video/data/pipe_node/cursor_size_optimize_pipe_node.h"
#include "mirror_video/data/traversal.h"
#include "mirror_video/data/video_packet.h"
#include "platform/json_integer.h"
#include "vexa/executor/executor.h"
#include "vexa/executor/work_unit.h"
#include "vexa/data/pipe_node/crypto_pipe_node.h"
#include "vexa/data/pipe_node/custom_packet_pipe_node.h"
#include "vexa/data/pipe_node/fragment_pipe_node.h"
#include "vexa/data/pipe_node/kcp_pipe_node.h"
#include "vexa/data/pipe_node/linked_pipe_node.h"
#include "vexa/data/pipe_node/sequence_pipe_node.h"
#include "vexa/data/pipe_node/stream_split_pipe_node.h"
#include "vexa/data/pipe_node/timestamp_pipe_node.h"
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

// Nearest the line: counts traversal datagrams that were not held back.
// Closed, it passes nothing up: a UDP chain has no conversation to feed yet.
class MirrorVideoDataEnd::LineProbe : public vexa::v1::LinkedPipeNode {
 public:
  LineProbe(MirrorVideoDataEnd& owner, bool open) : owner_(owner), open_(open) {}
  std::string GetName() const override { return "Line probe"; }
  void Pack(const std::vector<uint8_t>& data, nlohmann::json&& meta) override {
    if (next_) next_->Pack(data, std::move(meta));
  }
  void Unpack(std::vector<uint8_t>&& data, nlohmann::json&& meta) override {
    static const std::string kMagic = "MIRROR_VIDEO";
    if (data.size() == vexa::video::Traversal::kDatagramSize && std::equal(kMagic.begin(), kMagic.end(), data.begin())) {
      std::lock_guard<std::mutex> lock(owner_.mutex_);
      ++owner_.traversal_datagrams_;
    }
    if (open_ && prior_) prior_->Unpack(std::move(data), std::move(meta));
  }

 private:
  MirrorVideoDataEnd& owner_;
  const bool open_;
};

MirrorVideoDataEnd::Kind MirrorVideoDataEnd::ChooseKind(const vexa::v1::Context& context) {
  vexa::video::ConfigHelper config;
  config.SetLocalConfigInfo(context.GetLocalConfigInfo());
  config.SetRemoteConfigInfo(context.GetRemoteConfigInfo());
  bool tcp_preferred = false;
  try {
    tcp_preferred = config.IsTcpEnabled() && config.IsTcpFirst();
  } catch (const nlohmann::json::exception&) {
  }
  if (context.CheckFeature("udc")) return Kind::kUdc;
  if (context.CheckFeature("pipeline_priority_v2") && tcp_preferred) return Kind::kTcp;
  if (context.CheckFeature("udp")) return Kind::kUdp;
  return Kind::kTcp;
}

MirrorVideoDataEnd::MirrorVideoDataEnd(std::string id, std::string partnerId, std::vector<std::string> features)
    : id_(std::move(id)),
      partner_id_(std::move(partnerId)),
      features_(std::move(features)),
      guard_(asio::make_work_guard(io_)) {
  // Spins between datagrams as the client's KCP loops do, so the peer's end
  // of a conversation is not what paces it.
  thread_ = std::thread([this] { vexa::WorkUnit::RunLoop(io_, std::chrono::microseconds(50), ending_); });
}

MirrorVideoDataEnd::~MirrorVideoDataEnd() {
  ReleaseLines();
  RunOnLoop([this] {
    pipe_.reset();
    cursor_pipe_.reset();
  });
  ending_ = true;
  guard_.reset();
  thread_.join();
}

void MirrorVideoDataEnd::HoldLines() {
  auto hold = std::make_shared<std::promise<void>>();
  std::shared_future<void> released = hold->get_future().share();
  vexa::v1::Executor* executor = nullptr;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (hold_ || executor_ == nullptr) return;
    hold_ = hold;
    executor = executor_;
  }
  executor->IoPost("receiver mirror video hold", [released] { released.wait(); });
}

void MirrorVideoDataEnd::ReleaseLines() {
  std::shared_ptr<std::promise<void>> hold;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    hold = std::move(hold_);
  }
  if (hold) hold->set_value();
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
  const Kind kind = ChooseKind(context);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    contexts_.push_back(context);
    kind_ = kind;
  }
  auto udc = context.GetUdc();
  const auto cipher = context.GetCipher();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    executor_ = vexa::v1::Executor::Current();
  }
  if (!udc) return "{}";
  std::pair<std::unique_ptr<vexa::v1::BasePipe>, uint16_t> server;
  if (kind == Kind::kTcp) {
    server = udc->CreatePipeWithTcpServer(io_);
  } else if (kind == Kind::kUdp) {
    server = udc->CreatePipeWithUdpServer(std::make_unique<vexa::video::Traversal>(), io_);
  }
  auto pipe = std::make_shared<std::unique_ptr<vexa::v1::BasePipe>>(std::move(server.first));
  RunOnLoop([this, pipe, cipher, context] {
    context_ = context;
    cipher_ = cipher;
    conv_ = 0;
    cursor_pipe_.reset();
    pipe_ = std::move(*pipe);
    if (!pipe_) return;
    BuildChain();
    pipe_->Recv([this](std::vector<uint8_t>&& data, const nlohmann::json& meta) { OnFrame(std::move(data), meta); });
  });
  if (kind == Kind::kUdc || server.second == 0) return "{}";
  {
    std::lock_guard<std::mutex> lock(mutex_);
    port_ = server.second;
  }
  return nlohmann::json{{"dataPort", server.second}}.dump();
}

void MirrorVideoDataEnd::BuildChain() {
  Kind kind;
  bool reliable;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    kind = kind_;
    reliable = reliable_;
  }
  pipe_->ClearNodes();
  if (kind == Kind::kUdc) {
    if (context_.CheckFeature("dynamic_capability")) {
      pipe_->AppendNode<vexa::v1::CustomPacketPipeNode<vexa::video::CapabilityPacket, true>>("capability");
    }
    if (context_.CheckFeature("crypto")) pipe_->AppendNode<vexa::v1::CryptoPipeNode>(cipher_, false);
    pipe_->AppendNode<WireProbe>(*this);
    pipe_->AppendNode<vexa::v1::TimestampPipeNode>();
    pipe_->AppendNode<vexa::v1::SequencePipeNode>(0);
    if (!reliable) {
      pipe_->AppendNode<vexa::v1::StreamSplitPipeNode<4>>();
      pipe_->AppendNode<vexa::v1::KcpPipeNode>(io_, 1);
    }
    return;
  }
  if (!cipher_.method.empty()) pipe_->AppendNode<vexa::v1::CryptoPipeNode>(cipher_, false);
  pipe_->AppendNode<WireProbe>(*this);
  if (kind == Kind::kUdp) {
    pipe_->AppendNode<vexa::v1::CustomPacketPipeNode<vexa::video::VideoPacket, true>>("Video Packet");
    if (conv_ != 0) pipe_->AppendNode<vexa::v1::KcpPipeNode>(io_, conv_);
    pipe_->AppendNode<LineProbe>(*this, conv_ != 0);
    return;
  }
  pipe_->AppendNode<vexa::v1::CustomPacketPipeNode<vexa::video::VideoPacket, true>>("Video packet");
}

void MirrorVideoDataEnd::RestartChain(const nlohmann::json& request) {
  const Kind kind = GetKind();
  if (kind == Kind::kUdp) {
    const auto code = request.is_object() && request.contains("authCode")
                          ? platform::JsonInteger<uint32_t>(request["authCode"])
                          : std::nullopt;
    RunOnLoop([this, code] {
      conv_ = code ? *code : 0;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        conversations_.push_back(conv_);
      }
      if (pipe_) BuildChain();
    });
    return;
  }
  if (kind != Kind::kUdc) {
    RunOnLoop([this] {
      if (pipe_) BuildChain();
    });
    return;
  }
  // UDC: the pipes of this start cycle.
  vexa::v1::Context context;
  RunOnLoop([this, &context] { context = context_; });
  auto udc = context.GetUdc();
  if (!udc || !request.is_object()) return;
  const auto data_pid = request.contains("dataPid") ? platform::JsonInteger<uint32_t>(request["dataPid"]) : std::nullopt;
  const auto cursor_pid =
      request.contains("cursorPid") ? platform::JsonInteger<uint32_t>(request["cursorPid"]) : std::nullopt;
  vexa::video::ConfigHelper config;
  config.SetLocalConfigInfo(context.GetLocalConfigInfo());
  config.SetRemoteConfigInfo(context.GetRemoteConfigInfo());
  bool tcp_preferred = false;
  try {
    tcp_preferred = config.IsTcpEnabled() && config.IsTcpFirst();
  } catch (const nlohmann::json::exception&) {
  }
  const bool udp = context.CheckFeature("udp");
  const bool reliable = context.CheckFeature("pipeline_priority_v2") && tcp_preferred ? true : !udp;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    reliable_ = reliable;
  }
  std::unique_ptr<vexa::v1::BasePipe> video, cursor;
  vexa::v1::Executor* executor;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    executor = executor_;
  }
  if (executor == nullptr) return;
  // Pipes are made on the session's executor.
  executor->Exec("receiver mirror video pipes", [&] {
    if (data_pid) video = udc->CreateBasePipe(*data_pid, "video", vexa::v1::Requirement{reliable, 3, -1}, io_);
    if (cursor_pid) cursor = udc->CreateBasePipe(*cursor_pid, "cursor", vexa::v1::Requirement{false, 3, -1}, io_);
  });
  RunOnLoop([this, &video, &cursor] {
    pipe_ = std::move(video);
    if (pipe_) {
      BuildChain();
      pipe_->Recv([this](std::vector<uint8_t>&& data, const nlohmann::json& meta) { OnFrame(std::move(data), meta); });
    }
    cursor_pipe_ = std::move(cursor);
    if (cursor_pipe_) {
      if (context_.CheckFeature("cursor_size_optimize")) {
        cursor_pipe_->AppendNode<vexa::video::CursorSizeOptimizePipeNode>();
      }
      cursor_pipe_->AppendNode<vexa::v1::CustomPacketPipeNode<vexa::video::CursorPacket, true>>("video_cursor");
      cursor_pipe_->AppendNode<vexa::v1::CryptoPipeNode>(cipher_, true);
      cursor_pipe_->AppendNode<vexa::v1::FragmentPipeNode>(1400);
      cursor_pipe_->Recv(
          [this](std::vector<uint8_t>&& data, const nlohmann::json& meta) { OnCursor(std::move(data), meta); });
    }
  });
}

void MirrorVideoDataEnd::Stop(const std::string&) {
  RunOnLoop([this] {
    pipe_.reset();
    cursor_pipe_.reset();
  });
}

void MirrorVideoDataEnd::OnCursor(std::vector<uint8_t>&& data, const nlohmann::json& meta) {
  std::lock_guard<std::mutex> lock(mutex_);
  cursors_.push_back(Cursor{meta, std::move(data)});
}

MirrorVideoDataEnd::Kind MirrorVideoDataEnd::GetKind() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return kind_;
}

std::vector<uint32_t> MirrorVideoDataEnd::Conversations() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return conversations_;
}

size_t MirrorVideoDataEnd::TraversalDatagrams() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return traversal_datagrams_;
}

std::vector<MirrorVideoDataEnd::Cursor> MirrorVideoDataEnd::Cursors() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return cursors_;
}

bool MirrorVideoDataEnd::Reliable() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return reliable_;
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
  if (meta.contains("capabilityId") && meta["capabilityId"].is_number_integer()) {
    frame.capability_id = meta["capabilityId"].get<int64_t>();
  }
  {
    // Only this thread adds frames, so the count holds until the frame is kept.
    std::lock_guard<std::mutex> lock(mutex_);
    if (frames_.size() < wire_sizes_.size()) frame.wire_size = wire_sizes_[frames_.size()];
  }
  {
    // Its own lock, so that readers are not held up by the hook.
    std::lock_guard<std::mutex> lock(hook_mutex_);
    if (frame_hook_) {
      frame.bytes = std::move(data);
      frame_hook_(frame);
      data = std::move(frame.bytes);
      frame.bytes.clear();
    }
  }
  std::lock_guard<std::mutex> lock(mutex_);
  if (!dump_path_.empty()) {
    std::ofstream out(dump_path_, std::ios::binary | std::ios::app);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
  }
  if (keep_bytes_) frame.bytes = std::move(data);
  frames_.push_back(std::move(frame));
}

void MirrorVideoDataEnd::SetFrameHook(FrameHook hook) {
  std::lock_guard<std::mutex> lock(hook_mutex_);
  frame_hook_ = std::move(hook);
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
