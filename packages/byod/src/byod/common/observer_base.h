// Signals of the BYOD client and the base of their listeners: an observer
// owns its connections, so they end when it is destroyed.
#pragma once

#include <utility>
#include <vector>

#include <boost/signals2/signal.hpp>

namespace vexa {
namespace byod {

// Slots run synchronously, by ascending int group, then in connection order.
template <typename... Args>
using Signal = boost::signals2::signal<void(Args...)>;

class ObserverBase {
 public:
  ObserverBase() = default;
  ObserverBase(const ObserverBase&) = delete;
  ObserverBase& operator=(const ObserverBase&) = delete;
  virtual ~ObserverBase() = default;

  // Connects slot to signal for this observer's lifetime.
  template <typename S, typename F>
  void Connect(S& signal, F&& slot) {
    connections_.emplace_back(signal.connect(std::forward<F>(slot)));
  }
  template <typename S, typename F>
  void Connect(S& signal, int group, F&& slot) {
    connections_.emplace_back(signal.connect(group, std::forward<F>(slot)));
  }

  void DisconnectAll() { connections_.clear(); }

 private:
  std::vector<boost::signals2::scoped_connection> connections_;
};

}  // namespace byod
}  // namespace vexa
