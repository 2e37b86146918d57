#include "vexa/network/station/port_proxy.h"

#include <cstddef>

#include <asio/io_context.hpp>
#include <asio/post.hpp>

#include <utility>

#include "kvlog/log_fmt.h"
#include "vexa/network/station/port.h"
#include "vexa/network/station/station.h"

namespace vexa {

namespace {
constexpr const char* kTag = "VEXA";
}

PortProxy::PortProxy(asio::io_context& io, std::shared_ptr<Port> port)
    : executor_(v1::Executor::Current()), io_(io), port_(std::move(port)) {
  executor_->Io("vexa::PortProxy::PortProxy(asio::io_context&, std::shared_ptr<vexa::Port>)",
                [this] { pid_ = port_->GetPid(); });
}

PortProxy::~PortProxy() {
  KVLOGI(kTag, "PortProxy {} closed", pid_);
  executor_->Io("vexa::PortProxy::~PortProxy()", [this] {
    // The station may go with the last reference taken here; that is fine on Io.
    if (auto station = station_.lock()) station->RemovePort(pid_);
    port_.reset();
  });
}

v1::Requirement PortProxy::GetRequirement() const {
  v1::Requirement requirement;
  executor_->Io("vexa::PortProxy::GetRequirement()", [&] { requirement = port_->GetRequirement(); });
  return requirement;
}

void PortProxy::SetConsigner(const std::string& consigner) {
  executor_->Io("vexa::PortProxy::SetConsigner(const std::string&)", [&] { port_->SetConsigner(consigner); });
}

void PortProxy::SetConsignee(const std::string& consignee) {
  executor_->Io("vexa::PortProxy::SetConsignee(const std::string&)", [&] { port_->SetConsignee(consignee); });
}

void PortProxy::Send(const std::vector<uint8_t>& data, v1::Life* life, SendHandler done) {
  auto guarded = life->Guard(std::move(done));
  std::function<void(bool)> completion = [io = &io_, guarded](bool ok) {
    asio::post(*io, [guarded, ok]() mutable { guarded(ok); });
  };
  auto copy = std::make_shared<std::vector<uint8_t>>(data);
  executor_->Io("vexa::PortProxy::Send(const std::vector<uint8_t>&, vexa::v1::Life*, SendHandler)",
                [&] { port_->Send(copy, completion); });
}

void PortProxy::Recv(v1::Life* life, RecvHandler handler) {
  auto guarded = life->Guard(std::move(handler));
  std::function<void(std::vector<std::vector<uint8_t>>&&)> wrapped =
      [io = &io_, guarded](std::vector<std::vector<uint8_t>>&& batch) {
        asio::post(*io, [guarded, copy = std::vector<std::vector<uint8_t>>(batch)]() mutable {
          guarded(std::move(copy));
        });
      };
  executor_->Io("vexa::PortProxy::Recv(vexa::v1::Life*, RecvHandler)", [&] { port_->Recv(wrapped); });
}

}  // namespace vexa
