#include "request/login/wechat_answers.h"

#include <limits>

namespace request {
namespace wechat_answer {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// A decimal number with optional blanks around it; 0 for anything else,
// a value past 32 bits included.
uint32_t ReadNumber(const std::string& text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  if (begin == end) return 0;
  uint64_t value = 0;
  for (size_t i = begin; i < end; ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return 0;
    value = value * 10 + static_cast<uint64_t>(c - '0');
    if (value > std::numeric_limits<uint32_t>::max()) return 0;
  }
  return static_cast<uint32_t>(value);
}

}  // namespace

const char kQrMarker[] = "web_qrcode_img\" src=\"/connect/qrcode/";

std::optional<std::string> CutQrId(const std::string& page) {
  const std::string marker(kQrMarker);
  const size_t at = page.find(marker);
  if (at == std::string::npos) return std::nullopt;
  const size_t begin = at + marker.size();
  const size_t quote = page.find('"', begin);
  const size_t end = quote == std::string::npos ? page.size() : quote;
  return page.substr(begin, end - begin);
}

PollAnswer ParsePoll(const std::string& body) {
  PollAnswer answer;
  size_t begin = 0;
  while (begin <= body.size()) {
    size_t end = body.find(';', begin);
    if (end == std::string::npos) end = body.size();
    const size_t equals = body.find('=', begin);
    if (equals != std::string::npos && equals < end) {
      const std::string name = body.substr(begin, equals - begin);
      const size_t value_end = std::min(end, body.find('=', equals + 1));
      const std::string value = body.substr(equals + 1, value_end - equals - 1);
      if (name == "window.wx_errcode") {
        answer.errcode = ReadNumber(value);
      } else if (name == "window.wx_code") {
        size_t a = 0;
        size_t b = value.size();
        if (b > a && value[a] == '\'') ++a;
        if (b > a && value[b - 1] == '\'') --b;
        answer.code = value.substr(a, b - a);
      }
    }
    begin = end + 1;
  }
  return answer;
}

int StatusOfErrcode(uint32_t errcode) {
  switch (errcode) {
    case 405:
      return 0;
    case 403:
      return 1;
    case 408:
      return 2;
    case 404:
      return 3;
    case 402:
    case 666:
      return 4;
    default:
      return 5;
  }
}

}  // namespace wechat_answer
}  // namespace request
