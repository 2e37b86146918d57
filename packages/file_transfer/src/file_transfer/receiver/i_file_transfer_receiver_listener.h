// What the application learns of the files a receiver offers. Called on the
// executor's External unit.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "file_transfer/common/file_transfer_types.h"

namespace vexa {
namespace transfer {

class IFileTransferReceiverListener {
 public:
  virtual ~IFileTransferReceiverListener() = default;
  // Paths as the peer names them, with their sizes, in offer order.
  virtual void OnAcceptRequest(const std::string& session_id,
                               const std::vector<std::pair<std::string, uint64_t>>& files) = 0;
  virtual void OnProgressUpdated(const std::string& session_id, const std::string& filepath, double progress) = 0;
  // save_path: the cache file while transferring and checking, the saved file once Succeed.
  virtual void OnStateChanged(const std::string& session_id, const std::string& filepath, TransferState state,
                              const std::string& save_path) = 0;
  virtual void OnError(const std::string& session_id, const std::string& filepath, ErrorCode ec) = 0;
  virtual void OnStarted(const std::string& session_id) = 0;
  virtual void OnFinished(const std::string& session_id) = 0;
};

}  // namespace transfer
}  // namespace vexa
