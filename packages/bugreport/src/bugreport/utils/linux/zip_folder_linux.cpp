#include "bugreport/utils/linux/zip_folder_linux.h"

#include <dirent.h>
#include <sys/stat.h>
#include <zip.h>
#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <set>
#include <utility>

#include "bugreport/log.h"

namespace bugreport {
namespace {

// Files of 2 GiB or more are not read into memory; their entry is skipped.
constexpr uint64_t kMaxEntrySize = 2ull * 1024 * 1024 * 1024;

}  // namespace

class FileManager::FileManagerImpl {
 public:
  std::vector<FileInfomation> found;
  zipFile zip = nullptr;
  std::set<std::pair<dev_t, ino_t>> walked;  // folders already listed (link loops)
  std::pair<dev_t, ino_t> archive{0, 0};     // the archive itself is never packed into itself

  void Collect(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return;
    if (S_ISREG(st.st_mode)) {
      if (std::make_pair(st.st_dev, st.st_ino) == archive) return;
      FileInfomation info;
      info.path = path;
      struct tm local {};
      localtime_r(&st.st_mtime, &local);
      info.year = local.tm_year;
      info.month = local.tm_mon;
      info.day = local.tm_mday;
      info.hour = local.tm_hour;
      info.minute = local.tm_min;
      info.second = local.tm_sec;
      found.push_back(std::move(info));
      return;
    }
    if (!S_ISDIR(st.st_mode)) return;
    if (!walked.insert({st.st_dev, st.st_ino}).second) return;
    DIR* dir = ::opendir(path.c_str());
    if (dir == nullptr) return;
    while (dirent* entry = ::readdir(dir)) {
      if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
      Collect(path + "/" + entry->d_name);
    }
    ::closedir(dir);
  }

  void WriteEntry(const FileInfomation& info, const std::string& name) {
    struct stat st {};
    if (::stat(info.path.c_str(), &st) != 0) return;
    if (static_cast<uint64_t>(st.st_size) >= kMaxEntrySize) {
      BR_LOGW("file [{}] too large to zip, size: {}, skip", info.path, static_cast<uint64_t>(st.st_size));
      return;
    }
    std::ifstream in(info.path, std::ios::binary);
    if (!in.is_open()) {
      BR_LOGW("file [{}] not readable, skip", info.path);
      return;
    }
    const std::vector<uint8_t> data = GetFileData(info.path);
    zip_fileinfo zi{};
    zi.tmz_date.tm_year = static_cast<uInt>(info.year);
    zi.tmz_date.tm_mon = static_cast<uInt>(info.month);
    zi.tmz_date.tm_mday = static_cast<uInt>(info.day);
    zi.tmz_date.tm_hour = static_cast<uInt>(info.hour);
    zi.tmz_date.tm_min = static_cast<uInt>(info.minute);
    zi.tmz_date.tm_sec = static_cast<uInt>(info.second);
    if (zipOpenNewFileInZip3_64(zip, name.c_str(), &zi, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 9, 0, -MAX_WBITS,
                                8, Z_DEFAULT_STRATEGY, nullptr, 0, 0) != ZIP_OK) {
      BR_LOGW("open zip entry [{}] fail", name);
      return;
    }
    zipWriteInFileInZip(zip, data.data(), static_cast<unsigned>(data.size()));
    zipCloseFileInZip(zip);
  }

  void AddFile(const std::string& path, const std::string& name) {
    found.clear();
    walked.clear();
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
    Collect(path);
    for (const FileInfomation& info : found) {
      const size_t slash = info.path.rfind('/');
      const std::string base = slash == std::string::npos ? info.path : info.path.substr(slash + 1);
      WriteEntry(info, name.empty() ? base : name + "/" + base);
    }
  }

  void AddDir(const std::string& path, const std::string& name) {
    found.clear();
    walked.clear();
    const std::string target = name.empty() ? GetTargetPath(path) : name;
    Collect(path);
    for (const FileInfomation& info : found) {
      if (info.path.size() <= path.size() + 1) continue;
      const std::string relative = info.path.substr(path.size() + 1);
      WriteEntry(info, target.empty() ? relative : target + "/" + relative);
    }
  }
};

FileManager::FileManager() : impl_(std::make_unique<FileManagerImpl>()) {}
FileManager::~FileManager() = default;

bool FileManager::ZipFileAndDir(const std::map<std::string, std::string>& files,
                                const std::map<std::string, std::string>& dirs, const std::string& zip_path) {
  errno = 0;
  impl_->zip = zipOpen64(zip_path.c_str(), APPEND_STATUS_CREATE);
  if (impl_->zip == nullptr) {
    const int err = errno;
    BR_LOGE("open zip error, {}", zip_path);
    if (err != 0) BR_LOGE("errno: {}, msg: {}", err, std::strerror(err));
    return false;
  }
  struct stat st {};
  if (::stat(zip_path.c_str(), &st) == 0) impl_->archive = {st.st_dev, st.st_ino};
  struct Closer {
    zipFile& zip;
    ~Closer() {
      zipClose(zip, nullptr);
      zip = nullptr;
    }
  } closer{impl_->zip};
  for (const auto& file : files) impl_->AddFile(file.first, file.second);
  for (const auto& dir : dirs) impl_->AddDir(dir.first, dir.second);
  return true;
}

bool ZipFileAndDir(const std::map<std::string, std::string>& files, const std::map<std::string, std::string>& dirs,
                   const std::string& zip_path) {
  FileManager manager;
  return manager.ZipFileAndDir(files, dirs, zip_path);
}

std::string GetTargetPath(const std::string& path) {
  std::string stripped = path;
  if (!stripped.empty() && (stripped.back() == '/' || stripped.back() == '\\')) stripped.pop_back();
  size_t pos = stripped.rfind('/');
  if (pos == std::string::npos) pos = stripped.rfind('\\');
  return pos == std::string::npos ? stripped : stripped.substr(pos + 1);
}

std::vector<uint8_t> GetFileData(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in.is_open()) return {};
  const std::streamoff size = in.tellg();
  if (size <= 0) return {};
  std::vector<uint8_t> data(static_cast<size_t>(size));
  in.seekg(0);
  in.read(reinterpret_cast<char*>(data.data()), size);
  data.resize(static_cast<size_t>(in.gcount()));
  return data;
}

}  // namespace bugreport
