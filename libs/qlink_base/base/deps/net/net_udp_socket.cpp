#include "base/deps/net/net_udp_socket.h"

#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <cstdio>
#include <cstring>

#include "base/deps/log/nub_log.h"
#include "base/deps/net/net_dns.h"

namespace net {

namespace {
int64_t SteadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
}  // namespace

UdpSocket::UdpSocket(Listener* listener) : listener_(listener), lastRecvMs_(SteadyMs()) {
  socket(TYPE_DATAGRAM);
  setBlocking(false);
  setRecvBuffer(RECV_BUFFER_SIZE);
}

// The socket's bases cancel the time-out, leave the selector and close the
// descriptor.
UdpSocket::~UdpSocket() = default;

void UdpSocket::handle(int event) {
  if (event == EVENT_READ)
    onRead();
  else if (event == EVENT_WRITE)
    onWrite();
  else if (event == EVENT_TIMEOUT)
    onTimeout();
}

bool UdpSocket::bind(const std::string& host, int port) { return bind(net::gethostbyname(host), port); }

bool UdpSocket::bind(unsigned int ip, int port) {
  try {
    SocketHelper::bind(static_cast<unsigned short>(port & 0xFFFF), ip);
    Socket::select(0, SEL_READ);
    NUB_LOG_INFO << "socket bind " << addr_ntoa(ip) << ":" << port << " on " << getSocket();
    return true;
  } catch (const std::exception& e) {
    NUB_LOG_ERROR << "socket bind " << addr_ntoa(ip) << ":" << port << " failed, " << e.what() << " on " << getSocket();
  }
  return false;
}

unsigned int UdpSocket::send(const char* data, unsigned int size, const std::string& ip, unsigned short port) {
  return send(data, size, aton_addr(ip), port);
}

unsigned int UdpSocket::send(const char* data, unsigned int size, unsigned int ip, unsigned short port) {
  try {
    const int n = SocketHelper::sendto(data, size, ip, port);
    if (n == 0 && size > 0) {
      busy_ = true;
      Socket::select(0, SEL_WRITE);
      return 0;
    }
    const unsigned int taken = n > 0 ? static_cast<unsigned int>(n) : 0;
    if (taken >= size) {
      lastSend_ = ::time(nullptr);
      sentBytes_ += size;
      clearBusy();
      return size;
    }
    NUB_LOG_ERROR << "just " << taken << " of " << size << " bytes were sent";
  } catch (const std::exception& e) {
    NUB_LOG_ERROR << "happen error: " << e.what() << " on " << getSocket();
  }
  return 0xFFFFFFFF;
}

void UdpSocket::clearBusy() {
  if (!busy_) return;
  busy_ = false;
  Socket::select(SEL_WRITE, 0);
}

void UdpSocket::setRecvTimeout(int ms) {
  const int t = ms >= 1 ? ms : -1;
  recvTimeout_ = t;
  arm_timeout(this, t);
}

void UdpSocket::setBufferSize(int size) {
  try {
    setRecvBuffer(size);
  } catch (const std::exception& e) {
    NUB_LOG_ERROR << "set buffer size error: " << e.what() << " on " << getSocket();
  }
}

int UdpSocket::getBufferSize() {
  try {
    return getRecvBuffer();
  } catch (const std::exception& e) {
    NUB_LOG_ERROR << "get buffer size error: " << e.what() << " on " << getSocket();
  }
  return -1;
}

unsigned int UdpSocket::getLocalIp() const {
  unsigned short port = 0;
  return getLocal(&port);
}

unsigned short UdpSocket::getLocalPort() const {
  unsigned short port = 0;
  getLocal(&port);
  return port;
}

std::string UdpSocket::dump() const {
  if (!desc_.empty()) return desc_;
  unsigned short port = 0;
  unsigned int ip = 0;
  try {
    ip = getLocal(&port);
  } catch (const std::exception&) {
  }
  char text[96];
  std::snprintf(text, sizeof text, "UDP{<%u>%s:%d}", static_cast<unsigned int>(getSocket()), addr_ntoa(ip).c_str(),
                port);
  desc_ = text;
  return desc_;
}

void UdpSocket::onWrite() {
  if (listener_) listener_->onWrite(this);
}

void UdpSocket::onRead() {
  lastRecvMs_ = SteadyMs();
  try {
    char buf[READ_SIZE];
    std::memset(buf, 0, sizeof buf);
    sockaddr_in from;
    std::memset(&from, 0, sizeof from);
    int fromLen = sizeof from;
    // MSG_TRUNC makes the call report the datagram's whole length.
    const int n = SocketHelper::recvfrom(buf, sizeof buf, &from, &fromLen, MSG_TRUNC);
    truncated_ = n > static_cast<int>(sizeof buf);
    const unsigned int count = n > 0 ? (truncated_ ? READ_SIZE : static_cast<unsigned int>(n)) : 0;
    recvBytes_ += count;
    if (listener_) listener_->onData(this, buf, count, from.sin_addr.s_addr, from.sin_port);
  } catch (const nub::Exception& e) {
    NUB_LOG_WARN << "read " << e.what() << " on " << getSocket();
  }
}

void UdpSocket::onTimeout() {
  const int remaining = recvTimeout_ - static_cast<int>(SteadyMs() - lastRecvMs_);
  if (remaining > 0) {
    arm_timeout(this, remaining);
    return;
  }
  NUB_LOG_WARN << "recv timeout for " << recvTimeout_ << " ms diff: " << remaining << " ms on " << getSocket();
  if (listener_) listener_->onTimeout(this);
}

}  // namespace net
