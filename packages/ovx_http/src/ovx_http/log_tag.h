// The tag of the HTTP client's log lines.
#pragma once

namespace ovx_http {

inline constexpr char kLogTag[] = "ovx_http";

}  // namespace ovx_http
