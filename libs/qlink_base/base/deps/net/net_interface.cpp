#include "base/deps/net/net_interface.h"

namespace net {

bool Interface::async_close() { return Scheduler::instance().schedule(connId_, new Closer(connId_)); }

int Interface::Closer::run() {
  Connection* c = Manager::get(0)->getConnection(connId_);
  if (c) {
    if (code_ != 0)
      c->close(code_, reason_.c_str());
    else
      c->close();
    if (future_) future_->set_exception(nub::Exception(0, "success"));
    return 0;
  }
  NUB_LOG_WARN << "connid:" << connId_ << " closed";
  if (future_) future_->set_exception(nub::Exception(-2, "closed"));
  return 0;
}

}  // namespace net
