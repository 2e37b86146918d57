#include "base/deps/net/net_tcp_ssl_connection.h"

#include <algorithm>
#include <mutex>

#include "base/deps/log/nub_log.h"
#include "base/deps/net/net_dalvey.h"
#include "base/deps/net/net_interface.h"
#include "base/deps/net/net_scheduler.h"

namespace net {

namespace {

typedef nub::RcVar<Connection> Hold;

const size_t kReadRoom = 4096;

std::mutex g_ca_mutex;
std::string& CaFileRef() {
  static std::string path = "/etc/ssl/certs/ca-certificates.crt";
  return path;
}

volatile long g_next_ssl_key = 0;

}  // namespace

void TcpSslConnection::setCaFile(const std::string& path) {
  std::lock_guard<std::mutex> lock(g_ca_mutex);
  CaFileRef() = path;
}

std::string TcpSslConnection::caFile() {
  std::lock_guard<std::mutex> lock(g_ca_mutex);
  return CaFileRef();
}

TcpSslConnection::TcpSslConnection(const std::string& host, unsigned short port, unsigned int connId, int timeout,
                                   ClientHandler* handler, ManagerHandler* manager)
    : TcpConnection(host, port, connId, timeout, handler, manager, DeferConnect()), host_(host) {
  beginConnect(host);
}

TcpSslConnection::~TcpSslConnection() { ssl_free(); }

void TcpSslConnection::ssl_free() {
  if (ssl_) {
    SSL_shutdown(ssl_);
    SSL_free(ssl_);
    ssl_ = nullptr;
  }
  if (ctx_) {
    SSL_CTX_free(ctx_);
    ctx_ = nullptr;
  }
}

bool TcpSslConnection::ssl_new() {
  ctx_ = SSL_CTX_new(SSLv23_client_method());
  if (!ctx_) return false;
  // The server is verified against the CA file and must carry the host name.
  if (SSL_CTX_load_verify_locations(ctx_, caFile().c_str(), nullptr) != 1) {
    NUB_LOG_ERROR << "ssl load ca file " << caFile() << " failed";
    return false;
  }
  SSL_CTX_set_verify(ctx_, SSL_VERIFY_PEER, nullptr);
  if (SSL_CTX_dv_set_verify_name(ctx_, host_.c_str()) != 1) return false;
  ssl_ = SSL_new(ctx_);
  return ssl_ && SSL_set_fd(ssl_, getSocket()) == 1;
}

void TcpSslConnection::onConnected(const std::string& result) {
  if (status_ != STATUS_CONNECTING) return;
  Hold hold(this);
  // The connect time-out keeps running: it bounds the handshake too.
  if (!checkFlags(FLAG_CONNECTED)) {
    NUB_LOG_WARN << "connect " << result << " on connection " << dump();
    handleOnClose(-4, result.c_str());
    return;
  }
  status_ = STATUS_CONNECTED;
  try {
    localIp_ = getLocal(&localPort_);
    if (!ssl_new()) {
      NUB_LOG_ERROR << "ssl set socket fd error";
      handleOnClose(-4, "ssl set socket fd error");
      return;
    }
    Socket::select(SEL_READ | SEL_WRITE, SEL_READ | SEL_WRITE);
    // A connect that completed at once armed no time-out: the handshake
    // still gets the connect time-out as its deadline.
    if (!armed()) arm_timeout(this, connectTimeout_);
    NUB_LOG_INFO << "ssl handshake " << dump();
    ssl_handshake();
  } catch (const std::exception& e) {
    NUB_LOG_WARN << "connect " << e.what() << " on connection " << dump();
    handleOnClose(-4, e.what());
  }
}

void TcpSslConnection::ssl_handshake() {
  ++handshakeSteps_;
  const int r = SSL_connect(ssl_);
  if (r != 1) {
    const int e = SSL_get_error(ssl_, r);
    // Wait only for what the session asks for; anything else ends it.
    if (e == SSL_ERROR_WANT_READ) {
      Socket::select(SEL_WRITE, SEL_READ);
    } else if (e == SSL_ERROR_WANT_WRITE) {
      Socket::select(SEL_READ, SEL_WRITE);
    } else {
      NUB_LOG_ERROR << "ssl handshake error, code:" << e << " on connection " << dump();
      const std::string reason = "ssl handshake failed, code:" + std::to_string(e);
      handleOnClose(-4, reason.c_str());
    }
    return;
  }
  arm_timeout(this, -1);
  handshakeDone_ = true;
  const bool empty = flush();
  Socket::select(SEL_READ | SEL_WRITE, empty ? SEL_READ : (SEL_READ | SEL_WRITE));
  ClientHandler* h = handler_.get();
  if (!h) return;
  try {
    h->onConnected(this);
  } catch (const std::exception& e) {
    remove();
    NUB_LOG_ERROR << "happen error:  " << e.what();
  }
}

int TcpSslConnection::ssl_read(char* data, int size) {
  if (!ssl_) return 0;
  const int n = SSL_read(ssl_, data, size);
  if (n > 0) return n;
  if (n < 0) {
    const int e = SSL_get_error(ssl_, n);
    if (e == SSL_ERROR_WANT_READ) return 0;
    NUB_LOG_ERROR << "ssl read hanppen error, code:" << e;
    throw nub::Exception(e, "ssl read error");
  }
  NUB_LOG_ERROR << "recv failed connection has shut off.";
  throw nub::Exception(-1, "recv failed connection has shut off");
}

int TcpSslConnection::ssl_pending() {
  if (!ssl_) return 0;
  const int p = SSL_pending(ssl_);
  if (p >= 0) return p;
  const int e = SSL_get_error(ssl_, p);
  NUB_LOG_ERROR << "ssl pending error, code:" << e;
  throw nub::Exception(e, "ssl pending error");
}

int TcpSslConnection::ssl_send(const char* data, int size) {
  if (!ssl_) return 0;
  const int n = SSL_write(ssl_, data, size);
  if (n >= 0) return n;
  const int e = SSL_get_error(ssl_, n);
  // The socket is full: the session keeps the record and reports it taken
  // when the same bytes are written again.
  if (e == SSL_ERROR_WANT_WRITE) return 0;
  NUB_LOG_ERROR << "ssl write hanppen error, code:" << e;
  throw nub::Exception(e, "ssl send error");
}

void TcpSslConnection::onRead() {
  Hold hold(this);
  lastRecv_ = ::time(nullptr);
  if (!handshakeDone_) {
    if (ssl_) ssl_handshake();
    return;
  }
  try {
    int pending = 0;
    for (int pass = 0;; ++pass) {
      ++readPasses_;
      const size_t free = input_.freeSize();
      size_t want;
      if (pass == 0)
        want = std::max(free, kReadRoom);
      else
        want = static_cast<size_t>(pending) < free ? free : static_cast<size_t>(pending) + 1;
      if (free < want) input_.alloc(want);
      const int n = ssl_read(reinterpret_cast<char*>(input_.end()), static_cast<int>(want - 1));
      if (n > 0) {
        input_.end()[n] = '\0';
        input_.produced(static_cast<size_t>(n));
      }
      pending = ssl_pending();
      // A pass that decrypted nothing waits for the socket: what is pending
      // is the start of a record still arriving.
      if (n <= 0 || pending < 1) break;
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

unsigned int TcpSslConnection::send(const char* data, unsigned int size) {
  if (checkFlags(FLAG_CONNECTED) && status_ == STATUS_CONNECTED && handshakeDone_ && output_.empty()) {
    const int n = size > 0 ? ssl_send(data, static_cast<int>(size)) : 0;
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

bool TcpSslConnection::flush() {
  if (output_.empty()) return true;
  const int n = ssl_send(reinterpret_cast<const char*>(output_.begin()), static_cast<int>(output_.size()));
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

void TcpSslConnection::onWrite() {
  Hold hold(this);
  if (!handshakeDone_) {
    if (ssl_) ssl_handshake();
    return;
  }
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

bool TcpSslClient::create(const std::string& host, unsigned short port, ClientHandler* handler, int timeout,
                          unsigned int key) {
  if (!handler) {
    NUB_LOG_ERROR << "no handler, connect " << host << ":" << port << " failed";
    return false;
  }
  nub::RcVar<ClientContext> context(new ClientContext());
  context->host = host;
  context->port = port;
  context->timeout = timeout;
  context->handler = handler;
  if (key == 0) key = static_cast<unsigned int>(nub::Atomic::increment32(&g_next_ssl_key) - 1);
  return Scheduler::instance().schedule(key, &TcpSslClient::doCreate, context, "TcpSslClient::connect");
}

void TcpSslClient::doCreate(const nub::RcVar<ClientContext>& context) {
  Manager::get(0)->createTcpSslClient(context->host, static_cast<unsigned short>(context->port), context->timeout,
                                      context->handler.get());
}

bool TcpSslClient::destory(unsigned int connId) { return Interface(connId).async_close(); }

void TcpSslClient::onHeartbeat() {
  ClientHandler* h = getHandler();
  if (h) h->onHeartbeat(this);
}

void TcpSslClient::onTimeout() {
  Hold hold(this);
  const int k = getKeepaliveTimeout();
  if (!handshakeDone_) {
    NUB_LOG_ERROR << dump() << "ssl handshake timeout" << " for " << k;
    handleOnClose(-1, "ssl handshake timeout");
    return;
  }
  clientKeepaliveTick();
}

}  // namespace net

namespace net {

unsigned int Manager::createTcpSslClient(const std::string& host, unsigned short port, int timeout,
                                         ClientHandler* handler) {
  nub::RcVar<Connection> c(new TcpSslClient(host, port, getConnectionId(), timeout, handler, this));
  return enterClient(c.get(), host, port, handler);
}

}  // namespace net
