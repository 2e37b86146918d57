#include "platform/net/interface_addresses.h"

#include <arpa/inet.h>
#include <errno.h>
#include <ifaddrs.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <condition_variable>
#include <deque>
#include <mutex>

#include "kvlog/log_fmt.h"
#include "platform/backend.h"

namespace platform {

InterfaceAddresses::~InterfaceAddresses() = default;
AddressWatch::~AddressWatch() = default;
SimulatedAddresses::~SimulatedAddresses() = default;

namespace {

// Walks the messages of one netlink read; true when an address was added or
// removed. A truncated message ends the walk.
bool HasAddressMessage(const char* data, size_t len) {
  size_t left = len;
  for (auto* nh = reinterpret_cast<const nlmsghdr*>(data); NLMSG_OK(nh, left); nh = NLMSG_NEXT(nh, left)) {
    if (nh->nlmsg_type == RTM_NEWADDR || nh->nlmsg_type == RTM_DELADDR) return true;
    if (nh->nlmsg_type == NLMSG_OVERRUN) return true;
  }
  return false;
}

}  // namespace

std::vector<AddressChange> AddressChangesOf(const char* data, size_t len) {
  std::vector<AddressChange> out;
  size_t left = len;
  for (auto* nh = reinterpret_cast<const nlmsghdr*>(data); NLMSG_OK(nh, left); nh = NLMSG_NEXT(nh, left)) {
    switch (nh->nlmsg_type) {
      case RTM_NEWADDR:
      case RTM_DELADDR: {
        if (nh->nlmsg_len < NLMSG_LENGTH(sizeof(ifaddrmsg))) break;
        auto* ifa = reinterpret_cast<const ifaddrmsg*>(NLMSG_DATA(nh));
        if (ifa->ifa_family == AF_INET) out.push_back(AddressChange::kIpv4);
        if (ifa->ifa_family == AF_INET6) out.push_back(AddressChange::kIpv6);
        break;
      }
      case RTM_NEWLINK:
      case RTM_DELLINK:
        if (nh->nlmsg_len >= NLMSG_LENGTH(sizeof(ifinfomsg))) out.push_back(AddressChange::kLink);
        break;
      case NLMSG_OVERRUN:
        out.push_back(AddressChange::kIpv4);
        break;
      default:
        break;
    }
  }
  return out;
}

namespace {

class RtnetlinkWatch : public AddressWatch {
 public:
  RtnetlinkWatch(int sock, int wake) : sock_(sock), wake_(wake) {}
  ~RtnetlinkWatch() override {
    ::close(sock_);
    ::close(wake_);
  }

  WatchEvent Wait() override {
    for (;;) {
      pollfd fds[2] = {{wake_, POLLIN, 0}, {sock_, POLLIN, 0}};
      int n = ::poll(fds, 2, -1);
      if (n < 0) {
        if (errno == EINTR) continue;
        return {WatchEvent::kError, {}};
      }
      if (fds[0].revents) return {WatchEvent::kStopped, {}};
      if (!fds[1].revents) continue;
      alignas(nlmsghdr) char buf[8192];
      ssize_t r = ::recv(sock_, buf, sizeof(buf), 0);
      if (r < 0) {
        if (errno == EAGAIN || errno == EINTR) continue;
        // Lost events: the addresses must be read again.
        if (errno == ENOBUFS) return {WatchEvent::kChanges, {AddressChange::kIpv4}};
        KVLOGW("PLATFORM", "Error({}) when recv, ret = {}", errno, r);
        return {WatchEvent::kError, {}};
      }
      if (r == 0) return {WatchEvent::kStopped, {}};
      return {WatchEvent::kChanges, AddressChangesOf(buf, static_cast<size_t>(r))};
    }
  }

  void Stop() override {
    uint64_t one = 1;
    ssize_t w = ::write(wake_, &one, sizeof(one));
    (void)w;
  }

 private:
  int sock_;
  int wake_;
};

class RtnetlinkAddresses : public InterfaceAddresses {
 public:
  ~RtnetlinkAddresses() override {
    if (sock_ >= 0) ::close(sock_);
    if (wake_ >= 0) ::close(wake_);
  }

