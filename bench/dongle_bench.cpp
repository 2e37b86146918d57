// 1 MiB each way through a USB TCP socket over the simulated dongle (which
// answers at once) beside plain asio loopback TCP, in the same run. Prints
// MB/s, process CPU time per MB and the ceiling of a high-speed HID link
// (2036 bytes out and 52 in per report, 8000 reports a second).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include <asio/connect.hpp>
#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/post.hpp>
#include <asio/read.hpp>
#include <asio/write.hpp>

#include "bench_ratio.h"
#include "socket_dongle.h"
#include "test_dongle.h"
#include "usb_interface/mediator.h"
#include "vexa/network/socket/usb/usb_tcp_connector.h"

namespace {

using Bytes = std::vector<uint8_t>;
constexpr size_t kBlock = 1 << 20;

double ProcessCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// A loopback server for one connection at a time: it either drains what it
// gets (counting) or writes kBlock bytes each time Feed is called.
class Server {
 public:
  Server() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof(a));
    ::listen(listener_, 4);
    socklen_t len = sizeof(a);
    getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { Run(); });
  }
  ~Server() {
    stop_ = true;
    cv_.notify_all();
    thread_.join();
    ::close(listener_);
  }
  uint16_t port() const { return port_; }
  uint64_t drained() const { return drained_; }
  void Feed() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++feeds_;
    cv_.notify_all();
  }

 private:
  void Run() {
    std::vector<std::thread> workers;
    while (!stop_) {
      pollfd p{listener_, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      int fd = ::accept(listener_, nullptr, nullptr);
      if (fd < 0) continue;
      workers.emplace_back([this, fd] { Serve(fd); });
    }
    for (auto& w : workers) w.join();
  }
  void Serve(int fd) {
    // Drains and, when fed, writes.
    std::thread writer([this, fd] {
      Bytes block(kBlock, 0x5A);
      while (true) {
        {
          std::unique_lock<std::mutex> lock(mutex_);
          cv_.wait(lock, [&] { return stop_ || feeds_ > 0; });
          if (stop_) return;
          --feeds_;
        }
        size_t off = 0;
        while (off < block.size()) {
          ssize_t n = ::send(fd, block.data() + off, block.size() - off, MSG_NOSIGNAL);
          if (n <= 0) return;
          off += size_t(n);
        }
      }
    });
    std::vector<char> buf(1 << 16);
    while (!stop_) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      ssize_t n = ::recv(fd, buf.data(), buf.size(), 0);
      if (n <= 0) break;
      drained_ += uint64_t(n);
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    cv_.notify_all();
    writer.join();
    ::close(fd);
  }

  int listener_ = -1;
  uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<uint64_t> drained_{0};
  std::mutex mutex_;
  std::condition_variable cv_;
  int feeds_ = 0;
  std::thread thread_;
};

// The dongle, an io thread and one USB socket to a fresh server.
struct UsbRig {
  UsbRig() {
    setenv("PLATFORM_USE_SIMULATED_HID", "1", 1);
    setenv("PLATFORM_USE_RECORDING_POINTER", "1", 1);
    usb::Mediator::GetInstance();
    dongle = std::make_unique<testpeer::TestDongle>(0x0F01);
    dongle->Plug();
    sd = std::make_unique<testpeer::SocketDongle>(*dongle);
    dongle->SetRecording(false);
    sd->SetRecording(false);
    io_thread = std::thread([this] { io.run(); });
    vexa::UsbTcpConnector connector(io);
    std::error_code ec;
    socket = connector.Connect("127.0.0.1", server.port(), ec);
  }
  ~UsbRig() {
    std::promise<void> done;
    asio::post(io, [&] {
      socket.reset();
      done.set_value();
    });
    done.get_future().wait();
    guard.reset();
    io_thread.join();
    sd.reset();
    dongle.reset();
  }
  Server server;
  asio::io_context io;
  asio::executor_work_guard<asio::io_context::executor_type> guard{io.get_executor()};
  std::thread io_thread;
  std::unique_ptr<testpeer::TestDongle> dongle;
  std::unique_ptr<testpeer::SocketDongle> sd;
  std::unique_ptr<vexa::v1::ITcpSocket> socket;
};

void Report(benchmark::State& state, double cpu) {
  const double bytes = double(state.iterations()) * double(kBlock);
  state.SetItemsProcessed(int64_t(bytes));
  state.SetBytesProcessed(int64_t(bytes));
  state.counters["cpu_ms_per_MB"] = cpu * 1e3 / (bytes / 1e6);
}

void BM_UsbUp(benchmark::State& state) {
  UsbRig rig;
  if (!rig.socket) return state.SkipWithError("no socket");
  auto block = std::make_shared<Bytes>(kBlock, 0xA5);
  uint64_t expected = 0;
  const double cpu0 = ProcessCpuSeconds();
  for (auto _ : state) {
    std::promise<std::error_code> sent;
    rig.socket->AsyncSend(block, [&](const std::error_code& ec) { sent.set_value(ec); });
    if (sent.get_future().get()) return state.SkipWithError("send failed");
    expected += kBlock;
    while (rig.server.drained() < expected) std::this_thread::yield();
  }
  Report(state, ProcessCpuSeconds() - cpu0);
}

void BM_UsbDown(benchmark::State& state) {
  UsbRig rig;
  if (!rig.socket) return state.SkipWithError("no socket");
  auto buffer = std::make_shared<Bytes>(kBlock);
  const double cpu0 = ProcessCpuSeconds();
  for (auto _ : state) {
    rig.server.Feed();
    std::promise<size_t> got;
    rig.socket->AsyncReceive(buffer, kBlock, [&](const std::error_code& ec, size_t n) { got.set_value(ec ? 0 : n); });
    if (got.get_future().get() != kBlock) return state.SkipWithError("receive failed");
  }
  Report(state, ProcessCpuSeconds() - cpu0);
}

struct AsioRig {
  AsioRig() : socket(io) {
    socket.connect({asio::ip::make_address("127.0.0.1"), server.port()});
  }
  Server server;
  asio::io_context io;
  asio::ip::tcp::socket socket;
};

void BM_AsioUp(benchmark::State& state) {
  AsioRig rig;
  Bytes block(kBlock, 0xA5);
  uint64_t expected = 0;
  const double cpu0 = ProcessCpuSeconds();
  for (auto _ : state) {
    asio::write(rig.socket, asio::buffer(block));
    expected += kBlock;
    while (rig.server.drained() < expected) std::this_thread::yield();
  }
  Report(state, ProcessCpuSeconds() - cpu0);
}

void BM_AsioDown(benchmark::State& state) {
  AsioRig rig;
  Bytes buffer(kBlock);
  const double cpu0 = ProcessCpuSeconds();
  for (auto _ : state) {
    rig.server.Feed();
    asio::read(rig.socket, asio::buffer(buffer));
  }
  Report(state, ProcessCpuSeconds() - cpu0);
}

BENCHMARK(BM_UsbUp)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_AsioUp)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UsbDown)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_AsioDown)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  const double up = 2036.0 * 8000 / 1e6;
  const double down = 52.0 * 8000 / 1e6;
  std::printf("high-speed HID ceiling: %.2f MB/s up, %.3f MB/s down\n", up, down);
  return benchratio::RunWithRatios(argc, argv, {{"BM_UsbUp/min_time:2.000/real_time", "BM_AsioUp/real_time"},
                                                    {"BM_UsbDown/min_time:2.000/real_time", "BM_AsioDown/real_time"}});
}
