#include "vexa/network/station/traversal_proxy.h"

#include <utility>

namespace vexa {

std::unique_ptr<TraversalProxy> TraversalProxy::Create(std::unique_ptr<v1::ITraversal> traversal,
                                                       std::shared_ptr<bool> connected) {
  if (!traversal) return nullptr;
  return std::make_unique<TraversalProxy>(std::move(traversal), std::move(connected));
}

TraversalProxy::TraversalProxy(std::unique_ptr<v1::ITraversal> traversal, std::shared_ptr<bool> connected)
    : traversal_(std::move(traversal)), connected_(std::move(connected)) {}

TraversalProxy::~TraversalProxy() = default;

void TraversalProxy::SetPort(uint16_t local, uint16_t remote) {
  remote_port_ = remote;
  traversal_->SetPort(local, remote);
}

void TraversalProxy::Startup(asio::io_context& io, std::function<void(const std::vector<uint8_t>&)> output) {
  traversal_->Startup(io, std::move(output));
}

bool TraversalProxy::Check(const std::vector<uint8_t>& bytes) {
  if (remote_port_ != 0 && connected_) *connected_ = true;
  const bool own = traversal_->Check(bytes);
  if (own && connected_) *connected_ = true;
  return own;
}

}  // namespace vexa
