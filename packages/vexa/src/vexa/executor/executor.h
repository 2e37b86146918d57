// The transport's threads: an Io unit for sockets and lines, a Core unit for
// session logic, an External unit for calls into the application, and a
// monitor that reports tasks running past their unit's threshold.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "vexa/executor/life.h"
#include "vexa/executor/timer.h"

namespace asio {
class io_context;
}

namespace vexa {
namespace v1 {

// Waits of the executor; the defaults are the production values.
struct ExecutorTimings {
  std::chrono::milliseconds io_threshold{3000};
  std::chrono::milliseconds core_threshold{5000};
  std::chrono::milliseconds external_threshold{5000};
  // How long a replacement of a blocked External thread waits before serving.
  std::chrono::milliseconds replacement_delay{2000};
  // How long an idle Io or Core thread keeps looking for work before it
  // sleeps: a task posted meanwhile costs no wake-up. Zero: it sleeps at once.
  std::chrono::microseconds spin{50};
};

class Executor {
 public:
  explicit Executor(const std::string& name);
  Executor(const std::string& name, const ExecutorTimings& timings);
  ~Executor();
  Executor(const Executor&) = delete;
  Executor& operator=(const Executor&) = delete;

  // Runs the task on Core (in place on the Core thread) and returns after it.
  // An exception of the task reaches the caller.
  void Exec(const std::string& tag, std::function<void()> task);
  // The same on Io.
  void Io(const std::string& tag, std::function<void()> task);
  // Queues the task on Core; it runs only while the owner of life lives. A
  // null life never dies.
  void Post(const std::string& tag, Life* life, std::function<void()> task);
  // Runs the task on Core after the delay, unless the returned Timer is
  // cancelled or dropped first, or the owner of life has died.
  Timer Delay(const std::string& tag, Life* life, std::chrono::milliseconds delay, std::function<void()> task);
  // Queues the task on External; no lifetime guard.
  void Callback(const std::string& tag, std::function<void()> task);
  // Queues the task on Io; no lifetime guard.
  void IoPost(const std::string& tag, std::function<void()> task);

  // The executor whose Io or Core thread calls; null anywhere else.
  static Executor* Current();
  // Only on an Io or Core thread of a live executor.
  static asio::io_context& GetIoContext();
  static asio::io_context& GetCoreContext();

  template <typename F, typename R = std::invoke_result_t<std::decay_t<F>&>,
            typename = std::enable_if_t<!std::is_void_v<R>>>
  R Exec(const std::string& tag, F&& f) {
    R result{};
    Exec(tag, std::function<void()>([&result, &f] { result = f(); }));
    return result;
  }

  template <typename F, typename R = std::invoke_result_t<std::decay_t<F>&>,
            typename = std::enable_if_t<!std::is_void_v<R>>>
  R Io(const std::string& tag, F&& f) {
    R result{};
    Io(tag, std::function<void()>([&result, &f] { result = f(); }));
    return result;
  }

  // A completion handler that copies its arguments and posts f with them to
  // Core, guarded by life both when called and when the task runs.
  template <typename F>
  auto WrapAsPost(const std::string& tag, Life* life, F f) {
    Life* owner = life != nullptr ? life : &Life::Always();
    return owner->Guard([this, tag, owner, f = std::move(f)](auto&&... args) {
      Post(tag, owner,
           [f, saved = std::make_tuple(std::decay_t<decltype(args)>(std::forward<decltype(args)>(args))...)]() mutable {
             std::apply(f, saved);
           });
    });
  }

  // A callable that copies its arguments and queues f with them on External.
  template <typename F>
  auto WrapAsCallback(const std::string& tag, F f) {
    return [this, tag, f = std::move(f)](auto&&... args) {
      Callback(tag,
               [f, saved = std::make_tuple(std::decay_t<decltype(args)>(std::forward<decltype(args)>(args))...)]() mutable {
                 std::apply(f, saved);
               });
    };
  }

 private:
  class ExecutorImpl;
  std::unique_ptr<ExecutorImpl> impl_;
};

}  // namespace v1
}  // namespace vexa
