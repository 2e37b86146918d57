// Moves the calling process into a new network namespace, for test binaries
// whose main() calls it before any thread starts. Nothing sent there reaches
// a real interface.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace testsupport {

// Enters a new network namespace holding only lo (brought up) and adds one up
// link of that name (dummy, else veth with the peer "<link>p"), without IPv6
// address generation. Returns the reason to skip, empty on success.
std::string EnterNetworkNamespace(const std::string& link = "kvd0");

// After EnterNetworkNamespace, before any thread starts: enters a private
// mount namespace in which /sys/class/net (and the devices it links to)
// lists this network namespace's links, as on a machine of its own; the
// sysfs mounted at start lists the first namespace's. The rest of /sys
// stays. Returns the reason it failed, empty on success.
std::string ShowOwnLinksInSysfs();

// Waits until the kernel reports the link operationally up (or of unknown
// state, as lo and dummy links are). Setting a link up raises its up flag at
// once but its carrier and operational state follow later, off the caller's
// thread; readers such as Qt's interface list skip a link until then.
bool WaitForLinkOperational(const std::string& link, std::chrono::milliseconds limit = std::chrono::seconds(10));

// Inside a network namespace of the test's own: loses about `percent` % of
// the datagrams on its links, silently as a lossy path does. Uses netem on lo
// where the kernel has it (it loses TCP segments too), else an nftables rule
// on the input hook that drops that share of the UDP datagrams arriving (the
// sender sees no error). `method`, when given, receives "netem" or "nftables".
// With `to_port`, only UDP datagrams to that port are lost (nftables).
// Returns the reason it failed, empty on success.
std::string LoseDatagrams(int percent, std::string* method = nullptr, uint16_t to_port = 0);

// Runs a shell command; its output, prefixed by "ERR " when it failed.
std::string Shell(const std::string& command);

}  // namespace testsupport
