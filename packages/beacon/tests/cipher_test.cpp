// AES-128-ECB of V1 and the ChaCha20 of V2, checked against published
// vectors and the openssl command.
#include <gtest/gtest.h>

#include <string>

#include "beacon/aes_cryptor.h"
#include "beacon/chacha20_poly1305.h"
#include "openssl_oracle.h"

namespace {

using beacon::bytes;
using beacon_test::FromHex;
using beacon_test::Hex;
using beacon_test::RunOpenssl;

bytes Pattern(size_t n, unsigned char seed) {
  bytes v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<unsigned char>(seed + i * 13);
  return v;
}

bytes OpensslAesEcb(const bytes& key16, const bytes& in) {
  bytes out;
  EXPECT_TRUE(RunOpenssl({"enc", "-aes-128-ecb", "-nopad", "-K", Hex(key16)}, in, out));
  return out;
}

TEST(AesCryptorTest, Fips197AppendixC1) {
  beacon::AesCryptor aes;
  EXPECT_EQ(aes.SetCryptoKey(FromHex("000102030405060708090a0b0c0d0e0f")), beacon::kExecSuccess);
  bytes out;
  ASSERT_EQ(aes.EncryptData(FromHex("00112233445566778899aabbccddeeff"), out), beacon::kExecSuccess);
  EXPECT_EQ(Hex(out), "69c4e0d86a7b0430d8cdb78070b4c55a");
  bytes back;
  ASSERT_EQ(aes.DecryptData(out, back), beacon::kExecSuccess);
  EXPECT_EQ(Hex(back), "00112233445566778899aabbccddeeff");
}

TEST(AesCryptorTest, ShortKeysAreZeroFilledAndLongKeysCut) {
  const bytes plain = Pattern(48, 3);
  const bytes key12 = bytes{'t', 'w', 'e', 'l', 'v', 'e', '-', 'b', 'y', 't', 'e', 's'};
  bytes key16 = key12;
  key16.resize(16, 0);
  beacon::AesCryptor aes;
  aes.SetCryptoKey(key12);
  bytes out;
  ASSERT_EQ(aes.EncryptData(plain, out), beacon::kExecSuccess);
  EXPECT_EQ(Hex(out), Hex(OpensslAesEcb(key16, plain)));

  const bytes key20 = Pattern(20, 0x40);
  aes.SetCryptoKey(key20);
  ASSERT_EQ(aes.EncryptData(plain, out), beacon::kExecSuccess);
  EXPECT_EQ(Hex(out), Hex(OpensslAesEcb(bytes(key20.begin(), key20.begin() + 16), plain)));
  // ECB: equal blocks give equal ciphertext blocks.
  const bytes twice = [] {
    bytes b = Pattern(16, 9);
    bytes c = b;
    b.insert(b.end(), c.begin(), c.end());
    return b;
  }();
  ASSERT_EQ(aes.EncryptData(twice, out), beacon::kExecSuccess);
  EXPECT_EQ(bytes(out.begin(), out.begin() + 16), bytes(out.begin() + 16, out.end()));
}

TEST(AesCryptorTest, PadsWithZerosToWholeBlocksAndKeepsThePaddingOnDecryption) {
  beacon::AesCryptor aes;
  aes.SetCryptoKey(Pattern(16, 1));
  const struct {
    size_t in;
    size_t out;
  } sizes[] = {{1, 16}, {15, 16}, {16, 16}, {17, 32}, {32, 32}};
  for (const auto& s : sizes) {
    const bytes plain = Pattern(s.in, 0x21);
    bytes cipher;
    ASSERT_EQ(aes.EncryptData(plain, cipher), beacon::kExecSuccess);
    EXPECT_EQ(cipher.size(), s.out) << s.in;
    bytes padded = plain;
    padded.resize(s.out, 0);
    EXPECT_EQ(Hex(cipher), Hex(OpensslAesEcb(Pattern(16, 1), padded))) << s.in;
    bytes back;
    ASSERT_EQ(aes.DecryptData(cipher, back), beacon::kExecSuccess);
    EXPECT_EQ(back, padded) << s.in;
  }
}

TEST(AesCryptorTest, EmptyInputAndMissingKeyLeaveOutUntouched) {
  beacon::AesCryptor no_key;
  bytes out = {7, 7};
  EXPECT_EQ(no_key.EncryptData({1, 2, 3}, out), beacon::kCryptoKeyEmpty);
  EXPECT_EQ(no_key.DecryptData(bytes(16, 1), out), beacon::kCryptoKeyEmpty);
  EXPECT_EQ(out, (bytes{7, 7}));
  no_key.SetCryptoKey({});
  EXPECT_EQ(no_key.EncryptData({1, 2, 3}, out), beacon::kCryptoKeyEmpty);

  beacon::AesCryptor aes;
  aes.SetCryptoKey(Pattern(16, 1));
  EXPECT_EQ(aes.EncryptData({}, out), beacon::kSrcCryptoDataEmpty);
  EXPECT_EQ(aes.DecryptData({}, out), beacon::kSrcCryptoDataEmpty);
  EXPECT_EQ(no_key.EncryptData({}, out), beacon::kSrcCryptoDataEmpty);
  EXPECT_EQ(out, (bytes{7, 7}));
}

// RFC 8439, section 2.8.2.
const char kRfcPlaintext[] =
    "Ladies and Gentlemen of the class of '99: If I could offer you only one tip for the future, sunscreen would be "
    "it.";
const char kRfcCiphertext[] =
    "d31a8d34648e60db7b86afbc53ef7ec2a4aded51296e08fea9e2b5a736ee62d63dbea45e8ca9671282fafb69da92728b1a71de0a9e060b29"
    "05d6a5b67ecd3b3692ddbd7f2d778b8c9803aee328091b58fab324e4fad675945585808b4831d7bc3ff4def08e4b7a9de576d26586cec64b"
    "6116";

TEST(ChaCha20Test, Rfc8439AeadVectorCiphertext) {
  const bytes key = FromHex("808182838485868788898a8b8c8d8e8f909192939495969798999a9b9c9d9e9f");
  const bytes nonce = FromHex("070000004041424344454647");
  const bytes plain(kRfcPlaintext, kRfcPlaintext + sizeof(kRfcPlaintext) - 1);
  beacon::ChaCha20Poly1305Encryptor enc(key, nonce);
  const bytes cipher = enc.Encrypt(plain);
  EXPECT_EQ(Hex(cipher), kRfcCiphertext);
  // The same key and nonce for every call.
  EXPECT_EQ(Hex(enc.Encrypt(plain)), kRfcCiphertext);
  beacon::ChaCha20Poly1305Decryptor dec(key, nonce);
  EXPECT_EQ(dec.Decrypt(cipher), plain);
}

TEST(ChaCha20Test, PasswordKeyMatchesOpensslChaCha20AtCounterOne) {
  const std::string password = "panel-password";
  bytes digest;
  ASSERT_TRUE(RunOpenssl({"dgst", "-sha512", "-binary"}, bytes(password.begin(), password.end()), digest));
  ASSERT_EQ(digest.size(), 64u);
  const bytes key(digest.begin(), digest.begin() + 32);
  const bytes iv_nonce(digest.begin() + 32, digest.begin() + 44);
  const bytes plain = Pattern(200, 5);
  bytes expected;
  ASSERT_TRUE(RunOpenssl({"enc", "-chacha20", "-K", Hex(key), "-iv", "01000000" + Hex(iv_nonce)}, plain, expected));

  beacon::ChaCha20Poly1305Encryptor enc(password);
  const bytes cipher = enc.Encrypt(plain);
  EXPECT_EQ(cipher.size(), plain.size());
  EXPECT_EQ(Hex(cipher), Hex(expected));
  beacon::ChaCha20Poly1305Decryptor dec(password);
  EXPECT_EQ(dec.Decrypt(cipher), plain);
  EXPECT_EQ(dec.Decrypt(cipher), plain);  // every call from the same counter
}

TEST(ChaCha20Test, FlippedBitsGoUnnoticedAndEmptyGivesEmpty) {
  beacon::ChaCha20Poly1305Encryptor enc("x");
  beacon::ChaCha20Poly1305Decryptor dec("x");
  const bytes plain = Pattern(37, 1);
  bytes cipher = enc.Encrypt(plain);
  cipher[10] ^= 0x04;
  bytes expected = plain;
  expected[10] ^= 0x04;
  EXPECT_EQ(dec.Decrypt(cipher), expected);
  EXPECT_TRUE(enc.Encrypt({}).empty());
  EXPECT_TRUE(dec.Decrypt({}).empty());
  // Another password gives another keystream.
  EXPECT_NE(beacon::ChaCha20Poly1305Decryptor("y").Decrypt(enc.Encrypt(plain)), plain);
}

}  // namespace
