// Lifetime token: objects whose callbacks may outlive them derive from Life
// and wrap those callbacks with Guard, which does nothing once the object
// has been destroyed.
#pragma once

#include <memory>
#include <type_traits>
#include <utility>

namespace vexa {
namespace v1 {

class Life {
 public:
  Life() : flag_(std::make_shared<bool>(true)) {}
  // A copy is a distinct owner with its own token.
  Life(const Life&) : flag_(std::make_shared<bool>(true)) {}
  Life& operator=(const Life&) { return *this; }
  virtual ~Life();

  // A callable that forwards its arguments to f while this token lives and
  // does nothing afterwards. It keeps neither the token nor its owner alive.
  template <typename F>
  auto Guard(F f) const {
    return [weak = std::weak_ptr<bool>(flag_), f = std::move(f)](auto&&... args) mutable {
      if (weak.expired()) return;
      f(std::forward<decltype(args)>(args)...);
    };
  }

  // The same for a callable with a result; a value-initialised R once the
  // token is gone.
  template <typename R, typename F>
  auto Guard(F f) const {
    return [weak = std::weak_ptr<bool>(flag_), f = std::move(f)](auto&&... args) mutable -> R {
      if (weak.expired()) return R{};
      return f(std::forward<decltype(args)>(args)...);
    };
  }

  // A token that lives until process exit.
  static Life& Always();

 private:
  std::shared_ptr<bool> flag_;
};

}  // namespace v1
}  // namespace vexa
