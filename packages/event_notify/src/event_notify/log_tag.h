// The tag of the event notification package's log lines.
#pragma once

namespace vexa::notify {

inline constexpr char kLogTag[] = "EVENT_NOTIFY";

}  // namespace vexa::notify
