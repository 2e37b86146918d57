// The tag of the SDK's log lines: the SDK's name in double quotes.
#pragma once

namespace kvs {

inline constexpr char kLogTag[] = "\"Orrin\"";

}  // namespace kvs
