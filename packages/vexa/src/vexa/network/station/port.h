// Station-side endpoint of one pid: its requirement, consigner and consignee,
// the output towards the station and the queue of received messages. Used
// only on the Io thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kvlog/log.h"
#include "vexa/executor/life.h"
#include "vexa/network/channel/packet_batch.h"
#include "vexa/network/line/requirement.h"

namespace vexa {

class Port : public v1::Life, public kvlog::Throttler<3> {
 public:
  using Output = std::function<void(uint32_t, std::shared_ptr<std::vector<uint8_t>>, std::function<void(bool)>)>;
  using BatchOutput = std::function<void(uint32_t, PacketBatch&&, std::function<void(bool)>)>;
  using Batch = std::vector<std::vector<uint8_t>>;
  // More waiting messages than this log the piling-up warning.
  static constexpr size_t kPileUpThreshold = 50;

  Port(uint32_t pid, v1::Requirement requirement);
  ~Port() override;

  uint32_t GetPid() const { return pid_; }
  v1::Requirement GetRequirement() const { return requirement_; }
  void SetConsigner(const std::string& consigner);
  void SetConsignee(const std::string& consignee);
  std::string GetConsigner() const { return consigner_; }
  std::string GetConsignee() const { return consignee_; }

  // Guarded by life; a null life never dies.
  void SetOutput(v1::Life* life, Output output);
  // Guarded by life; without it SendBatch sends each buffer through the output.
  void SetBatchOutput(v1::Life* life, BatchOutput output);
  // Without an output the data is dropped and done never runs; an empty done
  // asks for no completion.
  void Send(std::shared_ptr<std::vector<uint8_t>> data, std::function<void(bool)> done);
  // Send for a done that needs no guard of this port: one that goes quiet by
  // itself once its sender is gone, or one that does nothing.
  void SendGuarded(std::shared_ptr<std::vector<uint8_t>> data, std::function<void(bool)> done);
  // Send for every payload, in order; done runs once, after the last.
  void SendBatch(PacketBatch&& batch, std::function<void(bool)> done);
  // One-shot: replaces an armed handler and delivers what waits.
  void Recv(std::function<void(Batch&&)> handler);
  // Moves the bytes out of data into the queue.
  void Input(std::shared_ptr<std::vector<uint8_t>> data);

 private:
  void RecvCallback();

  const uint32_t pid_;
  const v1::Requirement requirement_;
  std::string consigner_;
  std::string consignee_;
  Output output_;
  BatchOutput batch_output_;
  Batch queue_;
  std::function<void(Batch&&)> handler_;
};

}  // namespace vexa
