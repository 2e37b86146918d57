// Result codes of device-control operations and the callbacks that take them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace vexa {
namespace v1 {
class BasePipe;
}

namespace ctrl {

// The panel's "errorCode", passed on without interpretation.
using ErrorCode = int32_t;

// Made by the client itself: the panel does not offer the command.
constexpr ErrorCode kErrorFeatureUnsupported = -10002;
// Made by the client itself: the answer could not be read or not be asked for.
constexpr ErrorCode kErrorInvalidReply = -10255;

using SetReply = std::function<void(ErrorCode)>;

// Opens a new data pipe towards the panel; null when none could be made.
using DataPipeCreator = std::function<std::unique_ptr<v1::BasePipe>()>;

}  // namespace ctrl
}  // namespace vexa
