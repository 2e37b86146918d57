// Registry of the transport's feature services, keyed by service id. Every
// call into a service goes through here, on the executor's Core unit.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <unordered_map>

#include "vexa/context/context.h"
#include "vexa/protocol/i_service.h"
#include "vexa/protocol/service_info.h"

namespace vexa {

class ServiceManager {
 public:
  // A second service with a registered id is refused; the first stays.
  void Add(std::shared_ptr<v1::IService> service);
  std::set<std::string> GetAllServices() const;
  // An all-empty descriptor for an unknown id.
  ServiceInfo GetServiceInfo(const std::string& id) const;
  // The partner of the service with id x, or the service whose partner is x.
  std::string GetPartnerId(const std::string& x) const;
  // The service's launch configuration; empty when it stays out.
  std::string Init(const std::string& serviceId, const std::string& sessionId, const v1::Context& context);
  bool Setup(const std::string& serviceId, const std::string& sessionId, const std::string& config);
  void Stop(const std::string& serviceId, const std::string& sessionId);
  void ShutdownAll();

 private:
  std::unordered_map<std::string, std::shared_ptr<v1::IService>> services_;
};

}  // namespace vexa
