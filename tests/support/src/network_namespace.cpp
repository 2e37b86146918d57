#include "testsupport/network_namespace.h"

#include <sched.h>

#include <cstdio>

#include "testsupport/wait.h"

namespace testsupport {

std::string Shell(const std::string& command) {
  std::string out;
  FILE* p = ::popen((command + " 2>&1").c_str(), "r");
  if (!p) return "ERR popen failed";
  char buf[256];
  while (fgets(buf, sizeof(buf), p)) out += buf;
  if (::pclose(p) != 0) out = "ERR " + out;
  return out;
}

namespace {
bool Failed(const std::string& out) { return out.rfind("ERR", 0) == 0; }
// The word after "state" in "ip -o link show" ("UP", "DOWN", "UNKNOWN", ...).
std::string OperState(const std::string& link) {
  const std::string out = Shell("ip -o link show dev " + link);
  if (Failed(out)) return {};
  const size_t at = out.find(" state ");
  if (at == std::string::npos) return {};
  const size_t start = at + 7;
  return out.substr(start, out.find(' ', start) - start);
}

}  // namespace

bool WaitForLinkOperational(const std::string& link, std::chrono::milliseconds limit) {
  return WaitFor(
      [&] {
        const std::string state = OperState(link);
        return state == "UP" || state == "UNKNOWN";
      },
      limit);
}

std::string EnterNetworkNamespace(const std::string& link) {
  if (::unshare(CLONE_NEWNET) != 0) return "cannot create a network namespace";
  std::string links = Shell("ip -o link show");
  if (Failed(links)) return "ip is not usable: " + links;
  size_t count = 0;
  for (char c : links) count += c == '\n';
  if (count != 1 || links.find(": lo:") == std::string::npos) return "the namespace holds more than lo";
  if (Failed(Shell("ip link add " + link + " type dummy"))) {
    if (Failed(Shell("ip link add " + link + " type veth peer name " + link + "p"))) {
      return "neither dummy nor veth interfaces can be made";
    }
    Shell("ip link set " + link + "p up");
  }
  Shell("ip link set " + link + " addrgenmode none");
  if (Failed(Shell("ip link set lo up")) || Failed(Shell("ip link set " + link + " up"))) {
    return "the links cannot be brought up";
  }
  return {};
}

}  // namespace testsupport
