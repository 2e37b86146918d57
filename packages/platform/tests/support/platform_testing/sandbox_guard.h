// Test guard: every absolute path named by a privileged step or a system-tool
// step must lie inside the fake system root or the temporary directory. The
// guard checks when it goes out of scope, so a test body that strays fails.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/command/authorization.h"
#include "platform/command/command_runner.h"
#include "platform/command/system_root.h"

namespace platform_testing {

inline std::vector<std::string> PathsOutsideSandbox(const std::vector<platform::CommandStep>& steps) {
  std::vector<std::string> outside;
  for (const auto& step : steps) {
    for (size_t i = 1; i < step.size(); ++i) {
      const std::string& word = step[i];
      if (!word.empty() && word[0] == '/' && !platform::IsInsideSandbox(word)) outside.push_back(word);
    }
  }
  return outside;
}

class SandboxGuard {
 public:
  explicit SandboxGuard(std::shared_ptr<platform::SimulatedAuthorization> authorization)
      : authorization_(std::move(authorization)) {}
  ~SandboxGuard() { Check(); }
  SandboxGuard(const SandboxGuard&) = delete;
  SandboxGuard& operator=(const SandboxGuard&) = delete;

  void Check() const {
    std::vector<platform::CommandStep> steps = platform::SystemTools::Recorded();
    if (authorization_) {
      for (const auto& script : authorization_->runs()) {
        steps.insert(steps.end(), script.steps().begin(), script.steps().end());
      }
    }
    for (const auto& path : PathsOutsideSandbox(steps)) {
      ADD_FAILURE() << "a recorded step names a path outside the fake root: " << path;
    }
  }

 private:
  std::shared_ptr<platform::SimulatedAuthorization> authorization_;
};

}  // namespace platform_testing
