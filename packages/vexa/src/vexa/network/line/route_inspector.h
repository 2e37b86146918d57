// Pings every route of a multipath line, answers the peer's pings, measures
// each route's round-trip times and names the best route. Routes learnt from
// datagrams or notifies become eligible only after answering a ping.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <asio/io_context.hpp>
#include <asio/steady_timer.hpp>

#include "vexa/executor/life.h"
#include "vexa/network/line/multi_path_packet_consumer.h"

namespace vexa {

class RouteInspector : public MultiPathPacketConsumer, private v1::Life {
 public:
  using Output = std::function<void(const std::vector<uint8_t>&, const std::string&, uint16_t)>;
  static constexpr uint32_t kPing = 0x00020000;
  static constexpr uint32_t kPong = 0x00030000;
  static constexpr uint32_t kEnd = 0x00FF0000;
  static constexpr size_t kSamples = 20;
  static constexpr uint16_t kMissed = 500;

  class Route : private v1::Life {
   public:
    Route(uint32_t id, std::string ip, uint16_t port, Output output, bool eligible);
    ~Route() override;
    void SendPing();
    void HandlePing(const std::vector<uint8_t>& datagram);
    void HandlePong(const std::vector<uint8_t>& datagram);
    uint32_t Score() const;

    uint32_t id;
    std::string ip;
    uint16_t port;
    Output output;
    uint32_t next_seq = 1;
    uint32_t index = 0;
    std::array<uint16_t, kSamples> samples{};
    // Routes from the handshake are eligible at once; learnt ones after a pong.
    bool eligible;
  };

  RouteInspector(asio::io_context& io, uint16_t id,
                 std::chrono::milliseconds tick = std::chrono::milliseconds(500));
  ~RouteInspector() override;

  void SetOutput(Output output);
  // trusted: the route is eligible before any probe answered.
  void AddRoute(const std::string& ip, uint16_t port, bool trusted = false);
  void AddRoutes(const std::vector<std::string>& ips, uint16_t port, bool trusted = false);
  bool Input(const std::string& ip, uint16_t port, const std::vector<uint8_t>& datagram) override;
  bool Eof() const { return eof_; }
  std::pair<std::string, uint16_t> ChooseBestRoute() const;
  // Samples of a route (empty when unknown), for diagnostics.
  std::vector<uint16_t> SamplesOf(const std::string& ip, uint16_t port) const;
  size_t RouteCount() const { return routes_.size(); }

 private:
  Route* Find(const std::string& ip, uint16_t port) const;
  void Arm();

  uint16_t id_;
  std::chrono::milliseconds tick_;
  Output output_;
  asio::steady_timer timer_;
  bool eof_ = false;
  std::vector<std::unique_ptr<Route>> routes_;
};

}  // namespace vexa
