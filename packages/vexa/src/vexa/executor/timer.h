// Handle of one pending delayed task or monitor watch. The handle owns the
// pending work: Cancel, or dropping the last copy, withdraws it. Cancel and
// Expire share one indivisible test-and-clear, so exactly one of them wins.
#pragma once

#include <memory>

namespace vexa {
namespace v1 {

class Timer {
 public:
  Timer() = default;
  explicit Timer(std::shared_ptr<bool> flag) : flag_(std::move(flag)) {}
  ~Timer() = default;
  Timer(const Timer&) = default;
  Timer& operator=(const Timer&) = default;
  Timer(Timer&&) noexcept = default;
  Timer& operator=(Timer&&) noexcept = default;

  // True when this call took the still-armed flag; the handle is then empty.
  bool Cancel();
  // Called by the firing side; same test-and-clear as Cancel.
  bool Expire();

 private:
  bool TestAndClear();

  std::shared_ptr<bool> flag_;
};

}  // namespace v1
}  // namespace vexa
