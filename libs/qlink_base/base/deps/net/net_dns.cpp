#include "base/deps/net/net_dns.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <mutex>

#include "base/deps/log/nub_log.h"
#include "base/deps/utils/nub_container.h"
#include "base/deps/utils/nub_sources.h"

namespace net {

namespace {

const unsigned int kNone = 0xFFFFFFFFu;
const time_t kFreshSeconds = 600;

std::atomic<unsigned long> g_starts{0};
std::atomic<unsigned long> g_ends{0};
std::atomic<int> g_wait_ms{1000};

time_t now() {
  nub::SourceTable* sources = nub::testSources();
  time_t (*source)() = sources ? sources->hostentSeconds.load() : nullptr;
  return source ? source() : ::time(nullptr);
}

// The fallback table and its one counter.
struct Table {
  std::mutex mutex;
  bool filled = false;
  std::map<std::string, std::vector<std::string>> hosts;
  unsigned int count = 0;
};

Table& table() {
  // Kept for the whole process: resolver threads may still use it at exit.
  static Table* t = new Table;
  return *t;
}

}  // namespace

bool isIP(const char* text) {
  if (!text || !*text) return false;
  int dots = 0;
  int digits = 0;
  for (const char* p = text; *p; ++p) {
    if (*p >= '0' && *p <= '9') {
      ++digits;
    } else if (*p == '.' && digits > 0) {
      digits = 0;
      ++dots;
    } else {
      return false;
    }
  }
  return dots == 3;
}

unsigned int gethostbyname(const std::string& host) {
  if (host.empty()) return kNone;
  if (isIP(host.c_str())) return ::inet_addr(host.c_str());
  return LocalDNS::gethostbyname(host);
}

Hostent::Hostent(const std::string& host) : address_(kNone), updated_(0), host_(host), resolving_(false) {}

Hostent::~Hostent() = default;

unsigned int Hostent::getIPV4(int waitMs) {
  nub::ScopLock<nub::Condition> guard(cond_);
  if (now() - updated_ < kFreshSeconds) return address_;
  if (!resolving_) {
    Worker* worker = new Worker(this);
    try {
      worker->start();
    } catch (...) {
      delete worker;
      throw;
    }
    ++g_starts;
    resolving_ = true;
    // Spurious wake-ups go back to waiting for what is left of the time.
    const int64_t deadline = nub::clock() + waitMs;
    while (resolving_) {
      const int64_t left = deadline - nub::clock();
      if (left <= 0) break;
      cond_.wait(static_cast<int>(left));
    }
  }
  if (address_ == kNone) address_ = Static::getipbyname(host_);
  return address_;
}

void Hostent::setIPV4(int address, bool ok) {
  nub::ScopLock<nub::Condition> guard(cond_);
  if (ok) updated_ = now();
  address_ = static_cast<unsigned int>(address);
  resolving_ = false;
  cond_.signal();
}

unsigned long Hostent::resolverStarts() { return g_starts.load(); }

unsigned long Hostent::resolverEnds() { return g_ends.load(); }

Hostent::Worker::~Worker() = default;

void Hostent::Worker::run() {
  const std::string host = host_->host_;
  NUB_LOG_DEBUG << "begin dns host : " << host;
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* result = nullptr;
  const int rc = ::getaddrinfo(host.c_str(), nullptr, &hints, &result);
  unsigned int address = kNone;
  if (rc == 0) {
    if (result && result->ai_addr && result->ai_family == AF_INET)
      address = reinterpret_cast<const sockaddr_in*>(result->ai_addr)->sin_addr.s_addr;
    ::freeaddrinfo(result);
  }
  host_->setIPV4(static_cast<int>(address), address != kNone);
  NUB_LOG_DEBUG << "dns result:" << rc << " host:" << host << " ip:" << static_cast<int>(address);
  ++g_ends;
}

unsigned int LocalDNS::gethostbyname(const std::string& host) {
  // Records are never freed: resolver threads hold plain pointers to them.
  static auto* hosts = new nub::Map<std::string, nub::SmartPtr<Hostent>>;
  nub::SmartPtr<Hostent> record;
  if (!hosts->find_by_key(host, record)) {
    nub::SmartPtr<Hostent> fresh(new Hostent(host));
    hosts->insert(host, fresh, record);
  }
  return record->getIPV4(g_wait_ms.load());
}

void LocalDNS::setWaitMs(int ms) { g_wait_ms = ms; }

unsigned int Static::getipbyname(const std::string& host) {
  Table& t = table();
  std::lock_guard<std::mutex> lock(t.mutex);
  auto it = t.hosts.find(host);
  if (it == t.hosts.end() || it->second.empty()) return kNone;
  ++t.count;
  return ::inet_addr(it->second[t.count % it->second.size()].c_str());
}

bool Static::setHosts(const std::map<std::string, std::vector<std::string>>& hosts) {
  Table& t = table();
  std::lock_guard<std::mutex> lock(t.mutex);
  if (t.filled) return false;
  t.hosts = hosts;
  t.filled = true;
  return true;
}

}  // namespace net
