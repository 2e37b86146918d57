#include "vexa/context/context.h"

#include "vexa/context/context_impl.h"

namespace vexa {
namespace v1 {

Context::Context() = default;
Context::Context(std::shared_ptr<ContextImpl> impl) : impl_(std::move(impl)) {}
Context::Context(const Context&) = default;
Context& Context::operator=(const Context&) = default;
Context::~Context() = default;

std::string Context::GetLocalUuid() const { return impl_ ? impl_->local_uuid : std::string(); }
std::string Context::GetLocalIp() const { return impl_ ? impl_->local_ip : std::string(); }
std::string Context::GetRemoteIp() const { return impl_ ? impl_->remote_ip : std::string(); }
std::string Context::GetHandshakeRemoteIp() const { return impl_ ? impl_->handshake_remote_ip : std::string(); }
ConnectPolicy Context::GetConnectPolicy() const { return impl_ ? impl_->connect_policy : ConnectPolicy{}; }
Cipher Context::GetCipher() const { return impl_ ? impl_->cipher : Cipher(); }
std::vector<std::string> Context::GetFeatures() const {
  return impl_ ? impl_->features : std::vector<std::string>();
}
nlohmann::json Context::GetLocalConfigInfo() const { return impl_ ? impl_->local_config_info : nlohmann::json(); }
nlohmann::json Context::GetRemoteConfigInfo() const {
  return impl_ ? impl_->remote_config_info : nlohmann::json();
}
std::shared_ptr<IUnifiedDataChannel> Context::GetUdc() const { return impl_ ? impl_->udc : nullptr; }

bool Context::CheckFeature(const std::string& name) const {
  if (!impl_) return false;
  for (const auto& feature : impl_->features) {
    if (feature == name) return true;
  }
  return false;
}

}  // namespace v1
}  // namespace vexa
