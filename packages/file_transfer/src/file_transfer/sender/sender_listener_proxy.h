// SenderListenerProxy moves every listener call to the External unit of the
// calling thread's executor and logs it there first; SenderNullListener
// stands in for a missing listener and only logs.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "file_transfer/sender/i_file_transfer_sender_listener.h"

namespace vexa {
namespace transfer {

class SenderListenerProxy : public IFileTransferSenderListener {
 public:
  explicit SenderListenerProxy(std::shared_ptr<IFileTransferSenderListener> listener);

  void OnAcceptConfirmed(const std::string& session_id, const std::vector<std::string>& filepaths) override;
  void OnProgressUpdated(const std::string& session_id, const std::string& filepath, double progress) override;
  void OnStateChanged(const std::string& session_id, const std::string& filepath, TransferState state) override;
  void OnError(const std::string& session_id, const std::string& filepath, ErrorCode ec) override;
  void OnStarted(const std::string& session_id) override;
  void OnFinished(const std::string& session_id) override;

 private:
  std::shared_ptr<IFileTransferSenderListener> listener_;
};

class SenderNullListener : public IFileTransferSenderListener {
 public:
  void OnAcceptConfirmed(const std::string& session_id, const std::vector<std::string>& filepaths) override;
  void OnProgressUpdated(const std::string& session_id, const std::string& filepath, double progress) override;
  void OnStateChanged(const std::string& session_id, const std::string& filepath, TransferState state) override;
  void OnError(const std::string& session_id, const std::string& filepath, ErrorCode ec) override;
  void OnStarted(const std::string& session_id) override;
  void OnFinished(const std::string& session_id) override;
};

}  // namespace transfer
}  // namespace vexa
