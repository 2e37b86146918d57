#include "request/mask_secrets.h"

#include <cstring>

namespace request {
namespace {

const char* const kSecretKeys[] = {"accessToken", "refreshToken", "token", "mobileCaptcha"};
// Values shown with their middle hidden.
const char* const kMobileKeys[] = {"mobile"};

bool IsKey(const std::string& text, size_t begin, size_t end, const char* key) {
  const size_t length = end - begin;
  return std::strlen(key) == length && text.compare(begin, length, key) == 0;
}

bool IsMobileKey(const std::string& text, size_t begin, size_t end) {
  for (const char* key : kMobileKeys) {
    if (IsKey(text, begin, end, key)) return true;
  }
  return false;
}

bool IsSecretKey(const std::string& text, size_t begin, size_t end, std::initializer_list<const char*> more_keys) {
  for (const char* key : kSecretKeys) {
    if (IsKey(text, begin, end, key)) return true;
  }
  for (const char* key : more_keys) {
    if (IsKey(text, begin, end, key)) return true;
  }
  return IsMobileKey(text, begin, end);
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// End of the string whose opening quote is at begin: one past its closing
// quote, or the text's end when it never closes.
size_t StringEnd(const std::string& text, size_t begin) {
  size_t i = begin + 1;
  while (i < text.size()) {
    if (text[i] == '\\') {
      i += 2;
      continue;
    }
    if (text[i] == '"') return i + 1;
    ++i;
  }
  return text.size();
}

// The WeChat authorisation code: the value of "window.wx_code" up to its
// ";", and a "code=" query value up to its delimiter.
std::string MaskCodes(const std::string& text) {
  static const std::string kWxCode = "window.wx_code";
  static const std::string kQueryCode = "code=";
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    if (text.compare(i, kWxCode.size(), kWxCode) == 0) {
      size_t j = i + kWxCode.size();
      while (j < text.size() && IsSpace(text[j])) ++j;
      if (j < text.size() && text[j] == '=') {
        out.append(text, i, j + 1 - i);
        size_t k = j + 1;
        while (k < text.size() && text[k] != ';') ++k;
        out.append("***");
        i = k;
        continue;
      }
    }
    if ((text[i] == '?' || text[i] == '&') && text.compare(i + 1, kQueryCode.size(), kQueryCode) == 0) {
      const size_t j = i + 1 + kQueryCode.size();
      out.append(text, i, j - i);
      size_t k = j;
      while (k < text.size() && text[k] != '&' && text[k] != '#' && text[k] != ';' && text[k] != '"' &&
             text[k] != '\'' && !IsSpace(text[k])) {
        ++k;
      }
      out.append("***");
      i = k;
      continue;
    }
    out.push_back(text[i++]);
  }
  return out;
}

}  // namespace

std::string MaskMobileNumber(const std::string& mobile) {
  if (mobile.size() < 3) return mobile;
  std::string out = mobile.substr(0, 3) + "****";
  if (mobile.size() > 11) return out + mobile.substr(mobile.size() - 4);
  if (mobile.size() > 7) out += mobile.substr(7);
  return out;
}

std::string MaskSecrets(const std::string& text) { return MaskSecrets(text, {}); }

std::string MaskSecrets(const std::string& text, std::initializer_list<const char*> more_keys) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '"') {
      out.push_back(text[i++]);
      continue;
    }
    const size_t key_end = StringEnd(text, i);
    out.append(text, i, key_end - i);
    const bool closed = key_end - i >= 2 && text[key_end - 1] == '"';
    if (!closed || !IsSecretKey(text, i + 1, key_end - 1, more_keys)) {
      i = key_end;
      continue;
    }
    // A key of ours: copy up to the ":" and mask the value behind it.
    size_t j = key_end;
    while (j < text.size() && IsSpace(text[j])) ++j;
    if (j >= text.size() || text[j] != ':') {
      i = key_end;
      continue;
    }
    ++j;
    while (j < text.size() && IsSpace(text[j])) ++j;
    out.append(text, key_end, j - key_end);
    if (j >= text.size()) {
      i = j;
      continue;
    }
    const bool mobile = IsMobileKey(text, i + 1, key_end - 1);
    if (text[j] == '"') {
      const size_t value_end = StringEnd(text, j);
      if (mobile) {
        const bool value_closed = value_end - j >= 2 && text[value_end - 1] == '"';
        const size_t inner_end = value_closed ? value_end - 1 : value_end;
        out.append("\"" + MaskMobileNumber(text.substr(j + 1, inner_end - j - 1)) + (value_closed ? "\"" : ""));
      } else {
        out.append("\"***\"");
      }
      i = value_end;
    } else if (text[j] == '{' || text[j] == '[') {
      // Nested keys are masked one by one.
      i = j;
    } else {
      size_t k = j;
      while (k < text.size() && text[k] != ',' && text[k] != '}' && text[k] != ']' && !IsSpace(text[k])) ++k;
      out.append(mobile ? MaskMobileNumber(text.substr(j, k - j)) : std::string("***"));
      i = k;
    }
  }
  return MaskCodes(out);
}

}  // namespace request
