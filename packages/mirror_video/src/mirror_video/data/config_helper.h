// The mirror-video configuration object as advertised to the receiver
// (local) and as received from it (remote), and the two TCP preferences
// that the choice of pipeline reads from them.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace vexa {
namespace video {

class ConfigHelper {
 public:
  void SetLocalConfigInfo(const nlohmann::json& info) { local_ = info; }
  nlohmann::json GetLocalConfigInfo() const { return local_; }
  void SetRemoteConfigInfo(const nlohmann::json& info) { remote_ = info; }

  // Write the key into the local object; a null one becomes an object, any
  // other non-object raises the JSON type error.
  void SetTcpFirst(bool value) { Set("tcpFirst", value); }
  void SetTcpEnabled(bool value) { Set("tcpEnabled", value); }

  // True when either side says true; a value that is not a boolean raises
  // the JSON type error.
  bool IsTcpFirst() const { return Is("tcpFirst"); }
  bool IsTcpEnabled() const { return Is("tcpEnabled"); }

 private:
  void Set(const char* key, bool value);
  bool Is(const char* key) const;

  nlohmann::json local_;
  nlohmann::json remote_;
};

}  // namespace video
}  // namespace vexa
