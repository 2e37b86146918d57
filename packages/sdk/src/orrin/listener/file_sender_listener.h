// The application's listener of the file-sending feature.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "orrin/controller/function_listener.h"
#include "orrin/utils/sdk_types.h"

namespace kvs {

class FileSenderManager;

class IFileSenderListener : public IFunctionListener {
 public:
  void OnEnabled(bool) override {}
  void OnDenied(utils::DeniedReasonCode) override {}
  void OnError(int) override {}
  virtual void OnInitSuccess(std::shared_ptr<FileSenderManager> manager) = 0;
  // The paths the receiver accepted of the last request.
  virtual void OnAcceptConfirmed(const std::vector<std::string>& paths) = 0;
  virtual void OnProgressUpdated(const std::string& path, double progress) = 0;
  virtual void OnStateChanged(const std::string& path, utils::TransferState state) = 0;
  virtual void OnError(const std::string& path, int code) = 0;
};

}  // namespace kvs
