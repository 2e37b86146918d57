// The process-wide reachability monitor and its observers.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/deps/net/reachability.h"

class ReachabilityAdapter;

namespace AppleReachAdapater {

// NetworkStatus + 1 for the statuses 0..2; 0 before anything was observed.
enum ReachabilityType { ReachabilityUnknown = 0, ReachabilityNone = 1, ReachabilityReachable = 2, ReachabilityDirect = 3 };

class ReachabilityObserver {
 public:
  virtual ~ReachabilityObserver();
  virtual void onReachabilityChanged(ReachabilityType newType, ReachabilityType oldType) = 0;
};

class ReachabilityImpl {
 public:
  virtual ~ReachabilityImpl();
  virtual void start(const std::string& host) = 0;
  virtual void stop() = 0;
  virtual ReachabilityType reachability() = 0;
  virtual void addObserver(ReachabilityObserver* observer) = 0;
  virtual void removeObserver(ReachabilityObserver* observer) = 0;

  // The process-wide monitor, made when the library is loaded.
  static std::shared_ptr<ReachabilityImpl> shareInstance();
};

class ReachabilityApple : public ReachabilityImpl {
 public:
  ReachabilityApple();
  ~ReachabilityApple() override;
  void start(const std::string& host) override;
  void stop() override;
  ReachabilityType reachability() override;
  // Appends (duplicates allowed).
  void addObserver(ReachabilityObserver* observer) override;
  // Removes every entry of the observer.
  void removeObserver(ReachabilityObserver* observer) override;
  // Applies a status: when its type differs from the stored one, stores it
  // and tells every observer in list order.
  void onReachabilityChanged(NetworkStatus status);

  // How often the observer is in the list.
  int observerCount(const ReachabilityObserver* observer);
  std::shared_ptr<::ReachabilityAdapter> adapter() const { return adapter_; }

 private:
  std::mutex mutex_;
  std::vector<ReachabilityObserver*> observers_;
  ReachabilityType type_ = ReachabilityUnknown;
  std::shared_ptr<::ReachabilityAdapter> adapter_;
};

extern std::shared_ptr<ReachabilityImpl> s_reachability;

}  // namespace AppleReachAdapater

// Bridges one watched host's notifications to its owning monitor.
class ReachabilityAdapter {
 public:
  // Registers for the change notification of any object.
  explicit ReachabilityAdapter(AppleReachAdapater::ReachabilityApple* owner);
  ~ReachabilityAdapter();
  ReachabilityAdapter(const ReachabilityAdapter&) = delete;
  ReachabilityAdapter& operator=(const ReachabilityAdapter&) = delete;

  void start(const std::string& host);
  void stop();
  // Acts only on the adapter's own reachability object.
  void reachabilityChanged(net::NotificationObject* object);
  std::shared_ptr<AppleReachability> reachability();

 private:
  AppleReachAdapater::ReachabilityApple* _callback;
  std::mutex mutex_;
  std::shared_ptr<AppleReachability> _reachability;
};
