#include "device_info/protocol/device_info_offer.h"

#include <cstdint>
#include <exception>
#include <map>
#include <utility>

#include "device_info/log_tag.h"
#include "kvlog/log_fmt.h"
#include "platform/json_integer.h"
#include "vexa/base/config.h"
#include "vexa/context/context.h"
#include "vexa/executor/executor.h"
#include "vexa/network/udc/i_unified_data_channel.h"
#include "vexa/network/udc/message_pipe.h"

namespace vexa {
namespace info {

class DeviceInfoOffer::DeviceInfoOfferImpl {
 public:
  struct Session {
    Properties remote;
    v1::Context context;
    std::unique_ptr<v1::MessagePipe> pipe;
  };

  DeviceInfoOfferImpl() {
    DeviceInfo local = GetDeviceInfo();
    if (v1::Config::GetSocketType() == 1) local.osName = "Transmitter";
    SetProperty("osName", local.osName);
    SetProperty("osVersion", local.osVersion);
    SetProperty("deviceName", local.deviceName);
    SetProperty("userName", local.userName);
    SetProperty("version", local.version);
    KVLOGI(kLogTag, "Device Info version: {}", kDeviceInfoVersion);
  }

  void SetProperty(const std::string& key, const std::string& value) {
    KVLOGI(kLogTag, "Set property ({}, {})", key, value);
    local_[key] = value;
    std::string mail;
    try {
      mail = nlohmann::json{{key, value}}.dump();
    } catch (const std::exception& e) {
      KVLOGE(kLogTag, "Json exception when SetProperty: {}", e.what());
      return;
    }
    for (auto& [id, session] : sessions_) {
      if (session.pipe) session.pipe->Send(mail);
    }
  }

  std::string InitSession(const std::string& id, const v1::Context& context) {
    const bool udc = context.CheckFeature("udc");
    nlohmann::json props = nlohmann::json::object();
    for (const auto& [key, value] : local_) props[key] = value;
    nlohmann::json config = udc ? nlohmann::json{{"properties", props}} : props;

    Session session;
    session.context = context;
    if (static_cast<int32_t>(context.GetConnectPolicy()) == 0) {
      if (auto channel = context.GetUdc()) session.pipe = channel->CreateMessagePipe(0);
      if (session.pipe && udc) config["messagePid"] = session.pipe->GetPid();
    }
    auto inserted = sessions_.emplace(id, std::move(session));
    if (inserted.second && inserted.first->second.pipe) ReceiveNext(id);

    try {
      return config.dump();
    } catch (const std::exception& e) {
      KVLOGE(kLogTag, "Json exception when InitConnection: {}", e.what());
      return {};
    }
  }

  bool SetupSession(const std::string& id, const std::string& config) {
    auto it = sessions_.find(id);
    if (it == sessions_.end()) {
      KVLOGE(kLogTag, "No session [{}] found when SetupConnection", id);
      return false;
    }
    it->second.remote = ParseJsonData(config);
    if (!it->second.pipe) {
      // Throws on a configuration that is not JSON; the transport catches it.
      const nlohmann::json remote = nlohmann::json::parse(config);
      uint32_t pid = 0;
      if (remote.is_object() && remote.contains("messagePid"))
        pid = platform::GetJsonInteger<uint32_t>(remote.at("messagePid"));
      if (auto channel = it->second.context.GetUdc()) it->second.pipe = channel->CreateMessagePipe(pid);
      if (it->second.pipe) ReceiveNext(id);
    }
    return true;
  }

  void HandleMail(const std::string& id, const std::string& text) {
    KVLOGI(kLogTag, "Receive message from {}", id);
    auto it = sessions_.find(id);
    if (it == sessions_.end()) return;
    for (const auto& [key, value] : ParseJsonData(text)) {
      KVLOGD(kLogTag, "Property ({}, {})", key, value);
      it->second.remote[key] = value;
    }
  }

