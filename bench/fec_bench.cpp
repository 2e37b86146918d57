// rs_encode2 / rs_decode2 against ISA-L on the same (k, 5) matrix, blocks of
// 1,400 bytes and 64 KiB. Rate: bytes of data covered (k x block) per second.
#include <isa-l/erasure_code.h>

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "bench_ratio.h"
#include "vexa/modules/fec/fec.h"
#include "vexa/modules/fec/galois.h"

namespace {

constexpr int kN = 5;

// Rows 0 to 4 of our (k, 5) matrix, read back through unit vectors.
std::vector<uint8_t> OurMatrix(int k) {
  std::vector<uint8_t> m(static_cast<size_t>(kN) * k, 0);
  for (int c = 0; c < k; ++c) {
    std::array<uint8_t, kN> bytes{};
    bytes[c] = 1;
    uint8_t* unit[kN];
    for (int i = 0; i < kN; ++i) unit[i] = &bytes[i];
    rs_encode2(k, kN, unit, 1);
    for (int r = 0; r < kN; ++r) m[r * k + c] = bytes[r];
  }
  return m;
}

struct Blocks {
  std::vector<std::vector<uint8_t>> bytes;
  std::vector<uint8_t*> ptrs;
  Blocks(int k, size_t size, unsigned seed) : bytes(kN, std::vector<uint8_t>(size)) {
    std::mt19937 rng(seed);
    for (int i = 0; i < k; ++i) {
      for (auto& b : bytes[i]) b = static_cast<uint8_t>(rng());
    }
    for (auto& b : bytes) ptrs.push_back(b.data());
  }
};

// ISA-L encoder state for rows k to 4.
struct IsalEncoder {
  int k;
  int rows;
  std::vector<uint8_t> tables;
  explicit IsalEncoder(int k_) : k(k_), rows(kN - k_), tables(static_cast<size_t>(32) * k_ * (kN - k_) + 1) {
    const auto m = OurMatrix(k);
    if (rows > 0) ec_init_tables(k, rows, const_cast<uint8_t*>(m.data()) + k * k, tables.data());
  }
  void Encode(Blocks& b, size_t size) {
    ec_encode_data(static_cast<int>(size), k, rows, tables.data(), b.ptrs.data(), b.ptrs.data() + k);
  }
};

int Missing(int k) { return std::min(k, kN - k); }

// What rs_decode2 does, with ISA-L: the first min(k, 5 - k) data blocks are
// missing; the first k present blocks give the decoding matrix.
struct IsalDecoder {
  int k;
  std::vector<uint8_t> matrix;
  std::vector<int> present;
  explicit IsalDecoder(int k_) : k(k_), matrix(OurMatrix(k_)) {
    for (int i = Missing(k); i < kN && static_cast<int>(present.size()) < k; ++i) present.push_back(i);
  }
  // in: pointers to the k present blocks; out: the missing data blocks.
  void Decode(uint8_t** in, uint8_t** out, size_t size) {
    const int missing = Missing(k);
    uint8_t b[kN * kN];
    uint8_t inv[kN * kN];
    uint8_t rows[kN * kN];
    uint8_t tables[32 * kN * kN];
    for (int r = 0; r < k; ++r) {
      for (int c = 0; c < k; ++c) b[r * k + c] = matrix[present[r] * k + c];
    }
    gf_invert_matrix(b, inv, k);
    for (int e = 0; e < missing; ++e) {
      for (int c = 0; c < k; ++c) rows[e * k + c] = inv[e * k + c];
    }
    ec_init_tables(k, missing, rows, tables);
    ec_encode_data(static_cast<int>(size), k, missing, tables, in, out);
  }
};

// Encoded blocks; ours decodes them in place, ISA-L into its own outputs.
struct DecodeSetup {
  Blocks encoded;
  std::vector<uint8_t*> ours;  // n entries, missing ones null
  DecodeSetup(int k, size_t size) : encoded(k, size, 77) {
    rs_encode2(k, kN, encoded.ptrs.data(), static_cast<int>(size));
    ResetPointers(k);
  }
  void ResetPointers(int k) {
    ours = encoded.ptrs;
    for (int i = 0; i < Missing(k); ++i) ours[i] = nullptr;
  }
};

bool SameEncode(int k, size_t size) {
  Blocks a(k, size, 5);
  Blocks b(k, size, 5);
  rs_encode2(k, kN, a.ptrs.data(), static_cast<int>(size));
  IsalEncoder isal(k);
  isal.Encode(b, size);
  return a.bytes == b.bytes;
}

bool SameDecode(int k, size_t size) {
  Blocks original(k, size, 77);
  DecodeSetup ours(k, size);
  if (rs_decode2(k, kN, ours.ours.data(), static_cast<int>(size)) != 0) return false;
  DecodeSetup theirs(k, size);
  IsalDecoder isal(k);
  std::vector<uint8_t*> in;
  for (int i : isal.present) in.push_back(theirs.encoded.ptrs[i]);
  std::vector<std::vector<uint8_t>> out(Missing(k), std::vector<uint8_t>(size));
  std::vector<uint8_t*> outp;
  for (auto& o : out) outp.push_back(o.data());
  isal.Decode(in.data(), outp.data(), size);
  for (int i = 0; i < k; ++i) {
    if (std::vector<uint8_t>(ours.ours[i], ours.ours[i] + size) != original.bytes[i]) return false;
  }
  for (int e = 0; e < Missing(k); ++e) {
    if (out[e] != original.bytes[e]) return false;
  }
  return true;
}

void Count(benchmark::State& state, int k, size_t size) {
  const int64_t bytes = static_cast<int64_t>(state.iterations()) * k * static_cast<int64_t>(size);
  state.SetItemsProcessed(bytes);
  state.SetBytesProcessed(bytes);
}

void OursEncode(benchmark::State& state, int k, size_t size) {
  if (k < kN && !SameEncode(k, size)) {
    state.SkipWithError("rs_encode2 and ISA-L disagree");
    return;
  }
  Blocks b(k, size, 1);
  for (auto _ : state) {
    rs_encode2(k, kN, b.ptrs.data(), static_cast<int>(size));
    benchmark::DoNotOptimize(b.ptrs[kN - 1][0]);
  }
  Count(state, k, size);
}

void IsalEncode(benchmark::State& state, int k, size_t size) {
  if (!SameEncode(k, size)) {
    state.SkipWithError("rs_encode2 and ISA-L disagree");
    return;
  }
  Blocks b(k, size, 1);
  IsalEncoder isal(k);
  for (auto _ : state) {
    isal.Encode(b, size);
    benchmark::DoNotOptimize(b.ptrs[kN - 1][0]);
  }
  Count(state, k, size);
}

void OursDecode(benchmark::State& state, int k, size_t size) {
  if (k < kN && !SameDecode(k, size)) {
    state.SkipWithError("rs_decode2 and ISA-L disagree");
    return;
  }
  DecodeSetup setup(k, size);
  for (auto _ : state) {
    // The contents of the overwritten parity do not change the work done.
    setup.ResetPointers(k);
    benchmark::DoNotOptimize(rs_decode2(k, kN, setup.ours.data(), static_cast<int>(size)));
  }
  Count(state, k, size);
}

void IsalDecode(benchmark::State& state, int k, size_t size) {
  if (!SameDecode(k, size)) {
    state.SkipWithError("rs_decode2 and ISA-L disagree");
    return;
  }
  DecodeSetup setup(k, size);
  IsalDecoder isal(k);
  std::vector<uint8_t*> in;
  for (int i : isal.present) in.push_back(setup.encoded.ptrs[i]);
  std::vector<std::vector<uint8_t>> out(Missing(k), std::vector<uint8_t>(size));
  std::vector<uint8_t*> outp;
  for (auto& o : out) outp.push_back(o.data());
  for (auto _ : state) {
    isal.Decode(in.data(), outp.data(), size);
    benchmark::DoNotOptimize(outp[0][0]);
  }
  Count(state, k, size);
}

std::string Name(const char* what, int k, size_t size) {
  return std::string(what) + "/k" + std::to_string(k) + "/" + std::to_string(size);
}

}  // namespace

