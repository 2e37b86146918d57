#include "vexa/modules/fec/galois.h"

#include <atomic>
#include <cstring>
#include <mutex>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define VEXA_GF_X86 1
#endif

namespace vexa {
namespace gf {
namespace {

constexpr unsigned kPolynomial = 0x11D;
// Sources handled per kernel pass; longer sums run in several accumulating passes.
constexpr int kMaxPass = kMaxMultiSources;
constexpr int kMaxRows = kMaxMultiRows;

Tables g_tables;
std::once_flag g_tables_once;

void BuildTables() {
  Tables& t = g_tables;
  unsigned x = 1;
  for (int i = 0; i < kFieldSize; ++i) {
    t.exp[i] = static_cast<uint8_t>(x);
    t.log[x] = static_cast<uint8_t>(i);
    x <<= 1;
    if (x & 0x100) x ^= kPolynomial;
  }
  for (int i = kFieldSize; i < 2 * kFieldSize; ++i) t.exp[i] = t.exp[i - kFieldSize];
  t.log[0] = 0;
  t.inv[0] = 0;
  t.inv[1] = 1;
  for (int i = 2; i < 256; ++i) t.inv[i] = t.exp[kFieldSize - t.log[i]];
  for (int a = 0; a < 256; ++a) {
    for (int b = 0; b < 256; ++b) {
      t.mul[a][b] = (a == 0 || b == 0) ? 0 : t.exp[t.log[a] + t.log[b]];
    }
  }
  for (int c = 0; c < 256; ++c) {
    for (int n = 0; n < 16; ++n) {
      t.nibble[c][0][n] = t.mul[c][n];
      t.nibble[c][1][n] = t.mul[c][n << 4];
    }
  }
}

// outs[r] = (outs[r] if accumulate, else 0) ^ sum over j of coefs[r * count + j] * srcs[j],
// for rows <= kMaxRows and count <= kMaxPass. At each position every source is
// read before any output is written, so an output may also be a source.
using Kernel = void (*)(uint8_t* const*, int, const uint8_t* const*, const uint8_t*, int, size_t, bool);

// Byte-wise from `from` to `size`; also the tail of the vector kernels.
void TailScalar(uint8_t* const* outs, int rows, const uint8_t* const* srcs, const uint8_t* coefs, int count,
                size_t from, size_t size, bool accumulate) {
  const Tables& t = g_tables;
  for (size_t i = from; i < size; ++i) {
    uint8_t v[kMaxRows] = {};
    for (int r = 0; r < rows; ++r) {
      v[r] = accumulate ? outs[r][i] : 0;
      for (int j = 0; j < count; ++j) v[r] ^= t.mul[coefs[r * count + j]][srcs[j][i]];
    }
    for (int r = 0; r < rows; ++r) outs[r][i] = v[r];
  }
}

void KernelScalar(uint8_t* const* outs, int rows, const uint8_t* const* srcs, const uint8_t* coefs, int count,
                  size_t size, bool accumulate) {
  TailScalar(outs, rows, srcs, coefs, count, 0, size, accumulate);
}

#if VEXA_GF_X86

template <int rows>
__attribute__((target("ssse3"))) void KernelSsse3Rows(uint8_t* const* outs, const uint8_t* const* srcs,
                                                      const uint8_t* coefs, int count, size_t size, bool accumulate) {
  __m128i lo[kMaxRows][kMaxPass];
  __m128i hi[kMaxRows][kMaxPass];
#pragma GCC unroll 4
  for (int r = 0; r < rows; ++r) {
    for (int j = 0; j < count; ++j) {
      const uint8_t c = coefs[r * count + j];
      lo[r][j] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(g_tables.nibble[c][0]));
      hi[r][j] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(g_tables.nibble[c][1]));
    }
  }
  const __m128i mask = _mm_set1_epi8(0x0F);
  size_t i = 0;
  for (; i + 16 <= size; i += 16) {
    __m128i acc[kMaxRows];
#pragma GCC unroll 4
    for (int r = 0; r < rows; ++r) {
      acc[r] = accumulate ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(outs[r] + i)) : _mm_setzero_si128();
    }
    for (int j = 0; j < count; ++j) {
      const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(srcs[j] + i));
      const __m128i l = _mm_and_si128(s, mask);
      const __m128i h = _mm_and_si128(_mm_srli_epi64(s, 4), mask);
#pragma GCC unroll 4
      for (int r = 0; r < rows; ++r) {
        acc[r] = _mm_xor_si128(acc[r], _mm_xor_si128(_mm_shuffle_epi8(lo[r][j], l), _mm_shuffle_epi8(hi[r][j], h)));
      }
    }
#pragma GCC unroll 4
    for (int r = 0; r < rows; ++r) _mm_storeu_si128(reinterpret_cast<__m128i*>(outs[r] + i), acc[r]);
  }
  TailScalar(outs, rows, srcs, coefs, count, i, size, accumulate);
}

