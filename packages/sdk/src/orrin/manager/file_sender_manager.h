// The application's handle of the file-sending feature: forwards to the
// object while it lives, answers the defaults once it is gone.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace kvs {

class FileSenderObj;

class FileSenderManager {
 public:
  explicit FileSenderManager(const std::shared_ptr<FileSenderObj>& object);

  void SendFiles(const std::vector<std::string>& paths);
  void Cancel(const std::vector<std::string>& paths);
  bool IsReceiverSupport();

 private:
  std::weak_ptr<FileSenderObj> object_;
};

}  // namespace kvs
