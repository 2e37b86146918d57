#include "base/deps/monitor/m_metrics.h"

#include "base/deps/monitor/m_monitor.h"
#include "base/deps/utils/nub_sources.h"

namespace mo {

void setRemoteLog(unsigned short level, const std::string& line) {
  nub::SourceTable* sources = nub::testSources();
  auto* observer = sources ? sources->remoteLogObserver.load() : nullptr;
  if (observer) observer(level, line);
  LogMerge::instance().setLog(level, line);
}

void setStatData(const std::string& name, unsigned long long value) { DataStat::instance().setData(name, value, 0); }

}  // namespace mo
