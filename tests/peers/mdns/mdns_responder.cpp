#include "mdns_peer/mdns_responder.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace mdns_peer {

struct MdnsResponder::Impl {
  int fd = -1;
  uint16_t port = 0;
  std::atomic<bool> stop{false};
  mutable std::mutex mutex;
  mutable std::condition_variable cv;
  std::vector<Bytes> answers;
  std::set<std::string> only;
  std::vector<ReceivedQuery> queries;
  std::thread thread;

  void Run() {
    while (!stop) {
      pollfd pfd{fd, POLLIN, 0};
      if (::poll(&pfd, 1, 20) <= 0) continue;
      uint8_t buf[2048];
      sockaddr_in from{};
      socklen_t len = sizeof(from);
      ssize_t got = ::recvfrom(fd, buf, sizeof(buf), 0, reinterpret_cast<sockaddr*>(&from), &len);
      if (got < 0) continue;
      char ip[INET_ADDRSTRLEN] = {};
      inet_ntop(AF_INET, &from.sin_addr, ip, sizeof(ip));
      std::vector<Bytes> replies;
      {
        std::lock_guard<std::mutex> lock(mutex);
        queries.push_back({Bytes(buf, buf + got), ip, ntohs(from.sin_port)});
        if (only.empty() || only.count(ip)) replies = answers;
      }
      cv.notify_all();
      for (const auto& reply : replies) {
        ::sendto(fd, reply.data(), reply.size(), 0, reinterpret_cast<sockaddr*>(&from), len);
      }
    }
  }
};

MdnsResponder::MdnsResponder() : impl_(std::make_unique<Impl>()) {
  impl_->fd = ::socket(AF_INET, SOCK_DGRAM, 0);
  if (impl_->fd < 0) throw std::runtime_error("socket failed");
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof(addr);
  if (::bind(impl_->fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 ||
      ::getsockname(impl_->fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    ::close(impl_->fd);
    throw std::runtime_error("bind failed");
  }
  impl_->port = ntohs(addr.sin_port);
  impl_->thread = std::thread([this] { impl_->Run(); });
}

MdnsResponder::~MdnsResponder() {
  impl_->stop = true;
  impl_->thread.join();
  ::close(impl_->fd);
}

uint16_t MdnsResponder::Port() const { return impl_->port; }

void MdnsResponder::SetAnswers(std::vector<Bytes> answers) {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  impl_->answers = std::move(answers);
}

void MdnsResponder::AnswerOnly(std::set<std::string> sources) {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  impl_->only = std::move(sources);
}

std::vector<ReceivedQuery> MdnsResponder::Queries() const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  return impl_->queries;
}

bool MdnsResponder::WaitForQueries(size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock<std::mutex> lock(impl_->mutex);
  return impl_->cv.wait_for(lock, timeout, [&] { return impl_->queries.size() >= count; });
}

}  // namespace mdns_peer
