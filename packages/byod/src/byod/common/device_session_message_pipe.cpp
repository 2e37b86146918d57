#include "byod/common/device_session_message_pipe.h"

#include <algorithm>
#include <exception>
#include <utility>

#include <nlohmann/json.hpp>

#include "byod/common/control_message_keys.h"
#include "byod/common/device_session_message_pipe_adapter.h"
#include "byod/common/device_session_message_pipe_adapter_manager.h"
#include "byod/log_tag.h"
#include "kvlog/log_fmt.h"
#include "vexa/executor/life.h"
#include "vexa/network/udc/control_pipe.h"

namespace vexa {
namespace byod {

namespace {


IDeviceSessionMessagePipe::Handler Guarded(vexa::v1::Life* owner, IDeviceSessionMessagePipe::Handler handler) {
  if (!owner) return handler;
  return owner->Guard(std::move(handler));
}

}  // namespace

DeviceSessionMessagePipe::DeviceSessionMessagePipe(std::shared_ptr<vexa::v1::ControlPipe> pipe)
    : pipe_(std::move(pipe)) {}

uint32_t DeviceSessionMessagePipe::GetPid() const { return pipe_->GetPid(); }

void DeviceSessionMessagePipe::Register(MessageId id, vexa::v1::Life* owner, Handler handler) {
  pipe_->Register(id, Guarded(owner, std::move(handler)));
}

void DeviceSessionMessagePipe::Send(MessageId id, const nlohmann::json& content) { pipe_->Send(id, content); }

DeviceSessionMessagePipeAdapter::DeviceSessionMessagePipeAdapter(std::shared_ptr<vexa::v1::ControlPipe> pipe,
                                                                 DeviceId deviceId)
    : pipe_(std::move(pipe)), device_id_(deviceId) {}

uint32_t DeviceSessionMessagePipeAdapter::GetPid() const { return pipe_->GetPid(); }

void DeviceSessionMessagePipeAdapter::Register(MessageId id, vexa::v1::Life* owner, Handler handler) {
  handlers_[id] = Guarded(owner, std::move(handler));
}

void DeviceSessionMessagePipeAdapter::Send(MessageId id, const nlohmann::json& content) {
  nlohmann::json copy = content.is_object() ? content : nlohmann::json::object();
  copy[keys::kDeviceId] = device_id_;
  pipe_->Send(id, copy);
}

void DeviceSessionMessagePipeAdapter::OnMessage(MessageId id, const nlohmann::json& content) {
  try {
    if (content.at(keys::kDeviceId).get<DeviceId>() != device_id_) return;
    auto it = handlers_.find(id);
    if (it == handlers_.end()) return;
    // A copy: the handler may register again and replace itself.
    Handler handler = it->second;
    handler(content);
  } catch (const std::exception& e) {
    // Replacing broken bytes keeps the log line from throwing again.
    KVLOGE(kLogTag, "bad message content {}, {}",
           content.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), e.what());
  }
}

std::shared_ptr<DeviceSessionMessagePipeAdapter> DeviceSessionMessagePipeAdapterManager::Create(
    std::shared_ptr<vexa::v1::ControlPipe> pipe, DeviceId deviceId) {
  auto adapter = std::make_shared<DeviceSessionMessagePipeAdapter>(std::move(pipe), deviceId);
  adapters_.push_back(adapter);
  return adapter;
}

void DeviceSessionMessagePipeAdapterManager::Remove(const std::shared_ptr<DeviceSessionMessagePipeAdapter>& adapter) {
  adapters_.erase(std::remove(adapters_.begin(), adapters_.end(), adapter), adapters_.end());
}

void DeviceSessionMessagePipeAdapterManager::OnMessage(MessageId id, const nlohmann::json& content) {
  const auto snapshot = adapters_;
  for (const auto& adapter : snapshot) adapter->OnMessage(id, content);
}

}  // namespace byod
}  // namespace vexa
