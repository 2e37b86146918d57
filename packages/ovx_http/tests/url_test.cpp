#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <regex>
#include <string>

#include "ovx_http/url.h"

namespace ovx_http {
namespace {

struct UrlCase {
  const char* function;
  std::function<std::string()> call;
  std::string expected;
};

std::string B(bool v) { return v ? "true" : "false"; }

TEST(UrlTest, EdgeCaseTable) {
  const UrlCase cases[] = {
      {"IsValid", [] { return B(IsValid("ftp://x")); }, "true"},
      {"IsValid", [] { return B(IsValid("http:/x")); }, "false"},
      {"IsValid", [] { return B(IsValid("https://")); }, "false"},
      {"GetOrigin", [] { return GetOrigin("a.b:8080/c?d=1"); }, "http://a.b:8080"},
      {"GetOrigin", [] { return GetOrigin("https://api.a.b/q"); }, "https://api.a.b"},
      {"GetOrigin", [] { return GetOrigin(""); }, ""},
      {"GetOrigin", [] { return GetOrigin("HTTP://A.B/c"); }, "http://HTTP"},
      {"GetHost", [] { return GetHost("https://a.b:8443/x"); }, "a.b:8443"},
      {"IsIpHost", [] { return B(IsIpHost("10.0.0.1:80")); }, "true"},
      {"IsIpHost", [] { return B(IsIpHost("10.0.0.256")); }, "false"},
      {"IsIpHost", [] { return B(IsIpHost("1.2.3")); }, "false"},
      {"GetPathAndSearch", [] { return GetPathAndSearch("http://a.b") + "|" + GetPathAndSearch("http://a.b", true); },
       "/|"},
      {"GetPathAndSearch", [] { return GetPathAndSearch("http://a.b/p?q=1#f"); }, "/p?q=1#f"},
      {"GetPathname", [] { return GetPathname("http://a.b/p/q?x=1"); }, "/p/q"},
      {"GetPathname", [] { return GetPathname("http://a.b?x=1"); }, "/"},
      {"GetUrlParams", [] { return GetUrlParams("http://a.b/p?ab#cd"); }, "ab"},
      {"GetUrlParams", [] { return GetUrlParams("http://a.b/p?a"); }, ""},
      {"JoinPath", [] { return JoinPath("https://a.b/api/", "q/x"); }, "https://a.b/api/q/x"},
      {"JoinPath", [] { return JoinPath("https://a.b/api?k=1", "/q"); }, "https://a.b/api/q?k=1"},
      {"JoinPath", [] { return JoinPath("a.b/api", "q"); }, "a.b/api/q"},
      {"JoinParams", [] { return JoinParams("https://a.b/p", "x=1"); }, "https://a.b/p?x=1"},
      {"JoinParams", [] { return JoinParams("https://a.b/p?k=1", "x=1"); }, "https://a.b/p?k=1&x=1"},
      {"JoinParams", [] { return JoinParams("https://a.b/p?k=1", "&x=1"); }, "https://a.b/p?k=1&x=1"},
      {"JoinParams", [] { return JoinParams("https://a.b/p", "&x=1"); }, "https://a.b/p?x=1"},
      {"JoinParams", [] { return JoinParams("https://a.b/p", "x"); }, "https://a.b/p"},
  };
  ASSERT_EQ(std::size(cases), 25u);
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(cases[i].call(), cases[i].expected) << "row " << i << " " << cases[i].function;
  }
}

TEST(UrlTest, VersionName) { EXPECT_EQ(GetVersionName(), "R.1.2.7-bec4834"); }

TEST(UrlTest, MoreRules) {
  EXPECT_EQ(GetProtocol("https://a.b"), "https");
  EXPECT_EQ(GetProtocol("a.b"), "http");
  EXPECT_EQ(GetProtocol("http:/x"), "");
  EXPECT_EQ(GetHost("http://localhost:8080/echo"), "localhost:8080");
  EXPECT_EQ(JoinPath("https://a.b/api#frag", "q"), "https://a.b/api/q#frag");
  EXPECT_EQ(JoinParams("https://a.b/p?k=1#fr", "x=1"), "https://a.b/p?k=1&x=1#fr");
  EXPECT_EQ(JoinPath("http:/x", "q"), "");
  EXPECT_EQ(JoinPath("https://a.b/p", ""), "https://a.b/p");
  EXPECT_TRUE(IsIpHost("255.255.255.255"));
  EXPECT_FALSE(IsIpHost("1.2.3.4.5"));
  EXPECT_FALSE(IsIpHost("1.2.3.1234"));
  EXPECT_FALSE(IsIpHost("localhost"));
}

// Long and odd texts get their normal result without exhausting the stack.
TEST(UrlTest, LongAndOddInput) {
  const std::string mib(1 << 20, 'a');
  const std::string long_host = "http://" + mib + "/p?x=1#frag";
  EXPECT_TRUE(IsValid(long_host));
  EXPECT_EQ(GetHost(long_host), mib);
  EXPECT_EQ(GetPathname(long_host), "/p");
  EXPECT_EQ(GetUrlParams(long_host), "x=1");
  EXPECT_EQ(JoinParams(long_host, "y=2"), "http://" + mib + "/p?x=1&y=2#frag");

  const std::string long_path = "https://a.b/" + mib;
  EXPECT_TRUE(IsValid(long_path));
  EXPECT_EQ(GetOrigin(long_path), "https://a.b");
  EXPECT_EQ(GetPathname(long_path), "/" + mib);
  EXPECT_EQ(JoinPath(long_path, "q"), long_path + "/q");
  EXPECT_FALSE(IsIpHost(mib));
  EXPECT_FALSE(IsIpHost(std::string(1 << 20, '1')));

  const std::string long_port = "http://a.b:" + std::string(1 << 20, '9') + "/x";
  EXPECT_EQ(GetHost(long_port), "a.b:" + std::string(1 << 20, '9'));

  // '.' does not match a line break: the text claims no http scheme, and the
  // origin rule then sees no scheme either.
  EXPECT_TRUE(IsValid("http://a.b/c\nd"));
  EXPECT_EQ(GetOrigin("http://a.b/c\nd"), "http://http://a.b");
  EXPECT_EQ(GetOrigin(std::string("http://a\0b/c", 12)), "http://a");
  EXPECT_EQ(GetHost("http://\xc3\xa9t\xc3\xa9.b/c"), "");
  EXPECT_EQ(GetOrigin("caf\xc3\xa9.b/c"), "http://caf");
}

// The matchers against std::regex with the original patterns, on short texts
// where the regex executor is safe.
TEST(UrlTest, MatchersAgreeWithPatterns) {
  const std::regex scheme("^http(s)?(:|//).*");
  const std::regex scheme_host("^http(s)?://[-.\\w]+(:\\d+)?.*");
  const std::regex origin("^http(s)?://[-.\\w]+(:\\d+)?");
  const std::regex bare("^[-.\\w]+(:\\d+)?");
  const std::regex full("^http(s)?://.*");
  const std::regex ip("^(\\d{1,3})\\.(\\d{1,3})\\.(\\d{1,3})\\.(\\d{1,3})$");
  auto reference_valid = [&](const std::string& url) {
    if (!std::regex_match(url, scheme)) return true;
    return std::regex_match(url, scheme_host);
  };
  auto reference_origin = [&](const std::string& url) -> std::string {
    if (!reference_valid(url)) return "";
    std::smatch m;
    std::string o;
    if (std::regex_search(url, m, origin)) {
      o = m.str(0);
    } else if (std::regex_search(url, m, bare)) {
      o = m.str(0);
    }
    if (o.empty()) return "";
    return std::regex_match(url, full) ? o : "http://" + o;
  };
  auto reference_ip = [&](const std::string& host) {
    const std::string text = host.substr(0, host.find(':'));
    std::smatch m;
    if (!std::regex_match(text, m, ip)) return false;
    for (int i = 1; i <= 4; ++i) {
      if (std::stoi(m.str(i)) > 255) return false;
    }
    return true;
  };
  const char alphabet[] = "hts:/.-_a1Z9\n\r?#&%\xc3 ";
  const std::string seeds[] = {"http://", "https://", "http:", "https//", "", "1.2.3.4", "h"};
  std::mt19937 rng(7);
  for (int i = 0; i < 20000; ++i) {
    std::string s = seeds[rng() % std::size(seeds)];
    const int n = rng() % 12;
    for (int j = 0; j < n; ++j) s += alphabet[rng() % (sizeof(alphabet) - 1)];
    ASSERT_EQ(IsValid(s), reference_valid(s)) << s;
    ASSERT_EQ(GetOrigin(s), reference_origin(s)) << s;
    ASSERT_EQ(IsIpHost(s), reference_ip(s)) << s;
  }
}

}  // namespace
}  // namespace ovx_http
