#include "file_transfer/sender/sender_session.h"

#include <exception>
#include <utility>

#include "file_transfer/common/file_transfer_protocol.h"
#include "file_transfer/common/message_reader.h"
#include "file_transfer/sender/pipeline/tcp_sender_pipeline.h"
#include "file_transfer/sender/pipeline/udc_sender_pipeline.h"
#include "file_transfer/sender/sending_task.h"
#include "kvlog/log_fmt.h"
#include "vexa/network/udc/control_pipe.h"
#include "vexa/network/udc/i_unified_data_channel.h"

namespace vexa {
namespace transfer {

std::atomic<uint16_t> SenderSession::fid_seq_{0};

SenderSession::SenderSession(const std::string& session_id, std::shared_ptr<IFileReaderFactory> reader_factory)
    : session_id_(session_id), reader_factory_(std::move(reader_factory)) {}

SenderSession::~SenderSession() {
  sending_task_.reset();
  pipeline_.reset();
  control_pipe_.reset();
  context_ = v1::Context();
  reader_factory_.reset();
  on_accept_confirmed_.disconnect_all_slots();
  on_progress_updated_.disconnect_all_slots();
  on_state_changed_.disconnect_all_slots();
  on_error_.disconnect_all_slots();
  on_started_.disconnect_all_slots();
  on_finished_.disconnect_all_slots();
}

void SenderSession::SetFidSeqForTest(FileId value) { fid_seq_.store(value); }

FileId SenderSession::NextFid() {
  // 0 names no file: skipped when the counter wraps.
  uint16_t current = fid_seq_.load();
  uint16_t next = 0;
  do {
    next = static_cast<uint16_t>(current + 1);
    if (next == 0) next = 1;
  } while (!fid_seq_.compare_exchange_weak(current, next));
  return next;
}

std::string SenderSession::Init(const v1::Context& context) {
  context_ = context;
  if (context_.CheckFeature(kFeatureUdc)) {
    KVLOGI(kLogTag, "create file transfer UdcSenderPipeline");
    pipeline_ = std::make_shared<UdcSenderPipeline>();
  } else {
    KVLOGI(kLogTag, "create file transfer TcpSenderPipeline");
    pipeline_ = std::make_shared<TcpSenderPipeline>();
  }
  nlohmann::json config = nlohmann::json::object();
  const nlohmann::json members = pipeline_->Init(context_);
  if (members.is_object()) {
    for (const auto& item : members.items()) config[item.key()] = item.value();
  }
  return config.dump();
}

bool SenderSession::Setup(const std::string& config) {
  nlohmann::json setup;
  uint32_t message_pipe_id = 0;
  try {
    setup = ParseSetupText(config);
    message_pipe_id = ReadMessagePipeId(setup);
  } catch (const std::exception& e) {
    KVLOGE(kLogTag, "Illegal message {}: {}", config, e.what());
    return false;
  }
  if (!SetupControlPipe(message_pipe_id)) {
    KVLOGE(kLogTag, "setup control pipe failed!");
    return false;
  }
  if (!pipeline_ || !pipeline_->Setup(setup)) {
    KVLOGE(kLogTag, "setup data pipe failed!");
    return false;
  }
  ready_ = true;
  return true;
}

bool SenderSession::SetupControlPipe(uint32_t message_pipe_id) {
  auto udc = context_.GetUdc();
  control_pipe_ = udc ? udc->CreateControlPipe(message_pipe_id, std::make_unique<v1::IdContentConverter>()) : nullptr;
  if (!control_pipe_) {
    KVLOGE(kLogTag, "create control pipe failed!");
    return false;
  }
  control_pipe_->Register(kMsgAcceptConfirmed, [this](const nlohmann::json& c) { OnAcceptConfirmed(c); });
  control_pipe_->Register(kMsgCancel, [this](const nlohmann::json& c) { OnCancel(c); });
  control_pipe_->Register(kMsgError, [this](const nlohmann::json& c) { OnError(c); });
  control_pipe_->Register(kMsgSucceed, [this](const nlohmann::json& c) { OnSucceed(c); });
  return true;
}

bool SenderSession::Ready(const char* what) const {
  if (ready_) return true;
  KVLOGE(kLogTag, "session {} is not set up, {} ignored!", session_id_, what);
  return false;
}

void SenderSession::SendFiles(std::vector<std::string> paths) {
  if (!Ready("send files")) return;
  if (sending_task_ && sending_task_->IsActive()) {
    KVLOGE(kLogTag, "a sending task already exists, ignore!");
    return;
  }
  std::vector<FileInfo> infos;
  nlohmann::json list = nlohmann::json::array();
  for (auto& path : paths) {
    uint64_t size = 0;
    if (auto reader = reader_factory_->CreateFileReader(path)) size = reader->Size();
    FileInfo info;
    info.fid = NextFid();
    info.filepath = std::move(path);
    info.size = size;
    list.push_back({{"fid", info.fid}, {"filepath", info.filepath}, {"size", info.size}});
    infos.push_back(std::move(info));
  }
  if (infos.empty()) return;
  InitSendingTask(infos);
  SendMessage(kMsgTransferRequest, kDescTransferRequest, nlohmann::json{{"fileinfos", std::move(list)}});
}

void SenderSession::InitSendingTask(const std::vector<FileInfo>& infos) {
  std::weak_ptr<ISenderPipeline> pipeline = pipeline_;
  sending_task_ = std::make_shared<SendingTask>(
      reader_factory_, infos,
      [pipeline](std::vector<uint8_t>&& bytes, FileId fid, FilePacket::PacketType type, std::function<void()> done) {
        if (auto p = pipeline.lock()) p->SyncSend(std::move(bytes), fid, type, std::move(done));
      });
  SendingTask& task = *sending_task_;
  task.on_progress_updated_.connect(
      [this](const std::string& path, double fraction) { on_progress_updated_(path, fraction); });
  task.on_state_changed_.connect(
      [this](const std::string& path, TransferState state) { on_state_changed_(path, state); });
  task.on_error_.connect([this](const std::string& path, ErrorCode code) {
    on_error_(path, code);
    SendMessage(kMsgError, kDescError, nlohmann::json{{"errorCode", static_cast<int32_t>(code)}, {"filepath", path}});
  });
  task.on_md5_finished_.connect([this](const std::string& path, const std::string& md5) {
    SendMessage(kMsgSourceMd5, kDescSourceMd5, nlohmann::json{{"filepath", path}, {"sourceMd5", md5}});
  });
  task.on_started_.connect([this] { on_started_(); });
  task.on_finished_.connect([this] { on_finished_(); });
}

void SenderSession::SendMessage(uint32_t id, const char* desc, const nlohmann::json& content) {
  if (control_pipe_) control_pipe_->Send(id, desc, content);
}

void SenderSession::Cancel(const std::vector<std::string>& paths) {
  if (!Ready("cancel")) return;
  if (!sending_task_) return;
  // Kept for the call: the report may run while the task sends on.
  std::shared_ptr<SendingTask> task = sending_task_;
  task->Cancel(paths, [this](const std::vector<std::string>& pending) {
    SendMessage(kMsgCancel, kDescCancel, nlohmann::json{{"filepaths", pending}});
  });
}

void SenderSession::Close() {
  if (!sending_task_) return;
  std::shared_ptr<SendingTask> task = std::move(sending_task_);
  sending_task_.reset();
  task->Close();
}

void SenderSession::OnAcceptConfirmed(const nlohmann::json& content) {
  if (!sending_task_) return;
  std::vector<std::string> accepted;
  try {
    accepted = ReadAcceptFiles(content);
  } catch (const BadContent& e) {
    KVLOGE(kLogTag, "bad message content {}, {}", content.dump(), e.what());
    return;
  }
  on_accept_confirmed_(accepted);
  std::shared_ptr<SendingTask> task = sending_task_;
  if (task) task->OnAccepted(accepted);
}

void SenderSession::OnCancel(const nlohmann::json& content) {
  if (!sending_task_) return;
  std::vector<std::string> paths;
  try {
    paths = ReadCancelPaths(content);
  } catch (const BadContent& e) {
    KVLOGE(kLogTag, "bad message content {}, {}", content.dump(), e.what());
    return;
  }
  std::shared_ptr<SendingTask> task = sending_task_;
  task->Cancel(paths, [this](const std::vector<std::string>& pending) {
    for (const auto& path : pending) on_error_(path, RemoteCancelled);
  });
}

void SenderSession::OnError(const nlohmann::json& content) {
  if (!sending_task_) return;
  PeerError error;
  try {
    error = ReadPeerError(content);
  } catch (const BadContent& e) {
    KVLOGE(kLogTag, "bad message content {}, {}", content.dump(), e.what());
    return;
  }
  on_error_(error.filepath, static_cast<ErrorCode>(error.code));
  std::shared_ptr<SendingTask> task = sending_task_;
  if (task) task->Cancel({error.filepath}, nullptr);
}

void SenderSession::OnSucceed(const nlohmann::json& content) {
  if (!sending_task_) return;
  std::string path;
  try {
    path = ReadSucceedPath(content);
  } catch (const BadContent& e) {
    KVLOGE(kLogTag, "bad message content {}, {}", content.dump(), e.what());
    return;
  }
  std::shared_ptr<SendingTask> task = sending_task_;
  task->SetSucceed(path);
}

}  // namespace transfer
}  // namespace vexa
