#include "ovx_http/common/dns_query/dns_query.h"

#include <asio.hpp>

#include <atomic>
#include <system_error>
#include <thread>

#include "kvlog/log_fmt.h"
#include "ovx_http/log_tag.h"
#include "ovx_http/url.h"

namespace ovx_http {
namespace {

constexpr int kThreadCount = 3;

struct Resolver {
  asio::io_context io;
  asio::ip::tcp::resolver resolver{io};
};

// "name:port" -> ("name", "port"); without a port the scheme names the service.
void SplitHost(const std::string& host, const std::string& protocol, std::string* name, std::string* service) {
  const size_t colon = host.find(':');
  if (colon == std::string::npos) {
    *name = host;
    *service = protocol;
  } else {
    *name = host.substr(0, colon);
    *service = host.substr(colon + 1);
  }
}

}  // namespace

EndPoint::EndPoint() = default;
EndPoint::EndPoint(const std::string& ip, int port) : valid_(true), ip_(ip), port_(port) {}

DnsCache::DnsCache(std::chrono::nanoseconds lifetime) : lifetime_(lifetime) {}

EndPoint DnsCache::GetValue(const std::string& host) {
  std::lock_guard<std::mutex> guard(lock_);
  auto it = entries_.find(host);
  if (it == entries_.end()) return EndPoint();
  if (it->second.expiry < std::chrono::steady_clock::now()) {
    entries_.erase(it);
    return EndPoint();
  }
  return it->second.end_point;
}

void DnsCache::SetValue(const std::string& host, const EndPoint& end_point) {
  std::lock_guard<std::mutex> guard(lock_);
  entries_[host] = DataType{end_point, std::chrono::steady_clock::now() + lifetime_};
}

class DnsQuery::DnsQueryImpl {
 public:
  DnsQueryImpl(std::chrono::nanoseconds lifetime, ResolveFunction resolve)
      : running_(std::make_shared<std::atomic<bool>>(true)),
        cache_(std::make_shared<DnsCache>(lifetime)),
        resolver_(std::make_shared<Resolver>()),
        work_guard_(asio::make_work_guard(resolver_->io)),
        resolve_(std::move(resolve)) {
    if (!resolve_) {
      std::weak_ptr<Resolver> weak = resolver_;
      resolve_ = [weak](const std::string& name, const std::string& service, ResolveDone done) {
        auto resolver = weak.lock();
        if (!resolver) return;
        resolver->resolver.async_resolve(
            name, service,
            [done = std::move(done)](const std::error_code& ec, asio::ip::tcp::resolver::results_type results) {
              std::vector<Address> answers;
              if (!ec) {
                for (const auto& entry : results) {
                  const auto endpoint = entry.endpoint();
                  answers.push_back(Address{endpoint.address().to_string(), endpoint.port(),
                                            endpoint.address().is_v4()});
                }
              }
              done(!ec, answers);
            });
      };
    }
    for (int i = 0; i < kThreadCount; ++i) {
      threads_[i] = std::thread([resolver = resolver_, i] {
        kvlog::v3::SetCurrentThreadName(fmt::format("ovx_dns{}", i).c_str());
        // An error of the loop is raised as asio's system error.
        resolver->io.run();
      });
    }
  }

  ~DnsQueryImpl() {
    *running_ = false;
    work_guard_.reset();
    for (auto& thread : threads_) {
      if (thread.joinable()) thread.detach();
    }
  }

  void AsyncQuery(const std::string& url, Callback callback) {
    if (!*running_) return;
    const std::string host = GetHost(url);
    const EndPoint cached = cache_->GetValue(host);
    if (cached.IsValid()) {
      if (callback) callback(cached);
      return;
    }
    DoResolve(host, GetProtocol(url), std::move(callback));
  }

  EndPoint Query(const std::string& url) { return cache_->GetValue(GetHost(url)); }

 private:
  void DoResolve(const std::string& host, const std::string& protocol, Callback callback) {
    KVLOGD(kLogTag, "start resolve dns: {}", host);
    std::string name;
    std::string service;
    SplitHost(host, protocol, &name, &service);
    ResolveDone done = [running = running_, cache = cache_, host, callback = std::move(callback)](
                           bool ok, const std::vector<Address>& answers) {
      if (!*running) return;
      EndPoint end_point;
      if (ok) {
        for (const auto& answer : answers) {
          if (!answer.v4) continue;
          end_point = EndPoint(answer.ip, answer.port);
          cache->SetValue(host, end_point);
          break;
        }
      }
      if (callback) callback(end_point);
    };
    // The look-up starts on a look-up thread, so a resolve step that answers
    // at once still completes there.
    asio::post(resolver_->io, [resolve = resolve_, name, service, done = std::move(done)]() mutable {
      resolve(name, service, std::move(done));
    });
  }

  std::shared_ptr<std::atomic<bool>> running_;
  std::shared_ptr<DnsCache> cache_;
  std::shared_ptr<Resolver> resolver_;
  asio::executor_work_guard<asio::io_context::executor_type> work_guard_;
  ResolveFunction resolve_;
  std::thread threads_[kThreadCount];
};

DnsQuery::DnsQuery(std::chrono::nanoseconds lifetime, ResolveFunction resolve)
    : impl_(std::make_unique<DnsQueryImpl>(lifetime, std::move(resolve))) {}

DnsQuery::~DnsQuery() = default;

void DnsQuery::AsyncQuery(const std::string& url, Callback callback) { impl_->AsyncQuery(url, std::move(callback)); }

EndPoint DnsQuery::Query(const std::string& url) { return impl_->Query(url); }

std::shared_ptr<DnsQuery> GetGlobalDnsQuery() {
  static std::mutex lock;
  static std::weak_ptr<DnsQuery> kDnsQuery;
  std::lock_guard<std::mutex> guard(lock);
  if (auto live = kDnsQuery.lock()) return live;
  KVLOGI(kLogTag, "init Global DnsQuery");
  auto created = std::make_shared<DnsQuery>(std::chrono::nanoseconds(30000000000LL));
  kDnsQuery = created;
  return created;
}

}  // namespace ovx_http
