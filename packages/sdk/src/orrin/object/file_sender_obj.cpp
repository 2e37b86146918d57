#include "orrin/object/file_sender_obj.h"

#include "file_transfer/sender/file_transfer_sender.h"
#include "kvlog/log_fmt.h"
#include "orrin/controller/controller.h"
#include "orrin/log_tag.h"
#include "vexa/protocol/vexa.h"
#include "orrin/object/sdk_trace.h"

namespace kvs {

namespace {

#define SENDER_TRACE() SdkTrace trace_scope_(__func__)

const char* StateName(vexa::transfer::TransferState state) {
  switch (state) {
    case vexa::transfer::Waiting:
      return "Waiting";
    case vexa::transfer::Transfering:
      return "Transfering";
    case vexa::transfer::Md5Checking:
      return "Md5Checking";
    case vexa::transfer::Succeed:
      return "Succeed";
  }
  return "";
}

}  // namespace

class FileSenderObj::FileSenderListener : public vexa::transfer::IFileTransferSenderListener {
 public:
  explicit FileSenderListener(std::weak_ptr<FileSenderObj> object) : object_(std::move(object)) {}

  void OnAcceptConfirmed(const std::string&, const std::vector<std::string>& paths) override {
    SENDER_TRACE();
    if (auto listener = Listener()) listener->OnAcceptConfirmed(paths);
  }
  void OnProgressUpdated(const std::string&, const std::string& path, double progress) override {
    SENDER_TRACE();
    if (auto listener = Listener()) listener->OnProgressUpdated(path, progress);
  }
  void OnStateChanged(const std::string& session, const std::string& path,
                      vexa::transfer::TransferState state) override {
    SENDER_TRACE();
    KVLOGI(kLogTag, "FileTransfer OnStateChanged to {}, session id: {}", StateName(state), session);
    if (auto listener = Listener()) listener->OnStateChanged(path, static_cast<utils::TransferState>(state));
  }
  void OnError(const std::string& session, const std::string& path, vexa::transfer::ErrorCode ec) override {
    SENDER_TRACE();
    KVLOGE(kLogTag, "FileTransfer error {}, session id: {}", static_cast<int>(ec), session);
    if (auto listener = Listener()) listener->OnError(path, static_cast<int>(ec));
  }
  void OnStarted(const std::string&) override {
    SENDER_TRACE();
    if (auto listener = Listener()) listener->OnStarted();
  }
  void OnFinished(const std::string&) override {
    SENDER_TRACE();
    if (auto listener = Listener()) listener->OnStopped();
  }

 private:
  // Empty once the SDK shuts down or the object is gone. The object's
  // reference is held for the call.
  struct Held {
    std::shared_ptr<FileSenderObj> object;
    IFileSenderListener* operator->() const { return object->listener_.get(); }
    explicit operator bool() const { return object && object->listener_; }
  };
  Held Listener() const {
    if (end_.IsSet()) return {};
    return Held{object_.lock()};
  }

  std::weak_ptr<FileSenderObj> object_;
  EndFlag end_ = EndFlagOf(object_);
};

FileSenderObj::FileSenderObj() = default;

FileSenderObj::~FileSenderObj() = default;

void FileSenderObj::Init(std::shared_ptr<IFileSenderListener> listener, std::weak_ptr<vexa::v1::Vexa> session) {
  SENDER_TRACE();
  session_ = std::move(session);
  listener_ = std::move(listener);
  InitFileTransferSender();
}

void FileSenderObj::InitFileTransferSender() {
  SENDER_TRACE();
  auto vexa = session_.lock();
  if (!vexa) {
    KVLOGE(kLogTag, "{} fail, vexa is nullptr", "InitFileTransferSender");
    return;
  }
  sender_ = std::make_shared<vexa::transfer::FileTransferSender>(vexa->GetExecutor());
  sender_->SetListener(std::make_shared<FileSenderListener>(weak_from_this()));
  vexa->AddService(sender_);
}

std::string FileSenderObj::GetSessionId() {
  SENDER_TRACE();
  auto vexa = session_.lock();
  if (!vexa) return {};
  const auto sessions = vexa->GetAllSessions();
  return sessions.empty() ? std::string() : sessions.front();
}

bool FileSenderObj::IsReceiverSupport() {
  SENDER_TRACE();
  auto vexa = session_.lock();
  if (!vexa || !sender_) return false;
  const std::string own = sender_->GetId();
  for (const auto& id : vexa->GetAvailableServices(GetSessionId())) {
    if (id == own) return true;
  }
  return false;
}

void FileSenderObj::SendFiles(const std::vector<std::string>& paths) {
  SENDER_TRACE();
  if (!sender_) return;
  sender_->SendFiles(GetSessionId(), paths);
}

void FileSenderObj::Cancel(const std::vector<std::string>& paths) {
  SENDER_TRACE();
  if (!sender_) return;
  sender_->Cancel(GetSessionId(), paths);
}

}  // namespace kvs
