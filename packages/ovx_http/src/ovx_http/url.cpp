// The rules are the ECMAScript patterns noted at each matcher, matched by hand:
// libstdc++'s regex executor recurses once per repeated character, which
// overflows the stack on long outside texts.
#include "ovx_http/url.h"

#include <fmt/format.h>

#include <cstddef>

namespace ovx_http {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// [-.\w] in the classic locale.
bool IsHostChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || IsDigit(c) || c == '_' || c == '-' || c == '.';
}

// ".*" up to the end: no line break from pos on.
bool RestHasNoLineBreak(const std::string& s, size_t pos) {
  return s.find_first_of("\r\n", pos) == std::string::npos;
}

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// Length of "http(s)?" followed by sep at the start, or 0.
size_t SchemeLength(const std::string& s, const char* sep) {
  if (!StartsWith(s, "http")) return 0;
  size_t pos = 4;
  if (pos < s.size() && s[pos] == 's') ++pos;
  const std::string tail(sep);
  if (s.compare(pos, tail.size(), tail) != 0) return 0;
  return pos + tail.size();
}

// "^http(s)?(:|//).*"
bool ClaimsHttpScheme(const std::string& url) {
  size_t n = SchemeLength(url, ":");
  if (n == 0) n = SchemeLength(url, "//");
  return n != 0 && RestHasNoLineBreak(url, n);
}

// "^http(s)?://[-.\w]+(:\d+)?.*"
bool HasHostAfterScheme(const std::string& url) {
  const size_t n = SchemeLength(url, "://");
  return n != 0 && n < url.size() && IsHostChar(url[n]) && RestHasNoLineBreak(url, n);
}

// "[-.\w]+(:\d+)?" searched at pos; the matched length, or 0.
size_t HostAndPortLength(const std::string& s, size_t pos) {
  size_t i = pos;
  while (i < s.size() && IsHostChar(s[i])) ++i;
  if (i == pos) return 0;
  if (i + 1 < s.size() && s[i] == ':' && IsDigit(s[i + 1])) {
    i += 2;
    while (i < s.size() && IsDigit(s[i])) ++i;
  }
  return i - pos;
}

// "^http(s)?://.*"
bool HasFullScheme(const std::string& url) {
  const size_t n = SchemeLength(url, "://");
  return n != 0 && RestHasNoLineBreak(url, n);
}

// Everything after the last '#' when at least two characters follow it.
bool GetFragment(const std::string& url, std::string* fragment) {
  const size_t pos = url.rfind('#');
  if (pos == std::string::npos || url.size() - pos - 1 < 2) return false;
  *fragment = url.substr(pos + 1);
  return true;
}

std::string JoinBase(const std::string& url) {
  if (StartsWith(url, "http://") || StartsWith(url, "https://")) return GetOrigin(url);
  return GetHost(url);
}

}  // namespace

bool IsValid(const std::string& url) {
  if (!ClaimsHttpScheme(url)) return true;
  return HasHostAfterScheme(url);
}

std::string GetOrigin(const std::string& url) {
  if (!IsValid(url)) return "";
  std::string origin;
  // "^http(s)?://[-.\w]+(:\d+)?", else "^[-.\w]+(:\d+)?"
  const size_t scheme = SchemeLength(url, "://");
  const size_t with_scheme = scheme != 0 ? HostAndPortLength(url, scheme) : 0;
  if (with_scheme != 0) {
    origin = url.substr(0, scheme + with_scheme);
  } else {
    origin = url.substr(0, HostAndPortLength(url, 0));
  }
  if (origin.empty()) return "";
  if (HasFullScheme(url)) return origin;
  return "http://" + origin;
}

std::string GetHost(const std::string& url) {
  std::string origin = GetOrigin(url);
  if (origin.empty()) return "";
  if (StartsWith(origin, "https://")) origin.erase(0, 8);
  if (StartsWith(origin, "http://")) origin.erase(0, 7);
  return origin;
}

