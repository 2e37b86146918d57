// Files the receiver sends to the Mac: offers become OnAcceptRequest, the
// application answers with Accept or Cancel.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "orrin/controller/end_flag.h"
#include "orrin/listener/file_receiver_listener.h"

namespace vexa::v1 {
class Vexa;
}

namespace vexa::transfer {
class FileTransferReceiver;
}

namespace kvs {

class FileReceiverObj : public std::enable_shared_from_this<FileReceiverObj> {
 public:
  FileReceiverObj();
  ~FileReceiverObj();
  FileReceiverObj(const FileReceiverObj&) = delete;
  FileReceiverObj& operator=(const FileReceiverObj&) = delete;

  // Before Init: the end flag of the controller that owns the object.
  void SetEndFlag(EndFlag flag) { end_ = std::move(flag); }
  const EndFlag& GetEndFlag() const { return end_; }
  void Init(std::shared_ptr<IFileReceiverListener> listener, std::weak_ptr<vexa::v1::Vexa> session);
  // In the first transport session; without a receiver service nothing.
  void Accept(const std::vector<std::string>& file_paths);
  void Cancel(const std::vector<std::string>& file_paths);
  void SetSaveDir(const std::string& dir);

 private:
  class FileReceiverListener;

  void InitFileTransferReceiver();
  std::string GetSessionId();

  EndFlag end_;
  std::weak_ptr<vexa::v1::Vexa> session_;
  std::shared_ptr<vexa::transfer::FileTransferReceiver> receiver_;
  std::shared_ptr<IFileReceiverListener> listener_;
};

}  // namespace kvs
