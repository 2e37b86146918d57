#include "vexa/protocol/service_manager.h"

#include <fmt/format.h>

#include "kvlog/log_fmt.h"

namespace vexa {

void ServiceManager::Add(std::shared_ptr<v1::IService> service) {
  if (!service) return;
  const std::string id = service->GetId();
  if (services_.count(id) != 0) {
    KVLOGE("VEXA", "Service {} exist", id);
    return;
  }
  const std::string version = service->GetVersionName();
  services_.emplace(id, std::move(service));
  KVLOGI("VEXA", "Add service {}, version = {}", id, version);
}

std::set<std::string> ServiceManager::GetAllServices() const {
  std::set<std::string> ids;
  for (const auto& entry : services_) ids.insert(entry.first);
  return ids;
}

ServiceInfo ServiceManager::GetServiceInfo(const std::string& id) const {
  ServiceInfo info;
  auto it = services_.find(id);
  if (it == services_.end()) return info;
  const auto& service = it->second;
  info.id = service->GetId();
  info.partnerId = service->GetPartnerId();
  info.versionName = service->GetVersionName();
  info.features = service->GetFeatures();
  info.configInfo = service->GetConfigInfo();
  return info;
}

std::string ServiceManager::GetPartnerId(const std::string& x) const {
  for (const auto& entry : services_) {
    const auto& service = entry.second;
    if (service->GetId() == x) return service->GetPartnerId();
    const std::string partner = service->GetPartnerId();
    if (partner == x) return service->GetId();
  }
  return {};
}

std::string ServiceManager::Init(const std::string& serviceId, const std::string& sessionId,
                                 const v1::Context& context) {
  auto it = services_.find(serviceId);
  if (it == services_.end()) {
    KVLOGW("VEXA", "Fail to init service {}, not found", serviceId);
    return {};
  }
  KVLOGI("VEXA", "Service {} init session {}, enabled features: {}", serviceId, sessionId,
         fmt::join(context.GetFeatures(), ", "));
  try {
    return it->second->InitSession(sessionId, context);
  } catch (const nlohmann::json::exception& e) {
    KVLOGE("VEXA", "Exception when InitSession, {}", e.what());
    return {};
  }
}

bool ServiceManager::Setup(const std::string& serviceId, const std::string& sessionId, const std::string& config) {
  auto it = services_.find(serviceId);
  if (it == services_.end()) {
    KVLOGW("VEXA", "Fail to setup service {}, not found", serviceId);
    return false;
  }
  KVLOGI("VEXA", "Service {} setup session {} with config {}", serviceId, sessionId, config);
  try {
    // Strict JSON: no comments.
    const auto parsed = nlohmann::json::parse(config, nullptr, true, false);
    const std::string text = parsed.is_null() ? nlohmann::json::object().dump() : config;
    if (it->second->SetupSession(sessionId, text)) {
      KVLOGI("VEXA", "Setup successfully service {}", serviceId);
      return true;
    }
    KVLOGW("VEXA", "Fail to setup service {}, error when setup", serviceId);
    return false;
  } catch (const nlohmann::json::exception& e) {
    KVLOGE("VEXA", "Exception when SetupSession, {}", e.what());
    return false;
  }
}

void ServiceManager::Stop(const std::string& serviceId, const std::string& sessionId) {
  auto it = services_.find(serviceId);
  if (it == services_.end()) {
    KVLOGW("VEXA", "Fail to stop service {}, not found", serviceId);
    return;
  }
  KVLOGI("VEXA", "Session {} stop service {}", sessionId, serviceId);
  it->second->Disconnect(sessionId);
}

void ServiceManager::ShutdownAll() {
  for (const auto& entry : services_) {
    KVLOGI("VEXA", "Shutdown service {} begin", entry.first);
    entry.second->Shutdown();
    KVLOGI("VEXA", "Shutdown service {} end", entry.first);
  }
}

}  // namespace vexa
