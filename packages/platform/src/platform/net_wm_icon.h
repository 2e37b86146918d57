// Parser of the _NET_WM_ICON property: a sequence of entries, each a width, a
// height and width x height ARGB words. The property is written by other
// programs, so every count is checked against what is there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/window_list.h"

namespace platform {

// Sides above this are not taken as an icon.
constexpr uint32_t kMaxIconSide = 4096;

// The largest well-formed entry (first of equal ones); nullopt when none.
// An entry with a zero or absurd side is skipped when its pixels fit in the
// property; an entry that runs past the end ends the parse.
std::optional<IconBitmap> ParseNetWmIcon(const uint32_t* words, size_t count);

}  // namespace platform