  std::vector<InterfaceAddress> List() override {
    std::vector<InterfaceAddress> out;
    ifaddrs* head = nullptr;
    if (getifaddrs(&head) != 0) {
      KVLOGE("PLATFORM", "Error({}) when getifaddrs", errno);
      return out;
    }
    for (ifaddrs* a = head; a; a = a->ifa_next) {
      if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET || !a->ifa_name) continue;
      char text[INET_ADDRSTRLEN] = {};
      auto* sin = reinterpret_cast<const sockaddr_in*>(a->ifa_addr);
      if (!inet_ntop(AF_INET, &sin->sin_addr, text, sizeof(text))) {
        KVLOGE("PLATFORM", "Error({}) when inet_ntop", errno);
        continue;
      }
      out.push_back({a->ifa_name, text, (a->ifa_flags & IFF_UP) != 0});
    }
    freeifaddrs(head);
    return out;
  }

  bool Open() override {
    wake_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wake_ < 0) return false;
    sock_ = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_ROUTE);
    if (sock_ < 0) return false;
    sockaddr_nl sa{};
    sa.nl_family = AF_NETLINK;
    sa.nl_groups = RTMGRP_IPV4_IFADDR;
    if (::bind(sock_, reinterpret_cast<sockaddr*>(&sa), sizeof(sa)) != 0) {
      ::close(sock_);
      sock_ = -1;
      return false;
    }
    return true;
  }

  AddressEvent Wait() override {
    if (sock_ < 0 || wake_ < 0) return AddressEvent::kStopped;
    for (;;) {
      pollfd fds[2] = {{wake_, POLLIN, 0}, {sock_, POLLIN, 0}};
      int n = ::poll(fds, 2, -1);
      if (n < 0) {
        if (errno == EINTR) continue;
        return AddressEvent::kError;
      }
      if (fds[0].revents) return AddressEvent::kStopped;
      if (!fds[1].revents) continue;
      alignas(nlmsghdr) char buf[8192];
      ssize_t r = ::recv(sock_, buf, sizeof(buf), 0);
      if (r < 0) {
        if (errno == EAGAIN || errno == EINTR) continue;
        if (errno == ENOBUFS) return AddressEvent::kChanged;  // overrun: events lost
        KVLOGW("PLATFORM", "Error({}) when recv, ret = {}", errno, r);
        return AddressEvent::kError;
      }
      if (r == 0) return AddressEvent::kStopped;
      return HasAddressMessage(buf, static_cast<size_t>(r)) ? AddressEvent::kChanged : AddressEvent::kOther;
    }
  }

  void Stop() override {
    if (wake_ >= 0) {
      uint64_t one = 1;
      ssize_t w = ::write(wake_, &one, sizeof(one));
      (void)w;
    }
  }

  InterfaceAddressResult Ipv4Of(const std::string& name) override {
    InterfaceAddressResult out;
    if (name.empty() || name.size() >= IFNAMSIZ) {
      out.error = ENODEV;
      return out;
    }
    int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
      out.error = errno;
      return out;
    }
    ifreq req{};
    std::memcpy(req.ifr_name, name.data(), name.size());
    req.ifr_addr.sa_family = AF_INET;
    if (::ioctl(fd, SIOCGIFADDR, &req) != 0) {
      out.error = errno;
      ::close(fd);
      return out;
    }
    ::close(fd);
    char text[INET_ADDRSTRLEN] = {};
    auto* sin = reinterpret_cast<const sockaddr_in*>(&req.ifr_addr);
    if (!inet_ntop(AF_INET, &sin->sin_addr, text, sizeof(text))) {
      out.error = errno;
      return out;
    }
    out.ipv4 = text;
    return out;
  }

  std::unique_ptr<AddressWatch> Watch(WatchOpenError* error) override {
    auto fail = [error](WatchOpenError::Step step) {
      if (error) *error = {step, errno};
    };
    int sock = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_ROUTE);
    if (sock < 0) {
      fail(WatchOpenError::kSocket);
      return nullptr;
    }
    int wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wake < 0) {
      fail(WatchOpenError::kWakeup);
      ::close(sock);
      return nullptr;
    }
    sockaddr_nl sa{};
    sa.nl_family = AF_NETLINK;
    sa.nl_groups = RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR | RTMGRP_LINK;
    if (::bind(sock, reinterpret_cast<sockaddr*>(&sa), sizeof(sa)) != 0) {
      fail(WatchOpenError::kSubscribe);
      ::close(sock);
      ::close(wake);
      return nullptr;
    }
    return std::make_unique<RtnetlinkWatch>(sock, wake);
  }

 private:
  int sock_ = -1;
  int wake_ = -1;
};

