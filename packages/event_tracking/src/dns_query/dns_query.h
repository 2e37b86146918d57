// The analytics package's host resolver: look-ups run one after another on
// the thread "dns_query", answers (IPv4 only) are kept for 60 s.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace tracking {

struct EndPoint {
  EndPoint() = default;
  EndPoint(const std::string& address, int port_number) : valid(true), ip(address), port(port_number) {}

  bool valid = false;
  std::string ip;
  int port = 0;
};

class DnsCache {
 public:
  using Clock = std::chrono::steady_clock;
  using Now = std::function<Clock::time_point()>;
  struct DataType {
    EndPoint endpoint;
    Clock::time_point expiry;
  };

  explicit DnsCache(std::chrono::nanoseconds time_to_live, Now now = Clock::now)
      : time_to_live_(time_to_live), now_(std::move(now)) {}

  // Invalid when missing; an expired entry is erased.
  EndPoint GetValue(const std::string& host);
  void SetValue(const std::string& host, const EndPoint& endpoint);

 private:
  std::mutex mutex_;
  std::map<std::string, DataType> entries_;
  const std::chrono::nanoseconds time_to_live_;
  Now now_;
};

class DnsQuery {
 public:
  using Callback = std::function<void(const EndPoint&)>;

  DnsQuery();
  // Returns at once; a look-up still blocking never calls back.
  ~DnsQuery();
  DnsQuery(const DnsQuery&) = delete;
  DnsQuery& operator=(const DnsQuery&) = delete;

  // host: a name, "name:port" or a URL; the port (else the scheme) is the
  // service. The callback runs on the resolver thread.
  void AsyncQuery(const std::string& host, Callback callback);
  // The cached endpoint of the text's host; never resolves.
  EndPoint Query(const std::string& host);

  class DnsQueryImpl;

 private:
  std::unique_ptr<DnsQueryImpl> impl_;
};

}  // namespace tracking
