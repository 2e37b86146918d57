// Test-only controls of the library's clocks, periods and sources, kept out
// of the library itself: the static test-hook library defines them over the
// table the library reads (base/deps/utils/nub_sources.h). The static
// setters of HttpPool, IFuture and Hostent are declared in their classes
// and defined there too.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "base/deps/http/http_pool.h"
#include "base/deps/net/net_dns.h"
#include "base/deps/net/net_future.h"
#include "base/deps/net/reachability.h"

namespace util {
// Sources of the time and thread id of log lines (null: the system's).
void setTimeSource(int64_t (*nowMs)());
void setThreadIdSource(uint32_t (*threadId)());
}  // namespace util

namespace mo {
namespace probe {
// Source of the monitor's clock (null: the wall clock).
void setNowSource(int64_t (*nowMs)());
// Sources of the io and callback queue figures (null: the scheduler's and
// the callback pool's).
typedef void (*QueueSource)(std::vector<std::pair<unsigned int, unsigned int>>& out);
void setQueueSources(QueueSource io, QueueSource work);
// Periods of the timers that mo::initialize() creates (defaults 60000 and
// 1000).
void setTimerPeriods(int statisticsMs, int secondMs);
// Observes the lines the library logger offers the monitor; null removes
// the observer.
typedef void (*RemoteLogObserver)(unsigned short level, const std::string& line);
void setRemoteLogObserver(RemoteLogObserver observer);
}  // namespace probe
}  // namespace mo

namespace net {

// Flags set by a test; each change is posted on the source's own thread.
class ScriptedReachabilitySource : public ReachabilityFlagSource {
 public:
  explicit ScriptedReachabilitySource(uint32_t flags = 0) : flags_(flags) {}
  ~ScriptedReachabilitySource() override;
  bool getFlags(uint32_t& flags) override;
  bool start(std::function<void()> onChange) override;
  void stop() override;
  uint32_t threadId() const override { return loop_.threadId(); }

  void setFlags(uint32_t flags);
  // While set, getFlags fails.
  void setUnreadable(bool unreadable);
  // While held, changes (and the post of start) wait; releasing posts once
  // when any waited.
  void hold(bool held);

 private:
  void postLocked();

  std::mutex mutex_;
  uint32_t flags_;
  bool unreadable_ = false;
  bool started_ = false;
  bool held_ = false;
  bool pending_ = false;
  std::function<void()> onChange_;
  RunLoop loop_;
};

typedef std::function<std::shared_ptr<ReachabilityFlagSource>(const std::string& host)> ReachabilityFlagSourceFactory;
// Where new reachability objects get their source; null: the route source.
void setReachabilityFlagSourceFactory(ReachabilityFlagSourceFactory factory);

}  // namespace net
