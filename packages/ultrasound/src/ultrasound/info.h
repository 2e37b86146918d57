// Interface of decoded ultrasonic payloads.
#pragma once

#include <vector>

namespace ultrasound {

class IInfo {
 public:
  virtual ~IInfo() = default;
  virtual std::vector<bool> ToBits() const = 0;
  virtual bool operator==(const IInfo& other) const = 0;
};

}  // namespace ultrasound