__attribute__((target("ssse3"))) void KernelSsse3(uint8_t* const* outs, int rows, const uint8_t* const* srcs,
                                                  const uint8_t* coefs, int count, size_t size, bool accumulate) {
  switch (rows) {
    case 1:
      return KernelSsse3Rows<1>(outs, srcs, coefs, count, size, accumulate);
    case 2:
      return KernelSsse3Rows<2>(outs, srcs, coefs, count, size, accumulate);
    case 3:
      return KernelSsse3Rows<3>(outs, srcs, coefs, count, size, accumulate);
    default:
      return KernelSsse3Rows<4>(outs, srcs, coefs, count, size, accumulate);
  }
}

template <int rows>
__attribute__((target("avx2"))) void KernelAvx2Rows(uint8_t* const* outs, const uint8_t* const* srcs,
                                                    const uint8_t* coefs, int count, size_t size, bool accumulate) {
  __m256i lo[kMaxRows][kMaxPass];
  __m256i hi[kMaxRows][kMaxPass];
#pragma GCC unroll 4
  for (int r = 0; r < rows; ++r) {
    for (int j = 0; j < count; ++j) {
      const uint8_t c = coefs[r * count + j];
      lo[r][j] = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(g_tables.nibble[c][0])));
      hi[r][j] = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(g_tables.nibble[c][1])));
    }
  }
  const __m256i mask = _mm256_set1_epi8(0x0F);
  size_t i = 0;
  for (; i + 32 <= size; i += 32) {
    __m256i acc[kMaxRows];
#pragma GCC unroll 4
    for (int r = 0; r < rows; ++r) {
      acc[r] = accumulate ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(outs[r] + i)) : _mm256_setzero_si256();
    }
    for (int j = 0; j < count; ++j) {
      const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(srcs[j] + i));
      const __m256i l = _mm256_and_si256(s, mask);
      const __m256i h = _mm256_and_si256(_mm256_srli_epi64(s, 4), mask);
#pragma GCC unroll 4
      for (int r = 0; r < rows; ++r) {
        acc[r] = _mm256_xor_si256(acc[r],
                                  _mm256_xor_si256(_mm256_shuffle_epi8(lo[r][j], l), _mm256_shuffle_epi8(hi[r][j], h)));
      }
    }
#pragma GCC unroll 4
    for (int r = 0; r < rows; ++r) _mm256_storeu_si256(reinterpret_cast<__m256i*>(outs[r] + i), acc[r]);
  }
  if (i + 16 <= size) {
    const __m128i mask16 = _mm_set1_epi8(0x0F);
    __m128i acc[kMaxRows];
#pragma GCC unroll 4
    for (int r = 0; r < rows; ++r) {
      acc[r] = accumulate ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(outs[r] + i)) : _mm_setzero_si128();
    }
    for (int j = 0; j < count; ++j) {
      const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(srcs[j] + i));
      const __m128i l = _mm_and_si128(s, mask16);
      const __m128i h = _mm_and_si128(_mm_srli_epi64(s, 4), mask16);
#pragma GCC unroll 4
      for (int r = 0; r < rows; ++r) {
        acc[r] = _mm_xor_si128(acc[r], _mm_xor_si128(_mm_shuffle_epi8(_mm256_castsi256_si128(lo[r][j]), l),
                                                     _mm_shuffle_epi8(_mm256_castsi256_si128(hi[r][j]), h)));
      }
    }
#pragma GCC unroll 4
    for (int r = 0; r < rows; ++r) _mm_storeu_si128(reinterpret_cast<__m128i*>(outs[r] + i), acc[r]);
    i += 16;
  }
  TailScalar(outs, rows, srcs, coefs, count, i, size, accumulate);
}

__attribute__((target("avx2"))) void KernelAvx2(uint8_t* const* outs, int rows, const uint8_t* const* srcs,
                                                const uint8_t* coefs, int count, size_t size, bool accumulate) {
  switch (rows) {
    case 1:
      return KernelAvx2Rows<1>(outs, srcs, coefs, count, size, accumulate);
    case 2:
      return KernelAvx2Rows<2>(outs, srcs, coefs, count, size, accumulate);
    case 3:
      return KernelAvx2Rows<3>(outs, srcs, coefs, count, size, accumulate);
    default:
      return KernelAvx2Rows<4>(outs, srcs, coefs, count, size, accumulate);
  }
}

