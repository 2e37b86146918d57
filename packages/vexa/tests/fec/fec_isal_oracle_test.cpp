// ISA-L as an independent oracle: its encoder, given rows k to 4 of our
// matrix, must produce the same parity bytes.
#include <gtest/gtest.h>
#include <isa-l/erasure_code.h>

#include <array>
#include <random>
#include <vector>

#include "fec_test_util.h"
#include "vexa/modules/fec/fec.h"

namespace {

TEST(FecIsalOracleTest, SameParityAsIsal) {
  constexpr int kSize = 1400;
  std::mt19937 rng(2024);
  for (int k = 1; k <= 4; ++k) {
    const int rows = 5 - k;
    // Rows k to 4 of our matrix, read back through unit vectors.
    std::vector<uint8_t> matrix(static_cast<size_t>(rows) * k);
    for (int c = 0; c < k; ++c) {
      std::array<uint8_t, 5> bytes{};
      bytes[c] = 1;
      uint8_t* unit[5];
      for (int i = 0; i < 5; ++i) unit[i] = &bytes[i];
      rs_encode2(k, 5, unit, 1);
      for (int r = 0; r < rows; ++r) matrix[r * k + c] = bytes[k + r];
    }
    std::vector<std::vector<uint8_t>> blocks(5);
    for (int i = 0; i < 5; ++i) blocks[i] = i < k ? fectest::RandomBytes(rng, kSize) : std::vector<uint8_t>(kSize);
    uint8_t* ptrs[5];
    for (int i = 0; i < 5; ++i) ptrs[i] = blocks[i].data();
    rs_encode2(k, 5, ptrs, kSize);

    std::vector<uint8_t> tables(static_cast<size_t>(32) * k * rows);
    ec_init_tables(k, rows, matrix.data(), tables.data());
    std::vector<std::vector<uint8_t>> isal(rows, std::vector<uint8_t>(kSize));
    std::vector<uint8_t*> in(ptrs, ptrs + k);
    std::vector<uint8_t*> out;
    for (auto& b : isal) out.push_back(b.data());
    ec_encode_data(kSize, k, rows, tables.data(), in.data(), out.data());
    for (int r = 0; r < rows; ++r) EXPECT_EQ(isal[r], blocks[k + r]) << "k " << k << " parity " << k + r;
  }
}

}  // namespace
