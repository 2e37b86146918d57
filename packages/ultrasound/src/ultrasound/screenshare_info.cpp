#include "ultrasound/screenshare_info.h"

#include <typeinfo>

#include "ultrasound/toolkit/toolkit.h"

namespace ultrasound {

ScreenshareInfo::ScreenshareInfo(std::vector<bool> bits) {
  if (bits.size() > 4) first_flag_ = bits[4];
  if (bits.size() > 5) second_flag_ = bits[5];
  std::vector<bool> code(bits.size() > 6 ? bits.begin() + 6 : bits.end(), bits.end());
  pin_ = BitsToPin(std::move(code));
}

ScreenshareInfo::ScreenshareInfo(bool first_flag, bool second_flag, std::string pin)
    : first_flag_(first_flag), second_flag_(second_flag), pin_(std::move(pin)) {}

std::vector<bool> ScreenshareInfo::ToBits() const {
  std::vector<bool> bits{false, false, false, false, first_flag_, second_flag_};
  std::vector<bool> code = PinToBits(pin_);
  bits.insert(bits.end(), code.begin(), code.end());
  return bits;
}

bool ScreenshareInfo::operator==(const IInfo& other) const {
  const auto& o = dynamic_cast<const ScreenshareInfo&>(other);
  return first_flag_ == o.first_flag_ && second_flag_ == o.second_flag_ && pin_ == o.pin_;
}

bool ScreenshareInfo::Filter(const std::vector<bool>& bits) {
  size_t n = bits.size();
  return (n == 36 || n == 38 || n == 46 || n == 48) && StartWith(bits, "0");
}

}  // namespace ultrasound
