#include "base/deps/net/net_socket_helper.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "base/deps/log/nub_log.h"
#include "qlink_base/nub_thread.h"

namespace net {

namespace {

#if defined(MSG_NOSIGNAL)
const int kSendFlags = MSG_NOSIGNAL;
#else
const int kSendFlags = 0;
#endif

sockaddr_in makeAddr(unsigned int addr, unsigned short port) {
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_port = htons(port);
  sa.sin_addr.s_addr = addr;
  return sa;
}

}  // namespace

bool valid_addr(unsigned int addr) { return addr != 0xFFFFFFFFu; }

unsigned int aton_addr(const char* text) { return text ? ::inet_addr(text) : 0xFFFFFFFFu; }

unsigned int aton_addr(const std::string& text) { return aton_addr(text.c_str()); }

std::string addr_ntoa(unsigned int addr) {
  in_addr in{};
  in.s_addr = addr;
  return std::string(::inet_ntoa(in));
}

SocketHelper::SocketHelper() : flags_(0), fd_(-1) {}

SocketHelper::~SocketHelper() { close(); }

void SocketHelper::close() {
  if (fd_ == -1) return;
  ::close(fd_);
  flags_ = 0;
  NUB_LOG_DEBUG << "close socket: " << fd_;
  fd_ = -1;
}

void SocketHelper::attach(int fd) {
  fd_ = fd;
  flags_ |= FLAG_CONNECTED;
}

int SocketHelper::detach() {
  const int fd = fd_;
  flags_ = 0;
  fd_ = -1;
  return fd;
}

void SocketHelper::socket(int type) {
  fd_ = ::socket(AF_INET, type == TYPE_DATAGRAM ? SOCK_DGRAM : SOCK_STREAM, 0);
  if (fd_ == -1) throw nub::Exception(-1, "create socket");
  NUB_LOG_DEBUG << "create socket: " << fd_ << " type: " << type;
  setIngoreSignal_SIGPIPE();
}

void SocketHelper::soclose(int fd) { ::close(fd); }

int SocketHelper::getLastError() const { return errno; }

bool SocketHelper::isIgnoreError(int error) {
  return error == EINTR || error == EAGAIN || error == EWOULDBLOCK || error == EINPROGRESS;
}

bool SocketHelper::isIgnoreAcceptError(int error) {
  return error == EINTR || error == EMFILE || error == EAGAIN || error == EWOULDBLOCK || error == ECONNABORTED;
}

bool SocketHelper::isIgnoreConnect(int error) {
  return error == EAGAIN || error == EWOULDBLOCK || error == EINPROGRESS;
}

int SocketHelper::howShutdown(int how) {
  if (how == 1) return SHUT_RD;
  if (how == 2) return SHUT_WR;
  return SHUT_RDWR;
}

void SocketHelper::setBlocking(bool blocking) {
  const int fl = ::fcntl(fd_, F_GETFL, 0);
  if (fl == -1) throw nub::Exception(-1, "setblocking F_GETFL");
  if (::fcntl(fd_, F_SETFL, blocking ? (fl & ~O_NONBLOCK) : (fl | O_NONBLOCK)) == -1)
    throw nub::Exception(-1, "setblocking F_SETFL");
  if (blocking)
    flags_ &= ~FLAG_NONBLOCKING;
  else
    flags_ |= FLAG_NONBLOCKING;
}

void SocketHelper::setReuse() {
  const int on = 1;
  if (!setSockopt(SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on))) throw nub::Exception(-1, "setreuse");
}

void SocketHelper::setIngoreSignal_SIGPIPE() {
#if defined(SO_NOSIGPIPE)
  const int on = 1;
  if (!setSockopt(SOL_SOCKET, SO_NOSIGPIPE, &on, sizeof(on))) throw nub::Exception(-1, "set ingore signal : SIGPIPE");
#else
  // The sends carry MSG_NOSIGNAL; the descriptor must be a socket for that.
  int type = 0;
  int len = sizeof(type);
  if (!getSockopt(SOL_SOCKET, SO_TYPE, &type, &len)) throw nub::Exception(-1, "set ingore signal : SIGPIPE");
#endif
}

int SocketHelper::getSendBuffer() const {
  int size = 0;
  int len = sizeof(size);
  if (!getSockopt(SOL_SOCKET, SO_SNDBUF, &size, &len)) throw nub::Exception(-1, "getsndbuf");
  return size;
}

int SocketHelper::getRecvBuffer() const {
  int size = 0;
  int len = sizeof(size);
  if (!getSockopt(SOL_SOCKET, SO_RCVBUF, &size, &len)) throw nub::Exception(-1, "getrcvbuf");
  return size;
}

void SocketHelper::setSendBuffer(int size) {
  if (!setSockopt(SOL_SOCKET, SO_SNDBUF, &size, sizeof(size))) throw nub::Exception(-1, "setsndbuf");
}

void SocketHelper::setRecvBuffer(int size) {
  if (!setSockopt(SOL_SOCKET, SO_RCVBUF, &size, sizeof(size))) throw nub::Exception(-1, "setrcvbuf");
}

