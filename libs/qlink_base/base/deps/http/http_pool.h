// A process-wide pool of open HTTP connections, keyed by scheme, host and
// port; idle connections are handed out again while they are fresh.
#pragma once

#include <stdint.h>

#include <atomic>
#include <list>
#include <map>
#include <mutex>
#include <string>

#include "base/deps/http/http.h"
#include "base/deps/utils/nub_container.h"
#include "qlink_base/nub_thread.h"

namespace ms {
namespace ehttp {

// One pooled connection; its record is destroyed (and the connection closed)
// with the node.
class HttpNode {
 public:
  HttpNode(const std::string& k, ft_http_client_t* c, int64_t now) : key(k), last_used(now), client(c) {}
  ~HttpNode() { ft_http_destroy(client); }
  HttpNode(const HttpNode&) = delete;
  HttpNode& operator=(const HttpNode&) = delete;

  std::string key;
  int64_t last_used;  // seconds, the pool's clock
  ft_http_client_t* client;
  bool reused = false;  // handed out from the idle list
};

typedef nub::SmartPtr<HttpNode> HttpNodePtr;

template <typename T>
struct HttpRsp {
  int status_code = 0;
  int error_code = 0;
  T body{};
};

class HttpPool {
 public:
  static HttpPool& Instance();

  // 0 and a ready connection, or a connect code (-1: no record). fresh
  // skips the idle list.
  int get(const std::string& host, uint16_t port, int https, HttpNodePtr& node, bool fresh = false);
  // Takes a connection back after a request.
  void set(HttpNodePtr& node);

  int setPoolSize(int n);
  int setExpire(int n);
  int setTimeout(int n);
  std::string setCaFile(const std::string& path);
  int poolSize() const { return pool_size_; }
  int expire() const { return expire_; }
  int timeout() const { return timeout_; }
  std::string caFile() const;

  // The wall clock in seconds (null: the system's). Defined in the test-hook
  // library only.
  static void setClock(int64_t (*now)());
  static std::string makeKey(const std::string& host, uint16_t port, int https);

 private:
  HttpPool();
  ~HttpPool() = default;
  HttpPool(const HttpPool&) = delete;
  HttpPool& operator=(const HttpPool&) = delete;

  std::atomic<int> pool_size_{64};
  std::atomic<int> expire_{0};
  std::atomic<int> timeout_{3000};
  mutable std::mutex ca_mutex_;
  std::string ca_file_;
  nub::SpinLock lock_;
  std::map<std::string, std::list<HttpNodePtr>> idle_;
};

}  // namespace ehttp
}  // namespace ms
