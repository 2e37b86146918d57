// Turns reachability changes into a plain callback(reachable).
#pragma once

#include <string>

#include "base/deps/net/reachability_apple.h"
#include "qlink_base/nub_thread.h"

namespace net {

typedef void (*NetChangeCallback)(bool reachable);

class IOSReachable : public AppleReachAdapater::ReachabilityObserver {
 public:
  // Made on first use; starts the shared monitor on the watched host.
  static IOSReachable& Instance();

  // The host to watch, read when the listener is made; empty (the default):
  // the default route decides.
  static void setHostName(const std::string& host);
  static std::string hostName();

  // Null clears. Adds the listener as observer when the first callback is
  // set, removes it when the callback is cleared.
  void setNotifyCallback(NetChangeCallback callback);
  void addObserver();
  void removeObserver();
  void onReachabilityChanged(AppleReachAdapater::ReachabilityType newType,
                             AppleReachAdapater::ReachabilityType oldType) override;

 private:
  IOSReachable();
  ~IOSReachable() override;

  nub::Mutex mutex_;
  bool firstSeen_ = false;
  NetChangeCallback callback_ = nullptr;
};

}  // namespace net
