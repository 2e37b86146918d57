// File-system helpers of file transfer. Paths go to the system calls as they
// are; failures show only in the results.
#pragma once

#include <cstdint>
#include <string>

namespace vexa {
namespace transfer {

// The text after the last '/' or '\'; never holds a separator.
std::string GetFilenameFromPath(const std::string& path);
bool PathExists(const std::string& path);
// A name not yet taken in dir: name, then stem(1).ext ... stem(254).ext;
// "" when all are taken.
std::string GetUniqueFilename(const std::string& dir, const std::string& name);
uint64_t GetFileSize(const std::string& path);
// Creates every missing directory of the path (mode 0755).
bool CreateDir(const std::string& path);
bool Rename(const std::string& old_path, const std::string& new_path);
bool Remove(const std::string& path);
// Bytes available to unprivileged users on the path's volume.
uint64_t GetAvaliableSpace(const std::string& path, bool& ok);
// "1.50KB": two decimals and the unit, Bytes up to GB.
std::string FormatSize(uint64_t bytes);

}  // namespace transfer
}  // namespace vexa
