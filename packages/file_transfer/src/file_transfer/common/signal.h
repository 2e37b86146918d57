// A synchronous signal whose emission survives the destruction of its
// owner: a slot may release the object that holds the signal while the
// signal is still emitting.
#pragma once

#include <memory>
#include <utility>

#include <boost/signals2/signal.hpp>

namespace vexa {
namespace transfer {

template <typename Signature>
class Signal {
 public:
  using Impl = boost::signals2::signal<Signature>;

  Signal() : impl_(std::make_shared<Impl>()) {}
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;

  template <typename Slot>
  boost::signals2::connection connect(Slot&& slot) {
    return impl_->connect(std::forward<Slot>(slot));
  }
  void disconnect_all_slots() { impl_->disconnect_all_slots(); }
  size_t num_slots() const { return impl_->num_slots(); }

  template <typename... Args>
  void operator()(Args&&... args) {
    std::shared_ptr<Impl> keep = impl_;  // outlives the owner for this emission
    (*keep)(std::forward<Args>(args)...);
  }

 private:
  std::shared_ptr<Impl> impl_;
};

}  // namespace transfer
}  // namespace vexa
