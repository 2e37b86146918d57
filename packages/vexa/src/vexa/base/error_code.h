// Error codes of the transport, in the "vexa" error category. The numbers
// travel to the peer, so they never change.
#pragma once

#include <system_error>
#include <type_traits>

namespace vexa {

enum class Errc : int {
  kOk = 0,
  kHeartBeatLost = -1,
  kClosedNormally = -2,
  kTerminatedForcibly = -3,
  kRemoteVersionIncompatible = -4,
  kAuthKeyWrong = -5,
  kSignatureGenerationFailed = -6,
  kSocketConnectFailed = -7,
  kIllegalPacket = -8,
  kIllegalMessage = -9,
  kUnknownMessage = -10,
  kUnknownError = -11,
  kSocketConnectTimeout = -12,
  kEstablishTimeout = -13,
  kSessionNotFound = -14,
  kSignatureVerifyFailed = -15,
  kSafeModeUnsupported = -16,
  kSafeModeCodeTimeout = -17,
  kNoMainSession = -18,
  kNoSubsessionNumber = -19,
  kBadSubsessionToken = -20,
  kNoSubsessionToken = -21,
  kUnknownUdcPortId = -22,
  kNotEnoughHistory = -23,
  kDeniedByUser = -24,
  kUnsupportedAuthPolicy = -25,
  kSameIdConnect = -26,
  kNotImplemented = -27,
  kBrandAuthFailed = -28,
};

std::error_code make_error_code(Errc e);

}  // namespace vexa

namespace std {
template <>
struct is_error_code_enum<vexa::Errc> : true_type {};
}  // namespace std
