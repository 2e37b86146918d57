// Median of the last few samples; for an even count the upper middle one.
#pragma once

#include <algorithm>
#include <cstddef>
#include <deque>
#include <vector>

template <typename T>
class MedianFilter {
 public:
  explicit MedianFilter(size_t window) : window_(window) {}

  void Push(T sample) {
    samples_.push_back(sample);
    if (samples_.size() > window_) samples_.pop_front();
  }
  T GetMedian() const {
    if (samples_.empty()) return T{};
    std::vector<T> copy(samples_.begin(), samples_.end());
    const size_t mid = copy.size() / 2;
    std::nth_element(copy.begin(), copy.begin() + static_cast<std::ptrdiff_t>(mid), copy.end());
    return copy[mid];
  }
  size_t size() const { return samples_.size(); }

 private:
  std::deque<T> samples_;
  size_t window_;
};
