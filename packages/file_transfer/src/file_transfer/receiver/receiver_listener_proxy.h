// ReceiverListenerProxy moves every listener call to the External unit of
// the calling thread's executor and logs it there first;
// ReceiverNullListener stands in for a missing listener and only logs.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "file_transfer/receiver/i_file_transfer_receiver_listener.h"

namespace vexa {
namespace transfer {

class ReceiverListenerProxy : public IFileTransferReceiverListener {
 public:
  explicit ReceiverListenerProxy(std::shared_ptr<IFileTransferReceiverListener> listener);
  void OnAcceptRequest(const std::string& session_id,
                       const std::vector<std::pair<std::string, uint64_t>>& files) override;
  void OnProgressUpdated(const std::string& session_id, const std::string& filepath, double progress) override;
  void OnStateChanged(const std::string& session_id, const std::string& filepath, TransferState state,
                      const std::string& save_path) override;
  void OnError(const std::string& session_id, const std::string& filepath, ErrorCode ec) override;
  void OnStarted(const std::string& session_id) override;
  void OnFinished(const std::string& session_id) override;

 private:
  std::shared_ptr<IFileTransferReceiverListener> listener_;
};

class ReceiverNullListener : public IFileTransferReceiverListener {
 public:
  void OnAcceptRequest(const std::string& session_id,
                       const std::vector<std::pair<std::string, uint64_t>>& files) override;
  void OnProgressUpdated(const std::string& session_id, const std::string& filepath, double progress) override;
  void OnStateChanged(const std::string& session_id, const std::string& filepath, TransferState state,
                      const std::string& save_path) override;
  void OnError(const std::string& session_id, const std::string& filepath, ErrorCode ec) override;
  void OnStarted(const std::string& session_id) override;
  void OnFinished(const std::string& session_id) override;
};

}  // namespace transfer
}  // namespace vexa
