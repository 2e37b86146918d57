// A UDP socket on the USB dongle. Sends run on the caller's thread; with
// protocol 0 a reader thread runs the blocking receives.
#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "kvlog/log.h"
#include "vexa/executor/life.h"
#include "vexa/network/socket/i_udp_socket.h"

namespace asio {
class io_context;
}

namespace vexa {

class UsbUdpSocket : public v1::IUdpSocket, public v1::Life, public kvlog::Throttler<3> {
 public:
  UsbUdpSocket(asio::io_context& io, int protocol);
  ~UsbUdpSocket() override;

  // The address is not used; port 0 tries the configured range.
  std::error_code Bind(const std::string& ip, uint16_t port) override;
  // Stores the peer; datagrams from other addresses are dropped.
  std::error_code Connect(const std::string& ip, uint16_t port) override;
  Endpoint GetLocalEndpoint() const override;
  std::error_code Receive(std::vector<uint8_t>& buffer, std::string& address, uint16_t& port,
                          size_t& received) override;
  void AsyncReceive(std::shared_ptr<std::vector<uint8_t>> buffer, DatagramCallback&& callback) override;
  std::error_code SendTo(const std::vector<uint8_t>& data, const std::string& ip, uint16_t port) override;
  void Cancel() override;
  void SetOutboundInterface(const std::string&) override {}
  void JoinMulticastGroup(const std::string&, const std::string&) override {}
  void LeaveMulticastGroup(const std::string&, const std::string&) override {}

  class UsbUdpSocketReader {
   public:
    UsbUdpSocketReader(asio::io_context& io, int fd);
    void AsyncRead(std::shared_ptr<std::vector<uint8_t>> buffer, DatagramCallback callback);
    void Halt() { running_ = false; }
    void Stop();

   private:
    void Run();
    asio::io_context& io_;
    int fd_;
    std::shared_ptr<std::vector<uint8_t>> buffer_;
    DatagramCallback callback_;
    std::string last_address_;
    uint16_t last_port_ = 0;
    std::mutex mutex_;
    std::condition_variable cv_;
    std::atomic<bool> running_{true};
    std::thread thread_;
  };

 private:
  struct PendingReceive;
  // Hands the read to the reader; a dropped datagram arms it again.
  void Arm(std::shared_ptr<PendingReceive> pending);

  asio::io_context& io_;
  int protocol_;
  int fd_ = 0;
  std::atomic<uint16_t> local_port_{0};
  mutable std::mutex remote_mutex_;
  std::string remote_address_;
  uint16_t remote_port_ = 0;
  std::unique_ptr<UsbUdpSocketReader> reader_;
};

}  // namespace vexa
