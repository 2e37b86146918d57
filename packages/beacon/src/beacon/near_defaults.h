// Default V1 key and V2 password of the near protocols: the values the panels
// are built with. The client reads them through beacon::Config; test panels
// include this header to encrypt as a panel does. Never logged.
#pragma once

namespace beacon {

inline constexpr char kDefaultV1Key[] = "Kv7rNq2Lb9Xe";       // 12 ASCII bytes, zero-padded to the AES key
inline constexpr char kDefaultV2Password[] = "Zt4mWc8Hs1Pa";  // 12 ASCII characters, hashed with SHA-512

}  // namespace beacon
