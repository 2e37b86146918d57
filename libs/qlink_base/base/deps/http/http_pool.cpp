#include "base/deps/http/http_pool.h"

#include <time.h>

#include "base/deps/log/nub_log.h"
#include "base/deps/utils/nub_sources.h"

namespace ms {
namespace ehttp {

namespace {

int64_t Now() {
  nub::SourceTable* sources = nub::testSources();
  int64_t (*now)() = sources ? sources->httpPoolSeconds.load() : nullptr;
  return now ? now() : static_cast<int64_t>(::time(nullptr));
}

}  // namespace

HttpPool& HttpPool::Instance() {
  static HttpPool pool;
  return pool;
}

HttpPool::HttpPool() { ft_http_init(); }

std::string HttpPool::makeKey(const std::string& host, uint16_t port, int https) {
  // TLS and plain connections to one host and port are never shared.
  return (https ? "https://" : "") + host + ":" + std::to_string(port);
}

int HttpPool::get(const std::string& host, uint16_t port, int https, HttpNodePtr& node, bool fresh) {
  const std::string key = makeKey(host, port, https);
  const int expire = expire_;
  if (expire > 0 && !fresh) {
    std::list<HttpNodePtr> stale;
    nub::ScopLock<nub::SpinLock> guard(lock_);
    auto it = idle_.find(key);
    while (it != idle_.end() && !it->second.empty()) {
      HttpNodePtr front = it->second.front();
      it->second.pop_front();
      const int64_t now = Now();
      if (now - front->last_used < expire) {
        front->last_used = now;
        front->reused = true;
        node = front;
        return 0;
      }
      // Expired: closed once the lock is released (stale outlives guard).
      stale.push_back(front);
    }
  }
  ft_http_client_t* client = ft_http_new();
  if (!client) {
    NUB_LOG_ERROR << "http new http class fail.";
    return -1;
  }
  ft_http_set_ca_file(client, caFile().c_str());
  const int rc = ft_http_connect_server(client, host.c_str(), port, https, timeout_);
  if (rc != 0) {
    NUB_LOG_ERROR << "+http connect server: " << key << " failed";
    ft_http_destroy(client);
    return rc;
  }
  if (expire > 0) ft_http_set_keepalive(client);
  node = HttpNodePtr(new HttpNode(key, client, Now()));
  return 0;
}

void HttpPool::set(HttpNodePtr& node) {
  if (!node) return;
  ft_http_client_t* client = node->client;
  if (client->error_code != 0) {
    NUB_LOG_ERROR << "+http " << node->key << " happen error, error code: " << static_cast<int>(client->error_code)
                  << " keepalive: " << static_cast<int>(client->keepalive);
    node.clear();
    return;
  }
  if (client->keepalive && expire_ > 0) {
    ft_http_clear(client);
    nub::ScopLock<nub::SpinLock> guard(lock_);
    std::list<HttpNodePtr>& list = idle_[node->key];
    if (static_cast<int>(list.size()) < pool_size_) list.push_back(node);
  }
  node.clear();
}

int HttpPool::setPoolSize(int n) {
  pool_size_ = n > 0 ? n : 64;
  return pool_size_;
}

int HttpPool::setExpire(int n) {
  expire_ = n >= 0 ? n : 10;
  return expire_;
}

int HttpPool::setTimeout(int n) {
  timeout_ = n >= 0 ? n : 3000;
  return timeout_;
}

std::string HttpPool::setCaFile(const std::string& path) {
  std::lock_guard<std::mutex> guard(ca_mutex_);
  ca_file_ = path.empty() ? kDefaultCaFile : path;
  return ca_file_;
}

std::string HttpPool::caFile() const {
  std::lock_guard<std::mutex> guard(ca_mutex_);
  return ca_file_.empty() ? std::string(kDefaultCaFile) : ca_file_;
}

}  // namespace ehttp
}  // namespace ms
