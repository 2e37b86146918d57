#include "base/deps/net/reachability_apple.h"

#include <algorithm>

namespace AppleReachAdapater {

ReachabilityObserver::~ReachabilityObserver() = default;
ReachabilityImpl::~ReachabilityImpl() = default;

std::shared_ptr<ReachabilityImpl> s_reachability = std::make_shared<ReachabilityApple>();

std::shared_ptr<ReachabilityImpl> ReachabilityImpl::shareInstance() { return s_reachability; }

ReachabilityApple::ReachabilityApple() : adapter_(std::make_shared<::ReachabilityAdapter>(this)) {}

ReachabilityApple::~ReachabilityApple() {
  // The watch ends before the observer list goes.
  adapter_.reset();
}

void ReachabilityApple::start(const std::string& host) { adapter_->start(host); }

void ReachabilityApple::stop() { adapter_->stop(); }

ReachabilityType ReachabilityApple::reachability() {
  std::lock_guard<std::mutex> lock(mutex_);
  return type_;
}

void ReachabilityApple::addObserver(ReachabilityObserver* observer) {
  std::lock_guard<std::mutex> lock(mutex_);
  observers_.push_back(observer);
}

void ReachabilityApple::removeObserver(ReachabilityObserver* observer) {
  std::lock_guard<std::mutex> lock(mutex_);
  observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

int ReachabilityApple::observerCount(const ReachabilityObserver* observer) {
  std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<int>(std::count(observers_.begin(), observers_.end(), observer));
}

void ReachabilityApple::onReachabilityChanged(NetworkStatus status) {
  const int value = static_cast<int>(status);
  const ReachabilityType type = value >= 0 && value <= 2 ? static_cast<ReachabilityType>(value + 1) : ReachabilityUnknown;
  ReachabilityType old;
  std::vector<ReachabilityObserver*> observers;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (type == type_) return;
    old = type_;
    type_ = type;
    observers = observers_;
  }
  // Observers are called without the list's lock.
  for (ReachabilityObserver* o : observers) o->onReachabilityChanged(type, old);
}

}  // namespace AppleReachAdapater

ReachabilityAdapter::ReachabilityAdapter(AppleReachAdapater::ReachabilityApple* owner) : _callback(owner) {
  net::NotificationCenter::defaultCenter().addObserver(
      this, "kNetworkReachabilityChangedNotification",
      [this](net::NotificationObject* object) { reachabilityChanged(object); });
}

ReachabilityAdapter::~ReachabilityAdapter() {
  // Stop the watch first: its thread posts the notifications handled here.
  std::shared_ptr<AppleReachability> reachability;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    reachability.swap(_reachability);
  }
  if (reachability) reachability->stopNotifier();
  net::NotificationCenter::defaultCenter().removeObserver(this);
}

void ReachabilityAdapter::start(const std::string& host) {
  auto reachability = AppleReachability::reachabilityWithHostName(host);
  std::shared_ptr<AppleReachability> previous;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    previous = _reachability;
    _reachability = reachability;
  }
  if (previous) previous->stopNotifier();
  if (reachability) reachability->startNotifier();
}

void ReachabilityAdapter::stop() {
  auto r = reachability();
  if (r) r->stopNotifier();
}

std::shared_ptr<AppleReachability> ReachabilityAdapter::reachability() {
  std::lock_guard<std::mutex> lock(mutex_);
  return _reachability;
}

void ReachabilityAdapter::reachabilityChanged(net::NotificationObject* object) {
  auto* changed = dynamic_cast<AppleReachability*>(object);
  if (!changed) return;
  auto own = reachability();
  if (changed != own.get() || !_callback) return;
  _callback->onReachabilityChanged(own->currentReachabilityStatus());
}
