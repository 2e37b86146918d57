#include "ovx_http/error_code.h"

#include <fmt/format.h>

namespace ovx_http {
namespace {

constexpr int kCurlCodeCount = 99;

// Indexed by the libcurl code.
constexpr int kCurlCodeTable[kCurlCodeCount] = {
    kOk,                   // 0 CURLE_OK
    kUnsupportedProtocol,  // 1 CURLE_UNSUPPORTED_PROTOCOL
    kInitFailed,           // 2 CURLE_FAILED_INIT
    kUnknown,              // 3 CURLE_URL_MALFORMAT
    kUnknown,              // 4 CURLE_NOT_BUILT_IN
    kProxyError,           // 5 CURLE_COULDNT_RESOLVE_PROXY
    kResolveHostFailed,    // 6 CURLE_COULDNT_RESOLVE_HOST
    kConnectFailed,        // 7 CURLE_COULDNT_CONNECT
    kWeirdServerReply,     // 8 CURLE_WEIRD_SERVER_REPLY
    kUnknown,              // 9
    kUnknown,              // 10
    kUnknown,              // 11
    kUnknown,              // 12
    kUnknown,              // 13
    kUnknown,              // 14
    kUnknown,              // 15
    kHttp2Error,           // 16 CURLE_HTTP2
    kUnknown,              // 17
    kPartialReply,         // 18 CURLE_PARTIAL_FILE
    kUnknown,              // 19
    kUnknown,              // 20
    kUnknown,              // 21
    kHttpReturnedError,    // 22 CURLE_HTTP_RETURNED_ERROR
    kWriteError,           // 23 CURLE_WRITE_ERROR
    kUnknown,              // 24
    kUnknown,              // 25
    kReadError,            // 26 CURLE_READ_ERROR
    kOutOfMemory,          // 27 CURLE_OUT_OF_MEMORY
    kTimeout,              // 28 CURLE_OPERATION_TIMEDOUT
    kUnknown,              // 29
    kUnknown,              // 30
    kUnknown,              // 31
    kUnknown,              // 32
    kRangeError,           // 33 CURLE_RANGE_ERROR
    kUnknown,              // 34
    kSslConnectError,      // 35 CURLE_SSL_CONNECT_ERROR
    kUnknown,              // 36
    kUnknown,              // 37
    kUnknown,              // 38
    kUnknown,              // 39
    kUnknown,              // 40
    kUnknown,              // 41
    kAborted,              // 42 CURLE_ABORTED_BY_CALLBACK
    kUnknown,              // 43
    kUnknown,              // 44
    kUnknown,              // 45
    kUnknown,              // 46
    kTooManyRedirects,     // 47 CURLE_TOO_MANY_REDIRECTS
    kUnknown,              // 48
    kUnknown,              // 49
    kUnknown,              // 50
    kUnknown,              // 51
    kPartialReply,         // 52 CURLE_GOT_NOTHING
    kSslError,             // 53 CURLE_SSL_ENGINE_NOTFOUND
    kSslError,             // 54 CURLE_SSL_ENGINE_SETFAILED
    kSendError,            // 55 CURLE_SEND_ERROR
    kRecvError,            // 56 CURLE_RECV_ERROR
    kUnknown,              // 57
    kSslError,             // 58 CURLE_SSL_CERTPROBLEM
    kSslError,             // 59 CURLE_SSL_CIPHER
    kPeerVerifyFailed,     // 60 CURLE_PEER_FAILED_VERIFICATION
    kUnknown,              // 61 CURLE_BAD_CONTENT_ENCODING
    kUnknown,              // 62
    kUnknown,              // 63
    kSslError,             // 64 CURLE_USE_SSL_FAILED
    kUnknown,              // 65
    kSslError,             // 66 CURLE_SSL_ENGINE_INITFAILED
    kLoginDenied,          // 67 CURLE_LOGIN_DENIED
    kUnknown,              // 68
    kUnknown,              // 69
    kUnknown,              // 70
    kUnknown,              // 71
    kUnknown,              // 72
    kUnknown,              // 73
    kUnknown,              // 74
    kUnknown,              // 75
    kUnknown,              // 76
    kSslError,             // 77 CURLE_SSL_CACERT_BADFILE
    kUnknown,              // 78
    kSslError,             // 79 CURLE_SSH
    kSslError,             // 80 CURLE_SSL_SHUTDOWN_FAILED
    kUnknown,              // 81 CURLE_AGAIN
    kSslError,             // 82 CURLE_SSL_CRL_BADFILE
    kSslError,             // 83 CURLE_SSL_ISSUER_ERROR
    kUnknown,              // 84
    kUnknown,              // 85
    kUnknown,              // 86
    kUnknown,              // 87
    kUnknown,              // 88
    kUnknown,              // 89
    kSslError,             // 90 CURLE_SSL_PINNEDPUBKEYNOTMATCH
    kSslError,             // 91 CURLE_SSL_INVALIDCERTSTATUS
    kUnknown,              // 92 CURLE_HTTP2_STREAM
    kUnknown,              // 93
    kLoginDenied,          // 94 CURLE_AUTH_ERROR
    kUnknown,              // 95
    kConnectFailed,        // 96 CURLE_QUIC_CONNECT_ERROR
    kProxyError,           // 97 CURLE_PROXY
    kSslError,             // 98 CURLE_SSL_CLIENTCERT
};

}  // namespace

int Error(ErrCode code) { return static_cast<int>(code); }

int Error(CURLcode code) {
  const auto index = static_cast<unsigned>(code);
  if (index >= static_cast<unsigned>(kCurlCodeCount)) return kUnknown;
  return kCurlCodeTable[index];
}

std::string ToString(CURLcode code) { return fmt::format("curl error [{}]", static_cast<int>(code)); }

}  // namespace ovx_http
