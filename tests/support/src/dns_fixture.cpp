#include "testsupport/dns_fixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace testsupport {

std::string BindMountText(const std::string& text, const std::string& target) {
  char path[] = "/tmp/kv-bind-XXXXXX";
  const int fd = ::mkstemp(path);
  if (fd < 0) return std::string("cannot make a file: ") + std::strerror(errno);
  const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::fchmod(fd, 0644);
  ::close(fd);
  std::string reason;
  if (!written) {
    reason = "cannot write the file";
  } else if (::mount(path, target.c_str(), nullptr, MS_BIND, nullptr) != 0) {
    reason = std::string("bind mount on ") + target + " failed: " + std::strerror(errno);
  }
  // The mount keeps the file's content.
  ::unlink(path);
  return reason;
}

std::string UseLoopbackResolver(const std::string& options) {
  std::string text = "nameserver 127.0.0.1\n";
  if (!options.empty()) text += "options " + options + "\n";
  return BindMountText(text, "/etc/resolv.conf");
}

SilentDnsServer::SilentDnsServer() {
  fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd_ < 0) return;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(53);
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

SilentDnsServer::~SilentDnsServer() {
  if (fd_ >= 0) ::close(fd_);
}

size_t SilentDnsServer::Received() {
  if (fd_ < 0) return 0;
  char buf[1500];
  while (::recv(fd_, buf, sizeof(buf), MSG_DONTWAIT) >= 0) ++received_;
  return received_;
}

}  // namespace testsupport
