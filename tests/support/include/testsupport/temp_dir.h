// A fresh directory under the system's temporary folder, removed with all it
// holds when the object goes.
#pragma once

#include <stdlib.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <system_error>

namespace testsupport {

// TempDirs made so far in this process. A fork server reads it when main()
// starts: the cases it forked would share a folder made before main(), and
// the first to end would remove it under the others.
inline std::atomic<int> g_temp_dirs_made{0};

class TempDir {
 public:
  explicit TempDir(const std::string& prefix = "kvtest") {
    std::string pattern =
        (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    ++g_temp_dirs_made;
  }
  ~TempDir() {
    if (path_.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace testsupport
