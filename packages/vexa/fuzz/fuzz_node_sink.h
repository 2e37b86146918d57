// End node for the pipe node fuzzers: counts what reaches it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "fuzz_quiet_log.h"
#include "kvlog/log.h"
#include "vexa/data/pipe_node/i_pipe_node.h"

namespace fuzz_nodes {

class Sink : public vexa::v1::IPipeNode {
 public:
  std::string GetName() const override { return "Sink"; }
  void SetNext(std::shared_ptr<IPipeNode> next) override { next_ = std::move(next); }
  std::shared_ptr<IPipeNode> GetNext() const override { return next_; }
  void SetPrior(std::shared_ptr<IPipeNode> prior) override { prior_ = std::move(prior); }
  std::shared_ptr<IPipeNode> GetPrior() const override { return prior_; }
  bool IsBusy() const override { return false; }
  void Pack(const std::vector<uint8_t>& data, nlohmann::json&&) override {
    ++packed;
    packed_bytes += data.size();
  }
  void Unpack(std::vector<uint8_t>&& data, nlohmann::json&& meta) override {
    ++unpacked;
    unpacked_bytes += data.size();
    last_meta = std::move(meta);
  }

  size_t packed = 0;
  size_t packed_bytes = 0;
  size_t unpacked = 0;
  size_t unpacked_bytes = 0;
  nlohmann::json last_meta;

 private:
  std::shared_ptr<IPipeNode> next_;
  std::shared_ptr<IPipeNode> prior_;
};

inline void Link(const std::vector<std::shared_ptr<vexa::v1::IPipeNode>>& nodes) {
  for (size_t i = 0; i + 1 < nodes.size(); ++i) {
    nodes[i]->SetNext(nodes[i + 1]);
    nodes[i + 1]->SetPrior(nodes[i]);
  }
}

inline void Unlink(const std::vector<std::shared_ptr<vexa::v1::IPipeNode>>& nodes) {
  for (const auto& node : nodes) {
    node->SetNext(nullptr);
    node->SetPrior(nullptr);
  }
}

// Splits the input into records of a 2-byte big-endian length and its bytes.
template <typename F>
void ForEachRecord(const uint8_t* data, size_t size, F f) {
  size_t pos = 0;
  while (pos + 2 <= size) {
    const size_t length = (static_cast<size_t>(data[pos]) << 8) | data[pos + 1];
    pos += 2;
    const size_t take = length < size - pos ? length : size - pos;
    f(data + pos, take);
    pos += take;
  }
}

}  // namespace fuzz_nodes