int main(int argc, char** argv) {
  // FEC_BENCH_SIMD=0..3 forces a kernel (0 scalar, 1 ssse3, 2 avx2, 3 avx512).
  if (const char* forced = std::getenv("FEC_BENCH_SIMD")) {
    if (!vexa::gf::SetSimd(static_cast<vexa::gf::Simd>(std::atoi(forced)))) {
      std::fprintf(stderr, "kernel %s is not supported here\n", forced);
      return 1;
    }
  }
  std::printf("gf kernel: %d (0 scalar, 1 ssse3, 2 avx2, 3 avx512)\n", static_cast<int>(vexa::gf::GetSimd()));
  std::vector<std::pair<std::string, std::string>> pairs;
  for (size_t size : {size_t{1400}, size_t{65536}}) {
    for (int k = 1; k <= kN; ++k) {
      benchmark::RegisterBenchmark(Name("ours_encode", k, size).c_str(), OursEncode, k, size);
      benchmark::RegisterBenchmark(Name("ours_decode", k, size).c_str(), OursDecode, k, size);
      if (k == kN) continue;  // no parity: call overhead only, no anchor
      benchmark::RegisterBenchmark(Name("isal_encode", k, size).c_str(), IsalEncode, k, size);
      benchmark::RegisterBenchmark(Name("isal_decode", k, size).c_str(), IsalDecode, k, size);
      pairs.emplace_back(Name("ours_encode", k, size), Name("isal_encode", k, size));
      pairs.emplace_back(Name("ours_decode", k, size), Name("isal_decode", k, size));
    }
  }
  return benchratio::RunWithRatios(argc, argv, pairs);
}
