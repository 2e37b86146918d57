#include "testsupport/log_file.h"

#include <dirent.h>
#include <unistd.h>

#include <fstream>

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

std::vector<std::string> ReadOwnLog(const std::string& dir) {
  kvlog::v3::Flush();
  const std::string where = dir.empty() ? kvlog::v3::GetLogFileDirectory() : dir;
  std::vector<std::string> lines;
  for (const auto& path : FindLogFiles(where, ::getpid())) {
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

}  // namespace testsupport
