// Plain and interruptible sleeping of the calling thread.
#pragma once

#include <functional>

// Sleeps ms milliseconds (kvs::utils::MySleep); 0 returns at once.
void MySleep(unsigned ms);

// Sleeps up to total_ms in steps of step_ms (10 when 0), asking the predicate
// before each step and returning as soon as it says true. A total not above
// the step is slept in one piece without asking.
void SafeSleep(unsigned total_ms, unsigned step_ms, const std::function<bool()>& stop);
