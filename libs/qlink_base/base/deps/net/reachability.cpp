#include "base/deps/net/reachability.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <netdb.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <condition_variable>
#include <thread>

#include "base/deps/log/nub_log.h"
#include "base/deps/utils/nub_sources.h"
#include "qlink_base/nub_thread.h"

namespace net {

// ---- run loop

struct RunLoop::State {
  std::mutex mutex;
  std::deque<std::function<void()>> queue;
  bool stop = false;
  int wake = -1;
  std::thread thread;
  std::thread::id id;
  ~State() {
    if (wake >= 0) ::close(wake);
  }
};

RunLoop::RunLoop() = default;

RunLoop::~RunLoop() { stop(); }

bool RunLoop::start(int fd, std::function<void()> onReadable) {
  std::lock_guard<std::mutex> guard(stateMutex_);
  if (state_) return true;
  auto state = std::make_shared<State>();
  state->wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (state->wake < 0) return false;
  // The thread's number, known before start returns (no std::promise: its
  // call_once would tie the library to the loader's TLS entry).
  uint32_t tid = 0;
  std::condition_variable started;
  try {
    state->thread = std::thread([state, fd, onReadable, &tid, &started] {
      {
        // Notified under the lock: start's locals live until it is released.
        std::lock_guard<std::mutex> lock(state->mutex);
        tid = nub::getThreadId();
        started.notify_all();
      }
      for (;;) {
        pollfd fds[2] = {{state->wake, POLLIN, 0}, {fd, POLLIN, 0}};
        const int n = ::poll(fds, fd >= 0 ? 2 : 1, -1);
        if (n < 0 && errno != EINTR) break;
        if (fds[0].revents) {
          uint64_t count = 0;
          while (::read(state->wake, &count, sizeof count) > 0) {
          }
        }
        for (;;) {
          std::function<void()> fn;
          {
            std::lock_guard<std::mutex> lock(state->mutex);
            if (state->stop) return;
            if (state->queue.empty()) break;
            fn = std::move(state->queue.front());
            state->queue.pop_front();
          }
          fn();
        }
        if (fd >= 0 && (fds[1].revents & (POLLIN | POLLERR)) && onReadable) onReadable();
      }
    });
  } catch (const std::exception&) {
    return false;
  }
  state->id = state->thread.get_id();
  {
    std::unique_lock<std::mutex> lock(state->mutex);
    started.wait(lock, [&] { return tid != 0; });
  }
  tid_ = tid;
  state_ = state;
  return true;
}

void RunLoop::post(std::function<void()> fn) {
  std::shared_ptr<State> state;
  {
    std::lock_guard<std::mutex> guard(stateMutex_);
    state = state_;
  }
  if (!state) return;
  {
    std::lock_guard<std::mutex> lock(state->mutex);
    state->queue.push_back(std::move(fn));
  }
  const uint64_t one = 1;
  (void)!::write(state->wake, &one, sizeof one);
}

void RunLoop::stop() {
  std::shared_ptr<State> state;
  {
    std::lock_guard<std::mutex> guard(stateMutex_);
    state.swap(state_);
  }
  if (!state) return;
  tid_ = 0;
  {
    std::lock_guard<std::mutex> lock(state->mutex);
    state->stop = true;
  }
  const uint64_t one = 1;
  (void)!::write(state->wake, &one, sizeof one);
  if (std::this_thread::get_id() == state->id) {
    state->thread.detach();
    return;  // the thread still reads the wake-up: the state closes it later
  }
  state->thread.join();
}

ReachabilityFlagSource::~ReachabilityFlagSource() = default;

// ---- route source

namespace {

// Sends one request and hands each reply message to fn until the end of the
// reply; false when the socket fails.
bool NetlinkRequest(void* request, size_t length, const std::function<bool(const nlmsghdr*)>& fn) {
  const int fd = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
  if (fd < 0) return false;
  timeval limit{2, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  sockaddr_nl kernel{};
  kernel.nl_family = AF_NETLINK;
  bool ok = ::sendto(fd, request, length, 0, reinterpret_cast<sockaddr*>(&kernel), sizeof kernel) ==
            static_cast<ssize_t>(length);
  const bool dump = (static_cast<nlmsghdr*>(request)->nlmsg_flags & NLM_F_DUMP) != 0;
  const uint32_t seq = static_cast<nlmsghdr*>(request)->nlmsg_seq;
  std::vector<char> buf(32768);
  bool done = !ok;
  while (!done) {
    const ssize_t n = ::recv(fd, buf.data(), buf.size(), 0);
    if (n <= 0) {
      ok = false;
      break;
    }
    int left = static_cast<int>(n);
    for (auto* h = reinterpret_cast<nlmsghdr*>(buf.data()); NLMSG_OK(h, left); h = NLMSG_NEXT(h, left)) {
      if (h->nlmsg_seq != seq) continue;
      if (h->nlmsg_type == NLMSG_DONE) {
        done = true;
        break;
      }
      if (!fn(h)) {
        done = true;
        break;
      }
      if (!dump) done = true;
    }
  }
  ::close(fd);
  return ok;
}

struct RouteInfo {
  bool gateway = false;
  int table = 0;
};

RouteInfo ReadRoute(const nlmsghdr* h) {
  RouteInfo info;
  const auto* rt = static_cast<const rtmsg*>(NLMSG_DATA(h));
  info.table = rt->rtm_table;
  int len = static_cast<int>(RTM_PAYLOAD(h));
  for (const rtattr* a = RTM_RTA(rt); RTA_OK(a, len); a = RTA_NEXT(a, len)) {
    if (a->rta_type == RTA_GATEWAY || a->rta_type == RTA_VIA || a->rta_type == RTA_MULTIPATH) info.gateway = true;
    if (a->rta_type == RTA_TABLE && RTA_PAYLOAD(a) >= sizeof(uint32_t))
      info.table = static_cast<int>(*static_cast<const uint32_t*>(RTA_DATA(a)));
  }
  return info;
}

uint32_t FlagsFor(const RouteInfo& route) {
  return kReachabilityFlagReachable | (route.gateway ? 0u : static_cast<uint32_t>(kReachabilityFlagIsDirect));
}

uint32_t DefaultRouteFlags() {
  struct {
    nlmsghdr h;
    rtmsg rt;
  } req{};
  req.h.nlmsg_len = NLMSG_LENGTH(sizeof(rtmsg));
  req.h.nlmsg_type = RTM_GETROUTE;
  req.h.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
  req.h.nlmsg_seq = 1;
  req.rt.rtm_family = AF_INET;
  uint32_t flags = 0;
  NetlinkRequest(&req, sizeof req, [&](const nlmsghdr* h) {
    if (h->nlmsg_type != RTM_NEWROUTE) return true;
    const auto* rt = static_cast<const rtmsg*>(NLMSG_DATA(h));
    if (rt->rtm_dst_len != 0 || rt->rtm_type != RTN_UNICAST) return true;
    const RouteInfo info = ReadRoute(h);
    if (info.table != RT_TABLE_MAIN) return true;
    if (flags == 0) flags = FlagsFor(info);
    return true;
  });
  return flags;
}

uint32_t HostRouteFlags(in_addr address) {
  struct {
    nlmsghdr h;
    rtmsg rt;
    char attrs[64];
  } req{};
  req.h.nlmsg_len = NLMSG_LENGTH(sizeof(rtmsg));
  req.h.nlmsg_type = RTM_GETROUTE;
  req.h.nlmsg_flags = NLM_F_REQUEST;
  req.h.nlmsg_seq = 2;
  req.rt.rtm_family = AF_INET;
  req.rt.rtm_dst_len = 32;
  auto* a = reinterpret_cast<rtattr*>(reinterpret_cast<char*>(&req) + NLMSG_ALIGN(req.h.nlmsg_len));
  a->rta_type = RTA_DST;
  a->rta_len = RTA_LENGTH(sizeof address);
  std::memcpy(RTA_DATA(a), &address, sizeof address);
  req.h.nlmsg_len = NLMSG_ALIGN(req.h.nlmsg_len) + RTA_ALIGN(a->rta_len);
  uint32_t flags = 0;
  NetlinkRequest(&req, req.h.nlmsg_len, [&](const nlmsghdr* h) {
    if (h->nlmsg_type == RTM_NEWROUTE) flags = FlagsFor(ReadRoute(h));
    return false;  // one answer: the route or an error
  });
  return flags;
}

}  // namespace

RouteReachabilitySource::RouteReachabilitySource(const std::string& host) : host_(host) {}

RouteReachabilitySource::~RouteReachabilitySource() { stop(); }

uint32_t RouteReachabilitySource::computeFlags() {
  if (host_.empty() || host_ == "0.0.0.0") return DefaultRouteFlags();
  in_addr address{};
  if (::inet_pton(AF_INET, host_.c_str(), &address) != 1) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host_.c_str(), nullptr, &hints, &found) != 0 || !found) return 0;
    address = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr;
    ::freeaddrinfo(found);
  }
  return HostRouteFlags(address);
}

