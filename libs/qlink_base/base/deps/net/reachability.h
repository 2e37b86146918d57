// Reachability of a host: the flag word of the system's reachability
// interface, computed here from the kernel's IPv4 routes (rtnetlink), and the
// object that watches one host and posts a notification on each change.
#pragma once

#include <netinet/in.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace net {

// Bits of the reachability flag word.
enum : uint32_t {
  kReachabilityFlagReachable = 1u << 1,
  kReachabilityFlagConnectionRequired = 1u << 2,
  kReachabilityFlagConnectionOnTraffic = 1u << 3,
  kReachabilityFlagInterventionRequired = 1u << 4,
  kReachabilityFlagConnectionOnDemand = 1u << 5,
  kReachabilityFlagIsDirect = 1u << 17,
};

// A thread that runs posted functions in order, and a handler whenever an
// optional descriptor is readable: the watched host's "main run loop".
class RunLoop {
 public:
  RunLoop();
  ~RunLoop();
  RunLoop(const RunLoop&) = delete;
  RunLoop& operator=(const RunLoop&) = delete;

  // False when the thread or its wake-up cannot be made.
  bool start(int fd = -1, std::function<void()> onReadable = {});
  void post(std::function<void()> fn);
  // Ends the thread (joined, unless called on it).
  void stop();
  // Kernel thread number of the loop's thread; 0 when not running.
  uint32_t threadId() const { return tid_; }

 private:
  struct State;
  std::mutex stateMutex_;
  std::shared_ptr<State> state_;
  std::atomic<uint32_t> tid_{0};
};

// What the system offers for one watched host: its current flag word, and a
// call after each change of it on the source's own run loop thread. start
// also posts the flags found at once, as the system does when a watch is
// scheduled.
class ReachabilityFlagSource {
 public:
  virtual ~ReachabilityFlagSource();
  // False when the flags cannot be read.
  virtual bool getFlags(uint32_t& flags) = 0;
  virtual bool start(std::function<void()> onChange) = 0;
  virtual void stop() = 0;
  // Kernel thread number of the source's thread; 0 when not started.
  virtual uint32_t threadId() const = 0;
};

// Reachable when the kernel has a route to the host's IPv4 address (for an
// empty host or 0.0.0.0: a default route in the main table); direct when
// that route has no gateway. Watches route, address and link changes.
class RouteReachabilitySource : public ReachabilityFlagSource {
 public:
  explicit RouteReachabilitySource(const std::string& host);
  ~RouteReachabilitySource() override;
  bool getFlags(uint32_t& flags) override;
  bool start(std::function<void()> onChange) override;
  void stop() override;
  uint32_t threadId() const override { return loop_.threadId(); }

 private:
  void onReadable();
  uint32_t computeFlags();

  std::string host_;
  int fd_ = -1;
  uint32_t last_ = 0;
  std::function<void()> onChange_;
  RunLoop loop_;
};

// The source of a new reachability object: the route source, unless a test
// program set a factory of its own.
std::shared_ptr<ReachabilityFlagSource> createReachabilityFlagSource(const std::string& host);

// Base of objects that notifications carry.
class NotificationObject {
 public:
  virtual ~NotificationObject();
};

// Named notifications delivered to observers on the poster's thread.
class NotificationCenter {
 public:
  typedef std::function<void(NotificationObject* object)> Handler;
  static NotificationCenter& defaultCenter();
  void addObserver(const void* observer, const std::string& name, Handler handler);
  void removeObserver(const void* observer);
  void postNotification(const std::string& name, NotificationObject* object);

 private:
  struct Entry {
    const void* observer;
    std::string name;
    std::shared_ptr<Handler> handler;
  };
  std::mutex mutex_;
  std::vector<Entry> entries_;
};

}  // namespace net

// Status of a watched host: 0 not reachable, 1 reachable, 2 reachable over a
// direct link (flag bit 17).
enum NetworkStatus { NotReachable = 0, ReachableViaRoute = 1, ReachableViaDirectLink = 2 };

NetworkStatus networkStatusForFlags(uint32_t flags);

// Watches one host; posts "kNetworkReachabilityChangedNotification" with
// itself as object on the default centre after each change of its flags.
class AppleReachability : public net::NotificationObject {
 public:
  // Null when no source can be made.
  static std::shared_ptr<AppleReachability> reachabilityWithHostName(const std::string& host);
  static std::shared_ptr<AppleReachability> reachabilityWithAddress(const sockaddr_in& address);
  static std::shared_ptr<AppleReachability> reachabilityForInternetConnection();

  ~AppleReachability() override;
  AppleReachability(const AppleReachability&) = delete;
  AppleReachability& operator=(const AppleReachability&) = delete;

  bool startNotifier();
  void stopNotifier();
  bool connectionRequired();
  NetworkStatus currentReachabilityStatus();

 private:
  explicit AppleReachability(std::shared_ptr<net::ReachabilityFlagSource> source);
  std::shared_ptr<net::ReachabilityFlagSource> _reachabilityRef;
};
