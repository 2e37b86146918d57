#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ble_sdk/protocol/base64.h"
#include "ble_sdk/protocol/ble_config.h"
#include "ble_sdk/protocol/cipher.h"
#include "testsupport/openssl_oracle.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes BlePattern(size_t n) {
  Bytes out(n);
  for (size_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>(i * 7 + 3);
  return out;
}

class BleCipherTest : public ::testing::Test {
 protected:
  void TearDown() override { ble::Config::SetPassword(ble::kDefaultBlePassword); }
};

// The ChaCha20 keystream from block counter 1 under the password's SHA-512
// key and nonce, as the openssl command computes it (a child process).
TEST_F(BleCipherTest, EqualsOpensslChacha20FromBlockOne) {
  const std::string password = ble::Config::GetPassword();
  Bytes digest;
  ASSERT_TRUE(testsupport::RunOpenssl({"dgst", "-sha512", "-binary"}, Bytes(password.begin(), password.end()), digest));
  ASSERT_EQ(digest.size(), 64u);
  const std::string key = testsupport::Hex(Bytes(digest.begin(), digest.begin() + 32));
  const std::string iv = "01000000" + testsupport::Hex(Bytes(digest.begin() + 32, digest.begin() + 44));
  ble::Encryptor encryptor;
  for (size_t n : {1, 26, 300}) {
    const Bytes plain = BlePattern(n);
    Bytes expected;
    ASSERT_TRUE(testsupport::RunOpenssl({"enc", "-chacha20", "-K", key, "-iv", iv}, plain, expected));
    EXPECT_EQ(encryptor.Encrypt(plain), expected) << n;
  }
}

TEST_F(BleCipherTest, DecryptUndoesEncryptForAnyLength) {
  ble::Encryptor encryptor;
  ble::Decryptor decryptor;
  for (size_t n : {0, 1, 26, 300}) {
    const Bytes plain = BlePattern(n);
    const Bytes sealed = encryptor.Encrypt(plain);
    EXPECT_EQ(sealed.size(), n);
    if (n > 0) {
      EXPECT_NE(sealed, plain);
    }
    EXPECT_EQ(decryptor.Decrypt(sealed), plain) << n;
  }
  EXPECT_TRUE(encryptor.Encrypt({}).empty());
  EXPECT_TRUE(decryptor.Decrypt({}).empty());
}

TEST_F(BleCipherTest, PasswordIsASetting) {
  const Bytes plain = BlePattern(26);
  const Bytes with_default = ble::Encryptor().Encrypt(plain);
  ble::Config::SetPassword("another one");
  EXPECT_EQ(ble::Config::GetPassword(), "another one");
  ble::Encryptor other;
  EXPECT_NE(other.Encrypt(plain), with_default);
  // Both ends agree on the new password; the old key no longer reads it.
  EXPECT_EQ(ble::Decryptor().Decrypt(other.Encrypt(plain)), plain);
  EXPECT_NE(ble::Decryptor().Decrypt(with_default), plain);
  EXPECT_LE(std::string(ble::kDefaultBlePassword).size(), 15u);
}

TEST(BleBase64Test, EncodesWithAndWithoutPadding) {
  struct Case {
    Bytes in;
    std::string padded;
    std::string bare;
  };
  const std::vector<Case> cases{{{}, "", ""},
                                {{'f'}, "Zg==", "Zg"},
                                {{'f', 'o'}, "Zm8=", "Zm8"},
                                {{'f', 'o', 'o'}, "Zm9v", "Zm9v"},
                                {{0xFB, 0xFF}, "+/8=", "+/8"}};
  for (const auto& c : cases) {
    EXPECT_EQ(ble::Base64Encode(c.in, true), c.padded);
    EXPECT_EQ(ble::Base64Encode(c.in, false), c.bare);
    EXPECT_EQ(ble::Base64Decode(c.padded), c.in);
    EXPECT_EQ(ble::Base64Decode(c.bare), c.in);
  }
  const Bytes long_input = BlePattern(200);
  const std::string text = ble::Base64Encode(long_input, false);
  EXPECT_EQ(text.find('\n'), std::string::npos);
  EXPECT_EQ(ble::Base64Decode(text), long_input);
}

}  // namespace
