// Random ids in [Min, Max] that are never issued twice; once every value has
// been issued, the oldest quarter is forgotten and may come again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <random>
#include <unordered_set>

namespace vexa {

template <typename T, T Min, T Max>
class IdGenerator {
  static_assert(Min <= Max, "empty range");

 public:
  // Number of values in the range.
  static constexpr uint64_t kCount = static_cast<uint64_t>(Max) - static_cast<uint64_t>(Min) + 1;
  static constexpr uint64_t kForget = kCount / 4 > 0 ? kCount / 4 : 1;

  IdGenerator() : engine_(Seed()), distribution_(Min, Max) {}

  T Generate() {
    T id = distribution_(engine_);
    while (issued_set_.count(id) != 0) id = distribution_(engine_);
    issued_.push_back(id);
    issued_set_.insert(id);
    if (issued_.size() >= kCount) {
      for (uint64_t i = 0; i < kForget && !issued_.empty(); ++i) {
        issued_set_.erase(issued_.front());
        issued_.pop_front();
      }
    }
    return id;
  }

  size_t IssuedCount() const { return issued_.size(); }

 private:
  static std::mt19937::result_type Seed() {
    std::random_device device("/dev/urandom");
    return device();
  }

  std::mt19937 engine_;
  std::uniform_int_distribution<T> distribution_;
  // Issue order, and the same ids for the lookup.
  std::deque<T> issued_;
  std::unordered_set<T> issued_set_;
};

}  // namespace vexa
