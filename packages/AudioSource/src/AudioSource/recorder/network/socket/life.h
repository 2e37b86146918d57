// Liveness token: callbacks wrapped by Guard do nothing once the owner is gone.
#pragma once

#include <memory>
#include <utility>

namespace audiosource {

class Life {
 public:
  Life() : token_(std::make_shared<bool>(true)) {}
  Life(const Life&) = delete;
  Life& operator=(const Life&) = delete;
  virtual ~Life() = default;

  template <typename F>
  auto Guard(F f) const {
    return [weak = std::weak_ptr<bool>(token_), f = std::move(f)](auto&&... args) mutable {
      if (weak.expired()) return;
      f(std::forward<decltype(args)>(args)...);
    };
  }

 private:
  std::shared_ptr<bool> token_;
};

}  // namespace audiosource
