// An ordered list of asynchronous steps. Each link either skips its step
// (predicate false: the message goes on unchanged) or runs it with the next
// link; a step that fails hands its code to the failure handler. A step that
// succeeds calls the next link itself, at once or from a later callback.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <system_error>
#include <utility>

namespace vexa {

template <typename T>
class StepChain {
 public:
  using Next = std::function<void(T)>;
  using Step = std::function<std::error_code(Next next, T message)>;
  using Predicate = std::function<bool()>;
  using FailureHandler = std::function<void(std::error_code)>;

  StepChain& AddStep(Step step) {
    return AddStep(std::move(step), [] { return true; });
  }
  StepChain& AddStep(Step step, Predicate predicate) {
    steps_.emplace_back(std::move(predicate), std::move(step));
    return *this;
  }
  StepChain& SetFailureHandler(FailureHandler handler) {
    failure_ = std::move(handler);
    return *this;
  }

  // Builds the links from the last step to the first and calls the first
  // with the empty message. The chain is consumed.
  void operator()() {
    auto failure = std::make_shared<FailureHandler>(std::move(failure_));
    Next next = [](T) {};
    while (!steps_.empty()) {
      auto entry = std::move(steps_.back());
      steps_.pop_back();
      next = [predicate = std::move(entry.first), step = std::move(entry.second), after = std::move(next),
              failure](T message) {
        if (predicate && !predicate()) {
          after(std::move(message));
          return;
        }
        const std::error_code ec = step(after, std::move(message));
        if (ec && *failure) (*failure)(ec);
      };
    }
    failure_ = nullptr;
    next(T{});
  }

 private:
  std::deque<std::pair<Predicate, Step>> steps_;
  FailureHandler failure_;
};

}  // namespace vexa
