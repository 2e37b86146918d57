// The user-id check every login and uid request goes through.
#include <gtest/gtest.h>

#include <string>

#include "im/src/im_param_check.h"
#include "im_log_capture.h"

namespace {

TEST(QlinkImCheckUid, Table) {
  struct Case {
    std::string uid;
    bool ok;
    std::string error;  // the ERROR line, "" for none
  };
  const Case cases[] = {
      {std::string(63, 'a'), true, ""},
      {std::string(64, 'a'), false, ""},
      {"a_b.c@d-e", true, ""},
      {"Z9", true, ""},
      {"a b", false, "uid format error: a b"},
      {"a/b", false, "uid format error: a/b"},
      {std::string("a\0b", 3), false, std::string("uid format error: a\0b", 21)},
      {"", false, ""},
  };
  imtest::ImLogCapture log;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.uid);
    imtest::ClearLines();
    EXPECT_EQ(ms::im::CheckParameter::CheckUid(c.uid), c.ok);
    const auto lines = imtest::Lines();
    if (c.error.empty()) {
      EXPECT_TRUE(lines.empty());
    } else {
      ASSERT_EQ(lines.size(), 1u);
      EXPECT_EQ(lines[0].level, nub::LOG_ERROR);
      EXPECT_EQ(lines[0].text, std::string(c.error.c_str()));  // the logger ends at a NUL
    }
  }
}

}  // namespace
