// A feature that runs inside transport sessions. The session layer calls it
// on the executor's Core unit: InitSession and SetupSession once per session
// it takes part in, Disconnect when that session ends, Shutdown once when the
// transport goes away.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "vexa/context/context.h"

namespace vexa {
namespace v1 {

class IService {
 public:
  virtual ~IService() = default;

  // Unique among the services of one transport.
  virtual std::string GetId() const = 0;
  // The id of the peer's service this one talks to.
  virtual std::string GetPartnerId() const = 0;
  virtual std::vector<std::string> GetFeatures() const = 0;
  virtual nlohmann::json GetConfigInfo() const = 0;
  // "R.<major>.<minor>.<patch>-<hash>".
  virtual std::string GetVersionName() const = 0;
  // The launch configuration for the peer, or empty to stay out of the session.
  virtual std::string InitSession(const std::string& sessionId, const Context& context) = 0;
  virtual bool SetupSession(const std::string& sessionId, const std::string& config) = 0;
  virtual void Disconnect(const std::string& sessionId) = 0;
  virtual void Shutdown() = 0;
};

}  // namespace v1
}  // namespace vexa
