// Hand-built node chains for the node tests: a user's-end output node, the
// nodes under test and a line's-end output node whose output writes into an
// in-memory link that feeds the peer chain's line end.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "vexa_fixtures/node_links.h"
#include "vexa/data/pipe_node/i_pipe_node.h"
#include "vexa/data/pipe_node/linked_pipe_node.h"
#include "vexa/data/pipe_node/output_pipe_node.h"

namespace asio {
class io_context;
}

namespace pipe_node_test {

using Bytes = std::vector<uint8_t>;

struct Message {
  Bytes data;
  nlohmann::json meta;
};

// Records what reaches it; the next node of a chain under test, or its prior.
class Probe : public vexa::v1::LinkedPipeNode {
 public:
  std::string GetName() const override { return "Probe"; }
  bool IsBusy() const override { return busy; }
  void Pack(const Bytes& data, nlohmann::json&& meta) override { packed.push_back({data, std::move(meta)}); }
  void Unpack(Bytes&& data, nlohmann::json&& meta) override { unpacked.push_back({std::move(data), std::move(meta)}); }

  bool busy = false;
  std::vector<Message> packed;
  std::vector<Message> unpacked;
};


// Datagrams in flight between two line ends; can drop and reorder.
class MemLink {
 public:
  // Whether to drop the n-th datagram (0-based) handed to the link.
  std::function<bool(size_t n)> drop;
  // Swap every pair of neighbouring datagrams held back this way.
  bool reorder = false;

  void Push(Bytes data, nlohmann::json meta);
  // Delivers everything queued to target's Unpack; returns the count.
  size_t Deliver(vexa::v1::IPipeNode& target);

  size_t pushed() const { return pushed_; }
  std::deque<Message> queue;

 private:
  size_t pushed_ = 0;
  bool held_ = false;
  Message held_message_;
};

// One end of a chain pair: user's output, middle nodes, line's output.
struct Chain {
  std::shared_ptr<vexa::OutputPipeNode> user = std::make_shared<vexa::OutputPipeNode>();
  std::shared_ptr<vexa::OutputPipeNode> line = std::make_shared<vexa::OutputPipeNode>();
  std::vector<std::shared_ptr<vexa::v1::IPipeNode>> nodes;
  std::vector<Message> received;

  explicit Chain(std::vector<std::shared_ptr<vexa::v1::IPipeNode>> middle);
  Chain(const Chain&) = delete;
  Chain& operator=(const Chain&) = delete;
  ~Chain();
  void Send(const Bytes& data, nlohmann::json meta = nlohmann::json::object()) { user->Pack(data, std::move(meta)); }
};

// The line end of `from` writes into `link` and completes at once.
void ConnectToLink(Chain& from, MemLink& link);

// Deterministic bytes for message i of size n.
Bytes Pattern(size_t i, size_t n);

std::string Hex(const Bytes& data);

}  // namespace pipe_node_test
