// The panel's sending side of the BYOD data pipes, for tests. Open (from a
// receiver service's Launch) makes a camera and a microphone pipe from the
// receiver's own pipe factory: TCP server pipes, or base pipes "camera" and
// "mic" on generated pids with {reliable false, priority 3, channel -1} when
// the data go over the unified data channel. Each pipe gets the chain of the
// matching client sink pipeline (nodes work both ways) and the set-up keys
// come back for the launch answer. BYOD packets, or raw bytes beneath the
// packet node, then go out in chosen chunks. Its own loop thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <nlohmann/json.hpp>

#include "vexa/context/context.h"

namespace vexa {
namespace v1 {
class BasePipe;
}
}  // namespace vexa

namespace testpeer {

class ByodStreamSender {
 public:
  enum class Stream { kCamera, kMic };

  ByodStreamSender();
  ~ByodStreamSender();
  ByodStreamSender(const ByodStreamSender&) = delete;
  ByodStreamSender& operator=(const ByodStreamSender&) = delete;

  // Makes the pipes the flags ask for and answers their set-up keys:
  // "dataPort"/"micDataPort", or "dataPid"/"micDataPid" with udc.
  nlohmann::json Open(const vexa::v1::Context& context, bool udc, bool camera = true, bool mic = true);
  void Close();

  // The packed bytes of a stream are cut into chunks of these sizes, in
  // turn (not on the microphone's UDC pipe, whose nodes work per datagram).
  void SetChunks(Stream stream, std::vector<size_t> sizes);
  void SendPacket(Stream stream, const std::vector<uint8_t>& payload, uint16_t seq, uint8_t deviceType,
                  uint64_t deviceId, uint64_t timestamp);
  // Bytes into the chain beneath the packet node, as if the node had made them.
  void SendRaw(Stream stream, const std::vector<uint8_t>& bytes);

  std::string NodesName(Stream stream) const;
  uint32_t Pid(Stream stream) const;
  uint16_t Port(Stream stream) const;
  // Anything that came back up a chain (nothing is expected).
  size_t Received() const;

 private:
  struct Pipe;
  void RunOnLoop(const std::function<void()>& task);
  void Build(Pipe& pipe, Stream stream);
  Pipe& Get(Stream stream);
  const Pipe& Get(Stream stream) const;

  asio::io_context io_;
  std::optional<asio::executor_work_guard<asio::io_context::executor_type>> guard_;
  std::thread thread_;
  std::unique_ptr<Pipe> camera_;
  std::unique_ptr<Pipe> mic_;
  vexa::v1::Context context_;
  bool udc_ = false;
  mutable std::mutex mutex_;
  size_t received_ = 0;
};

}  // namespace testpeer
