// Where the listener proxies call their listeners: on the External unit of
// the calling thread's executor; in place off the executor's threads.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "vexa/executor/executor.h"

namespace vexa {
namespace transfer {

inline void RelayToListener(const std::string& tag, std::function<void()> task) {
  if (v1::Executor* executor = v1::Executor::Current()) {
    executor->Callback(tag, std::move(task));
    return;
  }
  task();
}

}  // namespace transfer
}  // namespace vexa
