// Reliable delivery over a KCP conversation: packed bytes are written into
// the endpoint, whose datagrams go to the next node; received datagrams feed
// the endpoint, whose reassembled bytes go to the prior node.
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
  std::unique_ptr<Kcppp> kcp_;
};

}  // namespace v1
}  // namespace vexa
