// Packs a record's log files and folders into one zip archive.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace bugreport {

struct FileInfomation {
  std::string path;
  int year = 0;  // years since 1900
  int month = 0;  // 0..11
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

class FileManager {
 public:
  FileManager();
  ~FileManager();
  FileManager(const FileManager&) = delete;
  FileManager& operator=(const FileManager&) = delete;

  // Maps are path -> name as a record holds them; false when the archive
  // cannot be created.
  bool ZipFileAndDir(const std::map<std::string, std::string>& files, const std::map<std::string, std::string>& dirs,
                     const std::string& zip_path);

 private:
  class FileManagerImpl;
  std::unique_ptr<FileManagerImpl> impl_;
};

bool ZipFileAndDir(const std::map<std::string, std::string>& files, const std::map<std::string, std::string>& dirs,
                   const std::string& zip_path);

// Last component of a path, one trailing "/" or "\\" ignored.
std::string GetTargetPath(const std::string& path);
// The whole file; empty when it cannot be read.
std::vector<uint8_t> GetFileData(const std::string& path);

}  // namespace bugreport
