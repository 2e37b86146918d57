// The application's handle of files from the receiver; does nothing once
// the feature object is gone.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace kvs {

class FileReceiverObj;

class FileReceiverManager {
 public:
  explicit FileReceiverManager(const std::shared_ptr<FileReceiverObj>& object);
  void Accept(const std::vector<std::string>& file_paths);
  void Cancel(const std::vector<std::string>& file_paths);
  void SetSaveDir(const std::string& dir);

 private:
  std::weak_ptr<FileReceiverObj> object_;
};

}  // namespace kvs
