#include "dns_query/dns_query.h"

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/post.hpp>
#include <thread>

#include "common/log_tag.h"
#include "common/running_status.h"
#include "common/utils.h"
#include "kvlog/log_fmt.h"

namespace tracking {
namespace {

constexpr std::chrono::seconds kTimeToLive(60);

// The host of GetHost's text: a ":port" after it (after "]" for a
// bracketed IPv6 literal) is the service, else the scheme's; a bare IPv6
// literal stays whole.
struct Target {
  std::string host;
  std::string service;
};
Target SplitTarget(const std::string& text) {
  Target target{utils::GetHost(text), utils::GetProtocol(text)};
  const std::string authority = target.host;
  std::string port;
  if (!authority.empty() && authority[0] == '[') {
    const size_t close = authority.find(']');
    if (close != std::string::npos) {
      target.host = authority.substr(1, close - 1);
      if (close + 1 < authority.size() && authority[close + 1] == ':') port = authority.substr(close + 2);
    }
  } else {
    const size_t colon = authority.find(':');
    if (colon != std::string::npos && authority.find(':', colon + 1) == std::string::npos) {
      target.host = authority.substr(0, colon);
      port = authority.substr(colon + 1);
    }
  }
  if (!port.empty()) target.service = port;
  return target;
}


}  // namespace

EndPoint DnsCache::GetValue(const std::string& host) {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto found = entries_.find(host);
  if (found == entries_.end()) return EndPoint();
  if (found->second.expiry < now_()) {
    entries_.erase(found);
    return EndPoint();
  }
  return found->second.endpoint;
}

void DnsCache::SetValue(const std::string& host, const EndPoint& endpoint) {
  std::lock_guard<std::mutex> lock(mutex_);
  entries_[host] = DataType{endpoint, now_() + time_to_live_};
}

class DnsQuery::DnsQueryImpl : public RunningStatus {
 public:
  using WorkGuard = asio::executor_work_guard<asio::io_context::executor_type>;

  DnsQueryImpl()
      : cache_(std::make_shared<DnsCache>(kTimeToLive)),
        io_context_(std::make_shared<asio::io_context>()),
        work_(std::make_unique<WorkGuard>(io_context_->get_executor())) {
    SetRunning(true);
    thread_ = std::thread([io = io_context_] {
      kvlog::v3::SetCurrentThreadName("dns_query");
      io->run();
    });
  }

  ~DnsQueryImpl() {
    SetRunning(false);
    KVLOGI(kLogTag, "destroy DnsQuery begin");
    work_.reset();
    thread_.detach();
    KVLOGI(kLogTag, "destroy DnsQuery end");
  }

  void AsyncQuery(const std::string& text, Callback callback) {
    asio::post(*io_context_, [text, callback = std::move(callback), running = GetRunningRef(), cache = cache_,
                              io = io_context_] { Resolve(text, callback, running, cache, io); });
  }

  EndPoint Query(const std::string& text) { return cache_->GetValue(utils::GetHost(text)); }

 private:
  static void Resolve(const std::string& text, const Callback& callback,
                      const std::shared_ptr<std::atomic<bool>>& running, const std::shared_ptr<DnsCache>& cache,
                      const std::shared_ptr<asio::io_context>& io) {
    if (!running->load()) return;
    const std::string key = utils::GetHost(text);
    const Target target = SplitTarget(text);
    const EndPoint cached = cache->GetValue(key);
    if (cached.valid) {
      if (callback) callback(cached);
      return;
    }
    asio::ip::tcp::resolver resolver(*io);
    asio::error_code ec;
    const auto results = resolver.resolve(target.host, target.service, asio::ip::tcp::resolver::address_configured, ec);
    if (ec) {
      KVLOG_THROTTLE(std::chrono::seconds(10), kLogTag, "dns resolve [{}] fail, ec: {}, msg: {}", key, ec.value(),
                     ec.message());
      // A look-up that ends after destruction began does not call back.
      if (running->load() && callback) callback(EndPoint());
      return;
    }
    EndPoint endpoint;
    for (const auto& entry : results) {
      const auto ep = entry.endpoint();
      if (ep.protocol() == asio::ip::tcp::v4()) {
        endpoint = EndPoint(ep.address().to_string(), ep.port());
        break;
      }
    }
    if (!running->load()) return;
    if (endpoint.valid) {
      cache->SetValue(key, endpoint);
    } else {
      KVLOGE(kLogTag, "dns resolve [{}] ipv4 fail", key);
    }
    if (callback) callback(endpoint);
  }

 private:
  std::shared_ptr<DnsCache> cache_;
  std::shared_ptr<asio::io_context> io_context_;
  std::unique_ptr<WorkGuard> work_;
  std::thread thread_;
};

DnsQuery::DnsQuery() : impl_(std::make_unique<DnsQueryImpl>()) {}

DnsQuery::~DnsQuery() = default;

void DnsQuery::AsyncQuery(const std::string& host, Callback callback) { impl_->AsyncQuery(host, std::move(callback)); }

EndPoint DnsQuery::Query(const std::string& host) { return impl_->Query(host); }

}  // namespace tracking
