#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ovx_http/session/session.h"

namespace ovx_http {
namespace {

using Headers = std::map<std::string, std::string>;

Headers Feed(const std::vector<std::string>& lines) {
  Headers headers;
  for (const auto& text : lines) {
    // An exact-size buffer, so reading past the line would be caught by ASan.
    std::vector<char> line(text.begin(), text.end());
    EXPECT_EQ(OnRecvHeader(line.data(), 1, line.size(), &headers), line.size());
  }
  return headers;
}

TEST(HeaderCallbackTest, Lines) {
  struct Case {
    std::vector<std::string> lines;
    Headers expected;
  };
  const Case cases[] = {
      {{"HTTP/1.1 200 OK\r\n", "\r\n"}, {}},
      {{"Content-Type: text/plain\r\n"}, {{"Content-Type", "text/plain"}}},
      {{"X-A:   spaced \t\r\n"}, {{"X-A", "spaced \t"}}},
      {{"Set-Cookie: a=1\r\n", "Set-Cookie: b=2\r\n"}, {{"Set-Cookie", "b=2"}}},
      {{"a:"}, {{"a", ""}}},
      {{":"}, {{"", ""}}},
      {{"a:\r\n"}, {{"a", ""}}},
      {{"a:\n"}, {{"a", ""}}},
      {{"Location: http://x:80/p\r\n"}, {{"Location", "http://x:80/p"}}},
      {{"case: 1\r\n", "Case: 2\r\n"}, {{"case", "1"}, {"Case", "2"}}},
      {{std::string("N\0ul: v\0w\r\n", 11)}, {{std::string("N\0ul", 4), std::string("v\0w", 3)}}},
  };
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(Feed(cases[i].lines), cases[i].expected) << "case " << i;
}

TEST(HeaderCallbackTest, NullTargetsAreSafe) {
  char line[] = "a: b\r\n";
  EXPECT_EQ(OnRecvHeader(line, 1, 6, nullptr), 6u);
  EXPECT_EQ(OnRecvBody(line, 2, 3, nullptr), 6u);
  Headers headers;
  EXPECT_EQ(OnRecvHeader(nullptr, 1, 0, &headers), 0u);
  EXPECT_TRUE(headers.empty());
}

TEST(HeaderCallbackTest, ToCurlHeadersKeepsKeyOrder) {
  EXPECT_EQ(ToCurlHeaders({}), nullptr);
  curl_slist* list = ToCurlHeaders({{"B", "2"}, {"A", "1"}});
  ASSERT_NE(list, nullptr);
  EXPECT_STREQ(list->data, "A: 1");
  ASSERT_NE(list->next, nullptr);
  EXPECT_STREQ(list->next->data, "B: 2");
  curl_slist_free_all(list);
}

}  // namespace
}  // namespace ovx_http
