// Turns a receiver's published hotspot password back into clear text. The
// receivers scramble each clear byte as (byte XOR key byte) + 1.
#pragma once

#include <mutex>
#include <string>

namespace connection {

class MdnsDecrypt {
 public:
  // Decodes each input byte with the key byte at its position (0 past the
  // key's end); the result ends at the input's end or before the first zero
  // byte it decodes to.
  static std::string Decrypt(const std::string& text);

  // The key in use (kDefaultMdnsKey unless set); thread-safe.
  static std::string GetKey();
  static void SetKey(const std::string& key);
};

}  // namespace connection
