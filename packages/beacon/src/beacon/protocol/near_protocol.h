// One payload format of the receivers' beacon vendor elements: which element
// it reads (OUI and OUI type), its cipher and its plaintext encoding.
#pragma once

#include <array>
#include <string>

#include "beacon/beacon_types.h"
#include "beacon/near_info.h"

namespace beacon {

using Oui = std::array<unsigned char, 3>;

inline constexpr Oui kOuiV1 = {0x11, 0x22, 0x33};
inline constexpr Oui kOuiV2 = {0xDE, 0xBD, 0x7A};

class INearProtocol {
 public:
  virtual ~INearProtocol() = default;
  virtual Oui GetOUI() const = 0;
  virtual unsigned char OUIType() const = 0;
  virtual std::string Name() const = 0;
  // Empty on failure.
  virtual bytes Encrypt(const bytes& plaintext) = 0;
  virtual bytes Decrypt(const bytes& payload) = 0;
  virtual bool Serialize(const NearInfo& info, bytes& out) = 0;
  virtual bool Deserialize(const bytes& plaintext, NearInfo& info) = 0;
};

}  // namespace beacon
