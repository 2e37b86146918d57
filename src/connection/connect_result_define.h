// Result codes of a connect attempt that the connect dialog explains.
#pragma once

namespace connection {

// The pin code or link code was not accepted.
inline constexpr int kRequestLinkCodeInputCodeError = -108;
// The link-code request to the cloud failed.
inline constexpr int kRequestLinkCodeConnectionFailure = -109;

}  // namespace connection