bool RouteReachabilitySource::getFlags(uint32_t& flags) {
  flags = computeFlags();
  return true;
}

bool RouteReachabilitySource::start(std::function<void()> onChange) {
  if (fd_ >= 0) return true;
  fd_ = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_ROUTE);
  if (fd_ < 0) return false;
  sockaddr_nl local{};
  local.nl_family = AF_NETLINK;
  local.nl_groups = RTMGRP_IPV4_ROUTE | RTMGRP_IPV4_IFADDR | RTMGRP_LINK;
  if (::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
    ::close(fd_);
    fd_ = -1;
    return false;
  }
  onChange_ = std::move(onChange);
  if (!loop_.start(fd_, [this] { onReadable(); })) {
    ::close(fd_);
    fd_ = -1;
    return false;
  }
  loop_.post([this] {
    last_ = computeFlags();
    if (onChange_) onChange_();
  });
  return true;
}

void RouteReachabilitySource::onReadable() {
  char buf[8192];
  while (::recv(fd_, buf, sizeof buf, 0) > 0) {
  }
  const uint32_t flags = computeFlags();
  if (flags == last_) return;
  last_ = flags;
  if (onChange_) onChange_();
}

void RouteReachabilitySource::stop() {
  loop_.stop();
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

// ---- source factory

std::shared_ptr<ReachabilityFlagSource> createReachabilityFlagSource(const std::string& host) {
  nub::SourceTable* sources = nub::testSources();
  auto made = sources ? sources->reachabilitySource.load() : nullptr;
  std::shared_ptr<ReachabilityFlagSource> source;
  if (made && made(host, source)) return source;
  return std::make_shared<RouteReachabilitySource>(host);
}

// ---- notifications

NotificationObject::~NotificationObject() = default;

NotificationCenter& NotificationCenter::defaultCenter() {
  static NotificationCenter center;
  return center;
}

void NotificationCenter::addObserver(const void* observer, const std::string& name, Handler handler) {
  std::lock_guard<std::mutex> lock(mutex_);
  entries_.push_back({observer, name, std::make_shared<Handler>(std::move(handler))});
}

void NotificationCenter::removeObserver(const void* observer) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->observer == observer)
      it = entries_.erase(it);
    else
      ++it;
  }
}

