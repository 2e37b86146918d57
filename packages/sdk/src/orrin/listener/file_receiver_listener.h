// The application's listener of files the receiver sends, and the records
// it is given.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "orrin/controller/function_listener.h"
#include "orrin/utils/sdk_types.h"

namespace kvs {

namespace utils {

// One offered file: its path on the sending side, as offered, and its size.
struct FileInfo {
  std::string file_path;
  uint64_t size = 0;
};

}  // namespace utils

class FileReceiverManager;

class IFileReceiverListener : public IFunctionListener {
 public:
  using IFunctionListener::OnError;
  void OnEnabled(bool) override {}
  void OnDenied(utils::DeniedReasonCode) override {}
  void OnError(int) override {}
  virtual void OnInitSuccess(std::shared_ptr<FileReceiverManager> manager) = 0;
  // The receiver offers these files, in its order.
  virtual void OnAcceptRequest(const std::vector<utils::FileInfo>& files) = 0;
  virtual void OnProgressUpdated(const std::string& file_path, double progress) = 0;
  // With Succeed the text is the path the file was saved under.
  virtual void OnStateChanged(const std::string& file_path, utils::TransferState state, const std::string& text) = 0;
  virtual void OnError(const std::string& file_path, int code) = 0;
};

}  // namespace kvs
