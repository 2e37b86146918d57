// The analytics package's log tag.
#pragma once

namespace tracking {

inline constexpr char kLogTag[] = "event_tracking";

}  // namespace tracking