  DeviceInfo GetRemoteDeviceInfo(const std::string& id) {
    DeviceInfo info;
    auto it = sessions_.find(id);
    if (it == sessions_.end()) return info;
    auto& remote = it->second.remote;
    info.osName = remote["osName"];
    info.osVersion = remote["osVersion"];
    info.deviceName = remote["deviceName"];
    info.userName = remote["userName"];
    info.version = remote["version"];
    return info;
  }

  Properties GetRemoteProperties(const std::string& id) const {
    auto it = sessions_.find(id);
    return it == sessions_.end() ? Properties{} : it->second.remote;
  }

  void Disconnect(const std::string& id) { sessions_.erase(id); }
  void Shutdown() { sessions_.clear(); }

  Properties local_;
  std::map<std::string, Session> sessions_;

 private:
  // One message at a time; the loop ends with the session (its pipe goes
  // with it) or on a pipe error.
  void ReceiveNext(const std::string& id) {
    auto it = sessions_.find(id);
    if (it == sessions_.end() || !it->second.pipe) return;
    it->second.pipe->Recv([this, id](const std::string& text, std::error_code ec) {
      if (ec) return;
      if (sessions_.count(id) == 0) return;
      HandleMail(id, text);
      ReceiveNext(id);
    });
  }
};

Properties DeviceInfoOffer::LocalProperties(const DeviceInfo& info, int socketType) {
  return {{"osName", socketType == 1 ? "Transmitter" : info.osName},
          {"osVersion", info.osVersion},
          {"deviceName", info.deviceName},
          {"userName", info.userName},
          {"version", info.version}};
}

DeviceInfoOffer::DeviceInfoOffer(std::shared_ptr<v1::Executor> executor) : executor_(std::move(executor)) {
  static const std::string kTask = __PRETTY_FUNCTION__;
  executor_->Exec(kTask, [this] { impl_ = std::make_unique<DeviceInfoOfferImpl>(); });
}

DeviceInfoOffer::~DeviceInfoOffer() {
  static const std::string kTask = __PRETTY_FUNCTION__;
  executor_->Exec(kTask, [this] { impl_.reset(); });
  executor_.reset();
}

void DeviceInfoOffer::SetProperty(const std::string& key, const std::string& value) {
  static const std::string kTask = __PRETTY_FUNCTION__;
  executor_->Exec(kTask, [&] {
    KVLOGI(kLogTag, "Set property: {} = {}", key, value);
    impl_->SetProperty(key, value);
  });
}

DeviceInfo DeviceInfoOffer::GetRemoteDeviceInfo(const std::string& sessionId) const {
  static const std::string kTask = __PRETTY_FUNCTION__;
  return executor_->Exec(kTask, [&] {
    KVLOGI(kLogTag, "Get remote device info: {}", sessionId);
    return impl_->GetRemoteDeviceInfo(sessionId);
  });
}

Properties DeviceInfoOffer::GetRemoteProperties(const std::string& sessionId) const {
  static const std::string kTask = __PRETTY_FUNCTION__;
  return executor_->Exec(kTask, [&] { return impl_->GetRemoteProperties(sessionId); });
}

Properties DeviceInfoOffer::GetLocalProperties() const {
  static const std::string kTask = __PRETTY_FUNCTION__;
  return executor_->Exec(kTask, [&] { return impl_->local_; });
}

void DeviceInfoOffer::HandleMail(const std::string& sessionId, const std::string& text) {
  static const std::string kTask = __PRETTY_FUNCTION__;
  executor_->Exec(kTask, [&] { impl_->HandleMail(sessionId, text); });
}

std::string DeviceInfoOffer::InitSession(const std::string& sessionId, const v1::Context& context) {
  return impl_->InitSession(sessionId, context);
}

bool DeviceInfoOffer::SetupSession(const std::string& sessionId, const std::string& config) {
  return impl_->SetupSession(sessionId, config);
}

void DeviceInfoOffer::Disconnect(const std::string& sessionId) { impl_->Disconnect(sessionId); }

void DeviceInfoOffer::Shutdown() { impl_->Shutdown(); }

}  // namespace info
}  // namespace vexa
