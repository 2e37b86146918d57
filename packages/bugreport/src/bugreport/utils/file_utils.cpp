#include "bugreport/utils/file_utils.h"

#include <openssl/evp.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "bugreport/log.h"

namespace bugreport {
namespace utils {

std::string JoinPath(const std::string& first, const std::string& second) {
  if (first.empty()) return "/" + second;
  const char last = first.back();
  if (last == '/' || last == '\\') return first + second;
  return first + "/" + second;
}

FileType GetFileType(const std::string& path) {
  if (::access(path.c_str(), F_OK) != 0) return kNotFound;
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return kNone;
  switch (st.st_mode & S_IFMT) {
    case S_IFREG: return kRegular;
    case S_IFDIR: return kDirectory;
    case S_IFLNK: return kSymlink;
    case S_IFBLK: return kBlock;
    case S_IFCHR: return kCharacter;
    case S_IFIFO: return kFifo;
    case S_IFSOCK: return kSocket;
    default: return kUnknown;
  }
}

std::string ToString(FileType type) {
  switch (type) {
    case kNone: return "none";
    case kNotFound: return "not found";
    case kRegular: return "regular";
    case kDirectory: return "directory";
    case kSymlink: return "symlink";
    case kBlock: return "block";
    case kCharacter: return "character";
    case kFifo: return "fifo";
    case kSocket: return "socket";
    default: return "unknown";
  }
}

std::string GetParentDir(const std::string& path) {
  const size_t pos = path.rfind('/');
  if (pos == std::string::npos) return ".";
  return path.substr(0, pos);
}

std::string GetFileName(const std::string& path) {
  const size_t pos = path.rfind('/');
  if (pos == std::string::npos) return "";
  return path.substr(pos + 1);
}

bool RemoveFile(const std::string& path) { return std::remove(path.c_str()) == 0; }

uint64_t GetFileSize(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return 0;
  return static_cast<uint64_t>(st.st_size);
}

uint64_t GetDiskSpace(const std::string& path) {
  struct statfs fs {};
  if (::statfs(path.c_str(), &fs) != 0) {
    const int err = errno;
    BR_LOGE("get [{}] driver space fail, errno: {}, msg: {}", path, err, std::strerror(err));
    return 0;
  }
  return static_cast<uint64_t>(fs.f_bavail) * static_cast<uint64_t>(fs.f_bsize);
}

double GetDiskUsage(const std::string& path) {
  struct statfs fs {};
  if (::statfs(path.c_str(), &fs) != 0) {
    const int err = errno;
    BR_LOGE("get [{}]  driver space fail, errno: {}, msg: {}", path, err, std::strerror(err));
    return 0.0;
  }
  if (fs.f_blocks == 0) return 0.0;
  return static_cast<double>(fs.f_blocks - fs.f_bfree) / static_cast<double>(fs.f_blocks) * 100.0;
}

}  // namespace utils

std::string GetStringMd5(const std::string& text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr) != 1) return "";
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    out.push_back(kHex[digest[i] >> 4]);
    out.push_back(kHex[digest[i] & 0x0f]);
  }
  return out;
}

std::string GetVersionName() { return "R.2.5.12"; }

std::string GetCommitId() { return "b3673a0"; }

}  // namespace bugreport
