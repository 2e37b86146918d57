// GF(2^8) arithmetic of the erasure codec: polynomial x^8 + x^4 + x^3 + x^2 + 1,
// generator 2. Tables are built once per process; block products run through a
// split-table kernel (SSSE3, AVX2 or AVX-512 chosen at run time) whose bytes equal
// the table arithmetic.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vexa {
namespace gf {

constexpr int kFieldSize = 255;  // number of non-zero elements

struct Tables {
  uint8_t exp[2 * kFieldSize];  // alpha^i, twice so a sum of two logs needs no reduction
  uint8_t log[256];             // log[0] unused
  uint8_t inv[256];             // inv[0] unused
  uint8_t mul[256][256];
  uint8_t nibble[256][2][16];  // c * x and c * (x << 4) for x < 16
};

// Builds the tables on the first call (thread-safe).
const Tables& GetTables();

inline uint8_t Mul(uint8_t a, uint8_t b) { return GetTables().mul[a][b]; }
inline uint8_t Inv(uint8_t a) { return GetTables().inv[a]; }

enum class Simd : int { kScalar = 0, kSsse3 = 1, kAvx2 = 2, kAvx512 = 3 };

// The widest implementation this CPU runs.
Simd DetectSimd();
bool IsSupported(Simd simd);
Simd GetSimd();
// Selects the implementation used by DotProduct and AddMul; false, changing
// nothing, when the CPU lacks it.
bool SetSimd(Simd simd);

// dst = sum of coefs[c] * srcs[c] over the block (or dst ^= that sum when
// accumulate is set). Zero coefficients contribute nothing.
void DotProduct(uint8_t* dst, const uint8_t* const* srcs, const uint8_t* coefs, int count, size_t size,
                bool accumulate);
void DotProductWith(Simd simd, uint8_t* dst, const uint8_t* const* srcs, const uint8_t* coefs, int count, size_t size,
                    bool accumulate);

// Rows and sources that one pass of the multi-row product handles together.
constexpr int kMaxMultiRows = 4;
constexpr int kMaxMultiSources = 8;

// outs[r] = sum over j of coefs[r * count + j] * srcs[j], for each r < rows.
// With rows <= kMaxMultiRows and count <= kMaxMultiSources it is one pass that
// reads every source position before writing it, so an output may also be one
// of the sources; beyond that outputs must not overlap the sources.
void MultiDotProduct(uint8_t* const* outs, int rows, const uint8_t* const* srcs, const uint8_t* coefs, int count,
                     size_t size);
void MultiDotProductWith(Simd simd, uint8_t* const* outs, int rows, const uint8_t* const* srcs, const uint8_t* coefs,
                         int count, size_t size);

// dst ^= c * src
inline void AddMul(uint8_t* dst, const uint8_t* src, uint8_t c, size_t size) {
  DotProduct(dst, &src, &c, 1, size, true);
}

}  // namespace gf
}  // namespace vexa
