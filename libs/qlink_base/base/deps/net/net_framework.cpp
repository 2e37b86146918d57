#include "base/deps/net/net_framework.h"

#include "base/deps/log/nub_log.h"
#include "base/deps/net/net_scheduler.h"
#include "base/deps/utils/nub_thread.h"

namespace net {

namespace {
const int kQueueCap = 10000;
}

void Framework::start(int n) {
  if (n < 1) {
    n = nub::getProcessors();
    NUB_LOG_INFO << "system cpu size is " << n;
  }
  Scheduler::instance().start(n, kQueueCap);
}

void Framework::stop() { Scheduler::instance().stop(); }

}  // namespace net