// GCC 12 warns about the intrinsics' own placeholder in _mm512_broadcast_i32x4.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
template <int rows>
__attribute__((target("avx512f,avx512bw"))) void KernelAvx512Rows(uint8_t* const* outs, const uint8_t* const* srcs,
                                                                  const uint8_t* coefs, int count, size_t size,
                                                                  bool accumulate) {
  __m512i lo[kMaxRows][kMaxPass];
  __m512i hi[kMaxRows][kMaxPass];
#pragma GCC unroll 4
  for (int r = 0; r < rows; ++r) {
    for (int j = 0; j < count; ++j) {
      const uint8_t c = coefs[r * count + j];
      lo[r][j] = _mm512_broadcast_i32x4(_mm_loadu_si128(reinterpret_cast<const __m128i*>(g_tables.nibble[c][0])));
      hi[r][j] = _mm512_broadcast_i32x4(_mm_loadu_si128(reinterpret_cast<const __m128i*>(g_tables.nibble[c][1])));
    }
  }
  const __m512i mask = _mm512_set1_epi8(0x0F);
  size_t i = 0;
  for (; i + 64 <= size; i += 64) {
    __m512i acc[kMaxRows];
#pragma GCC unroll 4
    for (int r = 0; r < rows; ++r) acc[r] = accumulate ? _mm512_loadu_si512(outs[r] + i) : _mm512_setzero_si512();
    for (int j = 0; j < count; ++j) {
      const __m512i s = _mm512_loadu_si512(srcs[j] + i);
      const __m512i l = _mm512_and_si512(s, mask);
      const __m512i h = _mm512_and_si512(_mm512_srli_epi64(s, 4), mask);
#pragma GCC unroll 4
      for (int r = 0; r < rows; ++r) {
        acc[r] = _mm512_xor_si512(acc[r],
                                  _mm512_xor_si512(_mm512_shuffle_epi8(lo[r][j], l), _mm512_shuffle_epi8(hi[r][j], h)));
      }
    }
#pragma GCC unroll 4
    for (int r = 0; r < rows; ++r) _mm512_storeu_si512(outs[r] + i, acc[r]);
  }
  if (i < size) {
    // Masked tail: bytes outside the block are neither read nor written.
    const __mmask64 m = (~0ULL) >> (64 - (size - i));
    __m512i acc[kMaxRows];
#pragma GCC unroll 4
    for (int r = 0; r < rows; ++r) {
      acc[r] = accumulate ? _mm512_maskz_loadu_epi8(m, outs[r] + i) : _mm512_setzero_si512();
    }
    for (int j = 0; j < count; ++j) {
      const __m512i s = _mm512_maskz_loadu_epi8(m, srcs[j] + i);
      const __m512i l = _mm512_and_si512(s, mask);
      const __m512i h = _mm512_and_si512(_mm512_srli_epi64(s, 4), mask);
#pragma GCC unroll 4
      for (int r = 0; r < rows; ++r) {
        acc[r] = _mm512_xor_si512(acc[r],
                                  _mm512_xor_si512(_mm512_shuffle_epi8(lo[r][j], l), _mm512_shuffle_epi8(hi[r][j], h)));
      }
    }
#pragma GCC unroll 4
    for (int r = 0; r < rows; ++r) _mm512_mask_storeu_epi8(outs[r] + i, m, acc[r]);
  }
}

__attribute__((target("avx512f,avx512bw"))) void KernelAvx512(uint8_t* const* outs, int rows,
                                                              const uint8_t* const* srcs, const uint8_t* coefs,
                                                              int count, size_t size, bool accumulate) {
  switch (rows) {
    case 1:
      return KernelAvx512Rows<1>(outs, srcs, coefs, count, size, accumulate);
    case 2:
      return KernelAvx512Rows<2>(outs, srcs, coefs, count, size, accumulate);
    case 3:
      return KernelAvx512Rows<3>(outs, srcs, coefs, count, size, accumulate);
    default:
      return KernelAvx512Rows<4>(outs, srcs, coefs, count, size, accumulate);
  }
}
#pragma GCC diagnostic pop

#endif  // VEXA_GF_X86

Kernel KernelFor(Simd simd) {
#if VEXA_GF_X86
  switch (simd) {
    case Simd::kSsse3:
      return KernelSsse3;
    case Simd::kAvx2:
      return KernelAvx2;
    case Simd::kAvx512:
      return KernelAvx512;
    case Simd::kScalar:
      break;
  }
#endif
  return KernelScalar;
}

std::atomic<int> g_simd{-1};

