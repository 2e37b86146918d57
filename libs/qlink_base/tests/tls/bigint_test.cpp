// Big-integer arithmetic against values computed with python3 integers
// (fixtures/bigint_cases.txt), import and export, and reference counts.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/deps/net/net_dalvey_rsa.h"
#include "tls_test_util.h"

namespace tls_bigint_test {

using tlstest::Bytes;
using tlstest::FromHex;

// Hex without leading zeros ("0" for zero).
std::string Canonical(const std::string& hex) {
  const size_t first = hex.find_first_not_of('0');
  return first == std::string::npos ? "0" : hex.substr(first);
}

class BigintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ctx_ = bi_initialize();
    baseline_ = ctx_->active_count;
  }
  void TearDown() override { bi_terminate(ctx_); }

  bigint* Import(const std::string& hex) {
    const Bytes b = FromHex(hex);
    return bi_import(ctx_, b.data(), static_cast<int>(b.size()));
  }
  // Exports (and consumes) x as canonical hex.
  std::string Hex(bigint* x) {
    Bytes out(static_cast<size_t>(x->size) * 4);
    bi_export(ctx_, x, out.data(), static_cast<int>(out.size()));
    return Canonical(tlstest::ToHex(out));
  }

  struct Case {
    int line;
    std::vector<std::string> values;
  };
  // The fixture's records of one kind.
  static std::vector<Case> Cases(const std::string& kind) {
    std::ifstream in(tlstest::Fixture("bigint_cases.txt"));
    EXPECT_TRUE(in.good());
    std::vector<Case> out;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
      ++number;
      std::istringstream fields(line);
      std::string k;
      fields >> k;
      if (k != kind) continue;
      Case c{number, {}};
      for (std::string v; fields >> v;) c.values.push_back(v);
      out.push_back(c);
    }
    return out;
  }

  BI_CTX* ctx_ = nullptr;
  int baseline_ = 0;
};

TEST_F(BigintTest, MultiplyMatchesFixture) {
  const auto cases = Cases("mul");
  ASSERT_GE(cases.size(), 200u);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(Hex(bi_multiply(ctx_, Import(c.values[0]), Import(c.values[1]))), Canonical(c.values[2]));
    EXPECT_EQ(ctx_->active_count, baseline_);
  }
}

TEST_F(BigintTest, DivideMatchesFixture) {
  const auto cases = Cases("div");
  ASSERT_GE(cases.size(), 200u);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    bigint* u = Import(c.values[0]);
    bigint* v = Import(c.values[1]);
    // One reference of each for the quotient, one for the remainder.
    bi_copy(u);
    bi_copy(v);
    EXPECT_EQ(Hex(bi_divide(ctx_, u, v, 0)), Canonical(c.values[2]));
    EXPECT_EQ(Hex(bi_divide(ctx_, u, v, 1)), Canonical(c.values[3]));
    EXPECT_EQ(ctx_->active_count, baseline_);
  }
}

TEST_F(BigintTest, BarrettReductionMatchesFixture) {
  const auto cases = Cases("barrett");
  ASSERT_GE(cases.size(), 200u);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    bi_set_mod(ctx_, Import(c.values[0]), BIGINT_M_OFFSET);
    ctx_->mod_offset = BIGINT_M_OFFSET;
    EXPECT_EQ(Hex(bi_barrett(ctx_, Import(c.values[1]))), Canonical(c.values[2]));
    bi_free_mod(ctx_, BIGINT_M_OFFSET);
    EXPECT_EQ(ctx_->active_count, baseline_);
  }
}

TEST_F(BigintTest, ModularPowerMatchesFixture) {
  const auto cases = Cases("modpow");
  ASSERT_GE(cases.size(), 200u);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // The other slots: the power works on whichever is current.
    const int slot = c.line % BIGINT_NUM_MODS;
    bi_set_mod(ctx_, Import(c.values[0]), slot);
    ctx_->mod_offset = static_cast<uint8_t>(slot);
    EXPECT_EQ(Hex(bi_mod_power(ctx_, Import(c.values[1]), Import(c.values[2]))), Canonical(c.values[3]));
    bi_free_mod(ctx_, slot);
    EXPECT_EQ(ctx_->active_count, baseline_);
    bi_clear_cache(ctx_);
  }
}

TEST_F(BigintTest, NormalisationFactorOneForAFullTopLimb) {
  // Top limb 0xFFFFFFFF: the normalised modulus is the modulus itself.
  const std::string m = "ffffffff0123456789abcdef00000001";
  bi_set_mod(ctx_, Import(m), BIGINT_M_OFFSET);
  EXPECT_EQ(bi_compare(ctx_->bi_normalised_mod[0], ctx_->bi_mod[0]), 0);
  // mu = floor(b^8 / m) has k + 1 limbs.
  bigint* mu = bi_copy(ctx_->bi_mu[0]);
  EXPECT_EQ(mu->size, 5);
  bi_free(ctx_, mu);
  ctx_->mod_offset = BIGINT_M_OFFSET;
  EXPECT_EQ(Hex(bi_barrett(ctx_, Import("ffffffff0123456789abcdef00000001"))), "0");
  EXPECT_EQ(Hex(bi_barrett(ctx_, Import("ffffffff0123456789abcdef00000003"))), "2");
  bi_free_mod(ctx_, BIGINT_M_OFFSET);

  // Top limb 1: the largest factor, 2^31.
  bi_set_mod(ctx_, Import("010000000000000005"), BIGINT_M_OFFSET);
  EXPECT_EQ(Hex(bi_copy(ctx_->bi_normalised_mod[0])), "800000000000000280000000");
  bi_free_mod(ctx_, BIGINT_M_OFFSET);
  EXPECT_EQ(ctx_->active_count, baseline_);
}

