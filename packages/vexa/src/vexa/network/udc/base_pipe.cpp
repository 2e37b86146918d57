#include "vexa/network/udc/base_pipe.h"

#include <asio/io_context.hpp>
#include <asio/post.hpp>
#include <nlohmann/json.hpp>

#include "vexa/data/pipe_node/output_pipe_node.h"
#include "vexa/network/station/port_proxy.h"

namespace vexa {
namespace v1 {

namespace {
const auto kNothing = std::make_shared<const std::function<void()>>([] {});
}

// Keeps every node of the chain alive while a call of the pipe runs, since a
// handler or notification may destroy the pipe under it.
class BasePipe::Scope {
 public:
  explicit Scope(BasePipe* pipe)
      : pipe_(pipe), alive_(pipe->Guard<bool>([] { return true; })), depth_(pipe->depth_), chain_(pipe->Chain()) {
    ++*depth_;
  }
  ~Scope() {
    if (--*depth_ > 0 || alive_()) return;
    // The pipe died under this call: break the links it left, nodes added
    // meanwhile included.
    std::vector<std::shared_ptr<IPipeNode>> nodes = chain_;
    for (auto node = chain_.front()->GetNext(); node; node = node->GetNext()) nodes.push_back(node);
    for (auto& node : nodes) {
      node->SetPrior(nullptr);
      node->SetNext(nullptr);
    }
  }
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;

  bool Alive() { return alive_(); }

 private:
  BasePipe* pipe_;
  std::function<bool()> alive_;
  std::shared_ptr<int> depth_;
  std::vector<std::shared_ptr<IPipeNode>> chain_;
};

// Gathers the tail's buffers while it lives; the outermost one hands them
// to the port when it ends, unless the pipe died meanwhile.
class BasePipe::Batching {
 public:
  Batching(BasePipe* pipe, Scope& scope) : pipe_(pipe), scope_(scope) { ++pipe_->batching_; }
  ~Batching() {
    if (!scope_.Alive()) return;
    if (--pipe_->batching_ == 0) pipe_->FlushBatch();
  }
  Batching(const Batching&) = delete;
  Batching& operator=(const Batching&) = delete;

