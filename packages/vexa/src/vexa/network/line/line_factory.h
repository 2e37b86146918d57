// Builds the transport's lines on the Io unit of the calling thread's
// executor. Call on an executor's Io or Core thread; elsewhere, or when no
// socket can be made, the result is an empty pointer. Connect and accept
// outcomes reach the callback on the caller's Core unit while life lives
// (a null life never dies).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vexa/executor/life.h"
#include "vexa/network/line/i_line.h"

namespace vexa {

class TcpLine;

namespace v1 {
class ITcpAcceptor;
}  // namespace v1

std::unique_ptr<v1::ILine> CreateClientTcpLine(v1::Life* life, const std::string& ip, uint16_t port,
                                               std::function<void(bool)> callback);
// Listens on the configured bind address and the first free port of the
// range; empty when no port is free, and the callback then never runs.
std::unique_ptr<v1::ILine> CreateServerTcpLine(v1::Life* life, std::function<void(bool)> callback, bool noDelay);
std::unique_ptr<v1::ILine> CreateUdpLine(const std::string& ip, uint16_t port);
// Multipath line to the peer's addresses; an empty list waits for the peer's
// probes or notifies.
std::unique_ptr<v1::ILine> CreateMpLine(const std::vector<std::string>& ips, uint16_t port, uint32_t conv);

// Server-side place holder: holds an opened acceptor that never listens.
class LineRepeatAcceptor {
 public:
  LineRepeatAcceptor();
  ~LineRepeatAcceptor();
  LineRepeatAcceptor(const LineRepeatAcceptor&) = delete;
  LineRepeatAcceptor& operator=(const LineRepeatAcceptor&) = delete;

 private:
  std::shared_ptr<v1::ITcpAcceptor> acceptor_;
  std::unique_ptr<TcpLine> line_;
};

}  // namespace vexa
