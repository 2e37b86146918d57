// The SDK's TCP reachability check against a bare non-blocking connect, poll
// and close, both to the same open loopback port, in the same run. Prints
// microseconds per check for both and the ratio.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <stdexcept>
#include <thread>

#include <benchmark/benchmark.h>

#include "bench_ratio.h"
#include "orrin/utils/network/network_tools.h"

namespace {

// Accepts and closes every connection on its own thread, so the accept queue
// never fills.
class AcceptingListener {
 public:
  AcceptingListener() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 || ::listen(fd_, 1024) != 0) {
      throw std::runtime_error("listen");
    }
    socklen_t len = sizeof(addr);
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] {
      while (!stop_) {
        const int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (c >= 0) ::close(c);
      }
    });
  }
  ~AcceptingListener() {
    stop_ = true;
    ::shutdown(fd_, SHUT_RDWR);
    thread_.join();
    ::close(fd_);
  }
  uint16_t Port() const { return port_; }

 private:
  int fd_ = -1;
  uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

AcceptingListener& Listener() {
  static AcceptingListener listener;
  return listener;
}

void BM_CheckIpAndPortReachForTcp(benchmark::State& state) {
  const uint16_t port = Listener().Port();
  kvs::utils::NetworkTools tools;
  for (auto _ : state) {
    if (tools.CheckIpAndPortReachForTcp("127.0.0.1", port, 1000) != 0) {
      state.SkipWithError("check failed");
      break;
    }
  }
}
BENCHMARK(BM_CheckIpAndPortReachForTcp)->MinTime(0.5)->UseRealTime();

// The anchor: the least a connect check can do.
void BM_BareConnectPollClose(benchmark::State& state) {
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(Listener().Port());
  for (auto _ : state) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    int ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
    if (ok != 0 && errno == EINPROGRESS) {
      pollfd p{fd, POLLOUT, 0};
      ok = ::poll(&p, 1, 1000) == 1 ? 0 : -1;
      int err = 0;
      socklen_t len = sizeof(err);
      if (ok == 0 && (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0 || err != 0)) ok = -1;
    }
    ::close(fd);
    if (ok != 0) {
      state.SkipWithError("connect failed");
      break;
    }
  }
}
BENCHMARK(BM_BareConnectPollClose)->MinTime(0.5)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  Listener();
  benchmark::Initialize(&argc, argv);
  benchratio::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double ours = reporter.Rate("BM_CheckIpAndPortReachForTcp/min_time:0.500/real_time");
  const double anchor = reporter.Rate("BM_BareConnectPollClose/min_time:0.500/real_time");
  if (ours > 0 && anchor > 0) {
    std::printf("CheckIpAndPortReachForTcp %.1f us per check, bare connect+poll+close %.1f us per check, "
                "ratio (ours time / anchor time) %.2f (target at most 3)\n",
                1e6 / ours, 1e6 / anchor, anchor / ours);
  }
  benchmark::Shutdown();
  return 0;
}
