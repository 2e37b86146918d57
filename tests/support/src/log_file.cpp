#include "testsupport/log_file.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <sstream>

#include "kvlog/log.h"

namespace testsupport {

std::vector<std::string> FindLogFiles(const std::string& dir, int pid) {
  std::vector<std::string> found;
  const std::string suffix = "-" + std::to_string(pid) + ".log";
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) return found;
  while (const dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
      found.push_back(dir + "/" + name);
    }
  }
  ::closedir(d);
  return found;
}

std::vector<std::string> ReadLines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

namespace {

// This process's start as seconds since the epoch, or 0 when unknown.
double ProcessStartTime() {
  std::ifstream stat_file("/proc/self/stat");
  std::string stat((std::istreambuf_iterator<char>(stat_file)), std::istreambuf_iterator<char>());
  const size_t paren = stat.rfind(')');
  if (paren == std::string::npos) return 0;
  std::istringstream fields(stat.substr(paren + 2));
  std::string field;
  // Field 22 (starttime) is the 20th after the command name.
  for (int i = 0; i < 20 && fields >> field; ++i) {
  }
  if (field.empty() || field.find_first_not_of("0123456789") != std::string::npos) return 0;
  const double ticks = std::stod(field);
  std::ifstream proc_stat("/proc/stat");
  std::string key;
  double boot = 0;
  while (proc_stat >> key) {
    if (key == "btime") {
      proc_stat >> boot;
      break;
    }
  }
  return boot + ticks / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

double Now() {
  timespec now {};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9;
}

// Taken while the program starts; the boot-time based value above can be off
// by a second or so, so the earlier of the two counts.
const double kLoadedAt = Now();

// A log file left by an earlier process with the same pid is older than us.
bool WrittenByThisProcess(const std::string& path) {
  static const double start = std::min(ProcessStartTime(), kLoadedAt);
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  const double modified = static_cast<double>(st.st_mtim.tv_sec) + st.st_mtim.tv_nsec / 1e9;
  return modified >= start - 1.0;
}

}  // namespace

std::vector<std::string> ReadOwnLog(const std::string& dir) {
  kvlog::v3::Flush();
  const std::string where = dir.empty() ? kvlog::v3::GetLogFileDirectory() : dir;
  std::vector<std::string> lines;
  for (const auto& path : FindLogFiles(where, ::getpid())) {
    if (!WrittenByThisProcess(path)) continue;
    auto more = ReadLines(path);
    lines.insert(lines.end(), more.begin(), more.end());
  }
  return lines;
}

std::vector<std::string> GrepOwnLog(const std::string& text, const std::string& dir) {
  std::vector<std::string> hits;
  for (auto& line : ReadOwnLog(dir)) {
    if (line.find(text) != std::string::npos) hits.push_back(std::move(line));
  }
  return hits;
}

DesktopLogFolder::Settled::Settled() {
  kvlog::v3::Flush();
  (void)kvlog::v3::GetLogFileDirectory();
}

DesktopLogFolder::DesktopLogFolder(const std::string& state_home)
    : state_("XDG_STATE_HOME", state_home),
      file_dir_("KVLOG_FILE_DIR", std::nullopt),
      log_dir_("log_dir", std::nullopt) {}

}  // namespace testsupport
