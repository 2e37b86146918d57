// Log helper: hides credential values in a text before it is logged.
#pragma once

#include <initializer_list>
#include <string>

namespace request {

// "138****5678": the first three characters, "****", then the characters
// from the eighth on ("123****" for 3 to 7 characters; fewer than 3 stay as
// they are); longer than 11 characters, only the last four follow.
std::string MaskMobileNumber(const std::string& mobile);

// A copy of the text in which the values of the keys "accessToken",
// "refreshToken", "token" and "mobileCaptcha" read "***", and the value of
// "mobile" shows with its middle hidden (MaskMobileNumber). The keys are
// found in the text itself, so broken or cut JSON is masked as well; any
// bytes.
// The value of "window.wx_code" (to its ";") and of a "code=" query
// parameter (after "?" or "&") read "***" too.
std::string MaskSecrets(const std::string& text);
// The same, with the values of more_keys masked as well (a reply whose
// "data" is a credential).
std::string MaskSecrets(const std::string& text, std::initializer_list<const char*> more_keys);

}  // namespace request
