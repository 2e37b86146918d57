// What the application learns of its sending requests. Called on the
// executor's External unit.
#pragma once

#include <string>
#include <vector>

#include "file_transfer/common/file_transfer_types.h"

namespace vexa {
namespace transfer {

class IFileTransferSenderListener {
 public:
  virtual ~IFileTransferSenderListener() = default;
  // Only the accepted paths of the current request, possibly none.
  virtual void OnAcceptConfirmed(const std::string& session_id, const std::vector<std::string>& filepaths) = 0;
  virtual void OnProgressUpdated(const std::string& session_id, const std::string& filepath, double progress) = 0;
  virtual void OnStateChanged(const std::string& session_id, const std::string& filepath, TransferState state) = 0;
  virtual void OnError(const std::string& session_id, const std::string& filepath, ErrorCode ec) = 0;
  virtual void OnStarted(const std::string& session_id) = 0;
  virtual void OnFinished(const std::string& session_id) = 0;
};

}  // namespace transfer
}  // namespace vexa
