// RunInChild whose child first enters a new network namespace (only lo and
// one up dummy link "kvd0", see EnterNetworkNamespace) and a private mount
// namespace, so that it may run ip commands, bind-mount files and remount
// folders read-only without touching the machine.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "testsupport/child_process.h"

namespace testsupport {

struct NamespaceResult {
  ChildResult child;
  // Why the namespaces could not be entered; empty when the body ran.
  std::string skip;
};

NamespaceResult RunInNamespaces(const std::map<std::string, std::optional<std::string>>& env,
                                const std::function<void()>& body);

// Moves the calling process into a private mount namespace (all mounts
// private), as RunInNamespaces' child does; for test binaries whose main()
// calls it before any thread starts. Returns the reason it failed, empty on
// success.
std::string EnterMountNamespace();

// Inside such a child: remounts the folder (bound onto itself) read-only.
// Returns the reason it failed, empty on success.
std::string RemountReadOnly(const std::string& folder);

}  // namespace testsupport