std::string GetProtocol(const std::string& url) {
  if (!IsValid(url)) return "";
  return StartsWith(url, "https://") ? "https" : "http";
}

bool IsIpHost(const std::string& host) {
  // "^(\d{1,3})\.(\d{1,3})\.(\d{1,3})\.(\d{1,3})$" on the text before any ':'
  const std::string text = host.substr(0, host.find(':'));
  size_t pos = 0;
  for (int part = 0; part < 4; ++part) {
    if (part > 0) {
      if (pos >= text.size() || text[pos] != '.') return false;
      ++pos;
    }
    size_t digits = 0;
    int value = 0;
    while (pos < text.size() && IsDigit(text[pos]) && digits < 4) {
      value = value * 10 + (text[pos] - '0');
      ++pos;
      ++digits;
    }
    if (digits < 1 || digits > 3 || value > 255) return false;
  }
  return pos == text.size();
}

std::string GetPathAndSearch(const std::string& url, bool allow_empty) {
  const std::string host = GetHost(url);
  if (host.empty()) return "";
  const size_t pos = url.find(host);
  if (pos == std::string::npos) return "";
  const size_t after = pos + host.size();
  if (after < url.size()) return url.substr(after);
  return allow_empty ? "" : "/";
}

std::string GetPathAndSearch(const std::string& url) { return GetPathAndSearch(url, false); }

std::string GetPathname(const std::string& url, bool allow_empty) {
  const std::string ps = GetPathAndSearch(url, allow_empty);
  if (ps.empty()) return "";
  std::string taken;
  size_t pos = ps.rfind('?');
  if (pos == std::string::npos) pos = ps.rfind('#');
  if (pos == std::string::npos) return ps;
  taken = ps.substr(0, pos);
  if (taken.empty() && !allow_empty) return "/";
  return taken;
}

std::string GetPathname(const std::string& url) { return GetPathname(url, false); }

std::string GetUrlParams(const std::string& url) {
  const size_t question = url.rfind('?');
  if (question == std::string::npos) return "";
  if (url.size() - question - 1 < 2) return "";
  const size_t hash = url.rfind('#');
  if (hash != std::string::npos && hash > question) return url.substr(question + 1, hash - question - 1);
  return url.substr(question + 1);
}

std::string JoinPath(const std::string& url, const std::string& path) {
  if (!IsValid(url)) return "";
  if (path.empty()) return url;
  const std::string base = JoinBase(url);
  std::string pathname = GetPathname(url, true);
  const std::string query = GetUrlParams(url);
  std::string fragment;
  const bool has_fragment = GetFragment(url, &fragment);
  if (!pathname.empty() && pathname.back() == '/') pathname.pop_back();
  if (path.front() == '/') {
    pathname += path;
  } else {
    pathname = fmt::format("{}/{}", pathname, path);
  }
  std::string result = base + pathname;
  if (!query.empty()) result = fmt::format("{}?{}", result, query);
  if (has_fragment) result = fmt::format("{}#{}", result, fragment);
  return result;
}

std::string JoinParams(const std::string& url, const std::string& params) {
  if (!IsValid(url)) return "";
  if (params.size() < 2) return url;
  const std::string base = JoinBase(url);
  const std::string pathname = GetPathname(url, true);
  std::string query = GetUrlParams(url);
  std::string fragment;
  const bool has_fragment = GetFragment(url, &fragment);
  std::string result = base + pathname;
  if (!query.empty()) {
    if (params.front() != '&') {
      query = fmt::format("{}&{}", query, params);
    } else {
      query += params;
    }
  } else {
    query = params.front() == '&' ? params.substr(1) : params;
  }
  if (!query.empty()) result = fmt::format("{}?{}", result, query);
  if (has_fragment) result = fmt::format("{}#{}", result, fragment);
  return result;
}

std::string GetVersionName() { return std::string("R.1.2.7") + "-" + "bec4834"; }

}  // namespace ovx_http
