// The receiving side of file transfer as a transport service: one
// ReceiverSession per transport session, the application's answers routed
// by session id, events relayed to its listener on the External unit. Every
// operation runs on the executor's Core unit.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "file_transfer/receiver/i_file_transfer_receiver_listener.h"
#include "vexa/protocol/i_service.h"

namespace vexa {
namespace v1 {
class Executor;
}  // namespace v1

namespace transfer {

inline constexpr char kDefaultSaveDir[] = ".";

class FileTransferReceiver : public v1::IService {
 public:
  explicit FileTransferReceiver(std::shared_ptr<v1::Executor> executor);
  ~FileTransferReceiver() override;
  FileTransferReceiver(const FileTransferReceiver&) = delete;
  FileTransferReceiver& operator=(const FileTransferReceiver&) = delete;

  std::string GetId() const override;
  std::string GetPartnerId() const override;
  std::vector<std::string> GetFeatures() const override;
  nlohmann::json GetConfigInfo() const override;
  std::string GetVersionName() const override;
  std::string InitSession(const std::string& session_id, const v1::Context& context) override;
  bool SetupSession(const std::string& session_id, const std::string& config) override;
  void Disconnect(const std::string& session_id) override;
  void Shutdown() override;

  // Null: offers are only logged and stay unanswered.
  void SetListener(std::shared_ptr<IFileTransferReceiverListener> listener);
  void Accept(const std::string& session_id, const std::vector<std::string>& filepaths);
  void Cancel(const std::string& session_id, const std::vector<std::string>& filepaths);
  // For every file accepted from now on, in every session; "" means ".".
  void SetSaveDir(const std::string& dir);

  class FileTransferReceiverImpl;

 private:
  std::shared_ptr<v1::Executor> executor_;
  std::unique_ptr<FileTransferReceiverImpl> impl_;
};

}  // namespace transfer
}  // namespace vexa
