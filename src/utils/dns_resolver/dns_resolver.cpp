#include "utils/dns_resolver/dns_resolver.h"

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <atomic>
#include <mutex>
#include <string>

#include "kvlog/log_fmt.h"
#include "ovx_http/url.h"
#include "request/component/dns/dns_requester.h"
#include "utils/log_tag.h"
#include "utils/sleep_utils.h"

// What the thread and the pending look-ups share with the object; they keep
// it alive, the object only clears `owner` (under the lock) when it goes.
struct DnsResolver::State {
  using WorkGuard = asio::executor_work_guard<asio::io_context::executor_type>;

  explicit State(const Timing& t)
      : timing(t), resolver(std::make_shared<asio::ip::tcp::resolver>(io)), work(io.get_executor()) {}

  Timing timing;
  std::atomic<bool> running{true};
  std::atomic<bool> finished{false};
  asio::io_context io;
  std::shared_ptr<asio::ip::tcp::resolver> resolver;
  WorkGuard work;
  // Guards the resolver's cancel and the emit against the object's end.
  std::recursive_mutex lock;
  DnsResolver* owner = nullptr;
};

namespace {

using State = DnsResolver::State;

void StartResolve(const std::shared_ptr<State>& state, const std::string& url) {
  if (!state->running.load()) {
    KVLOGE(utils::kLogTag, "not running");
    return;
  }
  std::string host;
  std::string service;
  // The shared host rule: a named port is the service. Anything else takes
  // the scheme's service and the host as written.
  if (!request::SplitServiceUrl(url, &host, &service)) {
    service = url.rfind("https", 0) == 0 ? "https" : "http";
    host = ovx_http::GetHost(url);
  }
  KVLOGI(utils::kLogTag, "Resolve {} {}", host, service);
  auto handler = [state, url](const asio::error_code& ec, asio::ip::tcp::resolver::results_type results) {
    if (!state->running.load()) {
      KVLOGW(utils::kLogTag, "exit, abort resolve {}", url);
      return;
    }
    if (ec || results.empty()) {
      const int code = ec ? ec.value() : -1;
      const std::string message = ec ? ec.message() : std::string("no address");
      KVLOGE(utils::kLogTag, "resolve [{}] fail, will retry, ec: {}, msg: {}", url, code, message);
      SafeSleep(state->timing.retry_ms, state->timing.retry_step_ms, [state] { return !state->running.load(); });
      if (state->running.load()) StartResolve(state, url);
      return;
    }
    const auto endpoint = results.begin()->endpoint();
    const QString ip = QString::fromStdString(endpoint.address().to_string());
    const int port = endpoint.port();
    std::lock_guard<std::recursive_mutex> guard(state->lock);
    if (!state->running.load() || state->owner == nullptr) {
      KVLOGW(utils::kLogTag, "exit, abort resolve {}", url);
      return;
    }
    emit state->owner->Resolvered(QString::fromStdString(url), ip, port);
  };
  std::lock_guard<std::recursive_mutex> guard(state->lock);
  state->resolver->async_resolve(host, service, asio::ip::tcp::resolver::address_configured, std::move(handler));
}

}  // namespace

DnsResolver::DnsResolver(QObject* parent) : DnsResolver(parent, Timing()) {}

DnsResolver::DnsResolver(QObject* parent, const Timing& timing)
    : QObject(parent), state_(std::make_shared<State>(timing)) {
  state_->owner = this;
  // The thread keeps the state, so a detached one ends on its own.
  thread_ = std::thread([state = state_] {
    kvlog::v3::SetCurrentThreadName("dns_resolver");
    state->io.run();
    state->finished.store(true);
  });
}

void DnsResolver::Resolve(const QString& url) { StartResolve(state_, url.toStdString()); }

void DnsResolver::Stop() {
  state_->work.reset();
  state_->running.store(false);
  std::lock_guard<std::recursive_mutex> guard(state_->lock);
  state_->resolver->cancel();
}

DnsResolver::~DnsResolver() {
  {
    // After this no completion can reach the object.
    std::lock_guard<std::recursive_mutex> guard(state_->lock);
    state_->owner = nullptr;
  }
  Stop();
  auto state = state_;
  if (!state->finished.load()) {
    SafeSleep(state->timing.join_wait_ms, 10, [state] { return state->finished.load(); });
  }
  if (state->finished.load()) {
    KVLOGI(utils::kLogTag, "thread join start");
    thread_.join();
    KVLOGI(utils::kLogTag, "thread join end");
  } else {
    thread_.detach();
    KVLOGE(utils::kLogTag, "DnsResolver block, will detach");
  }
}
