#include "ble_sdk/protocol/base64.h"

#include <crypto++/base64.h>
#include <crypto++/filters.h>

namespace ble {

std::string Base64Encode(const std::vector<uint8_t>& data, bool pad) {
  std::string out;
  CryptoPP::Base64Encoder encoder(new CryptoPP::StringSink(out), false);
  encoder.Put(data.data(), data.size());
  encoder.MessageEnd();
  if (!pad) {
    while (!out.empty() && out.back() == '=') out.pop_back();
  }
  return out;
}

std::vector<uint8_t> Base64Decode(const std::string& text) {
  std::string out;
  CryptoPP::Base64Decoder decoder(new CryptoPP::StringSink(out));
  decoder.Put(reinterpret_cast<const CryptoPP::byte*>(text.data()), text.size());
  decoder.MessageEnd();
  return std::vector<uint8_t>(out.begin(), out.end());
}

}  // namespace ble
