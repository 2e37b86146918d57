// Digests, HMAC and the TLS PRF against the standards' examples and the
// openssl tool.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "base/deps/net/net_dalvey_crypto.h"
#include "tls_test_util.h"

namespace tls_digest_test {

using tlstest::Bytes;
using tlstest::FromHex;
using tlstest::ToHex;

enum class Alg { kMd5, kSha1, kSha256 };

const char* Name(Alg alg) { return alg == Alg::kMd5 ? "md5" : alg == Alg::kSha1 ? "sha1" : "sha256"; }
size_t DigestLen(Alg alg) { return alg == Alg::kMd5 ? 16 : alg == Alg::kSha1 ? 20 : 32; }
dv_hash_v_fn VectorHash(Alg alg) {
  return alg == Alg::kMd5 ? dv_hash_md5_v : alg == Alg::kSha1 ? dv_hash_sha1_v : dv_hash_sha256_v;
}

// The streaming interface, fed in slices of step bytes, repeated times.
std::string Streamed(Alg alg, const std::string& text, size_t repeat, size_t step) {
  uint8_t out[32];
  const auto* p = reinterpret_cast<const uint8_t*>(text.data());
  auto feed = [&](auto&& update) {
    for (size_t r = 0; r < repeat; ++r)
      for (size_t at = 0; at < text.size(); at += step) update(p + at, std::min(step, text.size() - at));
  };
  if (alg == Alg::kMd5) {
    MD5_CTX ctx;
    dv_md5_init(&ctx);
    feed([&](const uint8_t* d, size_t n) { dv_md5_update(&ctx, d, static_cast<int>(n)); });
    dv_md5_final(out, &ctx);
  } else if (alg == Alg::kSha1) {
    SHA_CTX ctx;
    SHA1_Init(&ctx);
    feed([&](const uint8_t* d, size_t n) { SHA1_Update(&ctx, d, n); });
    SHA1_Final(out, &ctx);
  } else {
    _SHA256_CTX ctx;
    dv_sha256_init(&ctx);
    feed([&](const uint8_t* d, size_t n) { dv_sha256_update(&ctx, d, n); });
    SHA256_Final(out, &ctx);
  }
  return ToHex(out, DigestLen(alg));
}

// The vector hash over the text cut into three ranges (and an empty one).
std::string Vectored(Alg alg, const Bytes& data) {
  const size_t a = data.size() / 3, b = data.size() * 2 / 3;
  const uint8_t* ptrs[4] = {data.data(), data.data() + a, nullptr, data.data() + b};
  const size_t lens[4] = {a, b - a, 0, data.size() - b};
  uint8_t out[32];
  VectorHash(alg)(4, ptrs, lens, out);
  return ToHex(out, DigestLen(alg));
}

struct DigestCase {
  Alg alg;
  const char* text;
  size_t repeat;
  const char* digest;
};

const char kTwoBlocks[] = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";

// RFC 1321's suite and the FIPS 180 examples.
const DigestCase kDigests[] = {
    {Alg::kMd5, "", 1, "d41d8cd98f00b204e9800998ecf8427e"},
    {Alg::kMd5, "a", 1, "0cc175b9c0f1b6a831c399e269772661"},
    {Alg::kMd5, "abc", 1, "900150983cd24fb0d6963f7d28e17f72"},
    {Alg::kMd5, "message digest", 1, "f96b697d7cb7938d525a2f31aaf161d0"},
    {Alg::kMd5, "abcdefghijklmnopqrstuvwxyz", 1, "c3fcd3d76192e4007dfb496cca67e13b"},
    {Alg::kMd5, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", 1,
     "d174ab98d277d9f5a5611c2c9f419d9f"},
    {Alg::kMd5, "1234567890", 8, "57edf4a22be3c955ac49da2e2107b67a"},
    {Alg::kSha1, "abc", 1, "a9993e364706816aba3e25717850c26c9cd0d89d"},
    {Alg::kSha1, kTwoBlocks, 1, "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
    {Alg::kSha1, "aaaaaaaaaa", 100000, "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
    {Alg::kSha256, "abc", 1, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    {Alg::kSha256, kTwoBlocks, 1, "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    {Alg::kSha256, "aaaaaaaaaa", 100000, "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
};

TEST(TlsDigest, StandardExamplesStreamedAndVectored) {
  for (const auto& c : kDigests) {
    SCOPED_TRACE(std::string(Name(c.alg)) + " of " + std::to_string(c.repeat) + " x \"" + c.text + "\"");
    const std::string text = c.text;
    EXPECT_EQ(Streamed(c.alg, text, c.repeat, text.size() + 1), c.digest);
    // Byte by byte: the block buffer carries across calls.
    EXPECT_EQ(Streamed(c.alg, text, c.repeat, 1), c.digest);
    if (c.repeat == 1) {
      EXPECT_EQ(Vectored(c.alg, Bytes(text.begin(), text.end())), c.digest);
    }
  }
}

// Every length from 0 to 300 bytes, so each padding case (55, 56, 63, 64
// bytes in the last block) is met, against "openssl dgst".
TEST(TlsDigest, RandomInputsMatchOpenssl) {
  std::mt19937 rng(1321);
  tlstest::TempDir dir;
  std::vector<std::string> files;
  std::vector<Bytes> inputs;
  for (size_t n = 0; n <= 300; ++n) {
    inputs.push_back(tlstest::RandomBytes(rng, n));
    files.push_back(dir.Write("in" + std::to_string(n), inputs.back()));
  }
  for (Alg alg : {Alg::kMd5, Alg::kSha1, Alg::kSha256}) {
    SCOPED_TRACE(Name(alg));
    std::vector<std::string> args{"dgst", std::string("-") + Name(alg), "-r"};
    args.insert(args.end(), files.begin(), files.end());
    const Bytes out = tlstest::Openssl(args);
    std::istringstream lines(std::string(out.begin(), out.end()));
    std::string line;
    size_t n = 0;
    while (std::getline(lines, line) && n < inputs.size()) {
      SCOPED_TRACE(n);
      const std::string expected = line.substr(0, line.find(' '));
      EXPECT_EQ(Vectored(alg, inputs[n]), expected);
      const std::string text(inputs[n].begin(), inputs[n].end());
      EXPECT_EQ(Streamed(alg, text, 1, 7), expected);
      ++n;
    }
    EXPECT_EQ(n, inputs.size());
  }
}

TEST(TlsDigest, VectorHashSkipsEmptyRanges) {
  const uint8_t ab[] = {'a', 'b'};
  const uint8_t c[] = {'c'};
  const uint8_t* ptrs[3] = {ab, reinterpret_cast<const uint8_t*>(""), c};
  const size_t lens[3] = {2, 0, 1};
  uint8_t out[32];
  dv_hash_sha256_v(3, ptrs, lens, out);
  EXPECT_EQ(ToHex(out, 32), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // No ranges at all: the digest of nothing.
  dv_hash_sha256_v(0, nullptr, nullptr, out);
  EXPECT_EQ(ToHex(out, 32), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

std::string Hmac(Alg alg, const Bytes& key, const Bytes& data) {
  // The data in two ranges, as the record layer passes header and payload.
  const size_t half = data.size() / 2;
  const uint8_t* ptrs[2] = {data.data(), data.data() + half};
  const size_t lens[2] = {half, data.size() - half};
  uint8_t out[32];
  dv_hmac_v(VectorHash(alg), key.data(), static_cast<int>(key.size()), 2, ptrs, lens, out,
            static_cast<int>(DigestLen(alg)));
  return ToHex(out, DigestLen(alg));
}

struct HmacCase {
  Alg alg;
  Bytes key;
  Bytes data;
  const char* mac;
};

// RFC 2104 (MD5, 16-byte keys), RFC 2202 (SHA-1, 20-byte keys) and RFC 4231
// (SHA-256, 20-byte keys).
TEST(TlsHmac, RfcVectors) {
  const Bytes hi{'H', 'i', ' ', 'T', 'h', 'e', 'r', 'e'};
  const HmacCase cases[] = {
      {Alg::kMd5, Bytes(16, 0x0b), hi, "9294727a3638bb1c13f48ef8158bfc9d"},
      {Alg::kMd5, Bytes(16, 0xaa), Bytes(50, 0xdd), "56be34521d144c88dbb8c733f0e8b3f6"},
      {Alg::kSha1, Bytes(20, 0x0b), hi, "b617318655057264e28bc0b6fb378c8ef146be00"},
      {Alg::kSha1, Bytes(20, 0xaa), Bytes(50, 0xdd), "125d7342b9ac11cd91a39af48aa17b4f63f175d3"},
      {Alg::kSha256, Bytes(20, 0x0b), hi, "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
      {Alg::kSha256, Bytes(20, 0xaa), Bytes(50, 0xdd),
       "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(Name(c.alg)) + " key " + ToHex(c.key));
    EXPECT_EQ(Hmac(c.alg, c.key, c.data), c.mac);
  }
}

TEST(TlsHmac, RandomDataMatchesOpenssl) {
  std::mt19937 rng(2104);
  tlstest::TempDir dir;
  int n = 0;
  for (Alg alg : {Alg::kMd5, Alg::kSha1, Alg::kSha256}) {
    // The key sizes of the cipher suites, none and a whole block.
    for (size_t key_len : {16u, 20u, 32u, 0u, 64u}) {
      SCOPED_TRACE(std::string(Name(alg)) + " key length " + std::to_string(key_len));
      const Bytes key = tlstest::RandomBytes(rng, key_len);
      const Bytes data = tlstest::RandomBytes(rng, rng() % 301);
      const std::string file = dir.Write("data" + std::to_string(n++), data);
      std::string digest = Name(alg);
      for (char& ch : digest) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      std::vector<std::string> args{"mac", "-digest", digest, "-in", file};
      if (key_len > 0) {
        args.insert(args.end(), {"-macopt", "hexkey:" + ToHex(key)});
      } else {
        args.insert(args.end(), {"-macopt", "key:"});
      }
      args.push_back("HMAC");
      const auto result = tlstest::RunOpenssl(args);
      ASSERT_TRUE(result.Ok()) << result.err;
      std::string expected;
      for (char ch : result.out)
        if (std::isxdigit(static_cast<unsigned char>(ch))) expected.push_back(static_cast<char>(std::tolower(ch)));
      EXPECT_EQ(Hmac(alg, key, data), expected);
    }
  }
}

TEST(TlsHmacDeathTest, KeyLongerThanOneBlockAborts) {
  const Bytes key(65, 1);
  const uint8_t* ptrs[1] = {key.data()};
  const size_t lens[1] = {1};
  uint8_t out[32];
  EXPECT_DEATH(dv_hmac_v(dv_hash_sha256_v, key.data(), 65, 1, ptrs, lens, out, 32), "64-byte block");
  // 64 bytes is the limit and works.
  dv_hmac_v(dv_hash_sha256_v, key.data(), 64, 1, ptrs, lens, out, 32);
}

TEST(TlsPrf, FiveBlocksMatchOpenssl) {
  std::mt19937 rng(5246);
  const Bytes secret = tlstest::RandomBytes(rng, 48);
  const Bytes seed = tlstest::RandomBytes(rng, 77);
  Bytes out(160 + 8, 0xee);
  prf(secret.data(), 48, seed.data(), 77, out.data(), 160);
  const std::string expected =
      tlstest::OpensslHex({"kdf", "-keylen", "160", "-kdfopt", "digest:SHA256", "-kdfopt", "hexsecret:" + ToHex(secret),
                           "-kdfopt", "hexseed:" + ToHex(seed), "TLS1-PRF"});
  EXPECT_EQ(ToHex(out.data(), 160), expected);
  // Nothing is written past the requested length.
  EXPECT_EQ(Bytes(out.begin() + 160, out.end()), Bytes(8, 0xee));

  // A length that cuts the last block is a prefix of the longer output.
  Bytes cut(100);
  prf(secret.data(), 48, seed.data(), 77, cut.data(), 100);
  EXPECT_EQ(ToHex(cut), expected.substr(0, 200));
}

}  // namespace tls_digest_test