unsigned int SocketHelper::getAvailBytes() const {
  if (flags_ & FLAG_LISTENING) return 0xFFFFFFFFu;
  unsigned int n = 0;
  if (!ioctl(FIONREAD, &n)) throw nub::Exception(-1, "getavailbytes");
  return n;
}

bool SocketHelper::getSockopt(int level, int option, void* value, int* length) const {
  socklen_t len = length ? static_cast<socklen_t>(*length) : 0;
  const int rc = ::getsockopt(fd_, level, option, value, &len);
  if (length) *length = static_cast<int>(len);
  return rc == 0;
}

bool SocketHelper::setSockopt(int level, int option, const void* value, int length) {
  return ::setsockopt(fd_, level, option, value, static_cast<socklen_t>(length)) == 0;
}

bool SocketHelper::ioctl(long request, unsigned int* arg) const {
  int value = arg ? static_cast<int>(*arg) : 0;
  const int rc = ::ioctl(fd_, static_cast<unsigned long>(request), &value);
  if (arg) *arg = static_cast<unsigned int>(value);
  return rc == 0;
}

unsigned int SocketHelper::getLocal(unsigned short* port) const {
  sockaddr_in sa{};
  socklen_t len = sizeof(sa);
  if (::getsockname(fd_, reinterpret_cast<sockaddr*>(&sa), &len) != 0) throw nub::Exception(-1, "getlocal");
  if (port) *port = ntohs(sa.sin_port);
  return sa.sin_addr.s_addr;
}

unsigned int SocketHelper::getPeer(unsigned short* port) const {
  sockaddr_in sa{};
  socklen_t len = sizeof(sa);
  if (::getpeername(fd_, reinterpret_cast<sockaddr*>(&sa), &len) != 0) throw nub::Exception(-1, "getpeer");
  if (port) *port = ntohs(sa.sin_port);
  return sa.sin_addr.s_addr;
}

void SocketHelper::bind(unsigned short port, unsigned int addr) {
  setReuse();
  const sockaddr_in sa = makeAddr(addr, port);
  if (::bind(fd_, reinterpret_cast<const sockaddr*>(&sa), sizeof(sa)) != 0) {
    char text[32];
    std::snprintf(text, sizeof(text), "bind at %d", static_cast<int>(port));
    throw nub::Exception(-1, text);
  }
}

void SocketHelper::bind(unsigned short port, const char* addr) {
  if (!addr || !*addr) {
    bind(port, static_cast<unsigned int>(INADDR_ANY));
    return;
  }
  const unsigned int a = ::inet_addr(addr);
  if (a == 0xFFFFFFFFu) throw nub::Exception(-1, "bind: invalid ip");
  bind(port, a);
}

void SocketHelper::bind(unsigned short port, const std::string& addr) { bind(port, addr.c_str()); }

void SocketHelper::listen() {
  if (::listen(fd_, 4096) != 0) throw nub::Exception(-1, "listen");
  flags_ |= FLAG_LISTENING;
}

int SocketHelper::accept(unsigned int* addr, unsigned short* port) {
  sockaddr_in sa{};
  socklen_t len = sizeof(sa);
  const int fd = ::accept(fd_, reinterpret_cast<sockaddr*>(&sa), &len);
  if (fd == -1) {
    const int error = errno;
    if (isIgnoreAcceptError(error)) return -1;
    throw nub::Exception(error, "accept");
  }
  if (addr) *addr = sa.sin_addr.s_addr;
  if (port) *port = ntohs(sa.sin_port);
  return fd;
}

int SocketHelper::accept(std::string* addr, unsigned short* port) {
  unsigned int a = 0;
  const int fd = accept(&a, port);
  if (fd != -1 && addr) *addr = addr_ntoa(a);
  return fd;
}

int SocketHelper::acceptfrom(std::string* first, unsigned int* addr, unsigned short* port) {
  unsigned short local_port = 0;
  const unsigned int local = getLocal(&local_port);
  char buf[4096];
  sockaddr_in from{};
  int from_len = sizeof(from);
  const int n = recvfrom(buf, sizeof(buf), &from, &from_len);
  // A read that would block leaves no sender (a readiness whose datagram was
  // dropped for a bad checksum, or taken by another reader): no peer.
  if (from.sin_family != AF_INET) return -1;
  if (n > 0 && first) first->assign(buf, static_cast<size_t>(n));

  SocketHelper peer;
  peer.socket(TYPE_DATAGRAM);
  peer.setReuse();
  const sockaddr_in sa = makeAddr(local, local_port);
  if (::bind(peer.fd_, reinterpret_cast<const sockaddr*>(&sa), sizeof(sa)) != 0) throw nub::Exception(-1, "bind error");
  if (::connect(peer.fd_, reinterpret_cast<const sockaddr*>(&from), sizeof(from)) != 0)
    throw nub::Exception(-1, "connect error");
  if (port) *port = ntohs(from.sin_port);
  if (addr) *addr = from.sin_addr.s_addr;
  return peer.detach();
}

