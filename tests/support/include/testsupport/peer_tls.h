// The TLS configuration of the tests' own peers, kept in the tree
// (tests/support/tls): what a peer accepts is the test's choice, not the
// machine's system policy. The openssl and socat programs the test support
// starts get it through their environment; an in-process OpenSSL peer gets
// it through PinPeerTls (testsupport/peer_ssl_context.h). The program and
// the libraries under test keep the machine's configuration.
#pragma once

#include <string>
#include <vector>

namespace testsupport {

// The peers' OpenSSL configuration file, and the section of its TLS
// commands.
const char* PeerOpensslConf();
constexpr char kPeerTlsSection[] = "peer_tls";
// GnuTLS's system priority file for the peers: no overrides.
const char* PeerGnutlsPriorityFile();
// A system-wide OpenSSL configuration as strict as distributions' policies.
const char* StrictSystemOpensslConf();

// Whether a program the tests start is an outside TLS peer ("openssl",
// "socat", by base name).
bool IsTlsPeerProgram(const std::string& program);

// This process's environment with OPENSSL_CONF and
// GNUTLS_SYSTEM_PRIORITY_FILE naming the peers' files ("NAME=value").
std::vector<std::string> PeerEnvironment();

// Pointers into entries, ending with nullptr, for posix_spawn and execve.
std::vector<char*> EnvironmentPointers(std::vector<std::string>& entries);

}  // namespace testsupport
