#include "request/component/dns/dns_requester.h"

#include "kvlog/log_fmt.h"
#include "utils/log_tag.h"
#include "utils/sleep_utils.h"

namespace request {
namespace {

struct Target {
  std::string host;
  std::string service;
};

// The host of "<scheme>://<authority>[/...]": the authority ends at the first
// "/"; a ":port" after it (after "]" for a bracketed IPv6 literal) is the
// service, else the scheme. A bare IPv6 literal stays whole.
bool SplitUrl(const std::string& url, Target* target) {
  std::string rest;
  if (url.rfind("https://", 0) == 0) {
    target->service = "https";
    rest = url.substr(8);
  } else if (url.rfind("http://", 0) == 0) {
    target->service = "http";
    rest = url.substr(7);
  } else {
    return false;
  }
  const std::string authority = rest.substr(0, rest.find('/'));
  std::string host = authority;
  std::string port;
  if (!authority.empty() && authority[0] == '[') {
    const size_t close = authority.find(']');
    if (close == std::string::npos) return false;
    host = authority.substr(1, close - 1);
    const std::string after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after[0] != ':') return false;
      port = after.substr(1);
    }
  } else {
    const size_t colon = authority.find(':');
    if (colon != std::string::npos && authority.find(':', colon + 1) == std::string::npos) {
      host = authority.substr(0, colon);
      port = authority.substr(colon + 1);
    }
  }
  if (host.empty()) return false;
  if (!port.empty()) target->service = port;
  target->host = host;
  return true;
}

}  // namespace

bool SplitServiceUrl(const std::string& url, std::string* host, std::string* service) {
  Target target;
  if (!SplitUrl(url, &target)) return false;
  *host = target.host;
  *service = target.service;
  return true;
}

bool DoResolve(std::shared_ptr<asio::ip::tcp::resolver> resolver, std::shared_ptr<std::atomic<bool>> running,
               std::shared_ptr<std::mutex> resolver_mutex, const std::string& url, DnsCallback callback,
               unsigned int retries) {
  if (!running->load()) return false;
  Target target;
  if (!SplitUrl(url, &target)) {
    KVLOGE(utils::kLogTag, "error host");
    return false;
  }
  KVLOGT(utils::kLogTag, "asio resolve host {}, protocol {}", target.host, target.service);
  auto handler = [resolver, url, callback, retries, running, resolver_mutex](
                     const asio::error_code& ec, asio::ip::tcp::resolver::results_type results) {
    if (!running->load()) {
      KVLOGW(utils::kLogTag, "running false, abort resolve {}", url);
      return;
    }
    if (ec || results.empty()) {
      KVLOGT(utils::kLogTag, "resolve [{}] fail, will retry, ec: {}, msg: {}, err count {}", url, ec.value(),
             ec.message(), retries);
      if (retries > 0) {
        DoResolve(resolver, running, resolver_mutex, url, callback, retries - 1);
        return;
      }
      if (callback) {
        callback(kDnsResolveFailed, std::string());
      } else {
        KVLOGW(utils::kLogTag, "dns callback nullptr");
      }
      return;
    }
    const std::string address = results.begin()->endpoint().address().to_string();
    if (callback) {
      callback(kSuccess, address);
    } else {
      KVLOGW(utils::kLogTag, "dns callback nullptr");
    }
  };
  std::lock_guard<std::mutex> lock(*resolver_mutex);
  resolver->async_resolve(target.host, target.service, asio::ip::tcp::resolver::address_configured,
                          std::move(handler));
  return true;
}

DnsRequester::DnsRequester()
    : resolver_mutex_(std::make_shared<std::mutex>()),
      running_(std::make_shared<std::atomic<bool>>(true)),
      finished_(std::make_shared<std::atomic<bool>>(false)),
      io_context_(std::make_shared<asio::io_context>()),
      resolver_(std::make_shared<asio::ip::tcp::resolver>(*io_context_)),
      work_(std::make_unique<WorkGuard>(io_context_->get_executor())) {
  // The thread keeps its own references, so a detached one outlives us safely.
  thread_ = std::thread([io = io_context_, finished = finished_] {
    kvlog::v3::SetCurrentThreadName("dns_resolver");
    io->run();
    finished->store(true);
  });
}

bool DnsRequester::Resolve(const std::string& url, DnsCallback callback, unsigned int retries) {
  return DoResolve(resolver_, running_, resolver_mutex_, url, std::move(callback), retries);
}

void DnsRequester::Stop() {
  if (work_) work_->reset();
  work_.reset();
  running_->store(false);
  std::lock_guard<std::mutex> lock(*resolver_mutex_);
  resolver_->cancel();
}

DnsRequester::~DnsRequester() {
  Stop();
  if (!finished_->load()) SafeSleep(50, 10, [this] { return finished_->load(); });
  if (finished_->load()) {
    KVLOGI(utils::kLogTag, "thread join start");
    thread_.join();
    KVLOGI(utils::kLogTag, "thread join end");
  } else {
    thread_.detach();
    KVLOGE(utils::kLogTag, "DnsResolver block, will detach");
  }
}

}  // namespace request