bool SocketHelper::connect(unsigned int addr, unsigned short port) {
  const sockaddr_in sa = makeAddr(addr, port);
  if (::connect(fd_, reinterpret_cast<const sockaddr*>(&sa), sizeof(sa)) == 0) {
    flags_ |= FLAG_CONNECTED;
    return true;
  }
  const int error = errno;
  if (isIgnoreConnect(error)) return false;
  throw nub::Exception(error, "");
}

std::string SocketHelper::completeNonblockingConnect() {
  int error = 0;
  int len = sizeof(error);
  if (getSockopt(SOL_SOCKET, SO_ERROR, &error, &len) && error == 0) {
    flags_ |= FLAG_CONNECTED;
    return "connect ok";
  }
  return "connect noneblock";
}

bool SocketHelper::connect(unsigned int addr, unsigned short port, int timeoutMs) {
  const sockaddr_in sa = makeAddr(addr, port);
  if (::connect(fd_, reinterpret_cast<const sockaddr*>(&sa), sizeof(sa)) == 0) return true;
  const int error = errno;
  // A refusal known at once is final; polling the closed socket would show
  // it writable.
  if (!isIgnoreError(error)) throw nub::Exception(error, "");
  if ((waitEvent(2, timeoutMs) & 2) == 0) return false;
  int so_error = 0;
  int len = sizeof(so_error);
  getSockopt(SOL_SOCKET, SO_ERROR, &so_error, &len);
  if (so_error != 0) throw nub::Exception(so_error, "");
  return true;
}

int SocketHelper::waitEvent(int events, int timeoutMs) {
  if (fd_ == -1) throw nub::Exception(-1, "poll invalid int");
  pollfd p{};
  p.fd = fd_;
  if (events & 1) p.events |= POLLIN;
  if (events & 2) p.events |= POLLOUT;
  const int rc = ::poll(&p, 1, timeoutMs);
  if (rc == 0) return 0;
  if (rc < 0) {
    if (errno == EINTR) return -1;
    throw nub::Exception(-1, "poll");
  }
  if (p.revents & POLLERR) throw nub::Exception(-1, "POLLERR");
  if (p.revents & POLLNVAL) throw nub::Exception(-1, "POLLNVAL");
  int ready = 0;
  if (p.revents & (POLLIN | POLLHUP)) ready |= 1;
  if (p.revents & POLLOUT) ready |= 2;
  return ready;
}

int SocketHelper::recv(char* buf, int len) {
  flags_ |= FLAG_RECEIVED;
  const ssize_t n = ::recv(fd_, buf, static_cast<size_t>(len), 0);
  if (n > 0) return static_cast<int>(n);
  if (n == 0) throw nub::Exception(-1, "recv failed, counterpart has shut off");
  const int error = errno;
  if (isIgnoreError(error)) return 0;
  throw nub::Exception(error, "recv failed");
}

int SocketHelper::send(const char* buf, int len) {
  flags_ |= FLAG_SENT;
  const ssize_t n = ::send(fd_, buf, static_cast<size_t>(len), kSendFlags);
  if (n >= 0) return static_cast<int>(n);
  const int error = errno;
  if (isIgnoreError(error)) return 0;
  throw nub::Exception(error, "");
}

int SocketHelper::sendto(const void* data, unsigned long len, unsigned int addr, unsigned short port) {
  sockaddr_in sa = makeAddr(addr, port);
  return sendto(data, len, &sa, sizeof(sa));
}

int SocketHelper::sendto(const void* data, unsigned long len, void* sockaddr, int addrlen) {
  flags_ |= FLAG_SENT;
  const ssize_t n = ::sendto(fd_, data, len, kSendFlags, static_cast<const struct sockaddr*>(sockaddr),
                             static_cast<socklen_t>(addrlen));
  if (n >= 0) return static_cast<int>(n);
  const int error = errno;
  if (isIgnoreError(error)) return 0;
  throw nub::Exception(error, "sendto");
}

int SocketHelper::recvfrom(void* buf, unsigned long len, void* sockaddr, int* addrlen, int flags) {
  flags_ |= FLAG_RECEIVED;
  socklen_t sl = addrlen ? static_cast<socklen_t>(*addrlen) : 0;
  const ssize_t n = ::recvfrom(fd_, buf, len, flags, static_cast<struct sockaddr*>(sockaddr), addrlen ? &sl : nullptr);
  if (addrlen) *addrlen = static_cast<int>(sl);
  if (n >= 0) return static_cast<int>(n);
  const int error = errno;
  if (isIgnoreError(error)) return 0;
  throw nub::Exception(error, "recvfrom");
}

int SocketHelper::shutdown(int how) {
  if (how & 1) {
    if (flags_ & FLAG_SEL_READ) throw nub::Exception(0, "shutdown recv, but SEL_READ setup");
    flags_ |= FLAG_RECV_SHUT;
  }
  if (how & 2) {
    if (flags_ & FLAG_SEL_WRITE) throw nub::Exception(0, "shutdown send, but SEL_WRITE setup");
    flags_ |= FLAG_SEND_SHUT;
  }
  return ::shutdown(fd_, howShutdown(how));
}

}  // namespace net
