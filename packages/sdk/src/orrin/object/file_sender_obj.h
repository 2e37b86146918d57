// The file-sending feature: a file-transfer sender registered with the SDK's
// transport, sending to the facade's first session and reporting to the
// application's listener on the executor's External unit.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "orrin/controller/end_flag.h"
#include "orrin/listener/file_sender_listener.h"

namespace vexa {
namespace v1 {
class Vexa;
}
namespace transfer {
class FileTransferSender;
}
}  // namespace vexa

namespace kvs {

class FileSenderObj : public std::enable_shared_from_this<FileSenderObj> {
 public:
  class FileSenderListener;

  FileSenderObj();
  ~FileSenderObj();
  FileSenderObj(const FileSenderObj&) = delete;
  FileSenderObj& operator=(const FileSenderObj&) = delete;

  // Before Init: the end flag of the controller that owns the object.
  void SetEndFlag(EndFlag flag) { end_ = std::move(flag); }
  const EndFlag& GetEndFlag() const { return end_; }
  // The object must already be owned by a shared pointer.
  void Init(std::shared_ptr<IFileSenderListener> listener, std::weak_ptr<vexa::v1::Vexa> session);
  void InitFileTransferSender();
  bool IsReceiverSupport();
  // The facade's first session; empty without one.
  std::string GetSessionId();
  void SendFiles(const std::vector<std::string>& paths);
  void Cancel(const std::vector<std::string>& paths);

 private:
  EndFlag end_;
  std::weak_ptr<vexa::v1::Vexa> session_;
  std::shared_ptr<vexa::transfer::FileTransferSender> sender_;
  std::shared_ptr<IFileSenderListener> listener_;
};

}  // namespace kvs
