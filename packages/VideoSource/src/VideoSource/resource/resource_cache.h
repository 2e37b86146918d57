// A small pool of reusable resources of several kinds, most recently used
// first. A resource is free when the cache holds the only reference to it.
// Fetch hands out the first free resource of the kind that the match accepts,
// or makes a new one outside the lock and caches it; after a miss the cache
// keeps at most kMaxEntries entries and drops entries idle for more than
// kIdleLimit, keeping at least kMinEntries.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <iterator>
#include <list>
#include <memory>
#include <mutex>
#include <variant>

#include "tracyplus/profiler.h"

namespace videosource {

template <typename... Ts>
class ResourceCache {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;
  using Clock = std::function<TimePoint()>;

  static constexpr size_t kMaxEntries = 10;
  static constexpr size_t kMinEntries = 2;
  static constexpr std::chrono::nanoseconds kIdleLimit = std::chrono::seconds(3);

  // The clock stamps entries; tests pass their own.
  explicit ResourceCache(Clock clock = nullptr)
      : clock_(clock ? std::move(clock) : Clock([] { return std::chrono::steady_clock::now(); })),
        mutex_("Resource cache mutex") {}
  ResourceCache(const ResourceCache&) = delete;
  ResourceCache& operator=(const ResourceCache&) = delete;

  // match(const std::shared_ptr<T>&) -> bool may adjust a resource it accepts;
  // make() -> std::shared_ptr<T> may return null, which is passed on uncached.
  template <typename T, typename Match, typename Make>
  std::shared_ptr<T> Fetch(Match&& match, Make&& make) {
    {
      std::lock_guard<tracyplus::Lockable<std::mutex>> lock(mutex_);
      for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        auto* held = std::get_if<std::shared_ptr<T>>(&it->resource);
        if (held == nullptr || held->use_count() != 1) continue;
        // Copying first orders our use after the last user's release.
        std::shared_ptr<T> candidate = *held;
        if (!match(candidate)) continue;
        it->stamp = clock_();
        entries_.splice(entries_.begin(), entries_, it);
        return candidate;
      }
    }
    std::shared_ptr<T> made = make();
    if (!made) return made;
    const TimePoint now = clock_();
    std::list<Entry> dropped;  // released after the lock
    {
      std::lock_guard<tracyplus::Lockable<std::mutex>> lock(mutex_);
      entries_.push_front(Entry{Resource(made), now});
      while (entries_.size() > kMaxEntries) dropped.splice(dropped.end(), entries_, std::prev(entries_.end()));
      if (entries_.size() > kMinEntries) {
        while (entries_.size() > kMinEntries && now - entries_.back().stamp > kIdleLimit) {
          dropped.splice(dropped.end(), entries_, std::prev(entries_.end()));
        }
      }
    }
    return made;
  }

  // Entries cached now, of every kind.
  size_t Size() const {
    std::lock_guard<tracyplus::Lockable<std::mutex>> lock(mutex_);
    return entries_.size();
  }

 private:
  using Resource = std::variant<std::shared_ptr<Ts>...>;
  struct Entry {
    Resource resource;
    TimePoint stamp;
  };

  Clock clock_;
  mutable tracyplus::Lockable<std::mutex> mutex_;
  std::list<Entry> entries_;
};

}  // namespace videosource
