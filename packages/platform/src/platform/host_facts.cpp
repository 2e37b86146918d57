#include "platform/host_facts.h"

#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "platform/system_version.h"

namespace platform {

std::string SystemVersionText() {
  const SystemVersion v = SystemVersion::Current();
  return "Version " + std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.patch);
}

std::string FullUserName() {
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
  struct passwd pw {};
  struct passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &pw, buffer.data(), buffer.size(), &found) == 0 && found != nullptr) {
    std::string gecos = found->pw_gecos ? found->pw_gecos : "";
    gecos = gecos.substr(0, gecos.find(','));
    if (!gecos.empty()) return gecos;
    if (found->pw_name && *found->pw_name) return found->pw_name;
  }
  if (const char* login = ::getlogin()) return login;
  if (const char* user = std::getenv("USER")) return user;
  return {};
}

std::string HostName() {
  char name[128] = {0};
  if (::gethostname(name, sizeof(name)) != 0) return {};
  name[sizeof(name) - 1] = '\0';
  return name;
}

std::string MachineArch() {
  struct utsname u {};
  if (::uname(&u) != 0) return {};
  return u.machine;
}

}  // namespace platform
