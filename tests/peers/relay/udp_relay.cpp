#include "relay/udp_relay.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>
#include <thread>
#include <vector>

namespace test_relay {

struct UdpRelay::Impl {
  Impl(const std::string& ip, uint16_t port, uint16_t listenPort) {
    target.sin_family = AF_INET;
    target.sin_port = htons(port);
    if (inet_pton(AF_INET, ip.c_str(), &target.sin_addr) != 1) throw std::runtime_error("bad address " + ip);
    fd = socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0) throw std::runtime_error("socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(listenPort);
    inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
      close(fd);
      throw std::runtime_error("relay cannot bind");
    }
    socklen_t length = sizeof(address);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread = std::thread([this] { Loop(); });
  }
  ~Impl() {
    stop = true;
    thread.join();
    close(fd);
  }

  void Loop() {
    std::vector<uint8_t> buffer(65536);
    while (!stop) {
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, 5) <= 0) continue;
      sockaddr_in from{};
      socklen_t length = sizeof(from);
      const ssize_t n = recvfrom(fd, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &length);
      if (n < 0 || !on) continue;
      const bool from_target = from.sin_port == target.sin_port && from.sin_addr.s_addr == target.sin_addr.s_addr;
      if (from_target) {
        if (client.sin_port == 0) continue;
        const uint32_t every = drop_every.load();
        if (every != 0 && ++from_target_count % every == 0) continue;
        sendto(fd, buffer.data(), static_cast<size_t>(n), 0, reinterpret_cast<const sockaddr*>(&client),
               sizeof(client));
      } else {
        client = from;
        const uint32_t every = drop_to_target.load();
        if (every != 0 && ++to_target_count % every == 0) continue;
        sendto(fd, buffer.data(), static_cast<size_t>(n), 0, reinterpret_cast<const sockaddr*>(&target),
               sizeof(target));
      }
      ++forwarded;
    }
  }

  sockaddr_in target{};
  sockaddr_in client{};
  int fd = -1;
  uint16_t port_ = 0;
  std::atomic<bool> on{true};
  std::atomic<uint32_t> drop_every{0};
  uint64_t from_target_count = 0;  // relay thread
  std::atomic<uint32_t> drop_to_target{0};
  uint64_t to_target_count = 0;  // relay thread
  std::atomic<bool> stop{false};
  std::atomic<uint64_t> forwarded{0};
  std::thread thread;
};

UdpRelay::UdpRelay(const std::string& targetIp, uint16_t targetPort, uint16_t listenPort)
    : impl_(std::make_unique<Impl>(targetIp, targetPort, listenPort)) {}

UdpRelay::~UdpRelay() = default;

uint16_t UdpRelay::Port() const { return impl_->port_; }

void UdpRelay::SetOn(bool on) { impl_->on = on; }

void UdpRelay::SetDropEvery(uint32_t n) { impl_->drop_every = n; }

void UdpRelay::SetDropEveryToTarget(uint32_t n) { impl_->drop_to_target = n; }

uint64_t UdpRelay::Forwarded() const { return impl_->forwarded; }

}  // namespace test_relay
