#include "connection/discover/mdns_discover/mdns_decrypt.h"

#include "connection/discover/mdns_discover/mdns_key_default.h"

namespace connection {

namespace {

struct KeySetting {
  std::mutex mutex;
  std::string key = kDefaultMdnsKey;
};

KeySetting& Setting() {
  static KeySetting setting;
  return setting;
}

}  // namespace

std::string MdnsDecrypt::GetKey() {
  KeySetting& s = Setting();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.key;
}

void MdnsDecrypt::SetKey(const std::string& key) {
  KeySetting& s = Setting();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.key = key;
}

std::string MdnsDecrypt::Decrypt(const std::string& text) {
  const std::string key = GetKey();
  std::string out;
  out.reserve(text.size());
  // Only the input's own length counts: a short input must not pick up the
  // key's remaining characters.
  for (size_t i = 0; i < text.size(); ++i) {
    const auto t = static_cast<unsigned char>(static_cast<unsigned char>(text[i]) - 1u);
    const auto k = i < key.size() ? static_cast<unsigned char>(key[i]) : static_cast<unsigned char>(0);
    const auto clear = static_cast<unsigned char>(t ^ k);
    if (clear == 0) break;
    out.push_back(static_cast<char>(clear));
  }
  return out;
}

}  // namespace connection
