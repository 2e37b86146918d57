// What a feature service learns about its sub-session. Copies share one
// read-only state; a default context answers every question with an empty
// value.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "vexa/context/cipher.h"
#include "vexa/context/unified_data_channel.h"

namespace vexa {

struct ContextImpl;
enum ConnectPolicy : int32_t;

namespace v1 {

class Context {
 public:
  Context();
  explicit Context(std::shared_ptr<ContextImpl> impl);
  Context(const Context&);
  Context& operator=(const Context&);
  ~Context();

  std::string GetLocalUuid() const;
  std::string GetLocalIp() const;
  std::string GetRemoteIp() const;
  std::string GetHandshakeRemoteIp() const;
  ConnectPolicy GetConnectPolicy() const;
  Cipher GetCipher() const;
  std::vector<std::string> GetFeatures() const;
  nlohmann::json GetLocalConfigInfo() const;
  nlohmann::json GetRemoteConfigInfo() const;
  std::shared_ptr<IUnifiedDataChannel> GetUdc() const;
  // Exact match: same bytes and length.
  bool CheckFeature(const std::string& name) const;

 private:
  std::shared_ptr<ContextImpl> impl_;
};

}  // namespace v1
}  // namespace vexa
