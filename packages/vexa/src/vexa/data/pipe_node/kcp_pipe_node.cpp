#include "vexa/data/pipe_node/kcp_pipe_node.h"

#include <asio/io_context.hpp>
#include <asio/post.hpp>
#include <nlohmann/json.hpp>

#include "kvlog/log_fmt.h"
#include "vexa/modules/kcp/kcppp.h"

namespace vexa {
namespace v1 {

KcpPipeNode::KcpPipeNode(asio::io_context& io, uint32_t conv) : io_(io), kcp_(std::make_unique<Kcppp>(io, conv)) {
  kcp_->SetOutput(Guard([this](const std::vector<uint8_t>& datagram) {
    if (next_) next_->Pack(datagram, nlohmann::json::object());
  }));
  kcp_->SetReader(Guard([this](std::vector<uint8_t>&& bytes) {
    if (prior_) prior_->Unpack(std::move(bytes), nlohmann::json::object());
  }));
}

KcpPipeNode::~KcpPipeNode() {
  KVLOGI("VEXA", "KCP node closed");
  kcp_.reset();
}

bool KcpPipeNode::IsBusy() const {
  if (kcp_ && kcp_->IsBusy()) return true;
  return LinkedPipeNode::IsBusy();
}

void KcpPipeNode::Pack(const std::vector<uint8_t>& data, nlohmann::json&& /*meta*/) {
  if (kcp_) kcp_->Write(data);
}

void KcpPipeNode::Unpack(std::vector<uint8_t>&& data, nlohmann::json&& /*meta*/) {
  if (!kcp_) return;
  // The rest of the run is handled before the flush: one flush, and the
  // acknowledgements of the whole run packed together. Posted first: what
  // the reader starts may end this node.
  if (!flush_posted_) {
    flush_posted_ = true;
    asio::post(io_, Guard([this] {
      flush_posted_ = false;
      if (kcp_) kcp_->Flush();
    }));
  }
  kcp_->Feed(data);
}

}  // namespace v1
}  // namespace vexa
