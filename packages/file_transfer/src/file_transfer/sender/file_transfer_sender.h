// The sending side of file transfer as a transport service: one
// SenderSession per transport session, requests routed by session id, events
// relayed to the application's listener on the executor's External unit.
// Every operation runs on the executor's Core unit.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "file_transfer/sender/file_reader/i_file_reader.h"
#include "file_transfer/sender/i_file_transfer_sender_listener.h"
#include "vexa/protocol/i_service.h"

namespace vexa {
namespace v1 {
class Executor;
}  // namespace v1

namespace transfer {

class FileTransferSender : public v1::IService {
 public:
  FileTransferSender(std::shared_ptr<v1::Executor> executor, std::shared_ptr<IFileReaderFactory> reader_factory);
  explicit FileTransferSender(std::shared_ptr<v1::Executor> executor);
  ~FileTransferSender() override;
  FileTransferSender(const FileTransferSender&) = delete;
  FileTransferSender& operator=(const FileTransferSender&) = delete;

  std::string GetId() const override;
  std::string GetPartnerId() const override;
  std::vector<std::string> GetFeatures() const override;
  nlohmann::json GetConfigInfo() const override;
  std::string GetVersionName() const override;
  std::string InitSession(const std::string& session_id, const v1::Context& context) override;
  bool SetupSession(const std::string& session_id, const std::string& config) override;
  void Disconnect(const std::string& session_id) override;
  void Shutdown() override;

  // Null: events are only logged.
  void SetListener(std::shared_ptr<IFileTransferSenderListener> listener);
  void SendFiles(const std::string& session_id, const std::vector<std::string>& filepaths);
  void Cancel(const std::string& session_id, const std::vector<std::string>& filepaths);

  class FileTransferSenderImpl;

 private:
  std::shared_ptr<v1::Executor> executor_;
  std::unique_ptr<FileTransferSenderImpl> impl_;
};

}  // namespace transfer
}  // namespace vexa
