// Shared state behind a service's Context, filled once by the session layer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "vexa/context/cipher.h"
#include "vexa/context/unified_data_channel.h"

namespace vexa {

// The session's connect policy number; the client uses 0.
enum ConnectPolicy : int32_t {};

struct ContextImpl {
  std::string local_uuid;
  std::string remote_uuid;
  std::string handshake_local_ip;
  std::string handshake_remote_ip;
  std::string local_ip;
  std::string remote_ip;
  ConnectPolicy connect_policy{};
  v1::Cipher cipher;
  std::vector<std::string> features;
  nlohmann::json local_config_info;
  nlohmann::json remote_config_info;
  std::shared_ptr<v1::IUnifiedDataChannel> udc;
};

}  // namespace vexa
