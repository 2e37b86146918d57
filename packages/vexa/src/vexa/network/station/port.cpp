#include "vexa/network/station/port.h"

#include <chrono>
#include <utility>

#include "kvlog/log_fmt.h"
#include "vexa/log_tag.h"
#include "vexa/network/channel/count_down.h"

namespace vexa {

Port::Port(uint32_t pid, v1::Requirement requirement) : pid_(pid), requirement_(requirement) {}

Port::~Port() { KVLOGI(kLogTag, "Port {} closed", pid_); }

void Port::SetConsigner(const std::string& consigner) {
  consigner_ = consigner;
  KVLOGI(kLogTag, "[{}] Consigner is {}", pid_, consigner_);
}

void Port::SetConsignee(const std::string& consignee) {
  consignee_ = consignee;
  KVLOGI(kLogTag, "[{}] Consignee is {}", pid_, consignee_);
}

void Port::SetOutput(v1::Life* life, Output output) {
  v1::Life* owner = life != nullptr ? life : &v1::Life::Always();
  output_ = owner->Guard(std::move(output));
}

void Port::SetBatchOutput(v1::Life* life, BatchOutput output) {
  v1::Life* owner = life != nullptr ? life : &v1::Life::Always();
  batch_output_ = owner->Guard(std::move(output));
}

void Port::Send(std::shared_ptr<std::vector<uint8_t>> data, std::function<void(bool)> done) {
  // Outputs call what they get; a no-op needs no guard.
  std::function<void(bool)> guarded = [](bool) {};
  if (done) guarded = Guard(std::move(done));
  SendGuarded(std::move(data), std::move(guarded));
}

void Port::SendGuarded(std::shared_ptr<std::vector<uint8_t>> data, std::function<void(bool)> done) {
  if (!output_) return;
  output_(pid_, std::move(data), std::move(done));
}

void Port::SendBatch(PacketBatch&& batch, std::function<void(bool)> done) {
  if (batch.Empty() || !output_) return;
  if (batch_output_) {
    std::function<void(bool)> guarded;
    if (done) guarded = Guard(std::move(done));
    batch_output_(pid_, std::move(batch), std::move(guarded));
    return;
  }
  auto each = CountDown(batch.Count(), std::move(done));
  for (size_t i = 0; i < batch.Count(); ++i) Send(batch.SharedCopy(i), each);
}

void Port::Recv(std::function<void(Batch&&)> handler) {
  handler_ = Guard(std::move(handler));
  RecvCallback();
}

void Port::Input(std::shared_ptr<std::vector<uint8_t>> data) {
  std::vector<uint8_t> message;
  if (data) message = std::move(*data);
  if (data) data->clear();
  queue_.push_back(std::move(message));
  RecvCallback();
  if (queue_.size() > kPileUpThreshold) {
    KVLOG_THROTTLE_SLOT(0, std::chrono::milliseconds(5000), kLogTag, "[{}] data queue size = {}, DATA PILING UP!!!", pid_,
                        queue_.size());
  }
}

void Port::RecvCallback() {
  if (!handler_ || queue_.empty()) return;
  Batch batch = std::move(queue_);
  queue_.clear();
  auto handler = std::move(handler_);
  handler_ = nullptr;
  handler(std::move(batch));
}

}  // namespace vexa
