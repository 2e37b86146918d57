// One logical stream of a session: bytes under one pid, through a chain of
// pipe nodes between the caller (head) and the port (tail). The pipe adds no
// bytes; it carries a meta object beside every buffer, shows the chain's
// busy state and tells the caller when the chain has become idle.
// No lock: every call comes from the thread that runs the port proxy's io
// context.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "vexa/data/pipe_node/i_pipe_node.h"
#include "vexa/executor/life.h"
#include "vexa/network/channel/packet_batch.h"
#include "vexa/network/udc/i_pipe.h"

namespace vexa {

class OutputPipeNode;
class PortProxy;

namespace v1 {

class BasePipe : public IPipe, public Life {
 public:
  using RecvHandler = std::function<void(std::vector<uint8_t>&&, const nlohmann::json&)>;

  // Without fire-and-forget: buffers the tail has handed to the port whose
  // completions are not back yet, at most. They leave in order. Wide enough
  // for several of the largest messages a 1400-byte fragment node sends
  // (63 fragments each), so a sender rarely has to park them in the tail.
  static constexpr size_t kTailWindow = 256;
  // The chain is busy from this many outstanding buffers plus three on,
  // those in flight included.
  static constexpr size_t kTailBusyWindow = 64;

  // With fireAndForget a buffer leaves the chain as soon as the port has
  // queued it; otherwise when the port's completion has come back.
  BasePipe(std::shared_ptr<PortProxy> port, bool fireAndForget);
  ~BasePipe() override;
  BasePipe(const BasePipe&) = delete;
  BasePipe& operator=(const BasePipe&) = delete;

  asio::io_context& GetIoContext() const override;
  uint32_t GetPid() const override;
  Requirement GetRequirement() const override;

  // Inserts the node just before the tail: the first appended is nearest to
  // the caller.
  BasePipe* AppendNode(std::shared_ptr<IPipeNode> node);
  template <typename Node, typename... Args>
  BasePipe* AppendNode(Args&&... args) {
    return AppendNode(std::shared_ptr<IPipeNode>(std::make_shared<Node>(std::forward<Args>(args)...)));
  }
  void ClearNodes();
  // "Head<-->A<-->B<-->Tail"
  std::string GetNodesName() const;
  void EnableFeedback(uint8_t threshold);
  // The chain is busy also while the buffers the tail holds or has handed
  // to the port, completions not back yet, come to this many bytes; 0 (the
  // default): no bound by bytes.
  void SetTailBusyBytes(size_t bytes);
  // Runs after sends, send completions and received batches, when the chain
  // is not busy at that moment. An empty function turns it off.
  void SetIdleNotify(std::function<void()> notify);
  // A null meta becomes an empty object.
  void ForceSend(const std::vector<uint8_t>& data, const nlohmann::json& meta);
  // Sends nothing and answers false while the chain is busy.
  bool TrySend(const std::vector<uint8_t>& data, const nlohmann::json& meta);
  // TrySend of bytes read where they lie: a chain that takes pieces packs
  // them without a first copy.
  bool TrySend(const uint8_t* data, size_t size, const nlohmann::json& meta);
  // Installs the handler and starts receiving.
  void Recv(RecvHandler handler);

 private:
  class Scope;
  class Batching;

  // Packs through pack(meta) at the head, the tail's output gathered into one batch.
  template <typename PackHead>
  void SendWith(const nlohmann::json& meta, PackHead pack);
  void Send(const std::vector<uint8_t>& data, const nlohmann::json& meta);
  void SendPiece(const PackPiece& piece, const nlohmann::json& meta);
  void ArmRecv();
  void OnBatch(std::vector<std::vector<uint8_t>>&& batch);
  void OnUserOutput(std::vector<uint8_t>&& data, const nlohmann::json& meta, std::function<void()> done);
  void OnPortOutput(const std::vector<uint8_t>& data, std::function<void()> done, bool fireAndForget);
  // OnPortOutput for a message in pieces.
  void OnPortPieces(const PackPiece* pieces, size_t count, std::function<void()> done, bool fireAndForget);
  // Hands the gathered buffers to the port in one batch with one completion.
  void FlushBatch();
  // Runs the dones of a completed batch from the given one on.
  void OnBatchSent(const std::shared_ptr<std::vector<std::function<void()>>>& dones, size_t from);
  // Every node of the chain, head to tail.
  std::vector<std::shared_ptr<IPipeNode>> Chain() const;

  std::shared_ptr<PortProxy> port_;
  std::shared_ptr<OutputPipeNode> head_;
  std::shared_ptr<OutputPipeNode> tail_;
  // Shared so that a running call keeps the function it runs even when the
  // pipe is destroyed from inside it.
  std::shared_ptr<const std::function<void()>> idle_notify_;
  std::shared_ptr<const RecvHandler> recv_handler_;
  // Calls of this pipe on the stack. While one runs, destruction leaves the
  // chain's links to it; the outermost breaks them once it unwinds.
  std::shared_ptr<int> depth_;
  // While a send or a batch completion runs, the tail's buffers gather here
  // (with their dones, without fire-and-forget) and leave as one batch when
  // the outermost of them ends.
  int batching_ = 0;
  PacketBatch batch_;
  std::vector<std::function<void()>> batch_done_;
  // Room of the last batch, reserved for the next.
  size_t batch_bytes_ = 0;
  size_t batch_count_ = 0;
};

}  // namespace v1
}  // namespace vexa
