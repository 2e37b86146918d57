#include "file_transfer/sender/file_transfer_sender.h"

#include <unordered_map>
#include <utility>

#include "file_transfer/common/file_transfer_protocol.h"
#include "file_transfer/sender/file_reader/default_file_reader.h"
#include "file_transfer/sender/sender_listener_proxy.h"
#include "file_transfer/sender/sender_session.h"
#include "kvlog/log_fmt.h"
#include "vexa/executor/executor.h"

namespace vexa {
namespace transfer {

class FileTransferSender::FileTransferSenderImpl {
 public:
  explicit FileTransferSenderImpl(std::shared_ptr<IFileReaderFactory> reader_factory)
      : reader_factory_(std::move(reader_factory)) {}

  ~FileTransferSenderImpl() {
    sessions_.clear();
    listener_.reset();
    reader_factory_.reset();
  }

  std::string InitSession(const std::string& session_id, const v1::Context& context) {
    auto session = std::make_unique<SenderSession>(session_id, reader_factory_);
    session->on_accept_confirmed_.connect([this, session_id](const std::vector<std::string>& paths) {
      Listener().OnAcceptConfirmed(session_id, paths);
    });
    session->on_progress_updated_.connect([this, session_id](const std::string& path, double fraction) {
      Listener().OnProgressUpdated(session_id, path, fraction);
    });
    session->on_state_changed_.connect([this, session_id](const std::string& path, TransferState state) {
      Listener().OnStateChanged(session_id, path, state);
    });
    session->on_error_.connect([this, session_id](const std::string& path, ErrorCode code) {
      Listener().OnError(session_id, path, code);
    });
    session->on_started_.connect([this, session_id] { Listener().OnStarted(session_id); });
    session->on_finished_.connect([this, session_id] { Listener().OnFinished(session_id); });
    std::string config = session->Init(context);
    // An id already present keeps its session; the new one goes.
    sessions_.emplace(session_id, std::move(session));
    return config;
  }

  bool SetupSession(const std::string& session_id, const std::string& config) {
    SenderSession* session = Find(session_id);
    return session != nullptr && session->Setup(config);
  }

  void Disconnect(const std::string& session_id) {
    auto it = sessions_.find(session_id);
    if (it == sessions_.end()) {
      KVLOGE(kLogTag, "No session {} found", session_id);
      return;
    }
    it->second->Close();
    sessions_.erase(session_id);
  }

  void Shutdown() {
    for (auto& item : sessions_) item.second->Close();
    sessions_.clear();
  }

  void SetListener(std::shared_ptr<IFileTransferSenderListener> listener) {
    KVLOGI(kLogTag, "set listener");
    if (listener) {
      listener_ = std::make_shared<SenderListenerProxy>(std::move(listener));
    } else {
      listener_ = std::make_shared<SenderNullListener>();
    }
  }

  void SendFiles(const std::string& session_id, const std::vector<std::string>& filepaths) {
    KVLOGI(kLogTag, "send files, session id:{}, filepaths:", session_id);
    for (const auto& path : filepaths) KVLOGI(kLogTag, "filepath: {}", path);
    if (SenderSession* session = Find(session_id)) session->SendFiles(filepaths);
  }

  void Cancel(const std::string& session_id, const std::vector<std::string>& filepaths) {
    KVLOGI(kLogTag, "cancel, session id:{}, filepaths:", session_id);
    for (const auto& path : filepaths) KVLOGI(kLogTag, "filepath: {}", path);
    if (SenderSession* session = Find(session_id)) session->Cancel(filepaths);
  }

 private:
  SenderSession* Find(const std::string& session_id) {
    auto it = sessions_.find(session_id);
    if (it != sessions_.end()) return it->second.get();
    KVLOGE(kLogTag, "No session {} found", session_id);
    return nullptr;
  }

  // The listener of the moment; before the first SetListener events are only logged.
  IFileTransferSenderListener& Listener() {
    static SenderNullListener null_listener;
    return listener_ ? *listener_ : null_listener;
  }

  std::shared_ptr<IFileReaderFactory> reader_factory_;
  std::shared_ptr<IFileTransferSenderListener> listener_;
  std::unordered_map<std::string, std::unique_ptr<SenderSession>> sessions_;
};

FileTransferSender::FileTransferSender(std::shared_ptr<v1::Executor> executor,
                                       std::shared_ptr<IFileReaderFactory> reader_factory)
    : executor_(std::move(executor)) {
  static const std::string kTask = __PRETTY_FUNCTION__;
  executor_->Exec(kTask, [this, &reader_factory] {
    impl_ = std::make_unique<FileTransferSenderImpl>(std::move(reader_factory));
  });
}

FileTransferSender::FileTransferSender(std::shared_ptr<v1::Executor> executor)
    : FileTransferSender(std::move(executor), std::make_shared<DefaultFileReaderFactory>()) {}

FileTransferSender::~FileTransferSender() {
  static const std::string kTask = __PRETTY_FUNCTION__;
  KVLOGI(kLogTag, "destruct {}", "~FileTransferSender");
  executor_->Exec(kTask, [this] { impl_.reset(); });
}

std::string FileTransferSender::GetId() const { return kSenderServiceId; }
std::string FileTransferSender::GetPartnerId() const { return kReceiverServiceId; }
std::vector<std::string> FileTransferSender::GetFeatures() const {
  return std::vector<std::string>(std::begin(kFeatures), std::end(kFeatures));
}
nlohmann::json FileTransferSender::GetConfigInfo() const { return nullptr; }
std::string FileTransferSender::GetVersionName() const { return kVersionName; }

// The transport calls these on Core already; Exec then runs them in place.
std::string FileTransferSender::InitSession(const std::string& session_id, const v1::Context& context) {
  static const std::string kTask = __PRETTY_FUNCTION__;
  return executor_->Exec(kTask, [&] { return impl_->InitSession(session_id, context); });
}

bool FileTransferSender::SetupSession(const std::string& session_id, const std::string& config) {
  static const std::string kTask = __PRETTY_FUNCTION__;
  return executor_->Exec(kTask, [&] { return impl_->SetupSession(session_id, config); });
}

void FileTransferSender::Disconnect(const std::string& session_id) {
  static const std::string kTask = __PRETTY_FUNCTION__;
  executor_->Exec(kTask, [&] { impl_->Disconnect(session_id); });
}

void FileTransferSender::Shutdown() {
  static const std::string kTask = __PRETTY_FUNCTION__;
  executor_->Exec(kTask, [&] { impl_->Shutdown(); });
}

void FileTransferSender::SetListener(std::shared_ptr<IFileTransferSenderListener> listener) {
  static const std::string kTask = __PRETTY_FUNCTION__;
  executor_->Exec(kTask, [&] { impl_->SetListener(std::move(listener)); });
}

void FileTransferSender::SendFiles(const std::string& session_id, const std::vector<std::string>& filepaths) {
  static const std::string kTask = __PRETTY_FUNCTION__;
  executor_->Exec(kTask, [&] { impl_->SendFiles(session_id, filepaths); });
}

void FileTransferSender::Cancel(const std::string& session_id, const std::vector<std::string>& filepaths) {
  static const std::string kTask = __PRETTY_FUNCTION__;
  executor_->Exec(kTask, [&] { impl_->Cancel(session_id, filepaths); });
}

}  // namespace transfer
}  // namespace vexa
