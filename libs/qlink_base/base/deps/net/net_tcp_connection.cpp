#include "base/deps/net/net_tcp_connection.h"

#include <cstdio>

#include "base/deps/log/nub_log.h"
#include "base/deps/net/net_dns.h"

namespace net {

namespace {
const size_t kTcpReadRoom = 4096;

// Keeps a connection alive for the length of an event body.
typedef nub::RcVar<Connection> Hold;

}  // namespace

TcpConnection::TcpConnection(const std::string& host, unsigned short port, unsigned int connId, int timeout,
                             ClientHandler* handler, ManagerHandler* manager)
    : side_(1),
      peerIp_(0),
      peerPort_(port),
      connId_(connId),
      status_(STATUS_CONNECTING),
      manager_(manager),
      handler_(handler) {
  if (timeout > 0) connectTimeout_ = timeout;
  beginConnect(host);
}

TcpConnection::TcpConnection(const std::string&, unsigned short port, unsigned int connId, int timeout,
                             ClientHandler* handler, ManagerHandler* manager, DeferConnect)
    : side_(1),
      peerIp_(0),
      peerPort_(port),
      connId_(connId),
      status_(STATUS_CONNECTING),
      manager_(manager),
      handler_(handler) {
  if (timeout > 0) connectTimeout_ = timeout;
}

void TcpConnection::beginConnect(const std::string& host) {
  ConstructionGuard guard(this);
  const unsigned short port = peerPort_;
  try {
    peerIp_ = net::gethostbyname(host);
    startConnect(host);
  } catch (const nub::Exception& e) {
    status_ = STATUS_FAILED;
    NUB_LOG_ERROR << "connect ip:" << peerIp_ << " host:" << host << ":" << port << " failed, " << e.what() << "|"
                  << e.getCode();
  } catch (const std::exception& e) {
    status_ = STATUS_FAILED;
    NUB_LOG_ERROR << "connect ip:" << peerIp_ << " host:" << host << ":" << port << " failed, " << e.what();
  }
}

TcpConnection::TcpConnection(unsigned int ip, unsigned short port, unsigned int connId, int timeout,
                             ClientHandler* handler, ManagerHandler* manager)
    : side_(1),
      peerIp_(ip),
      peerPort_(port),
      connId_(connId),
      status_(STATUS_CONNECTING),
      manager_(manager),
      handler_(handler) {
  ConstructionGuard guard(this);
  if (timeout > 0) connectTimeout_ = timeout;
  const std::string dotted = addr_ntoa(ip);
  try {
    startConnect(dotted);
  } catch (const nub::Exception& e) {
    status_ = STATUS_FAILED;
    NUB_LOG_ERROR << "connect ip:" << ip << " host:" << dotted << ":" << port << " failed " << e.what() << "|"
                  << e.getCode();
  } catch (const std::exception& e) {
    status_ = STATUS_FAILED;
    NUB_LOG_ERROR << "connect ip:" << ip << " host:" << dotted << ":" << port << " failed " << e.what();
  }
}

TcpConnection::TcpConnection(int fd, unsigned int ip, unsigned short port, unsigned int connId, int timeout,
                             ClientHandler* handler, ManagerHandler* manager)
    : side_(0),
      peerIp_(ip),
      peerPort_(port),
      keepalive_(timeout),
      connId_(connId),
      status_(STATUS_CONNECTED),
      lastRecv_(::time(nullptr)),
      manager_(manager),
      handler_(handler) {
  ConstructionGuard guard(this);
  attach(fd);
  try {
    setBlocking(false);
    localIp_ = getLocal(&localPort_);
    setNoDelay();
    Socket::select(0, SEL_READ);
    if (timeout >= 1) arm_timeout(this, timeout);
  } catch (const std::exception& e) {
    status_ = STATUS_FAILED;
    NUB_LOG_ERROR << "accept connection: " << addr_ntoa(ip) << ":" << port << "-" << fd << " failed, " << e.what();
  }
}

void TcpConnection::startConnect(const std::string&) {
  socket(TYPE_STREAM);
  setBlocking(false);
  const bool done = connect(peerIp_, peerPort_);
  if (!done) arm_timeout(this, connectTimeout_);
  setNoDelay();
  select(0, SEL_CONNECT);
}

// The socket's bases cancel the time-out, leave the selector and close the
// descriptor; the pending requests fail with the Connection base.
TcpConnection::~TcpConnection() = default;

void TcpConnection::handle(int event) {
  if (status_ == STATUS_CLOSED || status_ == STATUS_FAILED) return;
  TcpClientSocket::handle(event);
}

std::string TcpConnection::dump() const {
  if (!desc_.empty()) return desc_;
  char text[128];
  if (status_ != STATUS_CONNECTED) {
    std::snprintf(text, sizeof text, "TCP<%u>", connId_);
    return text;
  }
  const std::string local = addr_ntoa(localIp_);
  const std::string peer = addr_ntoa(peerIp_);
  std::snprintf(text, sizeof text, "TCP{<%u>%s:%d%s%s:%d}", connId_, local.c_str(), localPort_,
                side_ == 1 ? "->" : "<-", peer.c_str(), peerPort_);
  desc_ = text;
  return desc_;
}

void TcpConnection::close() {
  Hold hold(this);
  handleOnClose(-11, "close");
}

void TcpConnection::close(int code, const char* reason) {
  Hold hold(this);
  handleOnClose(code, reason);
}

bool TcpConnection::handleOnClose(int code, const char* reason) {
  // The end is reported once: a closed or failed connection stays so.
  if (status_ == STATUS_CLOSED || status_ == STATUS_FAILED) return false;
  try {
    status_ = STATUS_CLOSED;
    arm_timeout(this, -1);
    remove();
    if (manager_) manager_->onClose(this, code, reason);
    return true;
  } catch (const std::exception& e) {
    NUB_LOG_ERROR << "happen error: " << e.what();
  } catch (...) {
    NUB_LOG_ERROR << "happen unknown error";
  }
  return false;
}

void TcpConnection::onConnected(const std::string& result) {
  if (status_ != STATUS_CONNECTING) return;
  Hold hold(this);
  arm_timeout(this, -1);
  if (!checkFlags(FLAG_CONNECTED)) {
    NUB_LOG_WARN << "connect " << result << " on connection " << dump();
    handleOnClose(-4, result.c_str());
    return;
  }
  status_ = STATUS_CONNECTED;
  try {
    localIp_ = getLocal(&localPort_);
    lastRecv_ = ::time(nullptr);
    const bool empty = flush();
    Socket::select(SEL_READ | SEL_WRITE, empty ? SEL_READ : (SEL_READ | SEL_WRITE));
  } catch (const std::exception& e) {
    NUB_LOG_WARN << "connect " << e.what() << " on connection " << dump();
    handleOnClose(-4, e.what());
    return;
  }
  ClientHandler* h = handler_.get();
  if (!h) return;
  try {
    h->onConnected(this);
  } catch (const std::exception& e) {
    remove();
    NUB_LOG_ERROR << "happen error:  " << e.what();
  }
}

void TcpConnection::onRead() {
  Hold hold(this);
  lastRecv_ = ::time(nullptr);
  try {
    if (input_.freeSize() < kTcpReadRoom) input_.alloc(kTcpReadRoom);
    const size_t room = input_.freeSize() - 1;
    const int n = SocketHelper::recv(input_.end(), static_cast<int>(room));
    if (n > 0) {
      recvBytes_ += static_cast<uint64_t>(n);
      input_.end()[n] = '\0';
      input_.produced(static_cast<size_t>(n));
    }
  } catch (const nub::ResourceLimitException&) {
    NUB_LOG_WARN << "read input buffer no space on connection " << dump();
    handleOnClose(-3, "input buffer no space");
    return;
  } catch (const std::exception& e) {
    NUB_LOG_WARN << "read " << e.what() << " on connection " << dump();
    handleOnClose(-3, e.what());
    return;
  } catch (...) {
    NUB_LOG_WARN << "read unknown error on connection " << dump();
    handleOnClose(-3, "unknown error");
    return;
  }
  deliverInput();
}

void TcpConnection::deliverInput() {
  // Every offer is followed by a zero byte, also when nothing arrived.
  *input_.end() = '\0';
  const unsigned int unread = static_cast<unsigned int>(input_.size());
  int used = -1;
  ClientHandler* h = handler_.get();
  if (h) {
    try {
      used = h->onData(this, input_.begin(), unread);
    } catch (const std::exception& e) {
      NUB_LOG_ERROR << "unpack error " << e.what();
      used = -1;
    }
  } else {
    used = static_cast<int>(unread);
  }
  if (status_ != STATUS_CONNECTED) return;
  if (used < 0) {
    handleOnClose(-5, "handle data happen error");
    return;
  }
  input_.consume(static_cast<size_t>(used));
  if (input_.empty()) input_.clear();
}

unsigned int TcpConnection::send(const char* data, unsigned int size) {
  if (checkFlags(FLAG_CONNECTED) && status_ == STATUS_CONNECTED && output_.empty()) {
    const int n = size > 0 ? SocketHelper::send(data, static_cast<int>(size)) : 0;
    const unsigned int taken = n > 0 ? static_cast<unsigned int>(n) : 0;
    if (taken < size) {
      output_.append(data + taken, size - taken);
      Socket::select(0, SEL_WRITE);
    }
    sentBytes_ += taken;
  } else if (data && size > 0) {
    output_.append(data, size);
  }
  lastSend_ = ::time(nullptr);
  sendBytes_ += size;
  return static_cast<unsigned int>(output_.size());
}

bool TcpConnection::flush() {
  if (output_.empty()) return true;
  const int n = SocketHelper::send(output_.begin(), static_cast<int>(output_.size()));
  if (n >= 1) {
    output_.consume(static_cast<size_t>(n));
    sentBytes_ += static_cast<uint64_t>(n);
    if (output_.empty()) output_.clear();
  }
  if (output_.empty()) {
    Socket::select(SEL_WRITE, 0);
    return true;
  }
  return false;
}

void TcpConnection::onWrite() {
  Hold hold(this);
  try {
    if (flush()) {
      ClientHandler* h = handler_.get();
      if (h) h->onWrite(this);
    }
  } catch (const std::exception& e) {
    NUB_LOG_WARN << "write " << e.what() << " on connection " << dump();
    handleOnClose(-2, e.what());
  }
}

void TcpConnection::setKeepaliveTimeout(int ms) {
  if (ms < 1) return;
  keepalive_ = ms;
  arm_timeout(this, ms);
}

void TcpConnection::setBufferSize(int send, int recv) {
  try {
    if (send > 0) setSendBuffer(send);
    if (recv > 0) setRecvBuffer(recv);
  } catch (const std::exception& e) {
    NUB_LOG_ERROR << e.what();
  }
}

void TcpConnection::onTimeout() {
  Hold hold(this);
  const int k = keepalive_;
  if (k < 1) {
    NUB_LOG_ERROR << dump() << " timeout";
    return;
  }
  const int remaining = k - static_cast<int>(::time(nullptr) - lastRecv_) * 1000;
  if (remaining < 1) {
    NUB_LOG_WARN << dump() << " recv timeout for " << k << " ms diff: " << remaining << " ms";
    handleOnClose(-1, "recv timeout");
    return;
  }
  arm_timeout(this, remaining);
}

void TcpConnection::clientKeepaliveTick() {
  const int k = getKeepaliveTimeout();
  const int64_t silent = static_cast<int64_t>(::time(nullptr) - lastRecv_) * 1000;
  if (silent >= 2 * static_cast<int64_t>(k)) {
    NUB_LOG_ERROR << dump() << "keepalive timeout" << " for " << 2 * static_cast<int64_t>(k);
    handleOnClose(-1, "keepalive timeout");
    return;
  }
  ClientHandler* h = getHandler();
  if (h) h->onHeartbeat(this);
  if (status_ == STATUS_CONNECTED) arm_timeout(this, k);
}

}  // namespace net
