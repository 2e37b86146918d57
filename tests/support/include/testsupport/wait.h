// Polls a condition until it holds or the limit passes; the condition gets
// one last look at the end.
#pragma once

#include <chrono>
#include <thread>

namespace testsupport {

// How many times slower the sanitizers make this build; limits of waits for
// something that should happen grow by it.
constexpr int SlowBuildFactor() {
#if defined(__SANITIZE_THREAD__)
  return 5;
#elif defined(__SANITIZE_ADDRESS__)
  return 3;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
  return 5;
#elif __has_feature(address_sanitizer)
  return 3;
#else
  return 1;
#endif
#else
  return 1;
#endif
}

template <typename Pred>
bool WaitFor(Pred&& pred, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  const auto end = std::chrono::steady_clock::now() + limit * SlowBuildFactor();
  while (std::chrono::steady_clock::now() < end) {
    if (pred()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return pred();
}

}  // namespace testsupport
