#include <gtest/gtest.h>

#include <array>
#include <random>
#include <thread>
#include <vector>

#include "fec_test_util.h"
#include "vexa/modules/fec/fec.h"

namespace {

// Parity row i of the (k, 5) code, from one-byte unit-vector data blocks.
std::vector<std::vector<int>> ParityRows(int k) {
  std::vector<std::vector<int>> rows(5 - k, std::vector<int>(k));
  for (int c = 0; c < k; ++c) {
    std::array<uint8_t, 5> bytes{};
    bytes[c] = 1;
    uint8_t* blocks[5];
    for (int i = 0; i < 5; ++i) blocks[i] = &bytes[i];
    rs_encode2(k, 5, blocks, 1);
    for (int i = k; i < 5; ++i) rows[i - k][c] = bytes[i];
  }
  return rows;
}

TEST(FecCodecTest, MatrixKnownAnswers) {
  const std::vector<std::vector<std::vector<int>>> expected = {
      {{1}, {1}, {1}, {1}}, {{3, 2}, {5, 4}, {9, 8}}, {{15, 8, 6}, {45, 48, 28}}, {{119, 64, 56, 14}}, {},
  };
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(ParityRows(k), expected[k - 1]) << "k " << k;
}

struct ParityCase {
  int k;
  std::vector<uint8_t> data;
  std::vector<uint8_t> parity;
};

TEST(FecCodecTest, ParityExamples) {
  const ParityCase cases[] = {
      {2, {1, 2}, {7, 13, 25}},
      {3, {1, 2, 3}, {21, 105}},
      {5, {9, 8, 7, 6, 5}, {}},
  };
  for (const auto& c : cases) {
    std::array<uint8_t, 5> bytes{0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
    std::copy(c.data.begin(), c.data.end(), bytes.begin());
    uint8_t* blocks[5];
    for (int i = 0; i < 5; ++i) blocks[i] = &bytes[i];
    rs_encode2(c.k, 5, blocks, 1);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + c.k), c.data);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + c.k, bytes.end()), c.parity) << "k " << c.k;
  }
}

TEST(FecCodecTest, KEqualsNLeavesBlocksUnchanged) {
  std::mt19937 rng(3);
  std::vector<std::vector<uint8_t>> blocks;
  uint8_t* ptrs[5];
  for (int i = 0; i < 5; ++i) blocks.push_back(fectest::RandomBytes(rng, 100));
  const auto before = blocks;
  for (int i = 0; i < 5; ++i) ptrs[i] = blocks[i].data();
  rs_encode2(5, 5, ptrs, 100);
  EXPECT_EQ(blocks, before);
  EXPECT_EQ(rs_decode2(5, 5, ptrs, 100), 0);
  EXPECT_EQ(blocks, before);
}

// Every subset of the five blocks with at least k present restores the data.
class FecRecoveryTest : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(FecRecoveryTest, AnySubsetOfAtLeastKRestoresData) {
  const int k = GetParam().first;
  const int mask = GetParam().second;
  constexpr int kSize = 1400;
  std::mt19937 rng(static_cast<unsigned>(k * 64 + mask));
  std::vector<std::vector<uint8_t>> blocks(5, std::vector<uint8_t>(kSize));
  for (int i = 0; i < k; ++i) blocks[i] = fectest::RandomBytes(rng, kSize);
  const auto data = std::vector<std::vector<uint8_t>>(blocks.begin(), blocks.begin() + k);
  uint8_t* ptrs[5];
  for (int i = 0; i < 5; ++i) ptrs[i] = blocks[i].data();
  rs_encode2(k, 5, ptrs, kSize);
  for (int i = 0; i < 5; ++i) {
    if (!(mask & (1 << i))) {
      std::fill(blocks[i].begin(), blocks[i].end(), 0xA5);  // lost: its bytes must not matter
      ptrs[i] = nullptr;
    }
  }
  ASSERT_EQ(rs_decode2(k, 5, ptrs, kSize), 0);
  for (int i = 0; i < k; ++i) {
    ASSERT_NE(ptrs[i], nullptr);
    EXPECT_EQ(std::vector<uint8_t>(ptrs[i], ptrs[i] + kSize), data[i]) << "block " << i;
  }
}

