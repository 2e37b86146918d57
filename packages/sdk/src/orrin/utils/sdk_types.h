// Value types the SDK passes through from the application to its features.
#pragma once

#include <cstdint>

namespace kvs::utils {

// Video flags in the high 32 bits, the audio selector in the low 32 bits.
using ScreenShareFlags = uint64_t;

// Why the receiver refused a feature; passed on unchanged.
enum class DeniedReasonCode : int32_t {};

// Video source encoder: 0 hardware encoding, any other value software.
using EncodeMode = int32_t;
// Screen output: 0 HD mode, any other value HD mode off.
using OutputMode = int32_t;

}  // namespace kvs::utils