TEST_F(BigintTest, ImportRefusesEmptyAndOverLongStrings) {
  const Bytes longest(BIGINT_MAX_BYTES, 0xff);
  Bytes too_long(BIGINT_MAX_BYTES + 1, 0x01);
  EXPECT_EQ(bi_import(ctx_, longest.data(), 0), nullptr);
  EXPECT_EQ(bi_import(ctx_, nullptr, 4), nullptr);
  EXPECT_EQ(bi_import(ctx_, longest.data(), -1), nullptr);
  EXPECT_EQ(bi_import(ctx_, too_long.data(), static_cast<int>(too_long.size())), nullptr);
  EXPECT_EQ(ctx_->active_count, baseline_);

  bigint* max = bi_import(ctx_, longest.data(), static_cast<int>(longest.size()));
  ASSERT_NE(max, nullptr);
  EXPECT_EQ(max->size, BIGINT_MAX_BYTES / 4);
  bi_free(ctx_, max);
  // Leading zero bytes do not count toward the limit and are trimmed.
  too_long[0] = 0;
  bigint* trimmed = bi_import(ctx_, too_long.data(), static_cast<int>(too_long.size()));
  ASSERT_NE(trimmed, nullptr);
  EXPECT_EQ(trimmed->size, BIGINT_MAX_BYTES / 4);
  bi_free(ctx_, trimmed);
  const Bytes zeros(9, 0);
  bigint* zero = bi_import(ctx_, zeros.data(), 9);
  ASSERT_NE(zero, nullptr);
  EXPECT_EQ(zero->size, 1);
  EXPECT_EQ(Hex(zero), "0");
  EXPECT_EQ(ctx_->active_count, baseline_);
}

TEST_F(BigintTest, ExportFillsInFrontAndDropsHighBytes) {
  Bytes out(8, 0xee);
  bi_export(ctx_, Import("0102030405"), out.data(), 8);
  EXPECT_EQ(tlstest::ToHex(out), "0000000102030405");
  Bytes short_out(3, 0xee);
  bi_export(ctx_, Import("0102030405"), short_out.data(), 3);
  EXPECT_EQ(tlstest::ToHex(short_out), "030405");
  EXPECT_EQ(ctx_->active_count, baseline_);
}

TEST_F(BigintTest, SubtractReportsBorrowAndDivideByZeroFails) {
  int negative = 0;
  EXPECT_EQ(Hex(bi_subtract(ctx_, Import("0100000000"), Import("01"), &negative)), "ffffffff");
  EXPECT_EQ(negative, 0);
  bigint* r = bi_subtract(ctx_, Import("01"), Import("02"), &negative);
  EXPECT_EQ(negative, 1);
  bi_free(ctx_, r);
  EXPECT_EQ(bi_divide(ctx_, Import("05"), Import("00"), 0), nullptr);
  // A remainder of a smaller number is the number itself.
  EXPECT_EQ(Hex(bi_divide(ctx_, Import("05"), Import("0100000000000000000000"), 1)), "5");
  EXPECT_EQ(Hex(bi_divide(ctx_, Import("05"), Import("0100000000000000000000"), 0)), "0");
  EXPECT_EQ(ctx_->active_count, baseline_);
}

TEST_F(BigintTest, NumbersAreRecycledThroughTheFreeList) {
  bigint* a = Import("0102030405060708090a");
  bi_free(ctx_, a);
  EXPECT_EQ(ctx_->free_list, a);
  const int free_before = ctx_->free_count;
  // The next number reuses the record, growing its limbs.
  bigint* b = Import("0102030405060708090a0b0c0d0e0f101112131415161718");
  EXPECT_EQ(b, a);
  EXPECT_EQ(ctx_->free_count, free_before - 1);
  EXPECT_EQ(b->refs, 1);
  bi_free(ctx_, b);
  bi_clear_cache(ctx_);
  EXPECT_EQ(ctx_->free_list, nullptr);
  EXPECT_EQ(ctx_->free_count, 0);
}

// Misused reference counts end the process.
TEST_F(BigintTest, ReferenceCountMisuseAborts) {
  EXPECT_DEATH(
      {
        bigint* x = int_to_bi(ctx_, 5);
        bi_free(ctx_, x);
        bi_free(ctx_, x);
      },
      "below zero");
  EXPECT_DEATH(
      {
        bigint* x = int_to_bi(ctx_, 5);
        bi_copy(x);
        bi_permanent(x);
      },
      "shared number");
  EXPECT_DEATH(
      {
        bigint* x = int_to_bi(ctx_, 5);
        bi_free(ctx_, x);
        x->refs = 2;  // a recycled number that someone still holds
        int_to_bi(ctx_, 6);
      },
      "still referenced");
  EXPECT_DEATH(
      {
        bigint* x = int_to_bi(ctx_, 5);
        ctx_->active_count = 0;
        bi_free(ctx_, x);
      },
      "in-use count");
  EXPECT_DEATH(bi_depermanent(int_to_bi(ctx_, 1)), "not permanent");
  // Permanent numbers are never consumed.
  bigint* p = int_to_bi(ctx_, 7);
  bi_permanent(p);
  bi_free(ctx_, p);
  bi_free(ctx_, p);
  EXPECT_EQ(p->refs, BIGINT_PERMANENT);
  bi_depermanent(p);
  bi_free(ctx_, p);
  EXPECT_EQ(ctx_->active_count, baseline_);
}

}  // namespace tls_bigint_test
