#include "vexa_fixtures/pipe_node_test_util.h"

#include <cstdio>

namespace pipe_node_test {

void MemLink::Push(Bytes data, nlohmann::json meta) {
  const size_t n = pushed_++;
  if (drop && drop(n)) return;
  if (!reorder) {
    queue.push_back({std::move(data), std::move(meta)});
    return;
  }
  if (!held_) {
    held_message_ = {std::move(data), std::move(meta)};
    held_ = true;
    return;
  }
  queue.push_back({std::move(data), std::move(meta)});
  queue.push_back(std::move(held_message_));
  held_ = false;
}

size_t MemLink::Deliver(vexa::v1::IPipeNode& target) {
  if (held_) {
    queue.push_back(std::move(held_message_));
    held_ = false;
  }
  size_t count = 0;
  while (!queue.empty()) {
    Message m = std::move(queue.front());
    queue.pop_front();
    target.Unpack(std::move(m.data), std::move(m.meta));
    ++count;
  }
  return count;
}

Chain::Chain(std::vector<std::shared_ptr<vexa::v1::IPipeNode>> middle) {
  nodes.push_back(user);
  for (auto& node : middle) nodes.push_back(std::move(node));
  nodes.push_back(line);
  Link(nodes);
  user->SetOutput([this](const Bytes& data, const nlohmann::json& meta, vexa::OutputPipeNode::Done done) {
    received.push_back({data, meta});
    done();
  });
}

Chain::~Chain() { Unlink(nodes); }

void ConnectToLink(Chain& from, MemLink& link) {
  from.line->SetOutput([&link](const Bytes& data, const nlohmann::json& meta, vexa::OutputPipeNode::Done done) {
    link.Push(data, meta);
    done();
  });
}

Bytes Pattern(size_t i, size_t n) {
  Bytes out(n);
  uint32_t x = static_cast<uint32_t>(i * 2654435761u + n * 40503u + 1u);
  for (auto& b : out) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    b = static_cast<uint8_t>(x);
  }
  return out;
}

std::string Hex(const Bytes& data) {
  std::string out;
  char buf[4];
  for (size_t i = 0; i < data.size(); ++i) {
    std::snprintf(buf, sizeof buf, i ? " %02X" : "%02X", data[i]);
    out += buf;
  }
  return out;
}

}  // namespace pipe_node_test
