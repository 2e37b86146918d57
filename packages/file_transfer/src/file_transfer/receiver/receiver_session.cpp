#include "file_transfer/receiver/receiver_session.h"

#include <exception>

#include "file_transfer/common/file_transfer_protocol.h"
#include "file_transfer/common/message_reader.h"
#include "file_transfer/receiver/pipeline/tcp_receiver_pipeline.h"
#include "file_transfer/receiver/pipeline/udc_receiver_pipeline.h"
#include "file_transfer/receiver/receiving_task.h"
#include "kvlog/log_fmt.h"
#include "vexa/network/udc/control_pipe.h"
#include "vexa/network/udc/i_unified_data_channel.h"

namespace vexa {
namespace transfer {

ReceiverSession::ReceiverSession(const std::string& session_id, std::shared_ptr<const std::string> save_dir)
    : session_id_(session_id), save_dir_(std::move(save_dir)) {}

ReceiverSession::~ReceiverSession() {
  receiving_task_.reset();
  pipeline_.reset();
  control_pipe_.reset();
  context_ = v1::Context();
  save_dir_.reset();
  on_accept_request_.disconnect_all_slots();
  on_progress_updated_.disconnect_all_slots();
  on_state_changed_.disconnect_all_slots();
  on_error_.disconnect_all_slots();
  on_started_.disconnect_all_slots();
  on_finished_.disconnect_all_slots();
}

std::string ReceiverSession::Init(const v1::Context& context) {
  context_ = context;
  auto udc = context_.GetUdc();
  control_pipe_ = udc ? udc->CreateControlPipe(0, std::make_unique<v1::IdContentConverter>()) : nullptr;
  nlohmann::json setup = nlohmann::json::object();
  if (control_pipe_) {
    setup[kKeyMessagePipeId] = control_pipe_->GetPid();
  } else {
    KVLOGE(kLogTag, "create control pipe failed!");
  }
  if (context_.CheckFeature(kFeatureUdc)) {
    KVLOGI(kLogTag, "create file transfer UdcReceiverPipeline");
    pipeline_ = std::make_shared<UdcReceiverPipeline>();
  } else {
    KVLOGI(kLogTag, "create file transfer TcpReceiverPipeline");
    pipeline_ = std::make_shared<TcpReceiverPipeline>();
  }
  const nlohmann::json members = pipeline_->Init(context_);
  if (members.is_object()) {
    for (const auto& item : members.items()) setup[item.key()] = item.value();
  }
  return setup.dump();
}

bool ReceiverSession::Setup(const std::string& config) {
  SetupControlPipe();
  nlohmann::json setup;
  try {
    setup = ParseSetupText(config);
  } catch (const std::exception& e) {
    KVLOGE(kLogTag, "Illegal message {}: {}", config, e.what());
    return false;
  }
  if (!pipeline_ || !pipeline_->Setup(setup)) return false;
  pipeline_->StartRecv([this](std::vector<uint8_t>&& bytes, FileId fid, FilePacket::PacketType type) {
    if (!receiving_task_) return;
    std::shared_ptr<ReceivingTask> task = receiving_task_;
    task->Feed(std::move(bytes), fid, type);
  });
  return true;
}

void ReceiverSession::SetupControlPipe() {
  if (!control_pipe_) return;
  control_pipe_->Register(kMsgTransferRequest, [this](const nlohmann::json& c) { OnRequest(c); });
  control_pipe_->Register(kMsgSourceMd5, [this](const nlohmann::json& c) { OnReceiveSourceMd5(c); });
  control_pipe_->Register(kMsgError, [this](const nlohmann::json& c) { OnError(c); });
  control_pipe_->Register(kMsgCancel, [this](const nlohmann::json& c) { OnCancel(c); });
}

void ReceiverSession::SendMessage(uint32_t id, const char* desc, const nlohmann::json& content) {
  if (control_pipe_) control_pipe_->Send(id, desc, content);
}

void ReceiverSession::OnRequest(const nlohmann::json& content) {
  if (receiving_task_ && receiving_task_->IsActive()) {
    KVLOGE(kLogTag, "a receiving task already exists, ignore!");
    return;
  }
  std::vector<FileInfo> infos;
  try {
    infos = ReadOffer(content);
  } catch (const BadContent& e) {
    KVLOGE(kLogTag, "OnAcceptRequest: bad message content {},{} ", content.dump(), e.what());
    return;
  }
  if (infos.empty()) return;
  std::vector<std::pair<std::string, uint64_t>> files;
  files.reserve(infos.size());
  for (const auto& info : infos) files.emplace_back(info.filepath, info.size);
  InitReceivingTask(infos);
  on_accept_request_(files);
}

void ReceiverSession::InitReceivingTask(const std::vector<FileInfo>& infos) {
  receiving_task_ = std::make_shared<ReceivingTask>(infos, save_dir_);
  ReceivingTask& task = *receiving_task_;
  task.on_progress_updated_.connect(
      [this](const std::string& path, double fraction) { on_progress_updated_(path, fraction); });
  task.on_state_changed_.connect([this](const std::string& path, TransferState state, const std::string& where) {
    on_state_changed_(path, state, where);
    if (state == Succeed) SendMessage(kMsgSucceed, kDescSucceed, nlohmann::json{{"filepath", path}});
  });
  task.on_error_.connect([this](const std::string& path, ErrorCode code) {
    on_error_(path, code);
    SendMessage(kMsgError, kDescError, nlohmann::json{{"errorCode", static_cast<int32_t>(code)}, {"filepath", path}});
  });
  task.on_started_.connect([this] { on_started_(); });
  task.on_finished_.connect([this] { on_finished_(); });
}

void ReceiverSession::Accept(const std::vector<std::string>& paths) {
  if (!receiving_task_) return;
  std::shared_ptr<ReceivingTask> task = receiving_task_;
  task->Accept(paths);
  nlohmann::json files = nlohmann::json::array();
  for (const auto& path : paths) files.push_back({{"accepted", true}, {"filepath", path}});
  SendMessage(kMsgAcceptConfirmed, kDescAcceptConfirmed, nlohmann::json{{"accept_files", std::move(files)}});
}

void ReceiverSession::Cancel(const std::vector<std::string>& paths) {
  if (!receiving_task_) return;
  std::shared_ptr<ReceivingTask> task = receiving_task_;
  task->Cancel(paths, [this](const std::vector<std::string>& matched) {
    SendMessage(kMsgCancel, kDescCancel, nlohmann::json{{"filepaths", matched}});
  });
}

void ReceiverSession::OnCancel(const nlohmann::json& content) {
  if (!receiving_task_) return;
  std::vector<std::string> paths;
  try {
    paths = ReadCancelPaths(content);
  } catch (const BadContent& e) {
    KVLOGE(kLogTag, "bad message content {}, {}", content.dump(), e.what());
    return;
  }
  std::shared_ptr<ReceivingTask> task = receiving_task_;
  task->Cancel(paths, [this](const std::vector<std::string>& matched) {
    for (const auto& path : matched) on_error_(path, RemoteCancelled);
  });
}

void ReceiverSession::OnError(const nlohmann::json& content) {
  if (!receiving_task_) return;
  std::string error;
  const PeerError peer = ReadPeerErrorLenient(content, &error);
  if (!error.empty()) KVLOGE(kLogTag, "bad message content {}, {}", content.dump(), error);
  on_error_(peer.filepath, static_cast<ErrorCode>(peer.code));
  std::shared_ptr<ReceivingTask> task = receiving_task_;
  if (task) task->Cancel({peer.filepath}, nullptr);
}

void ReceiverSession::OnReceiveSourceMd5(const nlohmann::json& content) {
  if (!receiving_task_) return;
  SourceMd5 md5;
  try {
    md5 = ReadSourceMd5(content);
  } catch (const BadContent& e) {
    KVLOGE(kLogTag, "bad message content {}, {}", content.dump(), e.what());
    return;
  }
  std::shared_ptr<ReceivingTask> task = receiving_task_;
  task->OnReceiveSourceMd5(md5.filepath, md5.md5);
}

void ReceiverSession::Close() {
  if (!receiving_task_) return;
  std::shared_ptr<ReceivingTask> task = std::move(receiving_task_);
  receiving_task_.reset();
  task->Close();
}

}  // namespace transfer
}  // namespace vexa
