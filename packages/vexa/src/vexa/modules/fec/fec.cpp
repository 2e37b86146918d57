#include "vexa/modules/fec/fec.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "vexa/modules/fec/galois.h"

using vexa::gf::GetTables;
using vexa::gf::Mul;

struct fec_parms {
  int k;
  int n;
  uint8_t* enc_matrix;  // n rows of k bytes; rows 0 to k - 1 are the identity
};

namespace {

constexpr int kMaxBlocks = vexa::gf::kFieldSize + 1;  // 256 points: 0 and the powers of alpha

void* CheckedMalloc(size_t size, const char* what) {
  void* p = std::malloc(size == 0 ? 1 : size);
  if (p == nullptr) {
    std::fprintf(stderr, "-- malloc failure allocating %s\n", what);
    std::exit(1);
  }
  return p;
}

// Matrices of small codes live on the stack; larger ones are allocated.
constexpr int kSmallMatrix = 16 * 16;

class MatrixBuffer {
 public:
  MatrixBuffer(size_t size, const char* what)
      : data_(size <= kSmallMatrix ? small_ : static_cast<uint8_t*>(CheckedMalloc(size, what))) {}
  ~MatrixBuffer() {
    if (data_ != small_) std::free(data_);
  }
  MatrixBuffer(const MatrixBuffer&) = delete;
  MatrixBuffer& operator=(const MatrixBuffer&) = delete;
  uint8_t* get() { return data_; }

 private:
  uint8_t small_[kSmallMatrix];
  uint8_t* data_;
};

// Gauss-Jordan inversion of the k x k matrix m in place; 1 when singular.
int InvertMatrix(uint8_t* m, int k) {
  const auto& t = GetTables();
  const size_t cells = static_cast<size_t>(k) * k;
  MatrixBuffer inv_buffer(cells, "inverse");
  uint8_t* inv = inv_buffer.get();
  std::memset(inv, 0, cells);
  for (int i = 0; i < k; ++i) inv[i * k + i] = 1;
  for (int col = 0; col < k; ++col) {
    int pivot = -1;
    for (int row = col; row < k; ++row) {
      if (m[row * k + col] != 0) {
        pivot = row;
        break;
      }
    }
    if (pivot < 0) {
      std::fprintf(stderr, "singular matrix\n");
      return 1;
    }
    if (pivot != col) {
      std::swap_ranges(m + pivot * k, m + pivot * k + k, m + col * k);
      std::swap_ranges(inv + pivot * k, inv + pivot * k + k, inv + col * k);
    }
    const uint8_t* scale = t.mul[t.inv[m[col * k + col]]];
    for (int c = 0; c < k; ++c) {
      m[col * k + c] = scale[m[col * k + c]];
      inv[col * k + c] = scale[inv[col * k + c]];
    }
    for (int row = 0; row < k; ++row) {
      const uint8_t f = m[row * k + col];
      if (row == col || f == 0) continue;
      const uint8_t* fm = t.mul[f];
      for (int c = 0; c < k; ++c) {
        m[row * k + c] ^= fm[m[col * k + c]];
        inv[row * k + c] ^= fm[inv[col * k + c]];
      }
    }
  }
  std::memcpy(m, inv, cells);
  return 0;
}

}  // namespace

fec_parms* fec_new(int k, int n) {
  if (k < 1 || k > kMaxBlocks || n > kMaxBlocks || k > n) {
    std::fprintf(stderr, "Invalid parameters k %d n %d GF_SIZE %d\n", k, n, vexa::gf::kFieldSize);
    return nullptr;
  }
  const auto& t = GetTables();
  auto* code = static_cast<fec_parms*>(CheckedMalloc(sizeof(fec_parms), "new_code"));
  code->k = k;
  code->n = n;
  code->enc_matrix = static_cast<uint8_t*>(CheckedMalloc(static_cast<size_t>(n) * k, "new_code"));

  // V: row 0 is the point 0, row r the point alpha^(r - 1); column c holds point^c.
  auto* v = static_cast<uint8_t*>(CheckedMalloc(static_cast<size_t>(n) * k, "tmp_m"));
  std::memset(v, 0, static_cast<size_t>(n) * k);
  v[0] = 1;
  for (int r = 1; r < n; ++r) {
    for (int c = 0; c < k; ++c) v[r * k + c] = t.exp[((r - 1) * c) % vexa::gf::kFieldSize];
  }
  // The top block of a Vandermonde matrix on distinct points is invertible.
  InvertMatrix(v, k);
  uint8_t* e = code->enc_matrix;
  std::memset(e, 0, static_cast<size_t>(n) * k);
  for (int i = 0; i < k; ++i) e[i * k + i] = 1;
  for (int r = k; r < n; ++r) {
    for (int c = 0; c < k; ++c) {
      uint8_t acc = 0;
      for (int j = 0; j < k; ++j) acc ^= Mul(v[r * k + j], v[j * k + c]);
      e[r * k + c] = acc;
    }
  }
  std::free(v);
  return code;
}

void fec_free(fec_parms* code) {
  if (code == nullptr) return;
  std::free(code->enc_matrix);
  std::free(code);
}

int get_k(const fec_parms* code) { return code->k; }
int get_n(const fec_parms* code) { return code->n; }

void fec_encode(const fec_parms* code, const uint8_t* const* src, uint8_t* dst, int index, int sz) {
  const int k = code->k;
  if (index < 0 || index >= code->n) {
    std::fprintf(stderr, "Invalid index %d (max %d)\n", index, code->n - 1);
    return;
  }
  if (sz <= 0) return;
  if (index < k) {
    std::memmove(dst, src[index], static_cast<size_t>(sz));
    return;
  }
  vexa::gf::DotProduct(dst, src, &code->enc_matrix[index * k], k, static_cast<size_t>(sz), false);
}

