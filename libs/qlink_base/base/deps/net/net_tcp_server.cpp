#include "base/deps/net/net_tcp_server.h"

#include <cstdio>
#include <mutex>
#include <vector>

#include "base/deps/log/nub_log.h"
#include "base/deps/net/net_manager.h"
#include "base/deps/net/net_scheduler.h"

namespace net {

namespace {
struct Locked {
  explicit Locked(nub::Mutex& m) : mutex(m) { mutex.lock(); }
  ~Locked() { mutex.unlock(); }
  nub::Mutex& mutex;
};

// A call of a member of a thread's server on a worker; the task holds the
// server, whose thread may end before the task has run.
template <typename A>
class ServerCall : public Scheduler::Task {
 public:
  typedef void (TcpServer::*Function)(const A&);
  ServerCall(TcpServer* server, Function f, const A& a, const std::string& name)
      : server_(server), f_(f), a_(a), name_(name) {}
  int run() override {
    (server_.get()->*f_)(a_);
    return 0;
  }
  const std::string& name() override { return name_; }

 private:
  nub::RcVar<TcpServer> server_;
  Function f_;
  A a_;
  std::string name_;
};

// Listeners whose table went while they were open. Never freed.
struct Kept {
  std::mutex mutex;
  std::vector<nub::RcVar<TcpListener>> listeners;
};
Kept& KeptListeners() {
  static auto* kept = new Kept();
  return *kept;
}
}  // namespace

TcpServerSocket::TcpServerSocket(unsigned short port, const char* ip, unsigned int options) {
  socket(TYPE_STREAM);
  apply(options);
  bind(port, ip);
  listen();
}

TcpServerSocket::TcpServerSocket(int fd, unsigned int options) {
  attach(fd);
  clearFlags(FLAG_CONNECTED);
  apply(options);
  listen();
}

void TcpServerSocket::apply(unsigned int options) {
  if (options & OPT_REUSE) setReuse();
  if (options & OPT_NONBLOCK) setBlocking(false);
  if (options & OPT_NODELAY) setNoDelay();
}

void TcpServerSocket::handle(int event) {
  const int fd = SocketHelper::getSocket();
  if (event == EVENT_READ) {
    try {
      for (;;) {
        unsigned int ip = 0;
        unsigned short port = 0;
        const int client = accept(&ip, &port);
        if (client == -1) break;
        onAccept(client, ip, port);
      }
    } catch (const std::exception& e) {
      NUB_LOG_ERROR << "listen socket: " << fd << " error: " << e.what();
    }
  } else if (event == EVENT_TIMEOUT) {
    onTimeout();
  } else {
    NUB_LOG_ERROR << "listen socket: " << fd << " unknow event";
  }
}

void TcpServerSocket::onTimeout() { NUB_LOG_ERROR << "listen socket: " << SocketHelper::getSocket() << " timeout"; }

TcpListener::TcpListener(AcceptHandler* acceptor, const nub::RcVar<ServerContext>& context)
    : TcpServerSocket(static_cast<unsigned short>(context->port),
                      context->bindAddress.empty() ? nullptr : context->bindAddress.c_str(),
                      OPT_REUSE | OPT_NONBLOCK | OPT_NODELAY),
      acceptor_(acceptor),
      context_(context) {
  unsigned short local_port = 0;
  const unsigned int local = getLocal(&local_port);
  NUB_LOG_INFO << "listen port: " << context->port << " on ip: " << addr_ntoa(local);
  select(0, SEL_READ);
}

void TcpListener::onAccept(int fd, unsigned int ip, unsigned short port) {
  if (acceptor_) {
    acceptor_->onAccept(this, fd, ip, port, std::string());
    return;
  }
  NUB_LOG_ERROR << "close incoming connection from " << addr_ntoa(ip) << ":" << port << " for no accept handler";
  SocketHelper::soclose(fd);
}

TcpServer* TcpServer::instance() {
  // The thread's hold on its server.
  typedef nub::OwnedThreadLocal<nub::RcVar<TcpServer>, 0> Slot;
  nub::RcVar<TcpServer>* s = Slot::get();
  if (!s) {
    s = new nub::RcVar<TcpServer>(new TcpServer());
    Slot::set(s);
  }
  return s->get();
}

TcpServer::~TcpServer() {
  if (listeners_.empty()) return;
  Kept& kept = KeptListeners();
  std::lock_guard<std::mutex> lock(kept.mutex);
  for (auto& entry : listeners_) kept.listeners.push_back(entry.second);
}

bool TcpServer::create(unsigned short port, ServerHandler* handler, int timeout, const std::string& bindAddress) {
  if (!handler) {
    NUB_LOG_ERROR << "no handler, listen port: " << port << " failed";
    return false;
  }
  nub::RcVar<ServerContext> context(new ServerContext());
  context->port = port;
  context->handler = handler;
  context->timeout = timeout;
  context->bindAddress = bindAddress;
  return Scheduler::instance().schedule(
      port, new ServerCall<nub::RcVar<ServerContext>>(instance(), &TcpServer::doCreate, context, "TcpServer::listen"));
}

bool TcpServer::destory(unsigned short port) {
  return Scheduler::instance().schedule(
      port, new ServerCall<unsigned short>(instance(), &TcpServer::doClose, port, "TcpServer::close"));
}

void TcpServer::doCreate(const nub::RcVar<ServerContext>& context) {
  // Socket, bind and listen failures end the task; the worker reports them.
  nub::RcVar<TcpListener> listener(new TcpListener(TcpServer::instance(), context));
  const unsigned short port = listener->getPort();
  ServerHandler* handler = context->handler.get();
  try {
    size_t count = 0;
    {
      Locked guard(lock_);
      if (listeners_.count(port)) {
        count = 0;
      } else {
        listeners_.emplace(port, listener);
        count = listeners_.size();
      }
    }
    if (count == 0) {
      std::printf("port: %d is exist, bind failed\n", static_cast<int>(port));
      std::fflush(stdout);
      if (handler) handler->onError(listener.get(), 1, "repeat bind");
      return;
    }
    if (handler) handler->onListened(listener.get());
    NUB_LOG_INFO << "bind port: " << port << " success listen size: " << count;
  } catch (const std::exception& e) {
    NUB_LOG_ERROR << "bind port: " << port << " happen error: " << e.what();
    if (handler) handler->onError(listener.get(), 2, e.what());
  }
}

void TcpServer::doClose(const unsigned short& port) {
  nub::RcVar<TcpListener> listener;
  {
    Locked guard(lock_);
    auto it = listeners_.find(port);
    if (it != listeners_.end()) listener = it->second;
  }
  if (!listener) {
    NUB_LOG_INFO << "not find port: " << port;
    return;
  }
  ServerHandler* handler = listener->getHandler();
  if (handler) handler->onClose(listener.get());
  {
    Locked guard(lock_);
    auto it = listeners_.find(port);
    if (it != listeners_.end() && it->second.get() == listener.get()) listeners_.erase(it);
  }
  NUB_LOG_INFO << "close listen port: " << port;
}

size_t TcpServer::size() {
  Locked guard(lock_);
  return listeners_.size();
}

void TcpServer::onAccept(Listener* listener, int fd, unsigned int ip, unsigned short port, const std::string&) {
  TcpListener* tcp = dynamic_cast<TcpListener*>(listener);
  ServerHandler* server = listener->getHandler();
  ClientHandler* handler = server ? server->getClientHandler() : nullptr;
  Manager::get(0)->createTcpConnection(fd, ip, port, tcp ? tcp->getTimeout() : 0, handler);
}

}  // namespace net
