#include "orrin/object/file_receiver_obj.h"

#include <utility>

#include "file_transfer/receiver/file_transfer_receiver.h"
#include "kvlog/log_fmt.h"
#include "orrin/controller/controller.h"
#include "orrin/log_tag.h"
#include "orrin/object/sdk_trace.h"
#include "vexa/protocol/vexa.h"

namespace kvs {

class FileReceiverObj::FileReceiverListener : public vexa::transfer::IFileTransferReceiverListener {
 public:
  explicit FileReceiverListener(std::weak_ptr<FileReceiverObj> object) : object_(std::move(object)) {}

  void OnAcceptRequest(const std::string& session_id,
                       const std::vector<std::pair<std::string, uint64_t>>& files) override {
    SdkTrace trace("OnAcceptRequest");
    if (end_.IsSet()) return;
    std::vector<utils::FileInfo> infos;
    infos.reserve(files.size());
    for (const auto& [path, size] : files) {
      KVLOGI(kLogTag, "OnAcceptRequest {} {}, session id: {}", path, size, session_id);
      infos.push_back({path, size});
    }
    if (auto listener = Listener()) listener->OnAcceptRequest(infos);
  }
  void OnProgressUpdated(const std::string&, const std::string& path, double progress) override {
    SdkTrace trace("OnProgressUpdated");
    if (end_.IsSet()) return;
    if (auto listener = Listener()) listener->OnProgressUpdated(path, progress);
  }
  void OnStateChanged(const std::string&, const std::string& path, vexa::transfer::TransferState state,
                      const std::string& text) override {
    SdkTrace trace("OnStateChanged");
    if (end_.IsSet()) return;
    if (auto listener = Listener()) {
      listener->OnStateChanged(path, static_cast<utils::TransferState>(static_cast<int32_t>(state)), text);
    }
  }
  void OnError(const std::string&, const std::string& path, vexa::transfer::ErrorCode ec) override {
    SdkTrace trace("OnError");
    if (end_.IsSet()) return;
    if (auto listener = Listener()) listener->OnError(path, static_cast<int>(ec));
  }
  void OnStarted(const std::string&) override {
    SdkTrace trace("OnStarted");
    if (end_.IsSet()) return;
    if (auto listener = Listener()) listener->OnStarted();
  }
  void OnFinished(const std::string&) override {
    SdkTrace trace("OnFinished");
    if (end_.IsSet()) return;
    if (auto listener = Listener()) listener->OnStopped();
  }

 private:
  // The application's listener while the object lives.
  std::shared_ptr<IFileReceiverListener> Listener() {
    auto object = object_.lock();
    return object ? object->listener_ : nullptr;
  }
  std::weak_ptr<FileReceiverObj> object_;
  EndFlag end_ = EndFlagOf(object_);
};

FileReceiverObj::FileReceiverObj() = default;

FileReceiverObj::~FileReceiverObj() { SdkTrace trace("~FileReceiverObj"); }

void FileReceiverObj::Init(std::shared_ptr<IFileReceiverListener> listener, std::weak_ptr<vexa::v1::Vexa> session) {
  SdkTrace trace("Init");
  session_ = std::move(session);
  listener_ = std::move(listener);
  InitFileTransferReceiver();
}

void FileReceiverObj::InitFileTransferReceiver() {
  SdkTrace trace("InitFileTransferReceiver");
  auto vexa = session_.lock();
  if (!vexa) {
    KVLOGE(kLogTag, "{} fail, vexa is nullptr", "InitFileTransferReceiver");
    return;
  }
  receiver_ = std::make_shared<vexa::transfer::FileTransferReceiver>(vexa->GetExecutor());
  receiver_->SetListener(std::make_shared<FileReceiverListener>(weak_from_this()));
  vexa->AddService(receiver_);
}

void FileReceiverObj::Accept(const std::vector<std::string>& file_paths) {
  SdkTrace trace("Accept");
  if (!receiver_) return;
  receiver_->Accept(GetSessionId(), file_paths);
}

void FileReceiverObj::Cancel(const std::vector<std::string>& file_paths) {
  SdkTrace trace("Cancel");
  if (!receiver_) return;
  receiver_->Cancel(GetSessionId(), file_paths);
}

void FileReceiverObj::SetSaveDir(const std::string& dir) {
  SdkTrace trace("SetSaveDir");
  if (!receiver_) return;
  receiver_->SetSaveDir(dir);
}

std::string FileReceiverObj::GetSessionId() {
  SdkTrace trace("GetSessionId");
  auto vexa = session_.lock();
  if (!vexa) return {};
  const auto ids = vexa->GetAllSessions();
  return ids.empty() ? std::string() : *ids.begin();
}

}  // namespace kvs
