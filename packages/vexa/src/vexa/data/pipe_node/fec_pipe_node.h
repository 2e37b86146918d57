// Reed-Solomon protection of a pipe's packets in groups of five. Packing
// feeds the encoder; unpacking feeds the decoder and, on a receiving chain,
// asks the sender for the k that the measured "lossrate" calls for.
#pragma once

#include <cstdint>
#include <memory>

#include <nlohmann/json.hpp>

#include "kvlog/log.h"
#include "vexa/data/pipe_node/error_throttle.h"
#include "vexa/data/pipe_node/linked_pipe_node.h"

namespace vexa {

class FecEncoder;
class FecDecoder;

namespace v1 {

class FecPipeNode : public LinkedPipeNode, public kvlog::Throttler<3> {
 public:
  FecPipeNode();
  ~FecPipeNode() override;

  // Data packets per group wanted for a loss rate.
  static uint8_t GetDesiredK(double lossrate);

  std::string GetName() const override { return "FEC"; }
  void Pack(const std::vector<uint8_t>& data, nlohmann::json&& meta) override;
  void Unpack(std::vector<uint8_t>&& data, nlohmann::json&& meta) override;

 private:
  std::unique_ptr<FecEncoder> encoder_;
  std::unique_ptr<FecDecoder> decoder_;
  nlohmann::json pack_meta_;
  nlohmann::json unpack_meta_;
  ErrorThrottle parse_log_;
};

// Writes the running number of every FEC packet into the meta "seq".
class FecSequencePipeNode : public LinkedPipeNode {
 public:
  FecSequencePipeNode();

  std::string GetName() const override { return "FEC sequence"; }
  void Pack(const std::vector<uint8_t>& data, nlohmann::json&& meta) override;
  void Unpack(std::vector<uint8_t>&& data, nlohmann::json&& meta) override;

 private:
  bool SetSeq(const std::vector<uint8_t>& data, nlohmann::json& meta);

  ErrorThrottle parse_log_;
};

// Share of missing "seq" numbers over the last thousand, written into the
// meta "lossrate" of every received message.
class LossrateEvaluatorPipeNode : public LinkedPipeNode {
 public:
  static constexpr size_t kBuckets = 101;

  LossrateEvaluatorPipeNode();

  std::string GetName() const override { return "Lossrate evaluator"; }
  void Pack(const std::vector<uint8_t>& data, nlohmann::json&& meta) override;
  void Unpack(std::vector<uint8_t>&& data, nlohmann::json&& meta) override;

  double GetLossrate() const { return lossrate_; }

 private:
  uint16_t buckets_[kBuckets] = {};
  uint16_t current_ = 0;
  double lossrate_ = 0;
};

}  // namespace v1
}  // namespace vexa