int fec_decode(const fec_parms* code, uint8_t** pkt, int* index, int sz) {
  const int k = code->k;
  const int n = code->n;
  for (int i = 0; i < k; ++i) {
    if (index[i] < 0 || index[i] >= n) {
      std::fprintf(stderr, "decode: invalid index %d (max %d)\n", index[i], n - 1);
      return 1;
    }
  }
  // Put every received data block at its own position.
  for (int i = 0; i < k;) {
    const int c = index[i];
    if (c >= k || c == i) {
      ++i;
      continue;
    }
    if (index[c] == c) return 1;  // two blocks claim the same number
    std::swap(index[i], index[c]);
    std::swap(pkt[i], pkt[c]);
  }
  bool missing = false;
  for (int i = 0; i < k; ++i) missing = missing || index[i] >= k;
  if (!missing) return 0;

  MatrixBuffer matrix(static_cast<size_t>(k) * k, "matrix");
  uint8_t* m = matrix.get();
  std::memset(m, 0, static_cast<size_t>(k) * k);
  for (int i = 0; i < k; ++i) {
    if (index[i] < k) {
      m[i * k + i] = 1;
    } else {
      std::memcpy(&m[i * k], &code->enc_matrix[index[i] * k], static_cast<size_t>(k));
    }
  }
  if (InvertMatrix(m, k) != 0) return 1;
  const size_t size = sz > 0 ? static_cast<size_t>(sz) : 0;
  if (size == 0) return 0;

  int rows = 0;
  for (int i = 0; i < k; ++i) rows += index[i] >= k ? 1 : 0;
  if (rows <= vexa::gf::kMaxMultiRows && k <= vexa::gf::kMaxMultiSources) {
    // One pass reads each position of every block before writing it, so the
    // recovered blocks can go straight over the parity they are computed from.
    uint8_t* outs[vexa::gf::kMaxMultiRows];
    uint8_t coefs[vexa::gf::kMaxMultiRows * vexa::gf::kMaxMultiSources];
    int r = 0;
    for (int i = 0; i < k; ++i) {
      if (index[i] < k) continue;
      outs[r] = pkt[i];
      std::memcpy(&coefs[r * k], &m[i * k], static_cast<size_t>(k));
      ++r;
    }
    vexa::gf::MultiDotProduct(outs, rows, pkt, coefs, k, size);
    return 0;
  }
  // Parity blocks are inputs of every row: compute all recovered blocks first,
  // then copy them over the parity buffers.
  auto** rebuilt = static_cast<uint8_t**>(CheckedMalloc(sizeof(uint8_t*) * k, "new pkt pointers"));
  for (int i = 0; i < k; ++i) {
    rebuilt[i] = nullptr;
    if (index[i] < k) continue;
    rebuilt[i] = static_cast<uint8_t*>(CheckedMalloc(size, "new pkt buffer"));
    vexa::gf::DotProduct(rebuilt[i], pkt, &m[i * k], k, size, false);
  }
  for (int i = 0; i < k; ++i) {
    if (rebuilt[i] == nullptr) continue;
    std::memcpy(pkt[i], rebuilt[i], size);
    std::free(rebuilt[i]);
  }
  std::free(rebuilt);
  return 0;
}

int rs_decode(const fec_parms* code, uint8_t** data, int size) {
  if (code == nullptr || size < 0) return -1;
  const int k = code->k;
  const int n = code->n;
  uint8_t* present[kMaxBlocks];
  int numbers[kMaxBlocks];
  int count = 0;
  for (int i = 0; i < n; ++i) {
    if (data[i] == nullptr) continue;
    present[count] = data[i];
    numbers[count] = i;
    ++count;
  }
  if (count < k) return -1;
  for (int i = 0; i < n; ++i) data[i] = i < count ? present[i] : nullptr;
  return fec_decode(code, data, numbers, size);
}

namespace {

constexpr int kCacheLimit = 255;

std::atomic<fec_parms*> g_cache[256 * 256];
std::mutex g_cache_mutex;

// The codec of a pair within 1 <= k <= n <= 255, built on first use; else null.
const fec_parms* CachedCodec(int k, int n) {
  if (k < 1 || n > kCacheLimit || k > n) return nullptr;
  std::atomic<fec_parms*>& slot = g_cache[k * 256 + n];
  fec_parms* code = slot.load(std::memory_order_acquire);
  if (code != nullptr) return code;
  std::lock_guard<std::mutex> lock(g_cache_mutex);
  code = slot.load(std::memory_order_relaxed);
  if (code == nullptr) {
    code = fec_new(k, n);
    slot.store(code, std::memory_order_release);
  }
  return code;
}

}  // namespace

void rs_encode2(int k, int n, uint8_t** data, int size) {
  const fec_parms* code = CachedCodec(k, n);
  if (code == nullptr || size <= 0 || k == n) return;
  if (n - k <= vexa::gf::kMaxMultiRows && k <= vexa::gf::kMaxMultiSources) {
    // All parity rows in one pass over the data; same bytes as fec_encode per index.
    vexa::gf::MultiDotProduct(data + k, n - k, data, &code->enc_matrix[k * k], k, static_cast<size_t>(size));
    return;
  }
  for (int i = k; i < n; ++i) fec_encode(code, data, data[i], i, size);
}

int rs_decode2(int k, int n, uint8_t** data, int size) {
  const fec_parms* code = CachedCodec(k, n);
  if (code == nullptr) return -1;
  return rs_decode(code, data, size);
}
