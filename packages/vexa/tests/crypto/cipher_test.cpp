#include <gtest/gtest.h>

#include <memory>

#include "crypto_test_util.h"
#include "testsupport/log_file.h"
#include "vexa/modules/crypto/aes_ctr_crypto.h"
#include "vexa/modules/crypto/cbc_crypto.h"
#include "vexa/modules/crypto/crypto_factory.h"
#include "vexa/modules/crypto/padding.h"

namespace {

using cryptotest::EvpRun;
using vexa::v1::Cipher;
using vexa::v1::CreateDecryptor;
using vexa::v1::CreateEncryptor;
using Bytes = std::vector<uint8_t>;

Bytes Apply(vexa::v1::ICrypto& c, const Bytes& in) { return c.Crypto(in.data(), static_cast<uint32_t>(in.size())); }

Bytes Concat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

Bytes Slice(const Bytes& v, size_t from, size_t n) { return Bytes(v.begin() + from, v.begin() + from + n); }

const Bytes kKey = cryptotest::Pattern(16, 0x21);
const Bytes kIv = cryptotest::Pattern(16, 0x55);

Cipher Make(const std::string& method) { return Cipher{method, kKey, kIv}; }

// NIST SP 800-38A F.2.1 / F.2.2.
TEST(CipherTest, AesCbcNistVectors) {
  const Cipher cipher{"aes-128-cbc", cryptotest::FromHex("2b7e151628aed2a6abf7158809cf4f3c"),
                      cryptotest::FromHex("000102030405060708090a0b0c0d0e0f")};
  const Bytes plain = cryptotest::FromHex(
      "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
      "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
  const Bytes expected = cryptotest::FromHex(
      "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
      "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7");
  EXPECT_EQ(Apply(*CreateEncryptor(cipher, false), plain), expected);
  EXPECT_EQ(Apply(*CreateDecryptor(cipher, false), expected), plain);
}

TEST(CipherTest, Sm4CbcKnownAnswer) {
  const Bytes block = cryptotest::FromHex("0123456789abcdeffedcba9876543210");
  const Cipher cipher{"sm4-128-cbc", block, Bytes(16, 0)};
  const Bytes expected = cryptotest::FromHex("681edf34d206965e86b3e94f536e4246");
  EXPECT_EQ(Apply(*CreateEncryptor(cipher, false), block), expected);
  EXPECT_EQ(Apply(*CreateDecryptor(cipher, false), expected), block);
}

TEST(CipherTest, AesCtrIsOneEvpRunFromShortenedIv) {
  Bytes counter(16, 0);
  std::copy_n(kIv.begin(), 8, counter.begin());
  const Bytes plain = cryptotest::Pattern(96);
  const Bytes expected = EvpRun(EVP_aes_128_ctr(), true, kKey, counter, plain);
  auto enc = CreateEncryptor(Make("aes-128-ctr"), false);
  // Three calls continue one keystream (sequenced: argument order is unspecified).
  Bytes out = Apply(*enc, Slice(plain, 0, 32));
  out = Concat(out, Apply(*enc, Slice(plain, 32, 16)));
  out = Concat(out, Apply(*enc, Slice(plain, 48, 48)));
  EXPECT_EQ(out, expected);
  // Bytes 8..15 of the IV play no part.
  Cipher other = Make("aes-128-ctr");
  other.iv[12] ^= 0xff;
  EXPECT_EQ(Apply(*CreateEncryptor(other, false), plain), expected);
}

TEST(CipherTest, ChainsAcrossCallsAndResets) {
  for (const char* method : {"aes-128-cbc", "sm4-128-cbc", "aes-128-ctr", "aes-128-ctr-pkcs7"}) {
    SCOPED_TRACE(method);
    const Bytes plain = cryptotest::Pattern(64);
    auto one = CreateEncryptor(Make(method), false);
    auto two = CreateEncryptor(Make(method), false);
    const Bytes whole = Apply(*one, plain);
    Bytes parts = Apply(*two, Slice(plain, 0, 32));
    parts = Concat(parts, Apply(*two, Slice(plain, 32, 32)));
    if (std::string(method) != "aes-128-ctr-pkcs7") {
      EXPECT_EQ(parts, whole);
    }
    // After ResetIv the object acts as a new one.
    two->ResetIv();
    EXPECT_EQ(Apply(*two, plain), whole);
    auto dec = CreateDecryptor(Make(method), false);
    EXPECT_EQ(Apply(*dec, whole), plain);
    dec->ResetIv();
    EXPECT_EQ(Apply(*dec, whole), plain);
  }
}

TEST(CipherTest, BlockRulePassesTailAndKeepsChain) {
  for (const char* method : {"aes-128-cbc", "sm4-128-cbc", "aes-128-ctr"}) {
    SCOPED_TRACE(method);
    const Bytes plain = cryptotest::Pattern(20);
    auto enc = CreateEncryptor(Make(method), false);
    auto fresh = CreateEncryptor(Make(method), false);
    const Bytes out = Apply(*enc, plain);
    ASSERT_EQ(out.size(), 20u);
    EXPECT_NE(Slice(out, 0, 16), Slice(plain, 0, 16));
    EXPECT_EQ(Slice(out, 16, 4), Slice(plain, 16, 4));
    EXPECT_EQ(Slice(out, 0, 16), Apply(*fresh, Slice(plain, 0, 16)));
    // Ten bytes pass unchanged and leave the chain where it was.
    const Bytes small = cryptotest::Pattern(10, 0x77);
    EXPECT_EQ(Apply(*enc, small), small);
    const Bytes next = cryptotest::Pattern(16, 0x44);
    EXPECT_EQ(Apply(*enc, next), Apply(*fresh, next));
    auto dec = CreateDecryptor(Make(method), false);
    EXPECT_EQ(Apply(*dec, out), plain);
  }
}

TEST(CipherTest, CtrResumesAtSecondCounter) {
  auto enc = CreateEncryptor(Make("aes-128-ctr"), false);
  Apply(*enc, cryptotest::Pattern(20));
  Bytes counter(16, 0);
  std::copy_n(kIv.begin(), 8, counter.begin());
  counter[15] = 1;
  const Bytes block = cryptotest::Pattern(16, 9);
  EXPECT_EQ(Apply(*enc, block), EvpRun(EVP_aes_128_ctr(), true, kKey, counter, block));
}

TEST(CipherTest, CtrPkcs7SizesAndPrefix) {
  struct Case {
    size_t in;
    bool flag;
    size_t out;
  } cases[] = {{0, false, 16}, {16, false, 32}, {15, false, 16}, {17, false, 32},
               {0, true, 32},  {16, true, 48},  {1400, true, 1424}};
  for (const auto& c : cases) {
    auto enc = CreateEncryptor(Make("aes-128-ctr-pkcs7"), c.flag);
    const Bytes plain = cryptotest::Pattern(c.in);
    const Bytes out = enc->Crypto(plain.data(), static_cast<uint32_t>(plain.size()));
    EXPECT_EQ(out.size(), c.out) << c.in << " " << c.flag;
    auto dec = CreateDecryptor(Make("aes-128-ctr-pkcs7"), c.flag);
    EXPECT_EQ(Apply(*dec, out), plain);
  }
}

// Every packet of a series against a model built from one EVP keystream:
// the prefix holds the counter block of the packet's first block, whole
// blocks of payload plus padding are encrypted, a partial tail without
// padding stays as it is. Sizes around the block, the fragment and 64 KiB.
TEST(CipherTest, CtrSeriesMatchesTheKeystreamModel) {
  const size_t sizes[] = {0, 1, 15, 16, 17, 31, 32, 33, 1383, 1400, 65535, 65536, 65537};
  for (const std::string method : {"aes-128-ctr", "aes-128-ctr-pkcs7"}) {
    for (const bool prefix : {false, true}) {
      SCOPED_TRACE(method + (prefix ? " prefix" : ""));
      // A prefixed cipher always pads.
      const bool pkcs7 = method == "aes-128-ctr-pkcs7" || prefix;
      auto enc = CreateEncryptor(Make(method), prefix);
      auto dec = CreateDecryptor(Make(method), prefix);
      Bytes counter(16, 0);
      std::copy_n(kIv.begin(), 8, counter.begin());
      uint64_t blocks = 0;
      for (size_t size : sizes) {
        const Bytes plain = cryptotest::Pattern(size, static_cast<uint8_t>(size));
        Bytes padded = plain;
        if (pkcs7) padded.insert(padded.end(), 16 - size % 16, static_cast<uint8_t>(16 - size % 16));
        const size_t whole = padded.size() / 16 * 16;
        Bytes start = counter;
        for (int i = 15, carry = 0; i >= 8; --i) {
          const unsigned sum = start[i] + static_cast<unsigned>((blocks >> (8 * (15 - i))) & 0xff) + carry;
          start[i] = static_cast<uint8_t>(sum);
          carry = static_cast<int>(sum >> 8);
        }
        Bytes expected = prefix ? start : Bytes();
        const Bytes cipher = EvpRun(EVP_aes_128_ctr(), true, kKey, start, Slice(padded, 0, whole));
        expected.insert(expected.end(), cipher.begin(), cipher.end());
        expected.insert(expected.end(), padded.begin() + static_cast<std::ptrdiff_t>(whole), padded.end());
        const Bytes out = Apply(*enc, plain);
        ASSERT_EQ(out, expected) << size;
        EXPECT_EQ(Apply(*dec, out), plain) << size;
        blocks += whole / 16;
      }
    }
  }
}

// Writing into a reused buffer gives the bytes a fresh result has, whatever
// the buffer held before: sizes shrink and grow across the copy threshold and
// the buffer starts out full of other bytes.
TEST(CipherTest, CryptoToReusedBufferMatchesCrypto) {
  const size_t sizes[] = {65536, 0, 1400, 4096, 4097, 15, 70001, 65536, 1, 5000, 65535};
  for (const std::string method : {"aes-128-ctr", "aes-128-ctr-pkcs7", "aes-128-cbc"}) {
    for (const bool prefix : {false, true}) {
      SCOPED_TRACE(method + (prefix ? " prefix" : ""));
      auto fresh = CreateEncryptor(Make(method), prefix);
      auto reused = CreateEncryptor(Make(method), prefix);
      Bytes buffer(80000, 0xee);
      for (size_t size : sizes) {
        const Bytes plain = cryptotest::Pattern(size, static_cast<uint8_t>(size * 7));
        const Bytes expected = Apply(*fresh, plain);
        reused->CryptoTo(plain.data(), static_cast<uint32_t>(plain.size()), buffer);
        ASSERT_EQ(buffer, expected) << size;
      }
    }
  }
}

// Deciphering in place gives what Crypto gives, through a series of packets
// whose keystream carries on, bad padding and empty input included; the
// prefixed form and CBC take the same path as Crypto.
TEST(CipherTest, CryptoInPlaceMatchesCrypto) {
  Bytes bad_padding = cryptotest::Pattern(32);
  bad_padding.back() = 0x40;
  for (const std::string method : {"aes-128-ctr", "aes-128-ctr-pkcs7", "aes-128-cbc"}) {
    for (const bool prefix : {false, true}) {
      SCOPED_TRACE(method + (prefix ? " prefix" : ""));
      auto enc = CreateEncryptor(Make(method), prefix);
      auto raw = CreateEncryptor(Make("aes-128-ctr"), prefix);
      std::vector<Bytes> packets;
      for (size_t size : {0u, 1400u, 70001u, 15u, 2000000u, 4096u}) {
        packets.push_back(Apply(*enc, cryptotest::Pattern(size, static_cast<uint8_t>(size))));
      }
      packets.push_back(Bytes());
      packets.push_back(Apply(*raw, bad_padding));
      packets.push_back(Apply(*enc, cryptotest::Pattern(100)));
      auto copying = CreateDecryptor(Make(method), prefix);
      auto in_place = CreateDecryptor(Make(method), prefix);
      for (size_t i = 0; i < packets.size(); ++i) {
        const Bytes expected = Apply(*copying, packets[i]);
        Bytes bytes = packets[i];
        in_place->CryptoInPlace(bytes);
        ASSERT_EQ(bytes, expected) << i;
      }
    }
  }
}

TEST(CipherTest, PrefixedPacketsDecryptAlone) {
  auto enc = CreateEncryptor(Make("aes-128-ctr-pkcs7"), true);
  std::vector<Bytes> plains, packets;
  for (size_t n : {40u, 0u, 100u, 16u, 3u}) {
    plains.push_back(cryptotest::Pattern(n, static_cast<uint8_t>(n)));
    packets.push_back(Apply(*enc, plains.back()));
  }
  // First prefix: IV[0..8] then zeros; each next one advances by the blocks before it.
  Bytes counter(16, 0);
  std::copy_n(kIv.begin(), 8, counter.begin());
  uint64_t blocks = 0;
  for (size_t i = 0; i < packets.size(); ++i) {
    Bytes want = counter;
    for (int b = 0; b < 8; ++b) want[15 - b] = static_cast<uint8_t>(blocks >> (8 * b));
    EXPECT_EQ(Slice(packets[i], 0, 16), want) << i;
    blocks += (packets[i].size() - 16) / 16;
  }
  // Reordered and with losses, on a fresh decryptor each time or on one.
  auto shared = CreateDecryptor(Make("aes-128-ctr-pkcs7"), true);
  for (size_t i : {4u, 2u, 0u, 3u}) {
    EXPECT_EQ(Apply(*CreateDecryptor(Make("aes-128-ctr-pkcs7"), true), packets[i]), plains[i]) << i;
    EXPECT_EQ(Apply(*shared, packets[i]), plains[i]) << i;
  }
}

TEST(CipherTest, UnprefixedStreamNeedsEveryPacket) {
  auto enc = CreateEncryptor(Make("aes-128-ctr-pkcs7"), false);
  const Bytes a = cryptotest::Pattern(40, 1), b = cryptotest::Pattern(40, 2);
  const Bytes pa = Apply(*enc, a), pb = Apply(*enc, b);
  EXPECT_EQ(Apply(*CreateDecryptor(Make("aes-128-ctr-pkcs7"), false), pa), a);
  EXPECT_NE(Apply(*CreateDecryptor(Make("aes-128-ctr-pkcs7"), false), pb), b);
  auto dec = CreateDecryptor(Make("aes-128-ctr-pkcs7"), false);
  EXPECT_EQ(Apply(*dec, pa), a);
  EXPECT_EQ(Apply(*dec, pb), b);
}

TEST(CipherTest, Pkcs7Remove) {
  vexa::Pkcs7Padding<16> pad;
  Bytes data = cryptotest::Pattern(5);
  data.back() = 9;
  EXPECT_TRUE(pad.Remove(Bytes(data)).empty());
  EXPECT_FALSE(testsupport::GrepOwnLog("Bad padding size: 9, data size = 5").empty());
  data.back() = 0;
  EXPECT_EQ(pad.Remove(Bytes(data)), data);
  data.back() = 5;
  EXPECT_TRUE(pad.Remove(Bytes(data)).empty());
  data.back() = 2;
  EXPECT_EQ(pad.Remove(Bytes(data)), Slice(data, 0, 3));
  EXPECT_TRUE(pad.Remove(Bytes()).empty());
  EXPECT_EQ(pad.Add(Bytes()), Bytes(16, 16));
  EXPECT_EQ(pad.Add(cryptotest::Pattern(16)).size(), 32u);
}

TEST(CipherTest, DecryptorWithBadPaddingGivesEmpty) {
  // A block whose plaintext ends in 0x20 (above 16 bytes of data).
  Bytes plain = cryptotest::Pattern(16);
  plain.back() = 0x20;
  auto raw = CreateEncryptor(Make("aes-128-ctr"), false);
  const Bytes body = Apply(*raw, plain);
  EXPECT_TRUE(Apply(*CreateDecryptor(Make("aes-128-ctr-pkcs7"), false), body).empty());
  EXPECT_FALSE(testsupport::GrepOwnLog("Bad padding size: 32, data size = 16").empty());
}

TEST(CipherTest, ShortPrefixedInputGivesEmpty) {
  for (size_t n = 0; n < 16; ++n) {
    // Exactly n bytes on the heap, so a read past them shows under ASan.
    std::unique_ptr<uint8_t[]> buf(new uint8_t[n == 0 ? 1 : n]);
    for (size_t i = 0; i < n; ++i) buf[i] = static_cast<uint8_t>(i);
    auto dec = CreateDecryptor(Make("aes-128-ctr-pkcs7"), true);
    EXPECT_TRUE(dec->Crypto(buf.get(), static_cast<uint32_t>(n)).empty()) << n;
  }
}

}  // namespace
