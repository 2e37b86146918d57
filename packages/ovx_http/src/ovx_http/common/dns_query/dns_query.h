// Process-wide asynchronous host look-up with a cache of successful answers.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace ovx_http {

class EndPoint {
 public:
  EndPoint();
  EndPoint(const std::string& ip, int port);
  EndPoint(const EndPoint&) = default;
  EndPoint& operator=(const EndPoint&) = default;

  bool IsValid() const { return valid_; }
  const std::string& GetIp() const { return ip_; }
  int GetPort() const { return port_; }

 private:
  bool valid_ = false;
  std::string ip_;
  int port_ = 0;
};

class DnsCache {
 public:
  struct DataType {
    EndPoint end_point;
    std::chrono::steady_clock::time_point expiry;
  };

  explicit DnsCache(std::chrono::nanoseconds lifetime);
  EndPoint GetValue(const std::string& host);
  void SetValue(const std::string& host, const EndPoint& end_point);

 private:
  std::mutex lock_;
  std::map<std::string, DataType> entries_;
  std::chrono::nanoseconds lifetime_;
};

class DnsQuery {
 public:
  // One address of an answer.
  struct Address {
    std::string ip;
    int port = 0;
    bool v4 = false;
  };
  // ok false: the resolver failed.
  using ResolveDone = std::function<void(bool ok, const std::vector<Address>& answers)>;
  // Resolves (name, service) and calls done once, on any thread.
  using ResolveFunction =
      std::function<void(const std::string& name, const std::string& service, ResolveDone done)>;
  using Callback = std::function<void(const EndPoint&)>;

  // Without a resolve function, asio's TCP resolver does the look-ups.
  explicit DnsQuery(std::chrono::nanoseconds lifetime, ResolveFunction resolve = nullptr);
  ~DnsQuery();
  DnsQuery(const DnsQuery&) = delete;
  DnsQuery& operator=(const DnsQuery&) = delete;

  // The callback gets the end point, invalid on failure; at once on a cache
  // hit, else later on one of the look-up threads.
  void AsyncQuery(const std::string& url, Callback callback);
  // Cache only.
  EndPoint Query(const std::string& url);

  class DnsQueryImpl;

 private:
  std::unique_ptr<DnsQueryImpl> impl_;
};

// The shared instance; created when none lives.
std::shared_ptr<DnsQuery> GetGlobalDnsQuery();

}  // namespace ovx_http
