#include "ble_sdk/protocol/base64.h"

#include "vexa/base/base64.h"

namespace ble {

std::string Base64Encode(const std::vector<uint8_t>& data, bool pad) {
  std::string out = vexa::base64::Encode(data);
  if (!pad) {
    while (!out.empty() && out.back() == '=') out.pop_back();
  }
  return out;
}

std::vector<uint8_t> Base64Decode(const std::string& text) {
  // Names carry the text without its padding.
  std::string padded = text;
  if (padded.size() % 4 != 0) padded.append(4 - padded.size() % 4, '=');
  std::vector<uint8_t> out;
  vexa::base64::Decode(padded, out);
  return out;
}

}  // namespace ble