void NotificationCenter::postNotification(const std::string& name, NotificationObject* object) {
  std::vector<std::shared_ptr<Handler>> handlers;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& e : entries_)
      if (e.name == name) handlers.push_back(e.handler);
  }
  for (const auto& h : handlers) (*h)(object);
}

}  // namespace net

// ---- reachability of one host

namespace {

const char kReachabilityChangedNotification[] = "kNetworkReachabilityChangedNotification";

void ReachabilityCallback(AppleReachability* info) {
  if (!info) {
    NUB_LOG_ERROR << "info was NULL in ReachabilityCallback";
    return;
  }
  net::NotificationCenter::defaultCenter().postNotification(kReachabilityChangedNotification, info);
}

}  // namespace

NetworkStatus networkStatusForFlags(uint32_t flags) {
  if ((flags & net::kReachabilityFlagReachable) == 0) return NotReachable;
  if (flags & net::kReachabilityFlagIsDirect) return ReachableViaDirectLink;
  if ((flags & net::kReachabilityFlagConnectionRequired) == 0) return ReachableViaRoute;
  if ((flags & (net::kReachabilityFlagConnectionOnTraffic | net::kReachabilityFlagConnectionOnDemand)) != 0 &&
      (flags & net::kReachabilityFlagInterventionRequired) == 0)
    return ReachableViaRoute;
  return NotReachable;
}

AppleReachability::AppleReachability(std::shared_ptr<net::ReachabilityFlagSource> source)
    : _reachabilityRef(std::move(source)) {}

AppleReachability::~AppleReachability() { stopNotifier(); }

std::shared_ptr<AppleReachability> AppleReachability::reachabilityWithHostName(const std::string& host) {
  auto source = net::createReachabilityFlagSource(host);
  if (!source) return nullptr;
  return std::shared_ptr<AppleReachability>(new AppleReachability(std::move(source)));
}

std::shared_ptr<AppleReachability> AppleReachability::reachabilityWithAddress(const sockaddr_in& address) {
  char text[INET_ADDRSTRLEN] = {0};
  if (address.sin_family != AF_INET || !::inet_ntop(AF_INET, &address.sin_addr, text, sizeof text)) return nullptr;
  return reachabilityWithHostName(text);
}

std::shared_ptr<AppleReachability> AppleReachability::reachabilityForInternetConnection() {
  sockaddr_in any{};
  any.sin_family = AF_INET;
  return reachabilityWithAddress(any);
}

bool AppleReachability::startNotifier() {
  if (!_reachabilityRef) return false;
  return _reachabilityRef->start([this] { ReachabilityCallback(this); });
}

void AppleReachability::stopNotifier() {
  if (_reachabilityRef) _reachabilityRef->stop();
}

bool AppleReachability::connectionRequired() {
  uint32_t flags = 0;
  if (!_reachabilityRef || !_reachabilityRef->getFlags(flags)) return false;
  return (flags & net::kReachabilityFlagConnectionRequired) != 0;
}

NetworkStatus AppleReachability::currentReachabilityStatus() {
  uint32_t flags = 0;
  if (!_reachabilityRef || !_reachabilityRef->getFlags(flags)) return NotReachable;
  return networkStatusForFlags(flags);
}
