// Names the two event-notify services share.
#pragma once

namespace vexa {
namespace notify {

inline constexpr char kVersionName[] = "R.1.18.1-a84679";
// The only channel of a session without the feature "channel".
inline constexpr char kRemoteControlChannel[] = "RemoteControl";
inline constexpr char kChannelFeature[] = "channel";

}  // namespace notify
}  // namespace vexa
