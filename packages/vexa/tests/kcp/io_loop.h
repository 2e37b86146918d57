// An io_context on its own thread, and a UDP socket on 127.0.0.1 that hands
// every datagram to a handler; for the endpoint and processor tests.
#pragma once

#include <cstddef>

#include <asio/io_context.hpp>
#include <asio/ip/udp.hpp>
#include <asio/post.hpp>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>
#include <vector>

namespace kcp_test {

class IoLoop {
 public:
  IoLoop() : guard_(asio::make_work_guard(io)), thread_([this] { io.run(); }) {}
  ~IoLoop() {
    guard_.reset();
    io.stop();
    thread_.join();
  }
  // Runs f on the io thread and waits for it.
  template <typename F>
  auto Run(F f) -> decltype(f()) {
    std::packaged_task<decltype(f())()> task(std::move(f));
    auto result = task.get_future();
    asio::post(io, [&task] { task(); });
    return result.get();
  }
  // Polls pred on the io thread until it holds or the time is up.
  bool WaitFor(const std::function<bool()>& pred, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      if (Run([&] { return pred(); })) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return Run([&] { return pred(); });
  }

  asio::io_context io;

 private:
  asio::executor_work_guard<asio::io_context::executor_type> guard_;
  std::thread thread_;
};

// Create, use and destroy on the io thread.
class UdpEnd {
 public:
  explicit UdpEnd(asio::io_context& io)
      : socket_(io, asio::ip::udp::endpoint(asio::ip::make_address("127.0.0.1"), 0)), buffer_(65536) {}
  asio::ip::udp::endpoint Local() const { return socket_.local_endpoint(); }
  void Connect(const asio::ip::udp::endpoint& remote) { remote_ = remote; }
  void Start(std::function<void(const std::vector<uint8_t>&)> handler) {
    handler_ = std::move(handler);
    Receive();
  }
  void Send(const std::vector<uint8_t>& d) {
    std::error_code ec;
    socket_.send_to(asio::buffer(d), remote_, 0, ec);
  }
  void Close() {
    std::error_code ec;
    socket_.close(ec);
  }

 private:
  void Receive() {
    socket_.async_receive_from(asio::buffer(buffer_), sender_,
                               [this, alive = std::weak_ptr<bool>(alive_)](const std::error_code& ec, size_t n) {
      // A completed receive may still be queued when the end goes.
      if (ec || alive.expired()) return;
      handler_(std::vector<uint8_t>(buffer_.begin(), buffer_.begin() + static_cast<long>(n)));
      Receive();
    });
  }

  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  asio::ip::udp::socket socket_;
  asio::ip::udp::endpoint remote_, sender_;
  std::vector<uint8_t> buffer_;
  std::function<void(const std::vector<uint8_t>&)> handler_;
};

}  // namespace kcp_test
