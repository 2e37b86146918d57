#include "vexa/modules/fec/galois.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "fec_test_util.h"

namespace {

using vexa::gf::Simd;

const Simd kAll[] = {Simd::kScalar, Simd::kSsse3, Simd::kAvx2, Simd::kAvx512};

TEST(GaloisTest, FieldTables) {
  const auto& t = vexa::gf::GetTables();
  EXPECT_EQ(t.exp[8], 0x1D);  // alpha^8 reduces by x^8 + x^4 + x^3 + x^2 + 1
  for (int a = 1; a < 256; ++a) {
    EXPECT_EQ(t.mul[a][t.inv[a]], 1) << a;
    EXPECT_EQ(t.mul[a][0], 0);
    EXPECT_EQ(t.mul[0][a], 0);
  }
  // Distributivity spot check against carry-less multiplication.
  auto slow = [](unsigned a, unsigned b) {
    unsigned r = 0;
    for (; b != 0; b >>= 1, a <<= 1) {
      if (a & 0x100) a ^= 0x11D;
      if (b & 1) r ^= a;
    }
    return static_cast<uint8_t>(r);
  };
  for (int a = 0; a < 256; ++a) {
    for (int b = 0; b < 256; b += 7) ASSERT_EQ(t.mul[a][b], slow(a, b)) << a << " " << b;
  }
}

// Multiply-accumulate of every implementation equals the table product, for
// every coefficient, short lengths and unaligned starts, without touching
// bytes outside the block.
TEST(GaloisTest, AddMulMatchesTableForEveryImplementation) {
  const auto& t = vexa::gf::GetTables();
  std::mt19937 rng(7);
  for (Simd simd : kAll) {
    if (!vexa::gf::IsSupported(simd)) continue;
    SCOPED_TRACE(static_cast<int>(simd));
    for (int c = 0; c < 256; ++c) {
      for (size_t len = 0; len <= 80; ++len) {
        const size_t src_off = (c + len) % 4;
        const size_t dst_off = (c + 2 * len + 1) % 5;
        std::vector<uint8_t> src = fectest::RandomBytes(rng, len + 8);
        std::vector<uint8_t> dst = fectest::RandomBytes(rng, len + 16);
        std::vector<uint8_t> expected = dst;
        for (size_t i = 0; i < len; ++i) expected[dst_off + i] ^= t.mul[c][src[src_off + i]];
        const uint8_t* s = src.data() + src_off;
        const uint8_t coef = static_cast<uint8_t>(c);
        vexa::gf::DotProductWith(simd, dst.data() + dst_off, &s, &coef, 1, len, true);
        ASSERT_EQ(dst, expected) << "coef " << c << " len " << len;
      }
    }
  }
}

// Sums over several sources (more than one kernel pass, zero coefficients
// among them) in both set and accumulate modes.
TEST(GaloisTest, DotProductMatchesTable) {
  const auto& t = vexa::gf::GetTables();
  std::mt19937 rng(11);
  for (Simd simd : kAll) {
    if (!vexa::gf::IsSupported(simd)) continue;
    for (int count : {1, 3, 8, 9, 17}) {
      for (size_t len : {0, 1, 15, 16, 31, 33, 63, 64, 65, 100, 1400}) {
        for (bool accumulate : {false, true}) {
          std::vector<std::vector<uint8_t>> srcs;
          std::vector<const uint8_t*> ptrs;
          std::vector<uint8_t> coefs;
          for (int j = 0; j < count; ++j) {
            srcs.push_back(fectest::RandomBytes(rng, len + 1));
            coefs.push_back(j % 4 == 2 ? 0 : static_cast<uint8_t>(rng()));
          }
          for (auto& s : srcs) ptrs.push_back(s.data() + 1);
          std::vector<uint8_t> dst = fectest::RandomBytes(rng, len + 2);
          std::vector<uint8_t> expected = dst;
          for (size_t i = 0; i < len; ++i) {
            uint8_t v = accumulate ? expected[1 + i] : 0;
            for (int j = 0; j < count; ++j) v ^= t.mul[coefs[j]][ptrs[j][i]];
            expected[1 + i] = v;
          }
          vexa::gf::DotProductWith(simd, dst.data() + 1, ptrs.data(), coefs.data(), count, len, accumulate);
          ASSERT_EQ(dst, expected) << "simd " << static_cast<int>(simd) << " count " << count << " len " << len;
        }
      }
    }
  }
}

// Several rows in one pass, with outputs that are also sources (the decoder
// writes recovered blocks over the parity they come from).
TEST(GaloisTest, MultiRowProductInPlace) {
  const auto& t = vexa::gf::GetTables();
  std::mt19937 rng(13);
  for (Simd simd : kAll) {
    if (!vexa::gf::IsSupported(simd)) continue;
    for (int count : {1, 2, 5, 8}) {
      for (int rows = 1; rows <= std::min(count, vexa::gf::kMaxMultiRows); ++rows) {
        for (size_t len : {1, 17, 64, 100, 1400}) {
          std::vector<std::vector<uint8_t>> srcs;
          for (int j = 0; j < count; ++j) srcs.push_back(fectest::RandomBytes(rng, len));
          std::vector<uint8_t> coefs = fectest::RandomBytes(rng, static_cast<size_t>(rows) * count);
          std::vector<std::vector<uint8_t>> expected(rows, std::vector<uint8_t>(len));
          for (int r = 0; r < rows; ++r) {
            for (size_t i = 0; i < len; ++i) {
              for (int j = 0; j < count; ++j) expected[r][i] ^= t.mul[coefs[r * count + j]][srcs[j][i]];
            }
          }
          std::vector<const uint8_t*> in;
          for (auto& s : srcs) in.push_back(s.data());
          std::vector<uint8_t*> outs;
          for (int r = 0; r < rows; ++r) outs.push_back(srcs[count - 1 - r].data());  // overwrite the last sources
          vexa::gf::MultiDotProductWith(simd, outs.data(), rows, in.data(), coefs.data(), count, len);
          for (int r = 0; r < rows; ++r) {
            ASSERT_EQ(srcs[count - 1 - r], expected[r])
                << "simd " << static_cast<int>(simd) << " count " << count << " rows " << rows << " len " << len;
          }
        }
      }
    }
  }
}

TEST(GaloisTest, ScalarPathSelectable) {
  const Simd before = vexa::gf::GetSimd();
  EXPECT_EQ(vexa::gf::DetectSimd(), before);
  ASSERT_TRUE(vexa::gf::SetSimd(Simd::kScalar));
  EXPECT_EQ(vexa::gf::GetSimd(), Simd::kScalar);
  uint8_t dst[3] = {1, 2, 3};
  const uint8_t src[3] = {2, 2, 2};
  vexa::gf::AddMul(dst, src, 3, 3);
  EXPECT_EQ(dst[0], 1 ^ 6);
  EXPECT_EQ(dst[2], 3 ^ 6);
  EXPECT_TRUE(vexa::gf::SetSimd(before));
}

}  // namespace
