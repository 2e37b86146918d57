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
// The cast mode of a share; 1 is told apart from every other value.
using CastMode = int32_t;
// Aspect-ratio policy; 1 keeps the picture's aspect ratio.
using AspectRatioMode = int32_t;
// The high and low halves of ScreenShareFlags.
using VideoFlags = uint32_t;
using AudioFlags = uint32_t;

}  // namespace kvs::utils

namespace kvs::utils {

// The operation a verification code is asked for: 0 file sharing, 1 BYOD,
// 2 device control; any other value names no operation.
enum class CodeVerifyOpera : int32_t {
  kFileShare = 0,
  kBYOD = 1,
  kDeviceControl = 2,
};

}  // namespace kvs::utils

namespace kvs::utils {

// A file's transfer state, numbered as the file-transfer package numbers it:
// 0 waiting, 1 transferring, 2 MD5 checking, 3 succeeded.
enum class TransferState : int32_t {
  kWaiting = 0,
  kTransfering = 1,
  kMd5Checking = 2,
  kSucceed = 3,
};

}  // namespace kvs::utils
