// Path, file-system and digest helpers of the bug-report package.
#pragma once

#include <cstdint>
#include <string>

namespace bugreport {
namespace utils {

enum FileType : int {
  kNone = 0,
  kNotFound = 1,
  kRegular = 2,
  kDirectory = 3,
  kSymlink = 4,
  kBlock = 5,
  kCharacter = 6,
  kFifo = 7,
  kSocket = 8,
  kUnknown = 9,
};

std::string JoinPath(const std::string& first, const std::string& second);
FileType GetFileType(const std::string& path);
std::string ToString(FileType type);
std::string GetParentDir(const std::string& path);
std::string GetFileName(const std::string& path);
bool RemoveFile(const std::string& path);
uint64_t GetFileSize(const std::string& path);
// Bytes available to an unprivileged user on the volume holding the path; 0 on failure.
uint64_t GetDiskSpace(const std::string& path);
// Percentage of the volume in use; 0.0 on failure.
double GetDiskUsage(const std::string& path);

}  // namespace utils

std::string GetStringMd5(const std::string& text);
std::string GetVersionName();
std::string GetCommitId();

}  // namespace bugreport
