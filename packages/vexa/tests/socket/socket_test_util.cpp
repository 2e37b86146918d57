#include "socket_test_util.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

#include "kvlog/log_fmt.h"
#include "testsupport/log_file.h"
#include "testsupport/wait.h"
#include "vexa/base/config.h"

namespace socket_test {

namespace {

class LoggerWarmUp : public ::testing::Environment {
 public:
  void SetUp() override { KVLOGI("TEST", "socket test process start"); }
};

[[maybe_unused]] ::testing::Environment* const kWarmUp = ::testing::AddGlobalTestEnvironment(new LoggerWarmUp);

bool SameEndpoint(const sockaddr_in& sa, const Endpoint& ep) {
  char text[INET_ADDRSTRLEN] = {0};
  ::inet_ntop(AF_INET, &sa.sin_addr, text, sizeof(text));
  return ep.first == text && ep.second == ntohs(sa.sin_port);
}

}  // namespace

void IoFixture::SetUp() {
  ASSERT_TRUE(vexa::v1::Config::SetPortRange({kLow, kHigh}));
  executor_ = std::make_unique<vexa::v1::Executor>("SockTest");
}

void IoFixture::TearDown() { executor_.reset(); }

void IoFixture::OnIo(const std::function<void()>& f) { executor_->Io("test", f); }

asio::io_context& IoFixture::Io() {
  asio::io_context* io = nullptr;
  OnIo([&io] { io = &vexa::v1::Executor::GetIoContext(); });
  return *io;
}

LogMark::LogMark() : start_(testsupport::ReadOwnLog().size()) {}

std::vector<std::string> LogMark::Lines(const std::string& text) const {
  const auto all = testsupport::ReadOwnLog();
  std::vector<std::string> out;
  for (size_t i = start_; i < all.size(); ++i) {
    if (all[i].find(text) != std::string::npos) out.push_back(all[i]);
  }
  return out;
}

int FindFd(const Endpoint& local, const Endpoint& peer, int type) {
  DIR* dir = ::opendir("/proc/self/fd");
  if (dir == nullptr) return -1;
  int found = -1;
  while (dirent* entry = ::readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    const int fd = std::atoi(entry->d_name);
    sockaddr_in sa{};
    socklen_t len = sizeof(sa);
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len) != 0 || sa.sin_family != AF_INET) continue;
    if (!SameEndpoint(sa, local)) continue;
    if (type != 0 && GetIntOption(fd, SOL_SOCKET, SO_TYPE) != type) continue;
    sockaddr_in pa{};
    len = sizeof(pa);
    const bool connected = ::getpeername(fd, reinterpret_cast<sockaddr*>(&pa), &len) == 0;
    if (peer.first.empty()) {
      if (connected) continue;
    } else if (!connected || !SameEndpoint(pa, peer)) {
      continue;
    }
    found = fd;
    break;
  }
  ::closedir(dir);
  return found;
}

int GetIntOption(int fd, int level, int name) {
  int value = -1;
  socklen_t len = sizeof(value);
  if (::getsockopt(fd, level, name, &value, &len) != 0) return -1;
  return value;
}

void AbortOnClose(int fd) {
  const linger l{1, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof(l));
}

void UseSystemPorts() { ASSERT_TRUE(vexa::v1::Config::SetPortRange({0, 0})); }

PortHolder::PortHolder() = default;
PortHolder::~PortHolder() = default;

void PortHolder::HoldTcp(uint16_t port) {
  auto a = std::make_unique<asio::ip::tcp::acceptor>(io_);
  a->open(asio::ip::tcp::v4());
  // Connections of earlier runs may linger in TIME_WAIT on these ports.
  a->set_option(asio::socket_base::reuse_address(true));
  a->bind({asio::ip::address_v4::any(), port});
  a->listen();
  tcp_.push_back(std::move(a));
}

void PortHolder::HoldUdp(uint16_t port) {
  auto s = std::make_unique<asio::ip::udp::socket>(io_);
  s->open(asio::ip::udp::v4());
  s->bind({asio::ip::address_v4::any(), port});
  udp_.push_back(std::move(s));
}

void PortHolder::ReleaseTcp(uint16_t port) {
  for (auto it = tcp_.begin(); it != tcp_.end(); ++it) {
    if ((*it)->local_endpoint().port() == port) {
      tcp_.erase(it);
      return;
    }
  }
}

SilentPeer::SilentPeer() {
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(listener_, reinterpret_cast<sockaddr*>(&sa), sizeof(sa));
  ::listen(listener_, 0);
  socklen_t len = sizeof(sa);
  ::getsockname(listener_, reinterpret_cast<sockaddr*>(&sa), &len);
  port_ = ntohs(sa.sin_port);
  // This one fills the accept queue; the kernel then drops further SYNs.
  const int filler = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ::connect(filler, reinterpret_cast<sockaddr*>(&sa), sizeof(sa));
  fillers_.push_back(filler);
}

SilentPeer::~SilentPeer() {
  for (int fd : fillers_) ::close(fd);
  if (listener_ >= 0) ::close(listener_);
}

uint16_t RefusedPort() {
  asio::io_context io;
  asio::ip::tcp::acceptor a(io, {asio::ip::make_address("127.0.0.1"), 0});
  return a.local_endpoint().port();
}

bool WaitFor(const std::function<bool()>& pred, std::chrono::milliseconds limit) { return testsupport::WaitFor(pred, limit); }

}  // namespace socket_test
