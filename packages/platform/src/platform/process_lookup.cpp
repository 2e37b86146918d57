#include "platform/process_lookup.h"

#include <dirent.h>

#include <cstdlib>
#include <fstream>

namespace platform {

pid_t FindProcessByName(const std::string& name) {
  if (name.empty()) return 0;
  DIR* dir = ::opendir("/proc");
  if (!dir) return 0;
  pid_t found = 0;
  while (dirent* entry = ::readdir(dir)) {
    const char* p = entry->d_name;
    if (*p < '1' || *p > '9') continue;
    char* end = nullptr;
    long pid = std::strtol(p, &end, 10);
    if (*end != '\0' || pid <= 0) continue;
    std::ifstream in(std::string("/proc/") + p + "/comm");
    std::string comm;
    if (!in || !std::getline(in, comm)) continue;  // gone meanwhile
    // Zombies keep their name until reaped; they do not run.
    std::ifstream stat(std::string("/proc/") + p + "/stat");
    std::string stat_line;
    if (std::getline(stat, stat_line)) {
      auto close = stat_line.rfind(')');
      if (close != std::string::npos && close + 2 < stat_line.size() && stat_line[close + 2] == 'Z') continue;
    }
    if (comm == name) {
      found = pid_t(pid);
      break;
    }
  }
  ::closedir(dir);
  return found;
}

}  // namespace platform
