#include <gtest/gtest.h>

#include <typeinfo>

#include "testsupport/log_file.h"
#include "vexa/modules/crypto/aes_ctr_crypto.h"
#include "vexa/modules/crypto/cbc_crypto.h"
#include "vexa/modules/crypto/crypto_factory.h"
#include "crypto_test_util.h"

namespace {

using vexa::v1::Cipher;
using vexa::v1::CreateDecryptor;
using vexa::v1::CreateEncryptor;

enum class Want { kNull, kNullCrypto, kCtrPkcs7, kCtrPkcs7Prefixed, kCtrPlain, kAesCbc, kSm4Cbc };

struct FactoryCase {
  const char* method;
  bool flag;
  Want want;
};

const FactoryCase kCases[] = {
    {"", false, Want::kNullCrypto},
    {"", true, Want::kNullCrypto},
    {"aes-128-ctr-pkcs7", false, Want::kCtrPkcs7},
    {"aes-128-ctr-pkcs7", true, Want::kCtrPkcs7Prefixed},
    {"aes-128-cbc", false, Want::kAesCbc},
    {"aes-128-cbc", true, Want::kCtrPkcs7Prefixed},
    {"aes-128-ctr", false, Want::kCtrPlain},
    {"aes-128-ctr", true, Want::kCtrPkcs7Prefixed},
    {"sm4-128-cbc", false, Want::kSm4Cbc},
    {"sm4-128-cbc", true, Want::kCtrPkcs7Prefixed},
    {"AES-128-CBC", false, Want::kNull},
    {"AES-128-CBC", true, Want::kCtrPkcs7Prefixed},
    {"bogus", false, Want::kNull},
    {"bogus", true, Want::kCtrPkcs7Prefixed},
};

Cipher MakeCipher(const std::string& method) {
  return Cipher{method, cryptotest::Pattern(16, 3), cryptotest::Pattern(16, 9)};
}

// Tells the object's class by type and, for the CTR ones, by what it produces.
void ExpectKind(vexa::v1::ICrypto* obj, Want want, bool encryptor, const std::string& what) {
  if (want == Want::kNull) {
    EXPECT_EQ(obj, nullptr) << what;
    return;
  }
  ASSERT_NE(obj, nullptr) << what;
  const auto& t = typeid(*obj);
  switch (want) {
    case Want::kNullCrypto:
      EXPECT_EQ(t, typeid(vexa::NullCrypto)) << what;
      break;
    case Want::kAesCbc:
      if (encryptor) {
        EXPECT_EQ(t, typeid(vexa::AesCbcCrypto<vexa::AesCbcEncryptStrategy>)) << what;
      } else {
        EXPECT_EQ(t, typeid(vexa::AesCbcCrypto<vexa::AesCbcDecryptStrategy>)) << what;
      }
      break;
    case Want::kSm4Cbc:
      if (encryptor) {
        EXPECT_EQ(t, typeid(vexa::Sm4CbcCrypto<vexa::Sm4CbcEncryptStrategy>)) << what;
      } else {
        EXPECT_EQ(t, typeid(vexa::Sm4CbcCrypto<vexa::Sm4CbcDecryptStrategy>)) << what;
      }
      break;
    default: {
      if (encryptor) {
        EXPECT_EQ(t, typeid(vexa::AesCtrEncryptor)) << what;
        // Padding and prefix show in the size of 16 input bytes' output.
        const auto out = obj->Crypto(cryptotest::Pattern(16).data(), 16);
        const size_t want_size = want == Want::kCtrPlain ? 16 : want == Want::kCtrPkcs7 ? 32 : 48;
        EXPECT_EQ(out.size(), want_size) << what;
      } else {
        EXPECT_EQ(t, typeid(vexa::AesCtrDecryptor)) << what;
      }
    }
  }
}

TEST(CryptoFactoryTest, MethodAndFlagTable) {
  for (const auto& c : kCases) {
    for (bool encryptor : {true, false}) {
      const std::string what = std::string(c.method) + (c.flag ? " flag" : " no flag") +
                               (encryptor ? " encryptor" : " decryptor");
      const Cipher cipher = MakeCipher(c.method);
      auto obj = encryptor ? CreateEncryptor(cipher, c.flag) : CreateDecryptor(cipher, c.flag);
      ExpectKind(obj.get(), c.want, encryptor, what);
      const std::string line = std::string(encryptor ? "Create encryptor" : "Create decryptor") +
                               ", method = " + c.method + ", anti packet loss = " + (c.flag ? "true" : "false");
      EXPECT_FALSE(testsupport::GrepOwnLog(line).empty()) << what;
    }
  }
  // Only the unsupported names without the flag log the refusal.
  EXPECT_EQ(testsupport::GrepOwnLog("Unsupported crypto method: AES-128-CBC").size(), 2u);
  EXPECT_EQ(testsupport::GrepOwnLog("Unsupported crypto method: bogus").size(), 2u);
  EXPECT_EQ(testsupport::GrepOwnLog("Unsupported crypto method:").size(), 4u);
}

TEST(CryptoFactoryTest, ShortKeyOrIvGivesNull) {
  struct Case {
    const char* method;
    size_t key;
    size_t iv;
    bool flag;
    bool ok;
  } cases[] = {
      {"aes-128-cbc", 15, 16, false, false}, {"aes-128-cbc", 16, 15, false, false},
      {"sm4-128-cbc", 16, 8, false, false},  {"aes-128-ctr", 16, 8, false, true},
      {"aes-128-ctr", 16, 7, false, false},  {"aes-128-ctr-pkcs7", 0, 0, false, false},
      {"aes-128-cbc", 16, 8, true, true},    {"aes-128-cbc", 16, 7, true, false},
      {"", 0, 0, false, true},
  };
  for (const auto& c : cases) {
    Cipher cipher{c.method, std::vector<uint8_t>(c.key, 1), std::vector<uint8_t>(c.iv, 2)};
    EXPECT_EQ(CreateEncryptor(cipher, c.flag) != nullptr, c.ok) << c.method << " " << c.key << "/" << c.iv;
    EXPECT_EQ(CreateDecryptor(cipher, c.flag) != nullptr, c.ok) << c.method << " " << c.key << "/" << c.iv;
  }
  EXPECT_FALSE(testsupport::GrepOwnLog("Crypto key or iv too short, method = aes-128-cbc, key size = 15").empty());
}

TEST(CryptoFactoryTest, NullCryptoCopiesInput) {
  auto enc = CreateEncryptor(Cipher{}, true);
  const auto data = cryptotest::Pattern(37);
  EXPECT_EQ(enc->Crypto(data.data(), 37), data);
}

}  // namespace
