// Runs a test body in a forked child with its own environment. The logger is
// built once per process from the environment, so each configuration case
// needs a fresh process; the parent must not have built it.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace testsupport {

struct ChildResult {
  int exit_code = -1;     // exit status, or -1 when killed
  int signal = 0;         // terminating signal, or 0
  std::string out;        // captured standard output
  std::string err;        // captured standard error
  bool Ok() const { return signal == 0 && exit_code == 0; }
};

// Variables mapped to nullopt are removed in the child. The body fails the
// child (exit code 1) through a GoogleTest failure or an exception.
ChildResult RunInChild(const std::map<std::string, std::optional<std::string>>& env,
                       const std::function<void()>& body);

}  // namespace testsupport
