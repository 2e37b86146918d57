#include "file_transfer/receiver/pipeline/tcp_receiver_pipeline.h"

#include <future>
#include <utility>

#include <asio/post.hpp>

#include "file_transfer/common/message_reader.h"
#include "file_transfer/common/tcp_line.h"
#include "file_transfer/receiver/pipeline/receiver_pipeline_nodes.h"
#include "kvlog/log_fmt.h"
#include "vexa/executor/executor.h"
#include "vexa/network/line/i_line.h"
#include "vexa/network/udc/i_unified_data_channel.h"

namespace vexa {
namespace transfer {

TcpReceiverPipeline::TcpReceiverPipeline() : executor_(v1::Executor::Current()) {}

TcpReceiverPipeline::~TcpReceiverPipeline() {
  // The pipe's thread stops before the gate and the callback go.
  pipe_.reset();
  recv_state_.reset();
  output_ = nullptr;
}

nlohmann::json TcpReceiverPipeline::Init(const v1::Context& context) {
  context_ = context;
  return nlohmann::json::object();
}

bool TcpReceiverPipeline::Setup(const nlohmann::json& config) {
  if (!config.is_object() || !config.contains(kKeyTransferPort)) return false;
  uint16_t port = 0;
  try {
    port = ReadTransferPort(config);
  } catch (const BadContent& e) {
    KVLOGE(kLogTag, "bad transfer port {}: {}", config.dump(), e.what());
    return false;
  }
  recv_state_ = std::make_shared<RecvState>();
  auto udc = context_.GetUdc();
  if (udc && executor_ != nullptr) {
    auto line = CreateClientTcpLine(context_.GetRemoteIp(), port, recv_state_);
    if (line) pipe_ = udc->CreatePipeWithLine(std::move(line));
  }
  if (!pipe_) {
    KVLOGE(kLogTag, "create data pipe failed!");
    return false;
  }
  KVLOGI(kLogTag, "create data pipe suceed, pipe id:{}", pipe_->GetPid());
  RunInPipeThread([this] { SetupPipe(); });
  if (!context_.CheckFeature(kFeatureIndependentSessionPipe)) RunInPipeThread([this] { SendLocalSessionId(); });
  return true;
}

void TcpReceiverPipeline::RunInPipeThread(const std::function<void()>& fn) {
  std::promise<void> done;
  auto future = done.get_future();
  asio::post(pipe_->GetIoContext(), [&] {
    fn();
    done.set_value();
  });
  future.wait();
}

void TcpReceiverPipeline::SetupPipe() {
  AppendReceiverNodes(*pipe_, context_);
  KVLOGI(kLogTag, "tcp file receiver pipeline nodes: {}", pipe_->GetNodesName());
}

void TcpReceiverPipeline::SendLocalSessionId() {
  const std::string uuid = context_.GetLocalUuid();
  pipe_->ForceSend(std::vector<uint8_t>(uuid.begin(), uuid.end()),
                   nlohmann::json{{"fid", 0}, {"type", static_cast<uint8_t>(FilePacket::kSessionId)}});
}

void TcpReceiverPipeline::StartRecv(IReceiverPipeline::Output output) {
  if (!pipe_) return;
  RunInPipeThread([this, &output] {
    output_ = std::move(output);
    pipe_->Recv([this](std::vector<uint8_t>&& bytes, const nlohmann::json& meta) {
      OnRecv(std::move(bytes), meta.value("fid", FileId{0}),
             static_cast<FilePacket::PacketType>(meta.value("type", uint8_t{0})));
    });
  });
}

void TcpReceiverPipeline::OnRecv(std::vector<uint8_t>&& bytes, FileId fid, FilePacket::PacketType type) {
  if (type != FilePacket::kSlice && type != FilePacket::kLastSlice) return;
  const int pending = ++pending_count_;
  static const std::string kPost = __PRETTY_FUNCTION__;
  executor_->Post(kPost, this, [this, bytes = std::move(bytes), fid, type]() mutable {
    Output(std::move(bytes), fid, type);
  });
  if (pending >= kCloseAt) executor_->Io(kPost, [this] { CloseGate(); });
}

// Gate changes run on the Io unit and look at the count of that moment, so
// a late close after the deliveries have drained does not stall the line.
void TcpReceiverPipeline::CloseGate() {
  if (!recv_state_->recving_) return;  // closed already, closed_ is set
  closed_ = true;  // before the count is read: later deliveries reopen
  if (pending_count_.load() >= kCloseAt) {
    recv_state_->SetRecving(false);
  } else {
    closed_ = false;
  }
}

void TcpReceiverPipeline::OpenGate() {
  if (pending_count_.load() > kOpenAt) return;
  closed_ = false;
  recv_state_->SetRecving(true);
}

void TcpReceiverPipeline::Output(std::vector<uint8_t>&& bytes, FileId fid, FilePacket::PacketType type) {
  if (output_) output_(std::move(bytes), fid, type);
  const int pending = --pending_count_;
  if (pending <= kOpenAt && closed_.load()) {
    static const std::string kTask = __PRETTY_FUNCTION__;
    executor_->Io(kTask, [this] { OpenGate(); });
  }
}

}  // namespace transfer
}  // namespace vexa