class SimulatedState : public SimulatedAddresses {
 public:
  struct Stream {
    std::deque<AddressEvent> events;
    bool stopped = false;
  };
  struct WatchQueue {
    std::deque<std::vector<AddressChange>> events;
    bool stopped = false;
  };

  void Set(std::vector<InterfaceAddress> list) override {
    std::lock_guard<std::mutex> lock(mutex_);
    list_ = std::move(list);
  }
  void Update(const std::function<void(std::vector<InterfaceAddress>&)>& edit) override {
    std::lock_guard<std::mutex> lock(mutex_);
    edit(list_);
  }
  void Announce(AddressEvent event) override {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& s : streams_) s->events.push_back(event);
    if (event == AddressEvent::kChanged) {
      for (auto& w : watches_) w->events.push_back({AddressChange::kIpv4});
    }
    cv_.notify_all();
  }
  void AnnounceChanges(std::vector<AddressChange> changes) override {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& w : watches_) w->events.push_back(changes);
    if (std::find(changes.begin(), changes.end(), AddressChange::kIpv4) != changes.end()) {
      for (auto& s : streams_) s->events.push_back(AddressEvent::kChanged);
    }
    cv_.notify_all();
  }
  void SetRefreshHook(std::function<void()> hook) override {
    std::lock_guard<std::mutex> lock(mutex_);
    hook_ = std::move(hook);
  }
  void SetOpenFails(bool fails) override {
    std::lock_guard<std::mutex> lock(mutex_);
    open_fails_ = fails;
  }
  int ListCount() const override {
    std::lock_guard<std::mutex> lock(mutex_);
    return list_count_;
  }

  std::vector<InterfaceAddress> List() {
    Refresh();
    std::lock_guard<std::mutex> lock(mutex_);
    ++list_count_;
    std::vector<InterfaceAddress> out;
    for (const auto& a : list_) {
      if (!a.ipv4.empty()) out.push_back(a);
    }
    return out;
  }
  InterfaceAddressResult Ipv4Of(const std::string& name) {
    Refresh();
    std::lock_guard<std::mutex> lock(mutex_);
    InterfaceAddressResult out;
    out.error = ENODEV;
    for (const auto& a : list_) {
      if (a.name != name) continue;
      if (!a.ipv4.empty()) return {a.ipv4, 0};
      out.error = EADDRNOTAVAIL;
    }
    return out;
  }
  std::shared_ptr<WatchQueue> OpenWatch() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (open_fails_) return nullptr;
    auto w = std::make_shared<WatchQueue>();
    watches_.push_back(w);
    return w;
  }
  void CloseWatch(const std::shared_ptr<WatchQueue>& w) {
    std::lock_guard<std::mutex> lock(mutex_);
    watches_.erase(std::remove(watches_.begin(), watches_.end(), w), watches_.end());
  }
  WatchEvent WaitWatch(const std::shared_ptr<WatchQueue>& w) {
    std::unique_lock<std::mutex> lock(mutex_);
    cv_.wait(lock, [&] { return w->stopped || !w->events.empty(); });
    if (w->stopped) return {WatchEvent::kStopped, {}};
    WatchEvent e{WatchEvent::kChanges, std::move(w->events.front())};
    w->events.pop_front();
    return e;
  }
  void StopWatch(const std::shared_ptr<WatchQueue>& w) {
    std::lock_guard<std::mutex> lock(mutex_);
    w->stopped = true;
    cv_.notify_all();
  }
  std::shared_ptr<Stream> Open() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (open_fails_) return nullptr;
    auto s = std::make_shared<Stream>();
    streams_.push_back(s);
    return s;
  }
  void Close(const std::shared_ptr<Stream>& s) {
    std::lock_guard<std::mutex> lock(mutex_);
    streams_.erase(std::remove(streams_.begin(), streams_.end(), s), streams_.end());
  }
  AddressEvent Wait(const std::shared_ptr<Stream>& s) {
    std::unique_lock<std::mutex> lock(mutex_);
    cv_.wait(lock, [&] { return s->stopped || !s->events.empty(); });
    if (s->stopped) return AddressEvent::kStopped;
    AddressEvent e = s->events.front();
    s->events.pop_front();
    return e;
  }
  void Stop(const std::shared_ptr<Stream>& s) {
    std::lock_guard<std::mutex> lock(mutex_);
    s->stopped = true;
    cv_.notify_all();
  }

 private:
  mutable std::mutex mutex_;
  std::condition_variable cv_;
  std::vector<InterfaceAddress> list_;
  void Refresh() {
    std::function<void()> hook;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      hook = hook_;
    }
    if (hook) hook();
  }

  std::vector<std::shared_ptr<Stream>> streams_;
  std::vector<std::shared_ptr<WatchQueue>> watches_;
  std::function<void()> hook_;
  bool open_fails_ = false;
  int list_count_ = 0;
};

