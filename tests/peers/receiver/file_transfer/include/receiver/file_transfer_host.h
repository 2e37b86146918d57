// Our own file-transfer services hosted on the test receiver: a sender and a
// receiver on the receiver's executor, with listeners that record every
// event and accept each offer (or the listed paths) into a directory.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "file_transfer/receiver/file_transfer_receiver.h"
#include "file_transfer/sender/file_transfer_sender.h"
#include "receiver/test_receiver.h"

namespace testpeer {

// One listener call as a short text: "accept:<paths>", "<path>:<State>",
// "<path>:error <code>", "started", "finished", "offer:<path>/<size>,...";
// progress apart.
struct TransferEvent {
  std::string text;
  std::string session;
  std::string path;
  std::string save_path;
  std::string thread;
};

class TransferRecord {
 public:
  void Add(TransferEvent event);
  void AddProgress(const std::string& path, double value);
  std::vector<TransferEvent> Events() const;
  std::vector<std::string> Texts() const;
  std::vector<double> Progress(const std::string& path) const;
  bool WaitForText(const std::string& text, std::chrono::milliseconds limit = std::chrono::seconds(30)) const;
  bool WaitForCount(size_t count, std::chrono::milliseconds limit = std::chrono::seconds(30)) const;

 private:
  mutable std::mutex mutex_;
  std::vector<TransferEvent> events_;
  std::vector<std::pair<std::string, double>> progress_;
};

class SenderRecorder : public vexa::transfer::IFileTransferSenderListener, public TransferRecord {
 public:
  void OnAcceptConfirmed(const std::string& session, const std::vector<std::string>& paths) override;
  void OnProgressUpdated(const std::string& session, const std::string& path, double value) override;
  void OnStateChanged(const std::string& session, const std::string& path,
                      vexa::transfer::TransferState state) override;
  void OnError(const std::string& session, const std::string& path, vexa::transfer::ErrorCode ec) override;
  void OnStarted(const std::string& session) override;
  void OnFinished(const std::string& session) override;
};

// Accepts offers through the given service when auto_accept is set.
class ReceiverRecorder : public vexa::transfer::IFileTransferReceiverListener, public TransferRecord {
 public:
  explicit ReceiverRecorder(std::weak_ptr<vexa::transfer::FileTransferReceiver> receiver = {});
  void SetAutoAccept(bool on, std::optional<std::vector<std::string>> paths = std::nullopt);

  void OnAcceptRequest(const std::string& session,
                       const std::vector<std::pair<std::string, uint64_t>>& files) override;
  void OnProgressUpdated(const std::string& session, const std::string& path, double value) override;
  void OnStateChanged(const std::string& session, const std::string& path, vexa::transfer::TransferState state,
                      const std::string& save_path) override;
  void OnError(const std::string& session, const std::string& path, vexa::transfer::ErrorCode ec) override;
  void OnStarted(const std::string& session) override;
  void OnFinished(const std::string& session) override;

 private:
  std::weak_ptr<vexa::transfer::FileTransferReceiver> receiver_;
  std::mutex mutex_;
  bool auto_accept_ = true;
  std::optional<std::vector<std::string>> paths_;
};

class HostFileTransfer {
 public:
  // Offers are accepted into save_dir.
  explicit HostFileTransfer(const std::string& save_dir);
  ~HostFileTransfer();

  // Runs the receiver on the host's executor and adds both services.
  void AddTo(ReceiverConfig& config) const;

  const std::shared_ptr<vexa::v1::Executor>& Executor() const { return executor_; }
  vexa::transfer::FileTransferSender& Sender() const { return *sender_; }
  vexa::transfer::FileTransferReceiver& Receiver() const { return *receiver_; }
  SenderRecorder& SenderEvents() const { return *sender_events_; }
  ReceiverRecorder& ReceiverEvents() const { return *receiver_events_; }

 private:
  std::shared_ptr<vexa::v1::Executor> executor_;
  std::shared_ptr<vexa::transfer::FileTransferSender> sender_;
  std::shared_ptr<vexa::transfer::FileTransferReceiver> receiver_;
  std::shared_ptr<SenderRecorder> sender_events_;
  std::shared_ptr<ReceiverRecorder> receiver_events_;
};

}  // namespace testpeer
