#include "testsupport/peer_tls.h"

#include <cstring>

extern char** environ;

namespace testsupport {

const char* PeerOpensslConf() { return KV_PEER_TLS_DIR "/peer_openssl.cnf"; }

const char* PeerGnutlsPriorityFile() { return KV_PEER_TLS_DIR "/peer_gnutls.conf"; }

const char* StrictSystemOpensslConf() { return KV_PEER_TLS_DIR "/strict_system_openssl.cnf"; }

bool IsTlsPeerProgram(const std::string& program) {
  const size_t slash = program.rfind('/');
  const std::string name = slash == std::string::npos ? program : program.substr(slash + 1);
  return name == "openssl" || name == "socat";
}

std::vector<std::string> PeerEnvironment() {
  const std::pair<const char*, const char*> pinned[] = {{"OPENSSL_CONF", PeerOpensslConf()},
                                                        {"GNUTLS_SYSTEM_PRIORITY_FILE", PeerGnutlsPriorityFile()}};
  std::vector<std::string> entries;
  for (char** e = environ; *e != nullptr; ++e) {
    bool replaced = false;
    for (const auto& [name, value] : pinned) {
      const size_t length = std::strlen(name);
      replaced = replaced || (std::strncmp(*e, name, length) == 0 && (*e)[length] == '=');
    }
    if (!replaced) entries.emplace_back(*e);
  }
  for (const auto& [name, value] : pinned) entries.push_back(std::string(name) + "=" + value);
  return entries;
}

std::vector<char*> EnvironmentPointers(std::vector<std::string>& entries) {
  std::vector<char*> pointers;
  for (auto& e : entries) pointers.push_back(e.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace testsupport
