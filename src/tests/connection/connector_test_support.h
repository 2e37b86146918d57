// Shared pieces of the connector tests: a recording step hook, a stub
// connector to stand at the end of a chain, and log counting.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "connection/connector/iconnector.h"
#include "log_count.h"
#include "testsupport/log_file.h"

namespace contest {

using conntest::LogCount;

// Records every (result, step) it sees and answers `agree`. Copies share
// the record.
class RecordingHook {
 public:
  explicit RecordingHook(bool agree = true) : state_(std::make_shared<State>()) { state_->agree = agree; }

  connection::IConnector::StepHook Hook() const {
    return [state = state_](int result, connection::StepType step) {
      std::lock_guard<std::mutex> lock(state->mutex);
      state->calls.emplace_back(result, static_cast<int>(step));
      if (state->on_call) state->on_call(result);
      return state->agree;
    };
  }
  std::vector<std::pair<int, int>> Calls() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->calls;
  }
  // Runs inside the hook, on the connector's thread.
  void OnCall(std::function<void(int)> f) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->on_call = std::move(f);
  }

 private:
  struct State {
    std::mutex mutex;
    bool agree = true;
    std::vector<std::pair<int, int>> calls;
    std::function<void(int)> on_call;
  };
  std::shared_ptr<State> state_;
};

// The end of a chain: counts its runs and returns a fixed result.
class StubConnector : public connection::IConnector {
 public:
  explicit StubConnector(int result = 7) : IConnector(connection::kStepConnect), result_(result) {}
  int SyncConnect() override {
    ++runs;
    return result_;
  }
  void Cancel() override { ++cancels; }
  std::atomic<int> runs{0};
  std::atomic<int> cancels{0};

 private:
  int result_;
};

}  // namespace contest
