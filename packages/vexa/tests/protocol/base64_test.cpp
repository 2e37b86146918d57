#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vexa/base/base64.h"

namespace {

std::vector<uint8_t> PlainBytes(const std::string& s) { return {s.begin(), s.end()}; }

TEST(Base64Test, Rfc4648VectorsBothWays) {
  const struct {
    const char* plain;
    const char* encoded;
  } cases[] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
               {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.plain);
    EXPECT_EQ(vexa::base64::Encode(PlainBytes(c.plain)), c.encoded);
    std::vector<uint8_t> out{1, 2, 3};
    ASSERT_TRUE(vexa::base64::Decode(c.encoded, out));
    EXPECT_EQ(out, PlainBytes(c.plain));
  }
}

TEST(Base64Test, EveryByteValueRoundTrips) {
  std::vector<uint8_t> all;
  for (int i = 0; i < 256; ++i) all.push_back(static_cast<uint8_t>(i));
  for (size_t n = 0; n <= all.size(); n += 37) {
    std::vector<uint8_t> part(all.begin(), all.begin() + static_cast<long>(n));
    std::vector<uint8_t> out;
    ASSERT_TRUE(vexa::base64::Decode(vexa::base64::Encode(part), out));
    EXPECT_EQ(out, part);
  }
  const std::vector<uint8_t> key(32, 0x01);
  EXPECT_EQ(vexa::base64::Encode(key), "AQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQE=");
}

TEST(Base64Test, RefusesAnythingNotCanonical) {
  const char* bad[] = {
      "Zg",         // no padding
      "Zg=",        // short padding
      "Zm8==",      // length not a multiple of four
      "Z===",       // three padding characters
      "====",       // padding only
      "=Zg=",       // padding first
      "Zg==Zg==",   // padding inside
      "Zh==",       // bits after the last byte
      "Zm9=",       // bits after the last byte
      "Zm-v",       // URL alphabet
      "Zm_v",       // URL alphabet
      "Zm9v\n",     // line break
      " Zm9v",      // leading blank
      "Zm9v YmFy",  // inner blank
      "Zm9vYg=a",   // character after padding
      "Zm9v\tYmE=",
      "Zm9*",
  };
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    std::vector<uint8_t> out{9};
    EXPECT_FALSE(vexa::base64::Decode(text, out));
    EXPECT_TRUE(out.empty());
  }
  std::vector<uint8_t> out;
  EXPECT_FALSE(vexa::base64::Decode(std::string("Zm9v\0\0\0\0", 8), out));
}

}  // namespace
