// The table of test sources the library reads, and the setters over it.
#include "base/deps/utils/nub_sources.h"

#include "source_hooks.h"

namespace nub {
SourceTable testSourceTable;
}  // namespace nub

namespace {
nub::SourceTable& Table() { return nub::testSourceTable; }
}  // namespace

void ms::ehttp::HttpPool::setClock(int64_t (*now)()) { Table().httpPoolSeconds.store(now); }

void net::IFuture::setClock(int64_t (*now)()) { Table().futureMs.store(now, std::memory_order_release); }

void net::Hostent::setTimeSource(time_t (*now)()) { Table().hostentSeconds.store(now); }

void util::setTimeSource(int64_t (*nowMs)()) { Table().logMs.store(nowMs); }

void util::setThreadIdSource(uint32_t (*threadId)()) { Table().logThreadId.store(threadId); }

void mo::probe::setNowSource(int64_t (*nowMs)()) { Table().monitorMs.store(nowMs, std::memory_order_release); }

void mo::probe::setQueueSources(QueueSource io, QueueSource work) {
  Table().ioQueues.store(io, std::memory_order_release);
  Table().workQueues.store(work, std::memory_order_release);
}

void mo::probe::setTimerPeriods(int statisticsMs, int secondMs) {
  Table().statisticsPeriodMs.store(statisticsMs);
  Table().secondPeriodMs.store(secondMs);
}

void mo::probe::setRemoteLogObserver(RemoteLogObserver observer) { Table().remoteLogObserver.store(observer); }
