// A pipe's handle on a port: port operations run on the Io unit of the
// executor that built the proxy; results and batches are posted to the pipe's
// io_context, guarded by a Life of the pipe's choosing. Sends from other
// threads are handed over without waiting, in order, and completions go back
// the same way: the first of a run posts one task that takes all gathered.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "vexa/executor/executor.h"
#include "vexa/executor/life.h"
#include "vexa/network/channel/packet_batch.h"
#include "vexa/network/line/requirement.h"

namespace asio {
class io_context;
}

namespace vexa {

class Port;
class Station;

class PortProxy {
 public:
  using SendHandler = std::function<void(bool)>;
  using RecvHandler = std::function<void(std::vector<std::vector<uint8_t>>&&)>;
  using Buffer = std::shared_ptr<std::vector<uint8_t>>;

  // Only on an Io or Core thread of an executor, which must outlive the proxy.
  PortProxy(asio::io_context& io, std::shared_ptr<Port> port);
  // Releases the port on the Io unit.
  ~PortProxy();
  PortProxy(const PortProxy&) = delete;
  PortProxy& operator=(const PortProxy&) = delete;

  asio::io_context& GetIoContext() const { return io_; }
  uint32_t GetPid() const { return pid_; }
  // The station whose pid the destructor gives back.
  void SetStation(std::weak_ptr<Station> station) { station_ = std::move(station); }
  v1::Requirement GetRequirement() const;
  void SetConsigner(const std::string& consigner);
  void SetConsignee(const std::string& consignee);
  // life must not be null; done runs later on the io_context while life lives;
  // an empty done asks for no completion, and a completion that the line
  // reports after this proxy ended does nothing. Returns once the port has
  // the bytes (on the Io thread) or they are queued for it in order (elsewhere).
  void Send(const std::vector<uint8_t>& data, v1::Life* life, SendHandler done);
  // A copy of data whose storage goes back to this proxy's pool once the
  // last holder lets go; any thread.
  Buffer CopyBuffer(const std::vector<uint8_t>& data);
  // Storage for a batch of about this many bytes: a large block a batch gave
  // back, or an empty vector; any thread.
  std::vector<uint8_t> TakeRoom(size_t bytes);
  // Send for several payloads with one hand-off: the port gets each in order,
  // and done runs once, after the port has completed every one (false if any
  // failed). An empty done asks for no completion; an empty batch does nothing.
  void SendBatch(PacketBatch&& batch, v1::Life* life, SendHandler done);
  // One batch at most per call.
  void Recv(v1::Life* life, RecvHandler handler);
  // Recv without waiting for the Io unit: the port is armed there after the
  // sends handed over before this call.
  void RecvNext(v1::Life* life, RecvHandler handler);

 private:
  class Handoff;
  class BufferPool;
  class SendDones;

  // A completion that posts done back to io_, guarded by life; empty for an
  // empty done.
  std::function<void(bool)> Completion(v1::Life* life, SendHandler done);
  // handler, guarded by life, as the port's one-shot handler that posts the batch to io_.
  std::function<void(std::vector<std::vector<uint8_t>>&&)> BatchHandler(v1::Life* life, RecvHandler handler);

  v1::Executor* executor_;
  asio::io_context& io_;
  // The Io unit's context, and the hand-offs to it and back to io_.
  asio::io_context& unit_io_;
  std::shared_ptr<Handoff> to_port_;
  std::shared_ptr<Handoff> to_pipe_;
  // Given back when the proxy ends.
  BufferPool* pool_;
  // Given back on the Io unit when the port is released.
  SendDones* send_dones_;
  std::weak_ptr<Station> station_;
  uint32_t pid_ = 0;
  std::shared_ptr<Port> port_;
};

}  // namespace vexa
