// Reliable delivery over a KCP conversation: packed bytes are written into
// the endpoint, whose datagrams go to the next node; received datagrams feed
// the endpoint, whose reassembled bytes go to the prior node. The datagrams
// of one run on the io_context share one flush, posted behind them.
#pragma once

#include <memory>

#include "vexa/data/pipe_node/linked_pipe_node.h"
#include "vexa/executor/life.h"

namespace asio {
class io_context;
}

namespace vexa {

class Kcppp;

namespace v1 {

class KcpPipeNode : public LinkedPipeNode, public Life {
 public:
  KcpPipeNode(asio::io_context& io, uint32_t conv);
  ~KcpPipeNode() override;

  std::string GetName() const override { return "KCP"; }
  bool IsBusy() const override;
  void Pack(const std::vector<uint8_t>& data, nlohmann::json&& meta) override;
  void Unpack(std::vector<uint8_t>&& data, nlohmann::json&& meta) override;

 private:
  asio::io_context& io_;
  std::unique_ptr<Kcppp> kcp_;
  bool flush_posted_ = false;
};

}  // namespace v1
}  // namespace vexa
