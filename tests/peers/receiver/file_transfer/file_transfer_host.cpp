#include "receiver/file_transfer_host.h"

#include <pthread.h>

#include "receiver/receiver_service.h"
#include "testsupport/wait.h"
#include "vexa/executor/executor.h"

namespace testpeer {

using namespace vexa::transfer;

namespace {

std::string ThreadName() {
  char buf[32] = {0};
  ::pthread_getname_np(::pthread_self(), buf, sizeof(buf));
  return buf;
}

std::string Base(const std::string& path) {
  const auto pos = path.find_last_of("/\\");
  return pos == std::string::npos ? path : path.substr(pos + 1);
}

TransferEvent Make(std::string text, const std::string& session, const std::string& path = "",
                   const std::string& save_path = "") {
  return TransferEvent{std::move(text), session, path, save_path, ThreadName()};
}

}  // namespace

void TransferRecord::Add(TransferEvent event) {
  std::lock_guard<std::mutex> lock(mutex_);
  events_.push_back(std::move(event));
}

void TransferRecord::AddProgress(const std::string& path, double value) {
  std::lock_guard<std::mutex> lock(mutex_);
  progress_.emplace_back(path, value);
}

std::vector<TransferEvent> TransferRecord::Events() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return events_;
}

std::vector<std::string> TransferRecord::Texts() const {
  std::vector<std::string> out;
  for (const auto& e : Events()) out.push_back(e.text);
  return out;
}

std::vector<double> TransferRecord::Progress(const std::string& path) const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<double> out;
  for (const auto& p : progress_) {
    if (p.first == path) out.push_back(p.second);
  }
  return out;
}

bool TransferRecord::WaitForText(const std::string& text, std::chrono::milliseconds limit) const {
  return testsupport::WaitFor(
      [&] {
        for (const auto& t : Texts()) {
          if (t == text) return true;
        }
        return false;
      },
      limit);
}

bool TransferRecord::WaitForCount(size_t count, std::chrono::milliseconds limit) const {
  return testsupport::WaitFor([&] { return Events().size() >= count; }, limit);
}

void SenderRecorder::OnAcceptConfirmed(const std::string& session, const std::vector<std::string>& paths) {
  std::string text = "accept:";
  for (size_t i = 0; i < paths.size(); ++i) text += (i ? "," : "") + Base(paths[i]);
  Add(Make(text, session));
}
void SenderRecorder::OnProgressUpdated(const std::string&, const std::string& path, double value) {
  AddProgress(path, value);
}
void SenderRecorder::OnStateChanged(const std::string& session, const std::string& path, TransferState state) {
  Add(Make(Base(path) + ":" + ToString(state), session, path));
}
void SenderRecorder::OnError(const std::string& session, const std::string& path, ErrorCode ec) {
  Add(Make(Base(path) + ":error " + std::to_string(ec), session, path));
}
void SenderRecorder::OnStarted(const std::string& session) { Add(Make("started", session)); }
void SenderRecorder::OnFinished(const std::string& session) { Add(Make("finished", session)); }

ReceiverRecorder::ReceiverRecorder(std::weak_ptr<FileTransferReceiver> receiver) : receiver_(std::move(receiver)) {}

void ReceiverRecorder::SetAutoAccept(bool on, std::optional<std::vector<std::string>> paths) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto_accept_ = on;
  paths_ = std::move(paths);
}

void ReceiverRecorder::OnAcceptRequest(const std::string& session,
                                       const std::vector<std::pair<std::string, uint64_t>>& files) {
  std::string text = "offer:";
  std::vector<std::string> all;
  for (size_t i = 0; i < files.size(); ++i) {
    text += (i ? "," : "") + files[i].first + "/" + std::to_string(files[i].second);
    all.push_back(files[i].first);
  }
  Add(Make(text, session));
  bool accept = false;
  std::optional<std::vector<std::string>> paths;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    accept = auto_accept_;
    paths = paths_;
  }
  auto receiver = receiver_.lock();
  if (accept && receiver) receiver->Accept(session, paths ? *paths : all);
}
void ReceiverRecorder::OnProgressUpdated(const std::string&, const std::string& path, double value) {
  AddProgress(path, value);
}
void ReceiverRecorder::OnStateChanged(const std::string& session, const std::string& path, TransferState state,
                                      const std::string& save_path) {
  Add(Make(Base(path) + ":" + ToString(state), session, path, save_path));
}
void ReceiverRecorder::OnError(const std::string& session, const std::string& path, ErrorCode ec) {
  Add(Make(Base(path) + ":error " + std::to_string(ec), session, path));
}
void ReceiverRecorder::OnStarted(const std::string& session) { Add(Make("started", session)); }
void ReceiverRecorder::OnFinished(const std::string& session) { Add(Make("finished", session)); }

HostFileTransfer::HostFileTransfer(const std::string& save_dir)
    : executor_(std::make_shared<vexa::v1::Executor>("Receiver")),
      sender_(std::make_shared<FileTransferSender>(executor_)),
      receiver_(std::make_shared<FileTransferReceiver>(executor_)),
      sender_events_(std::make_shared<SenderRecorder>()),
      receiver_events_(std::make_shared<ReceiverRecorder>(receiver_)) {
  sender_->SetListener(sender_events_);
  receiver_->SetListener(receiver_events_);
  receiver_->SetSaveDir(save_dir);
}

HostFileTransfer::~HostFileTransfer() = default;

void HostFileTransfer::AddTo(ReceiverConfig& config) const {
  config.executor = executor_;
  config.services.push_back(std::make_shared<ServiceAdapter>(sender_));
  config.services.push_back(std::make_shared<ServiceAdapter>(receiver_));
}

}  // namespace testpeer
