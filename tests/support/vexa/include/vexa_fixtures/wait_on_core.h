// Polls a predicate on an executor's Core unit until it holds or time runs out.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "vexa/executor/executor.h"

namespace udctest {

inline bool WaitOnCore(vexa::v1::Executor& executor, const std::function<bool()>& pred,
                       std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  for (;;) {
    bool ok = false;
    executor.Exec("test", [&] { ok = pred(); });
    if (ok) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

}  // namespace udctest
