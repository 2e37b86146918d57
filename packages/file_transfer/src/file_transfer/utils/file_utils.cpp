#include "file_transfer/utils/file_utils.h"

#include <stdio.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <cstdio>

namespace vexa {
namespace transfer {

std::string GetFilenameFromPath(const std::string& path) {
  const size_t pos = path.find_last_of("/\\");
  if (pos == std::string::npos) return path;
  return path.substr(pos + 1);
}

bool PathExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

std::string GetUniqueFilename(const std::string& dir, const std::string& name) {
  const size_t dot = name.find('.');
  const std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
  const std::string ext = dot == std::string::npos ? std::string() : name.substr(dot);
  for (int i = 0; i < 255; ++i) {
    std::string candidate = stem;
    if (i != 0) candidate += "(" + std::to_string(i) + ")";
    candidate += ext;
    if (!PathExists(dir + "/" + candidate)) return candidate;
  }
  return {};
}

uint64_t GetFileSize(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return 0;
  return static_cast<uint64_t>(st.st_size);
}

bool CreateDir(const std::string& path) {
  if (PathExists(path)) return true;
  if (path.empty()) return false;
  auto ensure = [](const std::string& prefix) {
    if (prefix.empty() || PathExists(prefix)) return true;
    return ::mkdir(prefix.c_str(), 0755) == 0;
  };
  for (size_t pos = path.find('/'); pos != std::string::npos; pos = path.find('/', pos + 1)) {
    if (!ensure(path.substr(0, pos))) return false;
  }
  return ensure(path);
}

bool Rename(const std::string& old_path, const std::string& new_path) {
  return ::rename(old_path.c_str(), new_path.c_str()) == 0;
}

bool Remove(const std::string& path) { return ::remove(path.c_str()) == 0; }

uint64_t GetAvaliableSpace(const std::string& path, bool& ok) {
  struct statvfs st;
  if (::statvfs(path.c_str(), &st) != 0) {
    ok = false;
    return 0;
  }
  ok = true;
  return static_cast<uint64_t>(st.f_bavail) * static_cast<uint64_t>(st.f_frsize);
}

std::string FormatSize(uint64_t bytes) {
  static const char* const kUnits[] = {"Bytes", "KB", "MB", "GB"};
  double value = static_cast<double>(bytes);
  int unit = 0;
  while (value >= 1024.0 && unit < 3) {
    value /= 1024.0;
    ++unit;
  }
  char text[64];
  std::snprintf(text, sizeof(text), "%.2f%s", value, kUnits[unit]);
  return text;
}

}  // namespace transfer
}  // namespace vexa