std::vector<std::pair<int, int>> AllSubsets() {
  std::vector<std::pair<int, int>> cases;
  for (int k = 1; k <= 5; ++k) {
    for (int mask = 1; mask < 32; ++mask) {
      if (__builtin_popcount(mask) >= k) cases.emplace_back(k, mask);
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(AllK, FecRecoveryTest, ::testing::ValuesIn(AllSubsets()), [](const auto& info) {
  return "k" + std::to_string(info.param.first) + "_mask" + std::to_string(info.param.second);
});

// Codes beyond one kernel pass (more parity rows or data blocks) take the
// general paths of the encoder and decoder.
TEST(FecCodecTest, LargerCodesRecover) {
  const std::pair<int, int> codes[] = {{4, 8}, {2, 7}, {10, 16}, {20, 30}};
  std::mt19937 rng(21);
  for (const auto& [k, n] : codes) {
    constexpr int kSize = 333;
    std::vector<std::vector<uint8_t>> blocks(n, std::vector<uint8_t>(kSize));
    for (int i = 0; i < k; ++i) blocks[i] = fectest::RandomBytes(rng, kSize);
    const auto data = std::vector<std::vector<uint8_t>>(blocks.begin(), blocks.begin() + k);
    std::vector<uint8_t*> ptrs;
    for (auto& b : blocks) ptrs.push_back(b.data());
    rs_encode2(k, n, ptrs.data(), kSize);
    // Lose the first n - k blocks: as many data blocks as possible.
    for (int i = 0; i < n - k; ++i) ptrs[i] = nullptr;
    ASSERT_EQ(rs_decode2(k, n, ptrs.data(), kSize), 0) << k << "," << n;
    for (int i = 0; i < k; ++i) {
      EXPECT_EQ(std::vector<uint8_t>(ptrs[i], ptrs[i] + kSize), data[i]) << "(" << k << "," << n << ") block " << i;
    }
  }
}

TEST(FecCodecTest, RecoveredBlocksComeInOrder) {
  std::array<std::array<uint8_t, 4>, 5> bytes{};
  for (int i = 0; i < 3; ++i) bytes[i] = {uint8_t(i + 1), uint8_t(2 * i), 0x55, uint8_t(i * 40)};
  const auto original = bytes;
  uint8_t* ptrs[5];
  for (int i = 0; i < 5; ++i) ptrs[i] = bytes[i].data();
  rs_encode2(3, 5, ptrs, 4);
  uint8_t* present[5] = {nullptr, bytes[1].data(), nullptr, bytes[3].data(), bytes[4].data()};
  ASSERT_EQ(rs_decode2(3, 5, present, 4), 0);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(std::vector<uint8_t>(present[i], present[i] + 4),
              std::vector<uint8_t>(original[i].begin(), original[i].end()))
        << i;
  }
  EXPECT_EQ(present[1], bytes[1].data());  // the received data block stays in its own buffer
}

TEST(FecCodecTest, TooFewBlocksLeavesPointersUnchanged) {
  std::array<uint8_t, 5> bytes{1, 2, 3, 4, 5};
  uint8_t* ptrs[5] = {nullptr, &bytes[1], nullptr, nullptr, &bytes[4]};
  uint8_t* const before[5] = {ptrs[0], ptrs[1], ptrs[2], ptrs[3], ptrs[4]};
  EXPECT_EQ(rs_decode2(3, 5, ptrs, 1), -1);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(ptrs[i], before[i]);
  EXPECT_EQ(bytes, (std::array<uint8_t, 5>{1, 2, 3, 4, 5}));
}

TEST(FecCodecTest, InvalidParametersWriteToStandardError) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(fec_new(6, 5), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Invalid parameters k 6 n 5 GF_SIZE 255\n");

  testing::internal::CaptureStderr();
  EXPECT_EQ(fec_new(0, 5), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Invalid parameters k 0 n 5 GF_SIZE 255\n");

  fec_parms* code = fec_new(3, 5);
  ASSERT_NE(code, nullptr);
  EXPECT_EQ(get_k(code), 3);
  EXPECT_EQ(get_n(code), 5);
  const uint8_t a[2] = {1, 2}, b[2] = {3, 4}, c[2] = {5, 6};
  const uint8_t* src[3] = {a, b, c};
  uint8_t dst[2] = {0xAB, 0xCD};
  testing::internal::CaptureStderr();
  fec_encode(code, src, dst, 5, 2);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Invalid index 5 (max 4)\n");
  EXPECT_EQ(dst[0], 0xAB);
  EXPECT_EQ(dst[1], 0xCD);
  fec_encode(code, src, dst, 1, 2);
  EXPECT_EQ(dst[0], 3);

  // Decode with a block number beyond the code, and with two blocks claiming one number.
  uint8_t x[2] = {0, 0}, y[2] = {0, 0}, z[2] = {0, 0};
  uint8_t* pkt[3] = {x, y, z};
  int bad_index[3] = {0, 1, 7};
  testing::internal::CaptureStderr();
  EXPECT_EQ(fec_decode(code, pkt, bad_index, 2), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "decode: invalid index 7 (max 4)\n");
  int twice[3] = {1, 1, 3};
  EXPECT_EQ(fec_decode(code, pkt, twice, 2), 1);
  fec_free(code);
}

// Pairs outside 1 <= k <= n <= 255 get no codec: nothing is written or read.
TEST(FecCodecTest, WrapperRefusesPairsOutsideTheCache) {
  const std::pair<int, int> pairs[] = {{0, 5}, {6, 5}, {256, 256}};
  for (const auto& [k, n] : pairs) {
    std::vector<std::vector<uint8_t>> blocks(256, std::vector<uint8_t>(8, 0x5A));
    std::vector<uint8_t*> ptrs;
    for (auto& b : blocks) ptrs.push_back(b.data());
    rs_encode2(k, n, ptrs.data(), 8);
    for (const auto& b : blocks) ASSERT_EQ(b, std::vector<uint8_t>(8, 0x5A));
    const auto before = ptrs;
    ptrs[0] = nullptr;
    EXPECT_EQ(rs_decode2(k, n, ptrs.data(), 8), -1) << k << "," << n;
    EXPECT_EQ(std::vector<uint8_t*>(ptrs.begin() + 1, ptrs.end()),
              std::vector<uint8_t*>(before.begin() + 1, before.end()));
  }
}

// First use of a pair from several threads at once gives one consistent codec.
TEST(FecCodecTest, ConcurrentFirstUse) {
  std::vector<std::array<uint8_t, 7>> results(8);
  std::vector<std::thread> threads;
  for (size_t t = 0; t < results.size(); ++t) {
    threads.emplace_back([&results, t] {
      std::array<uint8_t, 7> bytes{1, 2, 0, 0, 0, 0, 0};
      uint8_t* ptrs[7];
      for (int i = 0; i < 7; ++i) ptrs[i] = &bytes[i];
      rs_encode2(2, 7, ptrs, 1);
      results[t] = bytes;
    });
  }
  for (auto& th : threads) th.join();
  for (const auto& r : results) EXPECT_EQ(r, results[0]);
  EXPECT_EQ(results[0][2], 7);  // same points as the (2, 5) code: 3*1 ^ 2*2
}

}  // namespace
