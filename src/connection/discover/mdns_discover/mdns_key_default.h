// The default key that receivers scramble their published hotspot password
// with. The client reads it through connection::MdnsDecrypt; test receivers
// include this header to scramble as a receiver does. Never logged.
#pragma once

namespace connection {

inline constexpr char kDefaultMdnsKey[] = "Zq5Hv2Rk8Wm3Tx7";  // 15 printable ASCII characters

}  // namespace connection
