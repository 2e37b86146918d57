// Receive gate shared by a TCP receiver pipeline and its line: while closed,
// the line parks its next read here instead of reading.
#pragma once

#include <functional>

namespace vexa {
namespace transfer {

class RecvState {
 public:
  // Opening runs a parked read once.
  void SetRecving(bool recving) {
    recving_ = recving;
    if (recving && resume_) {
      auto resume = std::move(resume_);
      resume_ = nullptr;
      resume();
    }
  }

  bool recving_ = true;
  std::function<void()> resume_;
};

}  // namespace transfer
}  // namespace vexa
