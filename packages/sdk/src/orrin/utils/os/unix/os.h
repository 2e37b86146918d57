// Plain sleeping of the calling thread.
#pragma once

#include <chrono>
#include <functional>

namespace kvs::utils {

// Sleeps `ms` milliseconds; 0 returns at once.
void MySleep(unsigned ms);

// The wait MySleep performs; tests replace it (null: the real sleep again).
using SleepFunction = std::function<void(std::chrono::milliseconds)>;
SleepFunction SetSleepFunction(SleepFunction sleep);

}  // namespace kvs::utils
