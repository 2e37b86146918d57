#include <algorithm>
#include <chrono>
#include <numeric>
#include <utility>

#include <fmt/format.h>

#include "byod/common/average_counter.h"
#include "byod/common/frame_rate_counter.h"
#include "byod/common/steady_clock.h"

namespace vexa {
namespace byod {

uint64_t SteadyMillis() {
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
  return static_cast<uint64_t>(ns.count()) / 1000000u;
}

AverageCounter::AverageCounter(int32_t windowMs, MillisClock clock)
    : window_ms_(windowMs), clock_(clock ? std::move(clock) : MillisClock(SteadyMillis)) {}

void AverageCounter::Expire(uint64_t now) {
  const auto window = static_cast<uint64_t>(std::max<int32_t>(window_ms_, 0));
  while (!entries_.empty() && now - entries_.front().first >= window) entries_.pop_front();
}

void AverageCounter::Tick(int64_t value) {
  const uint64_t now = clock_();
  entries_.emplace_back(now, value);
  Expire(now);
}

int32_t AverageCounter::GetSum() {
  Expire(clock_());
  uint32_t sum = 0;  // wraps modulo 2^32 without overflow faults
  for (const auto& entry : entries_) sum += static_cast<uint32_t>(entry.second);
  return static_cast<int32_t>(sum);
}

FrameRateCounter::FrameRateCounter(int32_t windowSeconds, MillisClock clock)
    : window_seconds_(std::max<int32_t>(windowSeconds, 1)), clock_(clock ? std::move(clock) : MillisClock(SteadyMillis)) {}

void FrameRateCounter::Expire(uint64_t now) {
  const uint64_t window = static_cast<uint64_t>(window_seconds_) * 1000u;
  while (!ticks_.empty() && now - ticks_.front() >= window) ticks_.pop_front();
}

void FrameRateCounter::Tick() {
  const uint64_t now = clock_();
  ticks_.push_back(now);
  Expire(now);
}

std::vector<int32_t> FrameRateCounter::GetHistoryFrameRate(int32_t n) {
  const uint64_t now = clock_();
  Expire(now);
  const int32_t k = std::max<int32_t>(0, std::min(window_seconds_, n));
  std::vector<int32_t> counts(static_cast<size_t>(k), 0);
  for (uint64_t t : ticks_) {
    const uint64_t age = (now - t) / 1000u;
    if (age < static_cast<uint64_t>(k)) ++counts[static_cast<size_t>(k - 1) - age];
  }
  return counts;
}

int32_t FrameRateCounter::FrameRate() { return GetHistoryFrameRate(1).at(0); }

int32_t FrameRateCounter::GetHistoryFrameRateTotal() {
  const auto counts = GetHistoryFrameRate(window_seconds_);
  return std::accumulate(counts.begin(), counts.end(), 0);
}

std::string FrameRateCounter::GetHistoryFrameRateString() {
  std::string text;
  for (int32_t count : GetHistoryFrameRate(window_seconds_)) text += fmt::format("{}, ", count);
  return text;
}

}  // namespace byod
}  // namespace vexa
