// Appends an event's text (as ToString gives it) to a buffer, for callers
// that build a longer line without an intermediate string.
#pragma once

#include <fmt/format.h>

#include "remote_input/common/data/input_event.h"

namespace vexa {
namespace ril {

void AppendTo(fmt::memory_buffer& out, const MouseEvent& event);
void AppendTo(fmt::memory_buffer& out, const WheelEvent& event);
void AppendTo(fmt::memory_buffer& out, const TouchEvent& event);
void AppendTo(fmt::memory_buffer& out, const KeyboardEvent& event);
void AppendTo(fmt::memory_buffer& out, const PenEvent& event);

}  // namespace ril
}  // namespace vexa
