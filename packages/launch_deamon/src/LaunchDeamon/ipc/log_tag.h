#pragma once

namespace launchdeamon {
inline constexpr const char* kIpcLogTag = "LaunchDeamon";
}  // namespace launchdeamon
