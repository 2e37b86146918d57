// Reading of WeChat's open-platform answers: the QR login page and the
// long-poll login state. Pure functions over outside bytes; they never throw.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace request {
namespace wechat_answer {

// The text before the QR id on the login page.
extern const char kQrMarker[];

// The text after the first marker up to the next double quote (or the end);
// nullopt when the page has no marker.
std::optional<std::string> CutQrId(const std::string& page);

struct PollAnswer {
  uint32_t errcode = 0;  // "window.wx_errcode"; 0 when absent or not a number
  std::string code;      // "window.wx_code" without its single quotes
};

// Statements split at ";"; in each "name=value" the value ends at the next
// "=". Names are compared exactly; a later statement of a name wins.
PollAnswer ParsePoll(const std::string& body);

// 405 -> 0, 403 -> 1, 408 -> 2, 404 -> 3, 402 and 666 -> 4, else 5.
int StatusOfErrcode(uint32_t errcode);

}  // namespace wechat_answer
}  // namespace request
