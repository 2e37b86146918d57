#include <gtest/gtest.h>

#include <string>

#include "qlink_base/nub_md5.h"

namespace {

struct Vector {
  const char* input;
  const char* digest;
};

// The test suite of RFC 1321.
const Vector kSuite[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

TEST(QlinkMd5, RfcSuiteWholeAndInPieces) {
  for (const auto& v : kSuite) {
    SCOPED_TRACE(v.input);
    EXPECT_EQ(nub::MD5(v.input).toString(), v.digest);
    // Fed one byte at a time: the block buffer carries across calls.
    nub::MD5 bytewise;
    for (const char* p = v.input; *p; ++p) bytewise.update(p, 1);
    EXPECT_EQ(bytewise.toString(), v.digest);
  }
}

TEST(QlinkMd5, DigestCoversEverythingFedSoFar) {
  nub::MD5 nothing;
  EXPECT_EQ(nothing.toString(), "d41d8cd98f00b204e9800998ecf8427e");

  nub::MD5 md5;
  md5.update(std::string("message "));
  EXPECT_EQ(md5.toString(), nub::MD5("message ").toString());
  EXPECT_EQ(md5.toString(), nub::MD5("message ").toString());
  md5.update(std::string("digest"));
  EXPECT_EQ(md5.toString(), "f96b697d7cb7938d525a2f31aaf161d0");

  // Across block boundaries: 55, 56 and 64 bytes need one or two padding blocks.
  for (size_t split : {55u, 56u, 63u, 64u, 65u}) {
    SCOPED_TRACE(split);
    const std::string text(split + 70, 'q');
    nub::MD5 parts;
    parts.update(text.substr(0, split));
    EXPECT_EQ(parts.toString(), nub::MD5(text.substr(0, split)).toString());
    parts.update(text.substr(split));
    EXPECT_EQ(parts.toString(), nub::MD5(text).toString());
  }
}

}  // namespace
