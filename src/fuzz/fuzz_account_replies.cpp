// Any bytes through the reading of each account reply kind.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "request/login/login_replies.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace r = request::login_reply;
  const std::string body(reinterpret_cast<const char*>(data), size);
  try {
    (void)r::ReadSession(body);
  } catch (const std::exception& e) {
    (void)r::ErrorText(e);
  }
  try {
    (void)r::ReadToken(body, 1700000000);
  } catch (const std::exception& e) {
    (void)r::ErrorText(e);
  }
  try {
    (void)r::ReadUser(body);
  } catch (const std::exception& e) {
    (void)r::ErrorText(e);
  }
  try {
    (void)r::ReadTeams(body);
  } catch (const std::exception& e) {
    (void)r::ErrorText(e);
  }
  try {
    (void)r::ReadCode(body);
  } catch (const std::exception& e) {
    (void)r::ErrorText(e);
  }
  (void)r::MaskMobile(body);
  return 0;
}
