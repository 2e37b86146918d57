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

// For a body that starts threads: a forked child of a threaded test cannot
// start any under ThreadSanitizer, so the running test runs again in a fresh
// process of its binary (only that test), which enters a private mount
// namespace and runs the body; the first process gets that run's result.
NamespaceResult RunTestInMountNamespace(const std::function<void()>& body);

// Inside such a child: remounts the folder (bound onto itself) read-only.
// Returns the reason it failed, empty on success.
std::string RemountReadOnly(const std::string& folder);

}  // namespace testsupport
