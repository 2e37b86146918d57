#include "testsupport/network_namespace.h"

#include <sched.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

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

// A command's output without the "ERR " mark and the last newline.
std::string Message(const std::string& out) {
  std::string text = out.substr(Failed(out) ? 4 : 0);
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

}  // namespace

std::string ShowOwnLinksInSysfs() {
  const auto error = [](const std::string& what) { return what + ": " + std::strerror(errno); };
  if (::unshare(CLONE_NEWNS) != 0) return error("cannot create a mount namespace");
  // Mounts made here stay here.
  if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return error("cannot make the mounts private");
  // A sysfs mounted now shows the links of the current network namespace.
  char scratch[] = "/tmp/kv-sysfs-XXXXXX";
  if (::mkdtemp(scratch) == nullptr) return error("no scratch folder");
  const std::string root(scratch);
  std::string reason;
  if (::mount("sysfs", scratch, "sysfs", MS_NOSUID | MS_NODEV | MS_NOEXEC, nullptr) != 0) {
    reason = error("cannot mount a sysfs");
  } else {
    // The entries of class/net link to devices/virtual/net.
    for (const char* sub : {"/class/net", "/devices/virtual/net"}) {
      if (reason.empty() &&
          ::mount((root + sub).c_str(), (std::string("/sys") + sub).c_str(), nullptr, MS_BIND, nullptr) != 0)
        reason = error(std::string("cannot bind ") + sub);
    }
    ::umount2(scratch, MNT_DETACH);
  }
  ::rmdir(scratch);
  return reason;
}

bool WaitForLinkOperational(const std::string& link, std::chrono::milliseconds limit) {
  return WaitFor(
      [&] {
        const std::string state = OperState(link);
        return state == "UP" || state == "UNKNOWN";
      },
      limit);
}

std::string LoseDatagrams(int percent, std::string* method, uint16_t to_port) {
  if (percent < 0) percent = 0;
  const std::string share = std::to_string(percent);
  const std::string netem =
      to_port ? "ERR netem loses on every port" : Shell("tc qdisc add dev lo root netem loss " + share + "%");
  if (!Failed(netem)) {
    if (method) *method = "netem";
    return {};
  }
  // A rule on input: one on output would make the sender's call fail (EPERM).
  // numgen's values run 0..99, so a share of 100 or more is every datagram.
  const std::string match = percent >= 100 ? "" : " numgen random mod 100 '<' " + share;
  const std::string commands[] = {
      "nft add table inet kv_loss",
      "nft add chain inet kv_loss input '{ type filter hook input priority 0; policy accept; }'",
      "nft add rule inet kv_loss input " + (to_port ? "udp dport " + std::to_string(to_port) : "meta l4proto udp") +
          match + " drop",
  };
  for (const auto& command : commands) {
    const std::string out = Shell(command);
    if (Failed(out)) return "no netem (" + Message(netem) + ") and no nftables (" + command + ": " + Message(out) + ")";
  }
  if (method) *method = "nftables";
  return {};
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
