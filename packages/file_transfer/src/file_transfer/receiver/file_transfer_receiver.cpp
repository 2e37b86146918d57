#include "file_transfer/receiver/file_transfer_receiver.h"

#include <unordered_map>
#include <utility>

#include "file_transfer/common/file_transfer_protocol.h"
#include "file_transfer/receiver/receiver_listener_proxy.h"
#include "file_transfer/receiver/receiver_session.h"
#include "kvlog/log_fmt.h"
#include "vexa/executor/executor.h"

namespace vexa {
namespace transfer {

class FileTransferReceiver::FileTransferReceiverImpl {
 public:
  FileTransferReceiverImpl()
      : listener_(std::make_shared<ReceiverNullListener>()), save_dir_(std::make_shared<std::string>(kDefaultSaveDir)) {}

  ~FileTransferReceiverImpl() {
    sessions_.clear();
    listener_.reset();
    save_dir_.reset();
  }

  std::string InitSession(const std::string& session_id, const v1::Context& context) {
    auto session = std::make_unique<ReceiverSession>(session_id, save_dir_);
    session->on_accept_request_.connect(
        [this, session_id](const std::vector<std::pair<std::string, uint64_t>>& files) {
          listener_->OnAcceptRequest(session_id, files);
        });
    session->on_progress_updated_.connect([this, session_id](const std::string& path, double fraction) {
      listener_->OnProgressUpdated(session_id, path, fraction);
    });
    session->on_state_changed_.connect(
        [this, session_id](const std::string& path, TransferState state, const std::string& where) {
          KVLOGI(kLogTag, "state changed, filepath:{}, state:{}", path, ToString(state));
          listener_->OnStateChanged(session_id, path, state, where);
        });
    session->on_error_.connect([this, session_id](const std::string& path, ErrorCode code) {
      KVLOGE(kLogTag, "error, filepath:{}, ec:{}", path, ToString(code));
      listener_->OnError(session_id, path, code);
    });
    session->on_started_.connect([this, session_id] { listener_->OnStarted(session_id); });
    session->on_finished_.connect([this, session_id] { listener_->OnFinished(session_id); });
    std::string config = session->Init(context);
    sessions_.emplace(session_id, std::move(session));
    return config;
  }

  bool SetupSession(const std::string& session_id, const std::string& config) {
    ReceiverSession* session = Find(session_id);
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

  void SetListener(std::shared_ptr<IFileTransferReceiverListener> listener) {
    KVLOGI(kLogTag, "set listener");
    if (listener) {
      listener_ = std::make_shared<ReceiverListenerProxy>(std::move(listener));
    } else {
      listener_ = std::make_shared<ReceiverNullListener>();
    }
  }

  void Accept(const std::string& session_id, const std::vector<std::string>& filepaths) {
    KVLOGI(kLogTag, "accept, session id:{}, filepaths:", session_id);
    for (const auto& path : filepaths) KVLOGI(kLogTag, "filepath: {}", path);
    if (ReceiverSession* session = Find(session_id)) session->Accept(filepaths);
  }

  void Cancel(const std::string& session_id, const std::vector<std::string>& filepaths) {
    KVLOGI(kLogTag, "cancel, session id:{}, filepaths:", session_id);
    for (const auto& path : filepaths) KVLOGI(kLogTag, "filepath: {}", path);
    if (ReceiverSession* session = Find(session_id)) session->Cancel(filepaths);
  }

  void SetSaveDir(const std::string& dir) {
    KVLOGI(kLogTag, "set save dir:[{}]", dir);
    *save_dir_ = dir.empty() ? std::string(kDefaultSaveDir) : dir;
  }

 private:
  ReceiverSession* Find(const std::string& session_id) {
    auto it = sessions_.find(session_id);
    if (it != sessions_.end()) return it->second.get();
    KVLOGE(kLogTag, "No session {} found", session_id);
    return nullptr;
  }

  std::shared_ptr<IFileTransferReceiverListener> listener_;
  std::unordered_map<std::string, std::unique_ptr<ReceiverSession>> sessions_;
  std::shared_ptr<std::string> save_dir_;
};

FileTransferReceiver::FileTransferReceiver(std::shared_ptr<v1::Executor> executor) : executor_(std::move(executor)) {
  static const std::string kTask = __PRETTY_FUNCTION__;
  executor_->Exec(kTask, [this] { impl_ = std::make_unique<FileTransferReceiverImpl>(); });
}

FileTransferReceiver::~FileTransferReceiver() {
  static const std::string kTask = __PRETTY_FUNCTION__;
  KVLOGI(kLogTag, "destruct {}", "~FileTransferReceiver");
  executor_->Exec(kTask, [this] { impl_.reset(); });
}

std::string FileTransferReceiver::GetId() const { return kReceiverServiceId; }
std::string FileTransferReceiver::GetPartnerId() const { return kSenderServiceId; }
std::vector<std::string> FileTransferReceiver::GetFeatures() const {
  return std::vector<std::string>(std::begin(kFeatures), std::end(kFeatures));
}
nlohmann::json FileTransferReceiver::GetConfigInfo() const { return nullptr; }
std::string FileTransferReceiver::GetVersionName() const { return kVersionName; }

std::string FileTransferReceiver::InitSession(const std::string& session_id, const v1::Context& context) {
  static const std::string kTask = __PRETTY_FUNCTION__;
  return executor_->Exec(kTask, [&] { return impl_->InitSession(session_id, context); });
}

bool FileTransferReceiver::SetupSession(const std::string& session_id, const std::string& config) {
  static const std::string kTask = __PRETTY_FUNCTION__;
  return executor_->Exec(kTask, [&] { return impl_->SetupSession(session_id, config); });
}

void FileTransferReceiver::Disconnect(const std::string& session_id) {
  static const std::string kTask = __PRETTY_FUNCTION__;
  executor_->Exec(kTask, [&] { impl_->Disconnect(session_id); });
}

void FileTransferReceiver::Shutdown() {
  static const std::string kTask = __PRETTY_FUNCTION__;
  executor_->Exec(kTask, [&] { impl_->Shutdown(); });
}

void FileTransferReceiver::SetListener(std::shared_ptr<IFileTransferReceiverListener> listener) {
  static const std::string kTask = __PRETTY_FUNCTION__;
  executor_->Exec(kTask, [&] { impl_->SetListener(std::move(listener)); });
}

void FileTransferReceiver::Accept(const std::string& session_id, const std::vector<std::string>& filepaths) {
  static const std::string kTask = __PRETTY_FUNCTION__;
  executor_->Exec(kTask, [&] { impl_->Accept(session_id, filepaths); });
}

void FileTransferReceiver::Cancel(const std::string& session_id, const std::vector<std::string>& filepaths) {
  static const std::string kTask = __PRETTY_FUNCTION__;
  executor_->Exec(kTask, [&] { impl_->Cancel(session_id, filepaths); });
}

void FileTransferReceiver::SetSaveDir(const std::string& dir) {
  static const std::string kTask = __PRETTY_FUNCTION__;
  KVLOGI(kLogTag, "set save dir:[{}]", dir);
  executor_->Exec(kTask, [&] { impl_->SetSaveDir(dir); });
}

}  // namespace transfer
}  // namespace vexa
