// Name resolution confined to a RunInNamespaces child: the system resolver
// asks 127.0.0.1 only, where either nothing listens (look-ups fail at once) or
// a silent server takes the queries and never answers (look-ups block).
#pragma once

#include <cstddef>
#include <string>

namespace testsupport {

// Inside such a child: bind-mounts a file holding the text onto target (e.g.
// /etc/hosts). Returns the reason it failed, empty on success. The mounted
// file is private and writable; to change it later, write to the target (a
// second mount on it fails).
std::string BindMountText(const std::string& text, const std::string& target);

// Inside such a child: /etc/resolv.conf names only 127.0.0.1, with the given
// "options" line (e.g. "timeout:3 attempts:1"; empty for none).
std::string UseLoopbackResolver(const std::string& options = "");

// A UDP socket on 127.0.0.1:53 that reads queries and never answers.
class SilentDnsServer {
 public:
  SilentDnsServer();
  ~SilentDnsServer();
  SilentDnsServer(const SilentDnsServer&) = delete;
  SilentDnsServer& operator=(const SilentDnsServer&) = delete;

  bool ok() const { return fd_ >= 0; }
  // Queries that arrived so far.
  size_t Received();

 private:
  int fd_ = -1;
  size_t received_ = 0;
};

}  // namespace testsupport
