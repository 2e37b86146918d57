#include "common/utils.h"

#include <cctype>
#include <chrono>
#include <thread>

namespace tracking::utils {
namespace {

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

bool IsWordOrDashOrDot(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
         c == '.';
}

// Length of "[-.\w]+(:\d+)?" at pos; 0 when the host part is empty.
size_t MatchHostPort(const std::string& text, size_t pos) {
  size_t end = pos;
  while (end < text.size() && IsWordOrDashOrDot(text[end])) ++end;
  if (end == pos) return 0;
  if (end + 1 < text.size() && text[end] == ':' && std::isdigit(static_cast<unsigned char>(text[end + 1]))) {
    ++end;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
  }
  return end - pos;
}

}  // namespace

std::string RemoveProtocolStr(const std::string& url) {
  if (StartsWith(url, "https")) return url.size() > 8 ? url.substr(8) : std::string();
  if (StartsWith(url, "http")) return url.size() > 7 ? url.substr(7) : std::string();
  return url;
}

std::string GetHost(const std::string& url) {
  const std::string rest = RemoveProtocolStr(url);
  return rest.substr(0, rest.find('/'));
}

std::string GetOrigin(const std::string& url) {
  for (const char* scheme : {"https://", "http://"}) {
    if (!StartsWith(url, scheme)) continue;
    const size_t start = std::char_traits<char>::length(scheme);
    const size_t length = MatchHostPort(url, start);
    if (length > 0) return url.substr(0, start + length);
  }
  return url.substr(0, MatchHostPort(url, 0));
}

std::string GetPathname(const std::string& url) {
  const std::string origin = GetOrigin(url);
  if (origin.empty()) return url;
  return origin.size() < url.size() ? url.substr(origin.size()) : std::string();
}

std::string GetProtocol(const std::string& url) { return StartsWith(url, "https") ? "https" : "http"; }

void MySleep(unsigned int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

void SafeSleep(unsigned int total_ms, unsigned int step_ms, const std::function<bool()>& stop) {
  const unsigned int step = step_ms == 0 ? 10 : step_ms;
  if (step >= total_ms) {
    MySleep(total_ms);
    return;
  }
  for (unsigned long long slept = 0; slept < total_ms; slept += step) {
    if (stop && stop()) return;
    MySleep(step);
  }
}

}  // namespace tracking::utils
