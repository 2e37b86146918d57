// A connected TCP socket on the USB dongle. The dongle calls block, so a
// reader and a writer thread run them and post completions to the io context.
#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "vexa/executor/life.h"
#include "vexa/network/socket/i_tcp_socket.h"

namespace asio {
class io_context;
}

namespace vexa {

class UsbTcpSocket : public v1::ITcpSocket, public v1::Life {
 public:
  // Empty for a descriptor of 0 or less.
  static std::unique_ptr<UsbTcpSocket> Create(asio::io_context& io, int fd);
  // Closes the dongle socket first, which ends a receive or send in flight;
  // no completion runs afterwards.
  ~UsbTcpSocket() override;

  // (empty, low 16 bits of the descriptor).
  Endpoint GetLocalEndpoint() const override;
  Endpoint GetRemoteEndpoint() const override;
  // Does nothing.
  std::error_code Receive(std::vector<uint8_t>& buffer, size_t& received) override;
  // A failure carries the bytes collected; the peer's close is end-of-file.
  void AsyncReceive(std::shared_ptr<std::vector<uint8_t>> buffer, size_t n, ReceiveCallback callback) override;
  void AsyncReceiveSome(std::shared_ptr<std::vector<uint8_t>> buffer, ReceiveCallback callback) override;
  std::error_code Send(const std::vector<uint8_t>& data) override;
  void AsyncSend(std::shared_ptr<std::vector<uint8_t>> data, SendCallback callback) override;
  void Cancel() override;

  class UsbTcpSocketReader {
   public:
    UsbTcpSocketReader(asio::io_context& io, int fd);
    void AsyncRead(std::shared_ptr<std::vector<uint8_t>> buffer, size_t n, ReceiveCallback callback);
    void AsyncReadSome(std::shared_ptr<std::vector<uint8_t>> buffer, ReceiveCallback callback);
    // Drops whatever completes from now on.
    void Halt() { running_ = false; }
    void Stop();

   private:
    void Run();
    asio::io_context& io_;
    int fd_;
    std::shared_ptr<std::vector<uint8_t>> buffer_;
    size_t wanted_ = 0;
    size_t minimum_ = 0;
    ReceiveCallback callback_;
    std::mutex mutex_;
    std::condition_variable cv_;
    std::atomic<bool> running_{true};
    std::thread thread_;
  };

  class UsbTcpSocketWriter {
   public:
    UsbTcpSocketWriter(asio::io_context& io, int fd);
    void AsyncWrite(std::shared_ptr<std::vector<uint8_t>> buffer, SendCallback callback);
    // Synchronous send on the caller's thread under the writer's mutex.
    std::error_code SendNow(const std::vector<uint8_t>& data);
    void Halt() { running_ = false; }
    void Stop();

   private:
    void Run();
    std::error_code Send(const std::vector<uint8_t>& data);
    asio::io_context& io_;
    int fd_;
    std::shared_ptr<std::vector<uint8_t>> buffer_;
    SendCallback callback_;
    std::mutex mutex_;
    std::condition_variable cv_;
    std::atomic<bool> running_{true};
    std::thread thread_;
  };

 private:
  UsbTcpSocket(asio::io_context& io, int fd);

  asio::io_context& io_;
  int fd_;
  std::string remote_address_;
  uint16_t remote_port_ = 0;
  std::unique_ptr<UsbTcpSocketReader> reader_;
  std::unique_ptr<UsbTcpSocketWriter> writer_;
};

}  // namespace vexa
