// Run-time choice among the back ends of one platform interface. Each builder
// has a name and a priority; the highest positive priority wins. The
// environment variable PLATFORM_USE_<NAME>_<KIND> forces a builder (priority
// 100) and PLATFORM_DISABLE_<NAME>_<KIND> forbids it; only whether a variable
// is set counts. A builder that returns null hands over to the next one.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// The priority after the environment's overrides; logs forced choices.
int EffectivePriority(const std::string& kind, const std::string& name, int own);

template <typename T>
struct BackendBuilder {
  std::string name;
  std::function<int()> priority;
  std::function<std::shared_ptr<T>()> make;
};

template <typename T>
std::shared_ptr<T> ChooseBackend(const std::string& kind, const std::vector<BackendBuilder<T>>& builders) {
  std::vector<std::pair<int, const BackendBuilder<T>*>> ranked;
  for (const auto& b : builders) {
    int p = EffectivePriority(kind, b.name, b.priority());
    if (p > 0) ranked.emplace_back(p, &b);
  }
  std::stable_sort(ranked.begin(), ranked.end(), [](const auto& l, const auto& r) { return l.first > r.first; });
  for (const auto& entry : ranked) {
    if (auto made = entry.second->make()) return made;
  }
  return nullptr;
}

// The back end of that name, bypassing priorities and the environment; null
// when no builder has the name or it makes none.
template <typename T>
std::shared_ptr<T> MakeBackend(const std::string& name, const std::vector<BackendBuilder<T>>& builders) {
  for (const auto& b : builders) {
    if (b.name == name) return b.make();
  }
  return nullptr;
}

}  // namespace platform