SimulatedState& State() {
  static SimulatedState* state = new SimulatedState;
  return *state;
}

class SimulatedWatch : public AddressWatch {
 public:
  explicit SimulatedWatch(std::shared_ptr<SimulatedState::WatchQueue> queue) : queue_(std::move(queue)) {}
  ~SimulatedWatch() override { State().CloseWatch(queue_); }
  WatchEvent Wait() override { return State().WaitWatch(queue_); }
  void Stop() override { State().StopWatch(queue_); }

 private:
  std::shared_ptr<SimulatedState::WatchQueue> queue_;
};

class SimulatedInterfaceAddresses : public InterfaceAddresses {
 public:
  ~SimulatedInterfaceAddresses() override {
    if (stream_) State().Close(stream_);
  }
  std::vector<InterfaceAddress> List() override { return State().List(); }
  bool Open() override {
    stream_ = State().Open();
    return stream_ != nullptr;
  }
  AddressEvent Wait() override { return stream_ ? State().Wait(stream_) : AddressEvent::kStopped; }
  void Stop() override {
    if (stream_) State().Stop(stream_);
  }
  InterfaceAddressResult Ipv4Of(const std::string& name) override { return State().Ipv4Of(name); }
  std::unique_ptr<AddressWatch> Watch(WatchOpenError* error) override {
    auto queue = State().OpenWatch();
    if (!queue) {
      if (error) *error = {WatchOpenError::kSocket, EMFILE};
      return nullptr;
    }
    return std::make_unique<SimulatedWatch>(std::move(queue));
  }

 private:
  std::shared_ptr<SimulatedState::Stream> stream_;
};

const std::vector<BackendBuilder<InterfaceAddresses>>& InterfaceAddressesBuilders() {
  static const std::vector<BackendBuilder<InterfaceAddresses>> builders = {
      {"rtnetlink", [] { return 10; }, [] { return std::make_shared<RtnetlinkAddresses>(); }},
      {"simulated", [] { return 1; }, [] { return std::make_shared<SimulatedInterfaceAddresses>(); }},
  };
  return builders;
}

}  // namespace

std::shared_ptr<InterfaceAddresses> MakeInterfaceAddresses() {
  return ChooseBackend<InterfaceAddresses>("interface addresses", InterfaceAddressesBuilders());
}

std::shared_ptr<InterfaceAddresses> MakeInterfaceAddresses(const std::string& name) {
  return MakeBackend<InterfaceAddresses>(name, InterfaceAddressesBuilders());
}

SimulatedAddresses& SimulatedAddressSource() { return State(); }

}  // namespace platform
