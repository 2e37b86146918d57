// Rebuilds a broken TCP line of a channel together with the repairman on the
// other side. Both exchange repair requests {"port","rx","seq"} through a
// port of their own; the side with a remote ip connects to the port that the
// other side advertises, and the bytes the peer has not received are resent
// from the broken line's history. Io thread only.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kvlog/log.h"
#include "vexa/executor/life.h"
#include "vexa/network/channel/i_repairman.h"

namespace asio {
class io_context;
}

namespace vexa {

namespace v1 {
class ITcpAcceptor;
class ITcpConnector;
}  // namespace v1

class HistoryQueue;
class Port;
class TcpLine;

class TcpRepairman : public IRepairman, public v1::Life, public kvlog::Throttler<3> {
 public:
  static constexpr std::chrono::milliseconds kRequestPeriod{200};

  // How the replacement line gets its sockets; the socket factory's by default.
  struct SocketMakers {
    std::function<std::unique_ptr<v1::ITcpConnector>(asio::io_context&)> connector;
    std::function<std::unique_ptr<v1::ITcpAcceptor>(asio::io_context&)> acceptor;
  };

  TcpRepairman(asio::io_context& io, std::shared_ptr<Port> port,
               std::chrono::milliseconds requestPeriod = kRequestPeriod);
  ~TcpRepairman() override;
  TcpRepairman(const TcpRepairman&) = delete;
  TcpRepairman& operator=(const TcpRepairman&) = delete;

  // A non-empty address makes this the connecting side.
  void SetRemoteIp(const std::string& ip);
  void SetSocketMakers(SocketMakers makers);

  void Run() override;
  void SetRepairNotify(std::function<void()> notify) override;
  void SetRepairResult(RepairResult result) override;
  // Ignored during a cycle; the line then stays with the caller.
  void Repair(std::unique_ptr<v1::ILine>&& line) override;

  uint32_t GetRepairCount() const { return repair_count_; }
  bool IsRepairing() const { return repairing_ && *repairing_; }
  uint16_t GetListenPort() const { return listen_port_; }

  // The request text for these values: compact JSON, keys in order.
  static std::string MakeRequest(uint16_t port, uint64_t rx, uint32_t seq);

 private:
  struct TimerHolder;
  struct Request {
    uint16_t port = 0;
    uint64_t rx = 0;
    uint32_t seq = 0;
  };
  // Throws on malformed text, a missing key or a value of the wrong type.
  static Request ParseRequest(const std::string& text);

  void ArmRecv();
  void OnBatch(std::vector<std::vector<uint8_t>>&& batch);
  void HandleRequest(const std::string& text);
  void SendRequest();
  void OnSendResult(bool ok, const std::shared_ptr<bool>& cycle);
  void BuildLine(uint16_t port);
  void OnLineConnected(bool connected);
  void Finish(std::unique_ptr<TcpLine> line);

  asio::io_context& io_;
  std::shared_ptr<Port> port_;
  std::unique_ptr<TcpLine> replacement_;
  std::function<void()> repair_notify_;
  RepairResult repair_result_;
  std::unique_ptr<TimerHolder> timer_;
  std::chrono::milliseconds request_period_;
  uint32_t repair_count_ = 0;
  std::string remote_ip_;
  uint16_t listen_port_ = 0;
  std::unique_ptr<HistoryQueue> history_;
  uint64_t remote_rx_ = 0;
  uint64_t local_tx_ = 0;
  uint64_t local_rx_ = 0;
  std::shared_ptr<bool> repairing_;
  SocketMakers makers_;
};

}  // namespace vexa
