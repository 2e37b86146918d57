// The library's error codes and their mapping from libcurl results.
#pragma once

#include <curl/curl.h>

#include <string>

namespace ovx_http {

enum ErrCode : int {
  kOk = 0,
  kUnknown = 1,
  kInitFailed = 2,
  kProxyError = 3,
  kUnsupportedProtocol = 4,
  kRangeError = 5,
  kWriteError = 6,
  kResolveHostFailed = 7,
  kConnectFailed = 8,
  kSslConnectError = 9,
  kSslError = 10,
  kPeerVerifyFailed = 11,
  kHttp2Error = 12,
  kWeirdServerReply = 13,
  kPartialReply = 14,
  kHttpReturnedError = 15,
  kReadError = 16,
  kOutOfMemory = 17,
  kTimeout = 18,
  kAborted = 19,
  kTooManyRedirects = 20,
  kSendError = 21,
  kRecvError = 22,
  kLoginDenied = 23,
};

int Error(ErrCode code);
// Table entry for libcurl codes 0..98, kUnknown for anything else.
int Error(CURLcode code);
std::string ToString(CURLcode code);

}  // namespace ovx_http
