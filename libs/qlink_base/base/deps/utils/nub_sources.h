// Clocks, periods and sources that a test program puts in place of the
// system's. The library reads them from one table that only the static
// test-hook library defines; the library holds a weak reference to it, null
// in every other program, so nothing of this is in its exported interface.
#pragma once

#include <atomic>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace net {
class ReachabilityFlagSource;
}  // namespace net

namespace nub {

// Default periods of the monitor agent's timers.
const int kStatisticsPeriodMs = 60000;
const int kSecondPeriodMs = 1000;

struct SourceTable {
  typedef void (*QueueSource)(std::vector<std::pair<unsigned int, unsigned int>>& out);
  typedef void (*RemoteLogObserver)(unsigned short level, const std::string& line);
  // True when a factory is set; out is what it made.
  typedef bool (*ReachabilitySource)(const std::string& host, std::shared_ptr<net::ReachabilityFlagSource>& out);

  // Each null: the system's.
  std::atomic<int64_t (*)()> httpPoolSeconds{nullptr};
  std::atomic<int64_t (*)()> futureMs{nullptr};
  std::atomic<time_t (*)()> hostentSeconds{nullptr};
  std::atomic<int64_t (*)()> logMs{nullptr};
  std::atomic<uint32_t (*)()> logThreadId{nullptr};
  std::atomic<int64_t (*)()> monitorMs{nullptr};
  std::atomic<QueueSource> ioQueues{nullptr};
  std::atomic<QueueSource> workQueues{nullptr};
  std::atomic<RemoteLogObserver> remoteLogObserver{nullptr};
  std::atomic<ReachabilitySource> reachabilitySource{nullptr};
  std::atomic<int> statisticsPeriodMs{kStatisticsPeriodMs};
  std::atomic<int> secondPeriodMs{kSecondPeriodMs};
};

extern SourceTable testSourceTable __attribute__((weak));

// The test program's table, else null (internal linkage: never exported).
static inline SourceTable* testSources() { return &testSourceTable; }

}  // namespace nub
