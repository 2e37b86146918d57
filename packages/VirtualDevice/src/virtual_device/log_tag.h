// Tag of every line the virtual devices write: the package name in quotes.
#pragma once

namespace virtual_device {

inline constexpr char kLogTag[] = "\"VirtualDevice\"";

}  // namespace virtual_device
