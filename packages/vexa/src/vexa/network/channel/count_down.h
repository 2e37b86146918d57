// One completion shared by several sends: done runs once, after the last of
// them completed, with false if any of them failed.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>

namespace vexa {

inline std::function<void(bool)> CountDown(size_t count, std::function<void(bool)> done) {
  struct State {
    size_t left;
    bool ok;
    std::function<void(bool)> done;
  };
  auto state = std::make_shared<State>(State{count, true, std::move(done)});
  return [state](bool ok) {
    if (!ok) state->ok = false;
    if (state->left == 0 || --state->left > 0) return;
    auto last = std::move(state->done);
    if (last) last(state->ok);
  };
}

}  // namespace vexa
