#include "bugreport/utils/capture_log.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "bugreport/log.h"
#include "bugreport/reporter_codes.h"
#include "bugreport/utils/file_utils.h"
#include "bugreport/utils/linux/zip_folder_linux.h"

namespace {

bool FileExists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

constexpr uint64_t kMinFreeBytes = 1024 * 1024;
constexpr double kMaxUsagePercent = 99.0;

}  // namespace

namespace bugreport {

VolumeQuery SystemVolumeQuery() { return VolumeQuery{&utils::GetDiskSpace, &utils::GetDiskUsage}; }

int CaptureLog(const std::shared_ptr<ReportInfo>& info, const std::string& save_path) {
  return CaptureLog(info, save_path, SystemVolumeQuery());
}

int CaptureLog(const std::shared_ptr<ReportInfo>& info, const std::string& save_path, const VolumeQuery& volume) {
  if (save_path.empty()) return kEmptySavePath;
  const std::string save_dir = utils::GetParentDir(save_path);
  BR_LOGI("save path: {}, save_dir: {}", save_path, save_dir);
  if (!FileExists(save_dir)) {
    BR_LOGE("save path parent [{}] dir not exist", save_dir);
    return kSaveDirMissing;
  }
  if (volume.space(save_dir) < kMinFreeBytes || volume.usage(save_dir) > kMaxUsagePercent) return kNoDiskSpace;
  if (FileExists(save_path) && utils::GetFileType(save_path) != utils::kDirectory) utils::RemoveFile(save_path);
  BR_LOGI("zip start, name: {}", save_path);
  const std::map<std::string, std::string> files = info ? info->GetLogFilePaths() : std::map<std::string, std::string>();
  const std::map<std::string, std::string> dirs = info ? info->GetLogDirPaths() : std::map<std::string, std::string>();
  errno = 0;
  if (ZipFileAndDir(files, dirs, save_path)) {
    BR_LOGI("zip end, name: {}", save_path);
    return 0;
  }
  const int err = errno;
  BR_LOGE("log [{}] zip fail", save_path);
  if (err != 0) BR_LOGE("errno: {}, msg: {}", err, std::strerror(err));
  return kZipFailed;
}

}  // namespace bugreport
