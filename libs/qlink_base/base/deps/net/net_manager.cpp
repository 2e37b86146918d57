#include "base/deps/net/net_manager.h"

#include "base/deps/log/nub_log.h"

namespace net {

uint32_t Manager::_step = 1;

Manager* Manager::get(unsigned int index) {
  typedef nub::OwnedThreadLocal<Manager, 0> Slot;
  Manager* m = Slot::get();
  if (!m) {
    m = new Manager(index % (_step ? _step : 1));
    Slot::set(m);
  }
  return m;
}

Manager::~Manager() {
  for (auto& entry : connections_) entry.second->detachManager();
}

unsigned int Manager::getConnectionId() {
  do {
    next_ += _step;
    if (next_ == 0) next_ = _step;
  } while (connections_.count(next_));
  return next_;
}

bool Manager::addConnection(Connection* c) {
  const uint32_t id = c->getConnId();
  auto it = connections_.find(id);
  if (it != connections_.end()) {
    if (it->second.get() == c) return true;
    NUB_LOG_WARN << "connection: duplicated cid " << id << " " << c->dump();
    return false;
  }
  connections_.emplace(id, nub::RcVar<Connection>(c));
  return true;
}

void Manager::removeConnection(unsigned int id) {
  auto it = connections_.find(id);
  if (it == connections_.end()) return;
  nub::RcVar<Connection> hold = it->second;
  NUB_LOG_INFO << "remove connection " << hold->dump();
  connections_.erase(it);
}

Connection* Manager::getConnection(unsigned int id) {
  auto it = connections_.find(id);
  return it == connections_.end() ? nullptr : it->second.get();
}

void Manager::onClose(Connection* c, int code, const char* reason) {
  nub::RcVar<Connection> hold(c);
  ClientHandler* h = c->getHandler();
  if (h) h->onClose(c, code, reason);
  removeConnection(c->getConnId());
}

}  // namespace net
