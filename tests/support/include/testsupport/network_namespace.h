// Moves the calling process into a new network namespace, for test binaries
// whose main() calls it before any thread starts. Nothing sent there reaches
// a real interface.
#pragma once

#include <string>

namespace testsupport {

// Enters a new network namespace holding only lo (brought up) and adds one up
// link of that name (dummy, else veth with the peer "<link>p"), without IPv6
// address generation. Returns the reason to skip, empty on success.
std::string EnterNetworkNamespace(const std::string& link = "kvd0");

// Runs a shell command; its output, prefixed by "ERR " when it failed.
std::string Shell(const std::string& command);

}  // namespace testsupport
