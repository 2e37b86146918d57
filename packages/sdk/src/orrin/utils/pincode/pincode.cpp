#include "orrin/utils/pincode/pincode.h"

#include "wispcode/pincode_v1.h"
#include "wispcode/pincode_v2.h"

namespace kvs::utils {

namespace {
constexpr uint16_t kSecondGenerationPort = 7382;
}  // namespace

AddressInfo ParsePinCode(const std::string& code) {
  if (wispcode::v1::CheckPinCode(code)) {
    const wispcode::PinAddress address = wispcode::v1::ParsePinCode(code);
    return {address.ip, address.port};
  }
  if (wispcode::v2::CheckPinCode(code)) return {wispcode::v2::ParsePinCode(code), kSecondGenerationPort};
  return {};
}

}  // namespace kvs::utils
