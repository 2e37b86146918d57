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
#include "vexa_fixtures/node_links.h"
#include "vexa/data/pipe_node/linked_pipe_node.h"

namespace fuzz_nodes {

class Sink : public vexa::v1::LinkedPipeNode {
 public:
  std::string GetName() const override { return "Sink"; }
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
};

using pipe_node_test::Link;
using pipe_node_test::Unlink;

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
