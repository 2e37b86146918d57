// A presentation protocol spoken with the panel: builds outgoing messages and
// reads the action code out of incoming ones.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ppt {

class IProtocol {
 public:
  virtual ~IProtocol() = default;
  // The action code of one message; 0 when nothing was recognised.
  virtual uint32_t ParseData(const uint8_t* data, uint32_t length) = 0;
  // The complete message for a kind (X5) or mode (X3).
  virtual std::vector<uint8_t> GenerateData(uint32_t kind) = 0;
  virtual void Reset() = 0;

  // The client uuid every protocol puts into its messages; empty until set.
  static void SetUUID(const std::string& uuid);
  static std::string UUID();
};

}  // namespace ppt
