// Announces the local IPv4 addresses and UDP port to the peer after every
// change (resent until acknowledged) and takes the peer's announcements.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <asio/io_context.hpp>
#include <asio/steady_timer.hpp>

#include "vexa/executor/life.h"
#include "vexa/modules/ip_monitor/unix/ip_monitor.h"
#include "vexa/network/line/multi_path_packet_consumer.h"

namespace vexa {

class AddressMonitor : public MultiPathPacketConsumer, private v1::Life {
 public:
  static constexpr uint32_t kNotify = 0x00040000;
  static constexpr uint32_t kAck = 0x00050000;

  // source: the interface-address back end (default: the platform's choice).
  AddressMonitor(asio::io_context& io, uint32_t conv, uint16_t port,
                 std::shared_ptr<platform::InterfaceAddresses> source = nullptr,
                 std::chrono::milliseconds resend = std::chrono::milliseconds(200));
  ~AddressMonitor() override;

  void SetOutput(std::function<void(const std::vector<uint8_t>&)> output);
  void SetNotify(std::function<void(const std::vector<std::string>&, uint16_t)> notify);

  bool Input(const std::string& ip, uint16_t port, const std::vector<uint8_t>& datagram) override;

  // Called on the IP monitor's thread.
  void OnIpChanged(const std::map<std::string, std::string>& addresses);

 private:
  void OnNotifyReceived(const std::vector<uint8_t>& datagram);
  void OnNotifyAcked(const std::vector<uint8_t>& datagram);
  void SendNotify();
  void SendAck(const std::vector<uint8_t>& notify);

  asio::io_context& io_;
  uint32_t conv_;
  uint16_t port_;
  std::chrono::milliseconds resend_;
  std::function<void(const std::vector<uint8_t>&)> output_;
  std::function<void(const std::vector<std::string>&, uint16_t)> notify_;
  std::unique_ptr<asio::steady_timer> retry_timer_;
  uint32_t received_ts_ = 0;
  uint32_t local_ts_ = 0;
  std::map<std::string, std::string> local_addresses_;
  // Last, so its thread ends before anything else goes.
  std::unique_ptr<IpMonitor> ip_monitor_;
};

}  // namespace vexa
