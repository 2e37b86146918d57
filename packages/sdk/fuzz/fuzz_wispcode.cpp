// Arbitrary bytes as a connect code through both codec generations and the
// SDK's pin-code parser. A first-generation result carries a receiver port,
// a second-generation result is a private address.
#include <cstdint>
#include <string>

#include "orrin/utils/pincode/pincode.h"
#include "wispcode/pin_common.h"
#include "wispcode/pin_handler.h"
#include "wispcode/pincode_v1.h"
#include "wispcode/pincode_v2.h"

namespace {

bool IsPrivate(const std::string& ip) {
  uint32_t a = 0;
  if (!wispcode::Ipv4StrToU32(ip, &a)) return false;
  return (a >> 24) == 10 || (a >> 20) == (0xAC100000u >> 20) || (a >> 16) == (0xC0A80000u >> 16);
}

void Require(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string code(reinterpret_cast<const char*>(data), size);

  const bool v1_ok = wispcode::v1::CheckPinCode(code);
  const wispcode::PinAddress first = wispcode::v1::ParsePinCode(code);
  Require(v1_ok == !first.ip.empty());
  if (v1_ok) {
    Require(first.port >= 7382 && first.port <= 7385);
    uint32_t a = 0;
    Require(wispcode::Ipv4StrToU32(first.ip, &a));
  } else {
    Require(first.port == 0);
  }
  // Unchecked decoding of any six or eight characters stays in bounds too.
  const wispcode::PinAddress unchecked6 = wispcode::Pin6Handler().ParsePin(code);
  const wispcode::PinAddress unchecked8 = wispcode::Pin8Handler().ParsePin(code);
  Require(unchecked6.ip.empty() || (unchecked6.port >= 7382 && unchecked6.port <= 7385));
  Require(unchecked8.ip.empty() || (unchecked8.port >= 7382 && unchecked8.port <= 7385));

  const bool v2_ok = wispcode::v2::CheckPinCode(code);
  const std::string second = wispcode::v2::ParsePinCode(code);
  Require(v2_ok == !second.empty());
  if (v2_ok) Require(IsPrivate(second));
  Require(!(v1_ok && v2_ok));  // the code sets do not meet

  const kvs::utils::AddressInfo info = kvs::utils::ParsePinCode(code);
  if (v1_ok) {
    Require(info.ip == first.ip && info.port == first.port);
  } else if (v2_ok) {
    Require(info.ip == second && info.port == 7382);
  } else {
    Require(info.ip.empty() && info.port == 0);
  }

  // Table lookups: whatever has an index maps back to the same text.
  const wispcode::v2::AlphaCodeTable letters(true);
  const int index = letters.IndexOf(code);
  if (index >= 0) Require(letters.At(index) == code);
  return 0;
}
