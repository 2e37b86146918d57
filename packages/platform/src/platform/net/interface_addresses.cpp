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
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>

#include "kvlog/log_fmt.h"
#include "platform/backend.h"

namespace platform {

InterfaceAddresses::~InterfaceAddresses() = default;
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

  void Set(std::vector<InterfaceAddress> list) override {
    std::lock_guard<std::mutex> lock(mutex_);
    list_ = std::move(list);
  }
  void Announce(AddressEvent event) override {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& s : streams_) s->events.push_back(event);
    cv_.notify_all();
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
    std::lock_guard<std::mutex> lock(mutex_);
    ++list_count_;
    return list_;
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
  std::vector<std::shared_ptr<Stream>> streams_;
  bool open_fails_ = false;
  int list_count_ = 0;
};

SimulatedState& State() {
  static SimulatedState* state = new SimulatedState;
  return *state;
}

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

 private:
  std::shared_ptr<SimulatedState::Stream> stream_;
};

const std::vector<BackendBuilder<InterfaceAddresses>>& Builders() {
  static const std::vector<BackendBuilder<InterfaceAddresses>> builders = {
      {"rtnetlink", [] { return 10; }, [] { return std::make_shared<RtnetlinkAddresses>(); }},
      {"simulated", [] { return 1; }, [] { return std::make_shared<SimulatedInterfaceAddresses>(); }},
  };
  return builders;
}

}  // namespace

std::shared_ptr<InterfaceAddresses> MakeInterfaceAddresses() {
  return ChooseBackend<InterfaceAddresses>("interface addresses", Builders());
}

std::shared_ptr<InterfaceAddresses> MakeInterfaceAddresses(const std::string& name) {
  return MakeBackend<InterfaceAddresses>(name, Builders());
}

SimulatedAddresses& SimulatedAddressSource() { return State(); }

}  // namespace platform
