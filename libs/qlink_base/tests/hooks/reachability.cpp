// A reachability source whose flags a test sets, and the factory new
// reachability objects take their source from.
#include <mutex>

#include "base/deps/utils/nub_sources.h"
#include "source_hooks.h"

namespace net {

ScriptedReachabilitySource::~ScriptedReachabilitySource() { stop(); }

bool ScriptedReachabilitySource::getFlags(uint32_t& flags) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (unreadable_) return false;
  flags = flags_;
  return true;
}

bool ScriptedReachabilitySource::start(std::function<void()> onChange) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (started_) return true;
  if (!loop_.start()) return false;
  started_ = true;
  onChange_ = std::move(onChange);
  postLocked();
  return true;
}

void ScriptedReachabilitySource::postLocked() {
  if (!started_ || !onChange_) return;
  if (held_) {
    pending_ = true;
    return;
  }
  auto fn = onChange_;
  loop_.post([fn] { fn(); });
}

void ScriptedReachabilitySource::hold(bool held) {
  std::lock_guard<std::mutex> lock(mutex_);
  held_ = held;
  if (!held && pending_) {
    pending_ = false;
    postLocked();
  }
}

void ScriptedReachabilitySource::stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    started_ = false;
  }
  loop_.stop();
}

void ScriptedReachabilitySource::setFlags(uint32_t flags) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (flags == flags_) return;
  flags_ = flags;
  postLocked();
}

void ScriptedReachabilitySource::setUnreadable(bool unreadable) {
  std::lock_guard<std::mutex> lock(mutex_);
  unreadable_ = unreadable;
}

namespace {

std::mutex& FactoryMutex() {
  static std::mutex m;
  return m;
}

ReachabilityFlagSourceFactory& Factory() {
  static ReachabilityFlagSourceFactory f;
  return f;
}

bool MakeSource(const std::string& host, std::shared_ptr<ReachabilityFlagSource>& out) {
  ReachabilityFlagSourceFactory factory;
  {
    std::lock_guard<std::mutex> lock(FactoryMutex());
    factory = Factory();
  }
  if (!factory) return false;
  out = factory(host);
  return true;
}

}  // namespace

void setReachabilityFlagSourceFactory(ReachabilityFlagSourceFactory factory) {
  std::lock_guard<std::mutex> lock(FactoryMutex());
  Factory() = std::move(factory);
  nub::testSourceTable.reachabilitySource.store(&MakeSource);
}

}  // namespace net
