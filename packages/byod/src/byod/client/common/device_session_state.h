// States of a device session.
#pragma once

#include <cstdint>

namespace vexa {
namespace byod {
namespace client {

enum class DeviceSessionState : int32_t {
  kRequest = 0,  // start request sent, reply awaited
  kStarted = 1,
  kStopped = 2,  // initial and final
};

}  // namespace client
}  // namespace byod
}  // namespace vexa
