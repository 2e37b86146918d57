#include "base/deps/net/net_udp_connection.h"

#include <algorithm>
#include <cstdio>

#include "base/deps/log/nub_log.h"
#include "base/deps/net/net_dns.h"

namespace net {

namespace {
const size_t kUdpReadRoom = 4096;

typedef nub::RcVar<Connection> Hold;

}  // namespace

unsigned int IConnManager::find(unsigned int ip, unsigned short port) const {
  auto it = peers_.find(keyOf(ip, port));
  return it == peers_.end() ? 0 : it->second;
}

void IConnManager::remove(unsigned int ip, int port) { peers_.erase(keyOf(ip, static_cast<unsigned short>(port))); }

UdpConnection::UdpConnection(const std::string& localHost, unsigned short localPort, const std::string& peerHost,
                             unsigned short peerPort, unsigned int connId, ClientHandler* handler,
                             ManagerHandler* manager)
    : side_(1),
      peerPort_(peerPort),
      connId_(connId),
      status_(STATUS_CONNECTING),
      lastRecv_(::time(nullptr)),
      manager_(manager),
      handler_(handler) {
  ConstructionGuard guard(this);
  try {
    peerIp_ = net::gethostbyname(peerHost);
    const unsigned int local = localHost.empty() ? 0 : net::gethostbyname(localHost);
    setUp(local, localPort);
  } catch (const std::exception& e) {
    status_ = STATUS_FAILED;
    NUB_LOG_ERROR << "connect " << peerHost << ":" << peerPort << " failed, " << e.what();
  }
}

UdpConnection::UdpConnection(unsigned int localIp, unsigned short localPort, unsigned int peerIp,
                             unsigned short peerPort, unsigned int connId, ClientHandler* handler,
                             ManagerHandler* manager)
    : side_(1),
      peerIp_(peerIp),
      peerPort_(peerPort),
      connId_(connId),
      status_(STATUS_CONNECTING),
      lastRecv_(::time(nullptr)),
      manager_(manager),
      handler_(handler) {
  ConstructionGuard guard(this);
  try {
    setUp(localIp, localPort);
  } catch (const std::exception& e) {
    status_ = STATUS_FAILED;
    NUB_LOG_ERROR << "connect " << addr_ntoa(peerIp) << ":" << peerPort << " failed, " << e.what();
  }
}

void UdpConnection::setUp(unsigned int localIp, unsigned short localPort) {
  socket(TYPE_DATAGRAM);
  setBlocking(false);
  if (localPort != 0) SocketHelper::bind(localPort, localIp);
  connect(peerIp_, peerPort_);
  localIp_ = getLocal(&localPort_);
  // A datagram socket is connected at once: this completes the connect.
  select(0, SEL_CONNECT);
}

UdpConnection::UdpConnection(int fd, unsigned int peerIp, unsigned short peerPort, unsigned int connId, int timeout,
                             ClientHandler* handler, ManagerHandler* manager, IConnManager* peers)
    : side_(0),
      peerIp_(peerIp),
      peerPort_(peerPort),
      keepalive_(timeout),
      connId_(connId),
      status_(STATUS_CONNECTED),
      lastRecv_(::time(nullptr)),
      manager_(manager),
      handler_(handler),
      peers_(peers) {
  ConstructionGuard guard(this);
  attach(fd);
  try {
    setBlocking(false);
    localIp_ = getLocal(&localPort_);
    NUB_LOG_INFO << "socket: " << fd << " select to read";
    Socket::select(0, SEL_READ);
    if (timeout >= 1) arm_timeout(this, timeout);
  } catch (const std::exception& e) {
    status_ = STATUS_FAILED;
    NUB_LOG_ERROR << "accept connection: " << addr_ntoa(peerIp) << ":" << peerPort << "-" << fd << " failed, "
                  << e.what();
  }
}

// The socket's bases cancel the time-out, leave the selector and close the
// descriptor; the pending requests fail with the Connection base.
UdpConnection::~UdpConnection() {
  // A newer connection of the same peer keeps its entry.
  if (peers_ && peers_->find(peerIp_, peerPort_) == connId_) {
    NUB_LOG_INFO << "listener remove " << addr_ntoa(peerIp_) << ":" << peerPort_;
    peers_->remove(peerIp_, peerPort_);
  }
}

std::string UdpConnection::dump() const {
  if (!desc_.empty()) return desc_;
  char text[128];
  const std::string local = addr_ntoa(localIp_);
  const std::string peer = addr_ntoa(peerIp_);
  std::snprintf(text, sizeof text, "UDP{<%u>%s:%d%s%s:%d}", connId_, local.c_str(), localPort_,
                side_ == 1 ? "->" : "<-", peer.c_str(), peerPort_);
  desc_ = text;
  return desc_;
}

void UdpConnection::onConnected(const std::string&) {
  if (!checkFlags(FLAG_CONNECTED)) return;
  try {
    status_ = STATUS_CONNECTED;
    Socket::select(SEL_WRITE, SEL_READ);
  } catch (const std::exception& e) {
    NUB_LOG_ERROR << "connect " << e.what() << " on connection " << dump();
  }
}

bool UdpConnection::handleOnConnected() {
  ClientHandler* h = handler_.get();
  if (!h) return true;
  try {
    h->onConnected(this);
    return true;
  } catch (const std::exception& e) {
    try {
      remove();
    } catch (...) {
    }
    NUB_LOG_ERROR << "happen error: " << e.what();
  }
  return false;
}

void UdpConnection::close() {
  Hold hold(this);
  handleOnClose(-11, "close");
}

void UdpConnection::close(int code, const char* reason) {
  Hold hold(this);
  handleOnClose(code, reason);
}

bool UdpConnection::handleOnClose(int code, const char* reason) {
  // The end is reported once: a closed or failed connection stays so.
  if (status_ == STATUS_CLOSED || status_ == STATUS_FAILED) return false;
  try {
    status_ = STATUS_CLOSED;
    arm_timeout(this, -1);
    remove();
    if (manager_) manager_->onClose(this, code, reason);
    return true;
  } catch (const std::exception& e) {
    NUB_LOG_ERROR << "ignore exception from callback 'ILinkCtrlHandler.onClose': " << e.what();
  } catch (...) {
    NUB_LOG_ERROR << "happen unknown error";
  }
  return false;
}

void UdpConnection::onRead() {
  Hold hold(this);
  lastRecv_ = ::time(nullptr);
  try {
    if (input_.freeSize() < kUdpReadRoom) input_.alloc(kUdpReadRoom);
    // One datagram per read; what does not fit is lost.
    const size_t room = std::max(input_.freeSize(), kUdpReadRoom) - 1;
    const int n = SocketHelper::recv(input_.end(), static_cast<int>(room));
    if (n > 0) {
      recvBytes_ += static_cast<uint64_t>(n);
      input_.end()[n] = '\0';
      input_.produced(static_cast<size_t>(n));
    }
  } catch (const nub::ResourceLimitException&) {
    NUB_LOG_ERROR << "read input buffer no space on connection " << dump();
    handleOnClose(-3, "input buffer no space");
    return;
  } catch (const std::exception& e) {
    NUB_LOG_ERROR << "read " << e.what() << " on connection " << dump();
    return;
  } catch (...) {
    NUB_LOG_ERROR << "read unknown error on connection " << dump();
    return;
  }
  *input_.end() = '\0';
  const unsigned int unread = static_cast<unsigned int>(input_.size());
  int used = static_cast<int>(unread);
  ClientHandler* h = handler_.get();
  if (h) {
    try {
      used = h->onData(this, input_.begin(), unread);
    } catch (const std::exception& e) {
      NUB_LOG_ERROR << "unpack error " << e.what();
      used = -1;
    }
  }
  if (status_ != STATUS_CONNECTED) return;
  if (used < 0) {
    handleOnClose(-5, "handle data happen error");
    return;
  }
  input_.consume(std::min<size_t>(static_cast<size_t>(used), input_.size()));
  if (input_.empty()) input_.clear();
}

int UdpConnection::handleListenerData(const std::string& datagram) {
  Hold hold(this);
  lastRecv_ = ::time(nullptr);
  recvBytes_ += datagram.size();
  ClientHandler* h = handler_.get();
  if (!h) return static_cast<int>(datagram.size());
  return h->onData(this, datagram.data(), static_cast<unsigned int>(datagram.size()));
}

unsigned int UdpConnection::send(const char* data, unsigned int size) {
  sendBytes_ += size;
  try {
    const int n = side_ == 1 ? SocketHelper::send(data, static_cast<int>(size))
                             : SocketHelper::sendto(data, size, peerIp_, peerPort_);
    const unsigned int taken = n > 0 ? static_cast<unsigned int>(n) : 0;
    if (taken < size) NUB_LOG_ERROR << "just " << taken << " of " << size << " bytes were sent";
    lastSend_ = ::time(nullptr);
    sentBytes_ += taken;
  } catch (const std::exception& e) {
    NUB_LOG_ERROR << "happen error: " << e.what() << " " << dump();
  }
  return size;
}

void UdpConnection::setKeepaliveTimeout(int ms) {
  if (ms < 1) return;
  keepalive_ = ms;
  arm_timeout(this, ms);
}

void UdpConnection::setBufferSize(int send, int recv) {
  try {
    if (send > 0) setSendBuffer(send);
    if (recv > 0) setRecvBuffer(recv);
  } catch (const std::exception& e) {
    NUB_LOG_ERROR << e.what();
  }
}

void UdpConnection::onTimeout() {
  Hold hold(this);
  const int k = keepalive_;
  if (k < 1) {
    NUB_LOG_ERROR << dump() << " timeout";
    return;
  }
  const int remaining = k - static_cast<int>(::time(nullptr) - lastRecv_) * 1000;
  if (remaining < 1) {
    NUB_LOG_ERROR << dump() << " recv timeout for " << k << " ms diff: " << remaining << " ms";
    handleOnClose(-1, "recv timeout");
    return;
  }
  arm_timeout(this, remaining);
}

}  // namespace net
