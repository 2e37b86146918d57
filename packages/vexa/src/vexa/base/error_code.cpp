#include "vexa/base/error_code.h"

#include <string>

namespace vexa {
namespace {

class VexaErrorCategory : public std::error_category {
 public:
  constexpr VexaErrorCategory() = default;
  ~VexaErrorCategory() override = default;

  const char* name() const noexcept override { return "vexa"; }

  std::string message(int value) const override {
    switch (static_cast<Errc>(value)) {
      case Errc::kOk: return std::string("Ok");
      case Errc::kHeartBeatLost: return std::string("Heart beat is lost");
      case Errc::kClosedNormally: return std::string("Network connection is closed normally");
      case Errc::kTerminatedForcibly: return std::string("Network connection is terminated forcely");
      case Errc::kRemoteVersionIncompatible: return std::string("Remote version is not compatible");
      case Errc::kAuthKeyWrong: return std::string("Auth key is wrong");
      case Errc::kSignatureGenerationFailed: return std::string("Fail to generate crypto signature");
      case Errc::kSocketConnectFailed: return std::string("Fail to connect socket");
      case Errc::kIllegalPacket: return std::string("Receive illegal packet which is unable to decode");
      case Errc::kIllegalMessage: return std::string("Receive illegal message which is unable to parse");
      case Errc::kUnknownMessage: return std::string("Unknown message which is unable to handle");
      case Errc::kUnknownError: return std::string("Unknown error");
      case Errc::kSocketConnectTimeout: return std::string("Socket connect timeout");
      case Errc::kEstablishTimeout: return std::string("Timeout when receive establish message");
      case Errc::kSessionNotFound: return std::string("Specified session is not found");
      case Errc::kSignatureVerifyFailed: return std::string("Fail to verify signature");
      case Errc::kSafeModeUnsupported: return std::string("Remote do not support safe mode");
      case Errc::kSafeModeCodeTimeout: return std::string("Timeout when request safe mode code");
      case Errc::kNoMainSession: return std::string("No main session found");
      case Errc::kNoSubsessionNumber: return std::string("No subsession number found in session id");
      case Errc::kBadSubsessionToken: return std::string("Bad subsession token");
      case Errc::kNoSubsessionToken: return std::string("No subsession token found");
      case Errc::kUnknownUdcPortId: return std::string("Unknown unified data channel port id");
      case Errc::kNotEnoughHistory: return std::string("No enough history data to resend when reconnect");
      case Errc::kDeniedByUser: return std::string("Connection is denied by user");
      case Errc::kUnsupportedAuthPolicy: return std::string("Unsupported authentication policy");
      case Errc::kSameIdConnect: return std::string("Same id connect");
      case Errc::kNotImplemented: return std::string("Not implemented");
      case Errc::kBrandAuthFailed: return std::string("Brand Auth Failed");
    }
    return std::string("Unrecognized error");
  }
};

// Constant-initialised, so it is usable from other static initialisers.
const VexaErrorCategory vexa_error_category;

}  // namespace

std::error_code make_error_code(Errc e) { return std::error_code(static_cast<int>(e), vexa_error_category); }

}  // namespace vexa
