// Resolves the host of a service URL to one address on a thread of its own
// ("dns_resolver"), retrying failed look-ups.
#pragma once

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "request/request_define.h"

namespace request {

// The host and service of an "http(s)://" url: a ":port" in the authority is
// the service, else the scheme. False for other urls or an empty host.
bool SplitServiceUrl(const std::string& url, std::string* host, std::string* service);

using DnsCallback = std::function<void(ReqErrCode, const std::string&)>;

// One attempt on the resolver; retries call it again from the resolver
// thread. False (no callback) when stopped or the url is not http(s).
bool DoResolve(std::shared_ptr<asio::ip::tcp::resolver> resolver, std::shared_ptr<std::atomic<bool>> running,
               std::shared_ptr<std::mutex> resolver_mutex, const std::string& url, DnsCallback callback,
               unsigned int retries);

class DnsRequester {
 public:
  DnsRequester();
  ~DnsRequester();
  DnsRequester(const DnsRequester&) = delete;
  DnsRequester& operator=(const DnsRequester&) = delete;

  // True: the callback comes once on the resolver thread (code 0 and the
  // address, or kDnsResolveFailed and "" after retries + 1 attempts) unless
  // Stop intervenes.
  bool Resolve(const std::string& url, DnsCallback callback, unsigned int retries);
  void Stop();

 private:
  using WorkGuard = asio::executor_work_guard<asio::io_context::executor_type>;

  std::shared_ptr<std::mutex> resolver_mutex_;
  std::shared_ptr<std::atomic<bool>> running_;
  std::shared_ptr<std::atomic<bool>> finished_;
  std::shared_ptr<asio::io_context> io_context_;
  std::shared_ptr<asio::ip::tcp::resolver> resolver_;
  std::unique_ptr<WorkGuard> work_;
  std::thread thread_;
};

}  // namespace request
