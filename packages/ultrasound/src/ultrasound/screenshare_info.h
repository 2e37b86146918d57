// The connect-code payload: a type marker, two flags and the connect code.
#pragma once

#include <string>
#include <vector>

#include "ultrasound/info.h"

namespace ultrasound {

class ScreenshareInfo : public IInfo {
 public:
  explicit ScreenshareInfo(std::vector<bool> bits);
  ScreenshareInfo(bool first_flag, bool second_flag, std::string pin);

  std::vector<bool> ToBits() const override;
  // Throws std::bad_cast when other is not a ScreenshareInfo.
  bool operator==(const IInfo& other) const override;

  static bool Filter(const std::vector<bool>& bits);

  bool first_flag_ = false;
  bool second_flag_ = false;
  std::string pin_;
};

}  // namespace ultrasound