Simd CurrentSimd() {
  int v = g_simd.load(std::memory_order_relaxed);
  if (v < 0) {
    v = static_cast<int>(DetectSimd());
    g_simd.store(v, std::memory_order_relaxed);
  }
  return static_cast<Simd>(v);
}

}  // namespace

const Tables& GetTables() {
  // The flag keeps the hot path off call_once's thread-local bookkeeping.
  static std::atomic<bool> ready{false};
  if (!ready.load(std::memory_order_acquire)) {
    std::call_once(g_tables_once, BuildTables);
    ready.store(true, std::memory_order_release);
  }
  return g_tables;
}

bool IsSupported(Simd simd) {
#if VEXA_GF_X86
  __builtin_cpu_init();
  switch (simd) {
    case Simd::kScalar:
      return true;
    case Simd::kSsse3:
      return __builtin_cpu_supports("ssse3");
    case Simd::kAvx2:
      return __builtin_cpu_supports("avx2");
    case Simd::kAvx512:
      return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
  }
  return false;
#else
  return simd == Simd::kScalar;
#endif
}

Simd DetectSimd() {
  for (Simd s : {Simd::kAvx512, Simd::kAvx2, Simd::kSsse3}) {
    if (IsSupported(s)) return s;
  }
  return Simd::kScalar;
}

Simd GetSimd() { return CurrentSimd(); }

bool SetSimd(Simd simd) {
  if (!IsSupported(simd)) return false;
  g_simd.store(static_cast<int>(simd), std::memory_order_relaxed);
  return true;
}

namespace {

// One row: zero coefficients skipped, sources fed in passes of at most kMaxPass.
void RunRow(Kernel kernel, uint8_t* dst, const uint8_t* const* srcs, const uint8_t* coefs, int count, size_t size,
            bool accumulate) {
  const uint8_t* pass_srcs[kMaxPass];
  uint8_t pass_coefs[kMaxPass];
  int used = 0;
  bool acc = accumulate;
  for (int c = 0; c < count; ++c) {
    if (coefs[c] == 0) continue;
    pass_srcs[used] = srcs[c];
    pass_coefs[used] = coefs[c];
    if (++used == kMaxPass) {
      kernel(&dst, 1, pass_srcs, pass_coefs, used, size, acc);
      acc = true;
      used = 0;
    }
  }
  if (used > 0) {
    kernel(&dst, 1, pass_srcs, pass_coefs, used, size, acc);
  } else if (!acc && size > 0) {
    std::memset(dst, 0, size);
  }
}

void Run(Kernel kernel, uint8_t* const* outs, int rows, const uint8_t* const* srcs, const uint8_t* coefs, int count,
         size_t size) {
  GetTables();
  if (rows <= 0 || size == 0) return;
  if (count == 1) {
    // A coefficient of 1 on a single source is a copy (the whole (1, n) code).
    bool copies = true;
    for (int r = 0; r < rows; ++r) copies = copies && coefs[r] == 1;
    if (copies) {
      for (int r = 0; r < rows; ++r) {
        if (outs[r] != srcs[0]) std::memmove(outs[r], srcs[0], size);
      }
      return;
    }
  }
  if (rows <= kMaxRows && count <= kMaxPass) {
    kernel(outs, rows, srcs, coefs, count, size, false);
    return;
  }
#pragma GCC unroll 4
  for (int r = 0; r < rows; ++r)
    RunRow(kernel, outs[r], srcs, coefs + static_cast<size_t>(r) * count, count, size, false);
}

}  // namespace

void DotProductWith(Simd simd, uint8_t* dst, const uint8_t* const* srcs, const uint8_t* coefs, int count, size_t size,
                    bool accumulate) {
  GetTables();
  RunRow(KernelFor(IsSupported(simd) ? simd : Simd::kScalar), dst, srcs, coefs, count, size, accumulate);
}

void DotProduct(uint8_t* dst, const uint8_t* const* srcs, const uint8_t* coefs, int count, size_t size,
                bool accumulate) {
  GetTables();
  RunRow(KernelFor(CurrentSimd()), dst, srcs, coefs, count, size, accumulate);
}

void MultiDotProductWith(Simd simd, uint8_t* const* outs, int rows, const uint8_t* const* srcs, const uint8_t* coefs,
                         int count, size_t size) {
  Run(KernelFor(IsSupported(simd) ? simd : Simd::kScalar), outs, rows, srcs, coefs, count, size);
}

void MultiDotProduct(uint8_t* const* outs, int rows, const uint8_t* const* srcs, const uint8_t* coefs, int count,
                     size_t size) {
  Run(KernelFor(CurrentSimd()), outs, rows, srcs, coefs, count, size);
}

}  // namespace gf
}  // namespace vexa
