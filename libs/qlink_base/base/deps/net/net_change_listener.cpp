#include "base/deps/net/net_change_listener.h"

#include <mutex>

#include "base/deps/log/nub_log.h"

namespace net {

namespace {

std::mutex& HostMutex() {
  static std::mutex m;
  return m;
}

std::string& Host() {
  static std::string host;
  return host;
}

}  // namespace

void IOSReachable::setHostName(const std::string& host) {
  std::lock_guard<std::mutex> lock(HostMutex());
  Host() = host;
}

std::string IOSReachable::hostName() {
  std::lock_guard<std::mutex> lock(HostMutex());
  return Host();
}

IOSReachable& IOSReachable::Instance() {
  static IOSReachable instance;
  return instance;
}

IOSReachable::IOSReachable() { AppleReachAdapater::ReachabilityImpl::shareInstance()->start(hostName()); }

IOSReachable::~IOSReachable() {
  // Out of the monitor's list, which outlives this object.
  if (auto monitor = AppleReachAdapater::ReachabilityImpl::shareInstance()) monitor->removeObserver(this);
}

void IOSReachable::setNotifyCallback(NetChangeCallback callback) {
  nub::ScopLock<nub::Mutex> lock(mutex_);
  auto monitor = AppleReachAdapater::ReachabilityImpl::shareInstance();
  if (callback && !callback_)
    monitor->addObserver(this);
  else if (!callback && callback_)
    monitor->removeObserver(this);
  callback_ = callback;
}

void IOSReachable::addObserver() { AppleReachAdapater::ReachabilityImpl::shareInstance()->addObserver(this); }

void IOSReachable::removeObserver() { AppleReachAdapater::ReachabilityImpl::shareInstance()->removeObserver(this); }

void IOSReachable::onReachabilityChanged(AppleReachAdapater::ReachabilityType newType,
                                         AppleReachAdapater::ReachabilityType oldType) {
  nub::ScopLock<nub::Mutex> lock(mutex_);
  if (!firstSeen_) {
    firstSeen_ = true;
    NUB_LOG_INFO << "skip first net work change. new Type:" << static_cast<int>(newType)
                 << " old Type:" << static_cast<int>(oldType);
    return;
  }
  if (newType == oldType) return;
  NUB_LOG_WARN << "net change. new Type:" << static_cast<int>(newType) << " old Type:" << static_cast<int>(oldType);
  if (callback_) callback_(newType >= AppleReachAdapater::ReachabilityReachable);
}

}  // namespace net
