// AES, RC4, the cipher descriptions and the random source.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "base/deps/net/net_dalvey_crypto.h"
#include "test_hooks.h"
#include "tls_test_util.h"

namespace tls_cipher_test {

using tlstest::Bytes;
using tlstest::FromHex;
using tlstest::ToHex;

struct AesCase {
  int mode;
  const char* key;
  const char* plain;
  const char* cipher;
};

// FIPS-197 appendix C.1 and C.3.
const AesCase kAesExamples[] = {
    {AES_MODE_128, "000102030405060708090a0b0c0d0e0f", "00112233445566778899aabbccddeeff",
     "69c4e0d86a7b0430d8cdb78070b4c55a"},
    {AES_MODE_256, "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
     "00112233445566778899aabbccddeeff", "8ea2b7ca516745bfeafc49904b496089"},
};

TEST(TlsAes, Fips197Examples) {
  for (const auto& c : kAesExamples) {
    SCOPED_TRACE(c.key);
    const Bytes key = FromHex(c.key);
    const Bytes plain = FromHex(c.plain);
    aes_key_st ks{};
    dv_aes_set_key(&ks, key.data(), c.mode);
    EXPECT_EQ(ks.rounds, c.mode == AES_MODE_128 ? 10 : 14);
    EXPECT_EQ(ks.key_size, c.mode == AES_MODE_128 ? 4 : 8);
    uint8_t out[16];
    dv_aes_encrypt_block(&ks, plain.data(), out);
    EXPECT_EQ(ToHex(out, 16), c.cipher);
    // The converted schedule decrypts.
    dv_aes_convert_key(&ks);
    uint8_t back[16];
    dv_aes_decrypt_block(&ks, out, back);
    EXPECT_EQ(ToHex(back, 16), c.plain);
  }
}

TEST(TlsAes, KeyExpansionOfAppendixA) {
  const Bytes key = FromHex("2b7e151628aed2a6abf7158809cf4f3c");
  aes_key_st ks{};
  dv_aes_set_key(&ks, key.data(), AES_MODE_128);
  EXPECT_EQ(ks.ks[0], 0x2b7e1516u);
  EXPECT_EQ(ks.ks[4], 0xa0fafe17u);
  EXPECT_EQ(ks.ks[43], 0xb6630ca6u);
}

TEST(TlsAes, UnknownModeLeavesScheduleUntouched) {
  aes_key_st ks;
  std::memset(&ks, 0x5a, sizeof ks);
  aes_key_st before;
  std::memcpy(&before, &ks, sizeof ks);
  const Bytes key(32, 7);
  dv_aes_set_key(&ks, key.data(), 2);
  EXPECT_EQ(std::memcmp(&ks, &before, sizeof ks), 0);
  dv_aes_set_key(&ks, key.data(), -1);
  EXPECT_EQ(std::memcmp(&ks, &before, sizeof ks), 0);
}

// 64 random blocks through the cipher operations against "openssl enc" in
// ECB mode (each block on its own, as these operations do).
TEST(TlsAes, RandomBlocksMatchOpenssl) {
  std::mt19937 rng(197);
  for (int mode : {AES_MODE_128, AES_MODE_256}) {
    SCOPED_TRACE(mode);
    const Bytes key = tlstest::RandomBytes(rng, mode == AES_MODE_128 ? 16 : 32);
    const Bytes plain = tlstest::RandomBytes(rng, 64 * 16);
    const Bytes expected = tlstest::Openssl(
        {"enc", mode == AES_MODE_128 ? "-aes-128-ecb" : "-aes-256-ecb", "-nopad", "-K", ToHex(key)}, plain);
    ASSERT_EQ(expected.size(), plain.size());

    aes_key_st* ks = static_cast<aes_key_st*>(dv_aes_new_ctx());
    ASSERT_NE(ks, nullptr);
    dv_aes_set_key(ks, key.data(), mode);
    Bytes out(plain.size());
    dv_aes_encrypt(ks, plain.data(), out.data(), out.size());
    EXPECT_EQ(ToHex(out), ToHex(expected));
    dv_aes_convert_key(ks);
    // In place, as the record layer decrypts.
    dv_aes_decrypt(ks, out.data(), out.data(), out.size());
    EXPECT_EQ(out, plain);
    dv_aes_free_ctx(ks);
  }
}

TEST(TlsCipherInfo, DescriptionsAndTheirOperations) {
  const dv_cs_info* aes = dv_aes128_cs_info();
  const dv_cs_info* rc4 = dv_rc4_cs_info();
  ASSERT_NE(aes, nullptr);
  ASSERT_NE(rc4, nullptr);
  EXPECT_EQ(std::vector<int>({aes->block_len, aes->key_len, aes->iv_len}), std::vector<int>({16, 16, 16}));
  EXPECT_EQ(std::vector<int>({rc4->block_len, rc4->key_len, rc4->iv_len}), std::vector<int>({1, 16, 0}));

  std::mt19937 rng(6229);
  for (const dv_cs_info* info : {aes, rc4}) {
    SCOPED_TRACE(info->block_len);
    const Bytes key = tlstest::RandomBytes(rng, info->key_len);
    const Bytes plain = tlstest::RandomBytes(rng, 96);
    void* enc = info->new_ctx();
    void* dec = info->new_ctx();
    info->setup_enc(enc, key.data());
    info->setup_dec(dec, key.data());
    Bytes data = plain;
    info->encrypt(enc, data.data(), data.data(), data.size());
    EXPECT_NE(data, plain);
    info->decrypt(dec, data.data(), data.data(), data.size());
    EXPECT_EQ(data, plain);
    info->free_ctx(enc);
    info->free_ctx(dec);
  }
  // The AES operations are AES-128 in the description's order.
  const Bytes key = FromHex("000102030405060708090a0b0c0d0e0f");
  Bytes block = FromHex("00112233445566778899aabbccddeeff");
  void* ctx = aes->new_ctx();
  aes->setup_enc(ctx, key.data());
  aes->encrypt(ctx, block.data(), block.data(), 16);
  EXPECT_EQ(ToHex(block), "69c4e0d86a7b0430d8cdb78070b4c55a");
  aes->free_ctx(ctx);
}

// RFC 6229, the 128-bit key 0x0102...10: keystream at the given offsets.
TEST(TlsRc4, Rfc6229KeystreamOffsets) {
  const std::pair<size_t, const char*> kOffsets[] = {
      {0, "9ac7cc9a609d1ef7b2932899cde41b97"},    {16, "5248c4959014126a6e8a84f11d1a9e1c"},
      {240, "065902e4b620f6cc36c8589f66432f2b"},  {256, "d39d566bc6bce3010768151549f3873f"},
      {496, "b6d1e6c4a5e4771cad79538df295fb11"},  {512, "c68c1d5c559a974123df1dbc52a43b89"},
      {752, "c5ecf88de897fd57fed301701b82a259"},  {768, "eccbe13de1fcc91c11a0b26c0bc8fa4d"},
      {1008, "e7a72574f8782ae26aabcf9ebcd66065"}, {1024, "bdf0324e6083dcc6d3cedd3ca8c53c16"},
      {1520, "b40110c4190b5622a96116b0017ed297"}, {1536, "ffa0b514647ec04f6306b892ae661181"},
      {2032, "d03d1bc03cd33d70dff9fa5d71963ebd"}, {2048, "8a44126411eaa78bd51e8d87a8879bf5"},
      {3056, "fabeb76028ade2d0e48722e46c4615a3"}, {3072, "c05d88abd50357f935a63c59ee537623"},
      {4080, "ff38265c1642c1abe8d3c2fe5e572bf8"}, {4096, "a36a4c301ae8ac13610ccbc12256cacc"},
  };
  const Bytes key = FromHex("0102030405060708090a0b0c0d0e0f10");
  void* ctx = dv_rc4_new_ctx();
  dv_rc4_setup(ctx, key.data());
  // The keystream is what XOR leaves in zero bytes; drawn in uneven pieces
  // so that the state carries across calls.
  Bytes stream(4112, 0);
  for (size_t at = 0, step = 1; at < stream.size(); at += step, step = step % 37 + 1) {
    const size_t n = std::min(step, stream.size() - at);
    dv_rc4_crypt(ctx, stream.data() + at, stream.data() + at, n);
  }
  for (const auto& o : kOffsets) {
    SCOPED_TRACE(o.first);
    EXPECT_EQ(ToHex(stream.data() + o.first, 16), o.second);
  }
  dv_rc4_free_ctx(ctx);
}

TEST(TlsRc4, CryptTwiceWithOneSetupEachRestoresTheInput) {
  std::mt19937 rng(4);
  const Bytes key = tlstest::RandomBytes(rng, 16);
  const Bytes plain = tlstest::RandomBytes(rng, 1000);
  void* ctx = dv_rc4_new_ctx();
  Bytes data = plain;
  dv_rc4_setup(ctx, key.data());
  dv_rc4_crypt(ctx, data.data(), data.data(), data.size());
  EXPECT_NE(data, plain);
  dv_rc4_setup(ctx, key.data());
  dv_rc4_crypt(ctx, data.data(), data.data(), data.size());
  EXPECT_EQ(data, plain);

  // Separate input and output give the same bytes as in place.
  Bytes in_place = plain;
  Bytes copied(plain.size());
  dv_rc4_setup(ctx, key.data());
  dv_rc4_crypt(ctx, in_place.data(), in_place.data(), in_place.size());
  dv_rc4_setup(ctx, key.data());
  dv_rc4_crypt(ctx, plain.data(), copied.data(), copied.size());
  EXPECT_EQ(copied, in_place);
  dv_rc4_free_ctx(ctx);
}

TEST(TlsRandom, OneMebibyteHasNoRepeatedBlockAndAFlatHistogram) {
  Bytes data(1 << 20);
  // In uneven draws, as the handshake asks for 28, 46 or 16 bytes.
  for (size_t at = 0, step = 1; at < data.size(); at += step, step = step * 7 % 4093 + 1) {
    const size_t n = std::min(step, data.size() - at);
    ASSERT_EQ(dv_get_random(data.data() + at, n), 1);
  }
  std::set<std::string> blocks;
  for (size_t at = 0; at < data.size(); at += 16)
    EXPECT_TRUE(blocks.insert(std::string(data.begin() + at, data.begin() + at + 16)).second) << at;

  std::array<double, 256> counts{};
  for (uint8_t b : data) counts[b] += 1;
  const double expected = data.size() / 256.0;
  double chi2 = 0;
  for (double c : counts) chi2 += (c - expected) * (c - expected) / expected;
  // 255 degrees of freedom: mean 255, deviation about 22.6. The bounds are
  // over six deviations away on either side.
  EXPECT_GT(chi2, 120.0);
  EXPECT_LT(chi2, 400.0);
}

// Processes that start together (here forked from one parent, the hardest
// case for a generator seeded from process state) draw different bytes.
TEST(TlsRandom, ProcessesStartedTogetherDrawDifferentBlocks) {
  auto draw = [] {
    uint8_t block[16];
    if (dv_get_random(block, sizeof block) != 1) {
      ADD_FAILURE() << "draw failed";
      return;
    }
    std::printf("%s\n", ToHex(block, sizeof block).c_str());
    std::fflush(stdout);
  };
  testsupport::ChildProcess first({}, draw);
  testsupport::ChildProcess second({}, draw);
  const auto& a = first.Wait();
  const auto& b = second.Wait();
  ASSERT_TRUE(a.Ok()) << a.err;
  ASSERT_TRUE(b.Ok()) << b.err;
  EXPECT_EQ(a.out.size(), 33u);
  EXPECT_NE(a.out, b.out);
  // And neither equals the parent's own first draw.
  uint8_t mine[16];
  ASSERT_EQ(dv_get_random(mine, sizeof mine), 1);
  EXPECT_NE(a.out, ToHex(mine, 16) + "\n");
}

TEST(TlsRandom, ThreadsDrawingAtOnceGetDistinctBytes) {
  constexpr int kThreads = 4;
  constexpr int kDraws = 2000;
  std::vector<std::vector<std::string>> drawn(kThreads);
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kDraws; ++i) {
        uint8_t block[16];
        if (dv_get_random(block, sizeof block) != 1) failures++;
        drawn[t].emplace_back(reinterpret_cast<char*>(block), sizeof block);
      }
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(failures.load(), 0);
  std::set<std::string> all;
  for (const auto& v : drawn) all.insert(v.begin(), v.end());
  EXPECT_EQ(all.size(), static_cast<size_t>(kThreads * kDraws));
}

int FailingSource(uint8_t*, size_t) { return 0; }

TEST(TlsRandom, FailedDrawIsReportedAndLeavesNoStaleBytes) {
  uint8_t out[32];
  std::memset(out, 0xab, sizeof out);
  dv_set_random_source(FailingSource);
  EXPECT_EQ(dv_get_random(out, sizeof out), 0);
  dv_set_random_source(nullptr);
  EXPECT_EQ(Bytes(out, out + 32), Bytes(32, 0));
  EXPECT_EQ(dv_get_random(out, sizeof out), 1);
}

}  // namespace tls_cipher_test
