// Polls a condition until it holds or the limit passes; the condition gets
// one last look at the end.
#pragma once

#include <chrono>
#include <thread>

namespace testsupport {

template <typename Pred>
bool WaitFor(Pred&& pred, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (pred()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return pred();
}

}  // namespace testsupport
