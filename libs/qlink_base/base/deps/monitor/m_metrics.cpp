#include "base/deps/monitor/m_metrics.h"

#include "base/deps/monitor/m_monitor.h"

namespace mo {

namespace {
probe::RemoteLogObserver g_observer = nullptr;
}

void setRemoteLog(unsigned short level, const std::string& line) {
  auto* observer = __atomic_load_n(&g_observer, __ATOMIC_SEQ_CST);
  if (observer) observer(level, line);
  LogMerge::instance().setLog(level, line);
}

void setStatData(const std::string& name, unsigned long long value) { DataStat::instance().setData(name, value, 0); }

void probe::setRemoteLogObserver(RemoteLogObserver observer) {
  __atomic_store_n(&g_observer, observer, __ATOMIC_SEQ_CST);
}

}  // namespace mo