 private:
  BasePipe* pipe_;
  Scope& scope_;
};

BasePipe::BasePipe(std::shared_ptr<PortProxy> port, bool fireAndForget)
    : port_(std::move(port)),
      head_(std::make_shared<OutputPipeNode>()),
      tail_(std::make_shared<OutputPipeNode>()),
      idle_notify_(kNothing),
      depth_(std::make_shared<int>(0)) {
  tail_->SetOutput(Guard([this, fireAndForget](const std::vector<uint8_t>& data, const nlohmann::json&,
                                               OutputPipeNode::Done done) {
    OnPortOutput(data, std::move(done), fireAndForget);
  }));
  // A header and a body packed apart go into the batch as they are, one copy.
  tail_->SetPiecesOutput(Guard([this, fireAndForget](const PackPiece* pieces, size_t count, const nlohmann::json&,
                                                     OutputPipeNode::Done done) {
    OnPortPieces(pieces, count, std::move(done), fireAndForget);
  }));
  // Received messages reach the handler with their own bytes, no copy.
  head_->SetOwnedOutput(
      Guard([this](std::vector<uint8_t>&& data, const nlohmann::json& meta, OutputPipeNode::Done done) {
        OnUserOutput(std::move(data), meta, std::move(done));
      }));
  tail_->SetWindow(kTailWindow, kTailBusyWindow);
  head_->SetNext(tail_);
  tail_->SetPrior(head_);
}

BasePipe::~BasePipe() {
  // Destroyed from inside a send: what the tail gave the port still goes.
  if (!batch_.Empty()) port_->SendBatch(std::move(batch_), this, nullptr);
  if (*depth_ == 0) {
    ClearNodes();
    head_->SetNext(nullptr);
    tail_->SetPrior(nullptr);
  }
  recv_handler_.reset();
  idle_notify_.reset();
  tail_.reset();
  head_.reset();
  port_.reset();
}

asio::io_context& BasePipe::GetIoContext() const { return port_->GetIoContext(); }

uint32_t BasePipe::GetPid() const { return port_->GetPid(); }

Requirement BasePipe::GetRequirement() const { return port_->GetRequirement(); }

BasePipe* BasePipe::AppendNode(std::shared_ptr<IPipeNode> node) {
  auto prior = tail_->GetPrior();
  node->SetPrior(prior);
  prior->SetNext(node);
  node->SetNext(tail_);
  tail_->SetPrior(node);
  return this;
}

void BasePipe::ClearNodes() {
  for (auto node = head_->GetNext(); node; node = node->GetNext()) node->SetPrior(nullptr);
  head_->SetNext(tail_);
  tail_->SetPrior(head_);
}

std::string BasePipe::GetNodesName() const {
  std::string name = "Head<-->";
  for (auto node = head_->GetNext(); node && node != tail_; node = node->GetNext()) {
    name += node->GetName();
    name += "<-->";
  }
  return name + "Tail";
}

void BasePipe::EnableFeedback(uint8_t threshold) { head_->EnableFeedback(threshold); }

void BasePipe::SetTailBusyBytes(size_t bytes) { tail_->SetBusyBytes(bytes); }

void BasePipe::SetIdleNotify(std::function<void()> notify) {
  if (!notify) {
    idle_notify_ = kNothing;
    return;
  }
  idle_notify_ = std::make_shared<const std::function<void()>>(Guard([this, notify = std::move(notify)] {
    if (!head_->IsBusy()) notify();
  }));
}

template <typename PackHead>
void BasePipe::SendWith(const nlohmann::json& meta, PackHead pack) {
  Scope scope(this);
  auto idle = idle_notify_;
  nlohmann::json out = meta.is_null() || meta.is_discarded() ? nlohmann::json::object() : meta;
  {
    Batching batching(this, scope);
    pack(std::move(out));
  }
  if (!scope.Alive()) return;
  (*idle)();
}

void BasePipe::Send(const std::vector<uint8_t>& data, const nlohmann::json& meta) {
  SendWith(meta, [&](nlohmann::json&& out) { head_->Pack(data, std::move(out)); });
}

void BasePipe::SendPiece(const PackPiece& piece, const nlohmann::json& meta) {
  SendWith(meta, [&](nlohmann::json&& out) { head_->PackPieces(&piece, 1, std::move(out)); });
}

void BasePipe::ForceSend(const std::vector<uint8_t>& data, const nlohmann::json& meta) { Send(data, meta); }

bool BasePipe::TrySend(const std::vector<uint8_t>& data, const nlohmann::json& meta) {
  if (head_->IsBusy()) return false;
  Send(data, meta);
  return true;
}

bool BasePipe::TrySend(const uint8_t* data, size_t size, const nlohmann::json& meta) {
  if (head_->IsBusy()) return false;
  if (!head_->TakesPieces()) {
    Send(std::vector<uint8_t>(data, data + size), meta);
    return true;
  }
  SendPiece(PackPiece{data, size}, meta);
  return true;
}

void BasePipe::Recv(RecvHandler handler) {
  recv_handler_ = std::make_shared<const RecvHandler>(std::move(handler));
  ArmRecv();
}

void BasePipe::ArmRecv() {
  port_->Recv(this, [this](std::vector<std::vector<uint8_t>>&& batch) { OnBatch(std::move(batch)); });
}

void BasePipe::OnBatch(std::vector<std::vector<uint8_t>>&& batch) {
  Scope scope(this);
  // Re-arm first, without waiting: what arrives meanwhile forms the next batch.
  port_->RecvNext(this, [this](std::vector<std::vector<uint8_t>>&& next) { OnBatch(std::move(next)); });
  auto idle = idle_notify_;
  auto tail = tail_;
  for (auto& buffer : batch) {
    tail->Unpack(std::move(buffer), nlohmann::json::object());
    if (!scope.Alive()) return;
  }
  (*idle)();
}

void BasePipe::OnUserOutput(std::vector<uint8_t>&& data, const nlohmann::json& meta, std::function<void()> done) {
  auto handler = recv_handler_;
  if (handler && *handler) (*handler)(std::move(data), meta);
  done();
}

void BasePipe::OnPortOutput(const std::vector<uint8_t>& data, std::function<void()> done, bool fireAndForget) {
  if (batching_ > 0) {
    if (batch_.Empty()) {
      batch_.UseStorage(port_->TakeRoom(batch_bytes_));
      batch_.Reserve(batch_bytes_, batch_count_);
    }
    batch_.Append(data);
    if (!fireAndForget) {
      batch_done_.push_back(std::move(done));
      return;
    }
  } else if (fireAndForget) {
    // No completion is looked at: none is posted back.
    port_->Send(data, this, nullptr);
  }
  if (fireAndForget) {
    auto idle = idle_notify_;
    done();
    (*idle)();
    return;
  }
  // The result is not looked at: a failed send completes like a good one.
  auto dones = std::make_shared<std::vector<std::function<void()>>>();
  dones->push_back(std::move(done));
  port_->Send(data, this, [this, dones](bool) { OnBatchSent(dones, 0); });
}

void BasePipe::OnPortPieces(const PackPiece* pieces, size_t count, std::function<void()> done, bool fireAndForget) {
  if (batching_ == 0) {
    OnPortOutput(JoinPieces(pieces, count), std::move(done), fireAndForget);
    return;
  }
  if (batch_.Empty()) {
    batch_.UseStorage(port_->TakeRoom(batch_bytes_));
    batch_.Reserve(batch_bytes_, batch_count_);
  }
  batch_.Append(nullptr, 0);
  for (size_t i = 0; i < count; ++i) batch_.Extend(pieces[i].data, pieces[i].size);
  if (!fireAndForget) {
    batch_done_.push_back(std::move(done));
    return;
  }
  auto idle = idle_notify_;
  done();
  (*idle)();
}

void BasePipe::FlushBatch() {
  if (batch_.Empty()) return;
  PacketBatch buffers = std::move(batch_);
  batch_ = PacketBatch();
  batch_bytes_ = buffers.Bytes();
  batch_count_ = buffers.Count();
  if (batch_done_.empty()) {
    port_->SendBatch(std::move(buffers), this, nullptr);
    return;
  }
  auto dones = std::make_shared<std::vector<std::function<void()>>>();
  dones->swap(batch_done_);
  // The result is not looked at: a failed send completes like a good one.
  port_->SendBatch(std::move(buffers), this, [this, dones](bool) { OnBatchSent(dones, 0); });
}

void BasePipe::OnBatchSent(const std::shared_ptr<std::vector<std::function<void()>>>& dones, size_t from) {
  Scope scope(this);
  auto idle = idle_notify_;
  {
    // What the dones release leaves as the next batch.
    Batching batching(this, scope);
    for (size_t i = from; i < dones->size(); ++i) {
      try {
        (*dones)[i]();
      } catch (...) {
        // A node threw: the rest still run, in a later call.
        if (scope.Alive() && i + 1 < dones->size()) {
          asio::post(port_->GetIoContext(), Guard([this, dones, i] { OnBatchSent(dones, i + 1); }));
        }
        throw;
      }
      if (!scope.Alive()) return;
    }
  }
  if (!scope.Alive()) return;
  (*idle)();
}

std::vector<std::shared_ptr<IPipeNode>> BasePipe::Chain() const {
  std::vector<std::shared_ptr<IPipeNode>> chain;
  for (std::shared_ptr<IPipeNode> node = head_; node; node = node->GetNext()) chain.push_back(node);
  return chain;
}

}  // namespace v1
}  // namespace vexa
