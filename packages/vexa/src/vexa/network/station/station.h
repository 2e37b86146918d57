// Multiplexer of one half session: owns the channels and the ports, routes
// every unpacked packet to the port of its pid (stashing packets of pids
// without a port), picks a channel for every packet a port sends, attaches
// the heart beat and the TCP repairman, switches to V2 packets and issues
// pids. Every public operation runs as a task on the Io unit of the calling
// thread's executor and the caller waits for it; callers must be on an Io or
// Core thread of an executor.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <utility>

#include "vexa/executor/life.h"
#include "vexa/network/line/requirement.h"

namespace asio {
class io_context;
}

namespace vexa {

namespace v1 {
class Executor;
class ILine;
class ITraversal;
}  // namespace v1

class IProcessor;
class PortProxy;

// Waits of the station's companions; the defaults are the production values.
struct StationTimings {
  // Heart beats sent by CreateHeartBeat.
  std::chrono::milliseconds heart_beat_interval{500};
  // Request period of the repairman made by CreateRepaireman.
  std::chrono::milliseconds repair_request_period{200};
};

class Station : public v1::Life {
 public:
  using DownTimeNotify = std::function<void(std::chrono::milliseconds)>;
  using CloseDownNotify = std::function<void(const std::error_code&)>;
  using Endpoint = std::pair<std::string, uint16_t>;

  Station();
  explicit Station(const StationTimings& timings);
  ~Station() override;
  Station(const Station&) = delete;
  Station& operator=(const Station&) = delete;

  // Endpoints of the main channel's line, or of channel index; ("", 0) when
  // there is no such channel.
  Endpoint GetLocalEndpoint();
  Endpoint GetRemoteEndpoint();
  Endpoint GetLocalEndpoint(size_t index);
  Endpoint GetRemoteEndpoint(size_t index);

  // Channel 0 (V1 packets) or 1 (heart beats); any other index: false.
  bool CreateChannel(size_t index, std::unique_ptr<v1::ILine> line);
  // Appends a channel and makes it the main one; returns its index.
  size_t CreateMainChannel(std::unique_ptr<v1::ILine> line);
  // Appends a channel with the given processor and traversal (may be null).
  size_t CreateChannel(std::unique_ptr<v1::ILine> line, std::unique_ptr<IProcessor> processor,
                       std::unique_ptr<v1::ITraversal> traversal);
  void CreateHeartBeat(size_t index, uint32_t pid);
  void CreateRepaireman(size_t index, uint32_t pid, bool useRemoteIp);
  // Starts the watchdog, then every channel's heart beat and repairman.
  void Run();

  // A pid never issued before by this station, in [1024, 0xFFFFFFFF].
  uint32_t GeneratePid();
  // The proxy's callbacks run on io; stashed packets of pid go to the port.
  std::shared_ptr<PortProxy> CreatePort(uint32_t pid, asio::io_context& io, v1::Requirement requirement);
  void RemovePort(uint32_t pid);

  // Both notifications are posted to Core while the station lives.
  void SetDownTimeNotify(DownTimeNotify notify);
  void SetCloseDownNotify(CloseDownNotify notify);
  // 0: never close down for silence.
  void SetMaxPermissibleDownTime(std::chrono::milliseconds time);
  // Switches channel 0 once it has packed and delivered one packet (two with
  // true), and channel 1 at once.
  void ChangeToV2Packet(bool twoPackets);

 private:
  class StationImpl;
  // The executor whose thread built the station; its Io unit runs the impl.
  v1::Executor* executor_;
  std::unique_ptr<StationImpl> impl_;
};

}  // namespace vexa
