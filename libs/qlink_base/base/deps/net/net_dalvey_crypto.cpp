#include "base/deps/net/net_dalvey_crypto.h"

#include <errno.h>
#include <sys/random.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "qlink_base/nub_md5.h"

// Helpers sit in a named namespace: the library compiles in unity batches.
namespace dalvey_crypto {
namespace {

inline uint32_t Rotl(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }
inline uint32_t Rotr(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

inline uint32_t LoadBe32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 |
         static_cast<uint32_t>(p[3]);
}

inline void StoreBe32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v >> 24);
  p[1] = static_cast<uint8_t>(v >> 16);
  p[2] = static_cast<uint8_t>(v >> 8);
  p[3] = static_cast<uint8_t>(v);
}

[[noreturn]] void Fatal(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

// FIPS 180-4 section 4.2.2 and 5.3.3.
const uint32_t K256[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

const uint32_t sha256_initial_hash_value[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                               0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

// Multiplication in GF(2^8) modulo the AES polynomial.
constexpr uint8_t GfMul(uint8_t a, uint8_t b) {
  uint8_t p = 0;
  for (int i = 0; i < 8; ++i) {
    if (b & 1) p ^= a;
    const bool hi = (a & 0x80) != 0;
    a = static_cast<uint8_t>(a << 1);
    if (hi) a ^= 0x1b;
    b >>= 1;
  }
  return p;
}

constexpr uint8_t Rotl8(uint8_t x, int n) { return static_cast<uint8_t>((x << n) | (x >> (8 - n))); }

// AES S-box (FIPS-197 section 5.1.1): the multiplicative inverse in GF(2^8)
// followed by the affine transformation. The inverses come from walking the
// field with p = 3^i and q = 3^-i.
constexpr std::array<uint8_t, 256> MakeSbox() {
  std::array<uint8_t, 256> box{};
  uint8_t p = 1, q = 1;
  do {
    p = static_cast<uint8_t>(p ^ (p << 1) ^ ((p & 0x80) ? 0x1b : 0));
    q = static_cast<uint8_t>(q ^ (q << 1));
    q = static_cast<uint8_t>(q ^ (q << 2));
    q = static_cast<uint8_t>(q ^ (q << 4));
    if (q & 0x80) q ^= 0x09;
    box[p] = static_cast<uint8_t>(q ^ Rotl8(q, 1) ^ Rotl8(q, 2) ^ Rotl8(q, 3) ^ Rotl8(q, 4) ^ 0x63);
  } while (p != 1);
  box[0] = 0x63;  // zero has no inverse
  return box;
}

constexpr std::array<uint8_t, 256> MakeInverse(const std::array<uint8_t, 256>& box) {
  std::array<uint8_t, 256> inv{};
  for (int x = 0; x < 256; ++x) inv[box[x]] = static_cast<uint8_t>(x);
  return inv;
}

constexpr std::array<uint8_t, 256> aes_sbox = MakeSbox();
constexpr std::array<uint8_t, 256> aes_isbox = MakeInverse(aes_sbox);
static_assert(aes_sbox[0x00] == 0x63 && aes_sbox[0x01] == 0x7c && aes_sbox[0x53] == 0xed && aes_sbox[0xff] == 0x16 &&
                  aes_isbox[0x63] == 0x00,
              "FIPS-197 S-box");

const uint8_t Rcon[10] = {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80, 0x1b, 0x36};

inline uint8_t Xtime(uint8_t a) { return static_cast<uint8_t>((a << 1) ^ ((a & 0x80) ? 0x1b : 0)); }

uint32_t SubWord(uint32_t w) {
  return static_cast<uint32_t>(aes_sbox[w >> 24]) << 24 | static_cast<uint32_t>(aes_sbox[(w >> 16) & 0xff]) << 16 |
         static_cast<uint32_t>(aes_sbox[(w >> 8) & 0xff]) << 8 | aes_sbox[w & 0xff];
}

// InvMixColumns of one column held as a big-endian word.
uint32_t InvMixWord(uint32_t w) {
  uint8_t a[4];
  StoreBe32(a, w);
  uint8_t r[4];
  for (int i = 0; i < 4; ++i)
    r[i] = GfMul(a[i], 0x0e) ^ GfMul(a[(i + 1) % 4], 0x0b) ^ GfMul(a[(i + 2) % 4], 0x0d) ^ GfMul(a[(i + 3) % 4], 0x09);
  return LoadBe32(r);
}

void AddRoundKey(uint8_t s[16], const uint32_t* w) {
  for (int c = 0; c < 4; ++c) {
    s[4 * c] ^= static_cast<uint8_t>(w[c] >> 24);
    s[4 * c + 1] ^= static_cast<uint8_t>(w[c] >> 16);
    s[4 * c + 2] ^= static_cast<uint8_t>(w[c] >> 8);
    s[4 * c + 3] ^= static_cast<uint8_t>(w[c]);
  }
}

// The state is column-major: byte r of column c at s[4c + r].
void SubShift(uint8_t s[16], const std::array<uint8_t, 256>& box, bool inverse) {
  uint8_t t[16];
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) {
      const int from = inverse ? (c - r + 4) % 4 : (c + r) % 4;
      t[4 * c + r] = box[s[4 * from + r]];
    }
  std::memcpy(s, t, 16);
}

void MixColumns(uint8_t s[16]) {
  for (int c = 0; c < 4; ++c) {
    uint8_t* col = s + 4 * c;
    const uint8_t a0 = col[0], a1 = col[1], a2 = col[2], a3 = col[3];
    const uint8_t all = a0 ^ a1 ^ a2 ^ a3;
    col[0] = a0 ^ all ^ Xtime(a0 ^ a1);
    col[1] = a1 ^ all ^ Xtime(a1 ^ a2);
    col[2] = a2 ^ all ^ Xtime(a2 ^ a3);
    col[3] = a3 ^ all ^ Xtime(a3 ^ a0);
  }
}

// InvMixColumns as a preprocessing step followed by MixColumns.
void InvMixColumns(uint8_t s[16]) {
  for (int c = 0; c < 4; ++c) {
    uint8_t* col = s + 4 * c;
    const uint8_t u = Xtime(Xtime(col[0] ^ col[2]));
    const uint8_t v = Xtime(Xtime(col[1] ^ col[3]));
    col[0] ^= u;
    col[1] ^= v;
    col[2] ^= u;
    col[3] ^= v;
  }
  MixColumns(s);
}

template <typename Ctx, void (*Update)(Ctx*, const uint8_t*, size_t)>
void FeedRanges(Ctx* ctx, int count, const uint8_t* const* data, const size_t* len) {
  for (int i = 0; i < count; ++i)
    if (len[i] > 0) Update(ctx, data[i], len[i]);
}

void Md5Update(MD5_CTX* ctx, const uint8_t* data, size_t len) {
  // dv_md5_update takes an int length: feed in slices that fit.
  while (len > 0) {
    const int n = len > 0x40000000 ? 0x40000000 : static_cast<int>(len);
    dv_md5_update(ctx, data, n);
    data += n;
    len -= static_cast<size_t>(n);
  }
}

void Sha1Update(SHA_CTX* ctx, const uint8_t* data, size_t len) { SHA1_Update(ctx, data, len); }

int KernelRandom(uint8_t* out, size_t len) {
  size_t done = 0;
  while (done < len) {
    const ssize_t n = ::getrandom(out + done, len - done, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      return 0;
    }
    if (n == 0) return 0;
    done += static_cast<size_t>(n);
  }
  return 1;
}

}  // namespace

// C linkage: these define the header's global functions.
extern "C" {

// ---- MD5 ----

void MD5Transform(uint32_t state[4], const uint8_t block[64]) { nub::MD5::compress(state, block); }

void dv_md5_init(MD5_CTX* ctx) {
  ctx->state[0] = 0x67452301;
  ctx->state[1] = 0xefcdab89;
  ctx->state[2] = 0x98badcfe;
  ctx->state[3] = 0x10325476;
  ctx->count[0] = ctx->count[1] = 0;
  std::memset(ctx->buffer, 0, sizeof(ctx->buffer));
}

void dv_md5_update(MD5_CTX* ctx, const uint8_t* data, int len) {
  if (len <= 0) return;
  const size_t n = static_cast<size_t>(len);
  size_t index = (ctx->count[0] >> 3) & 0x3f;
  const uint64_t bits = (static_cast<uint64_t>(ctx->count[1]) << 32 | ctx->count[0]) + (static_cast<uint64_t>(n) << 3);
  ctx->count[0] = static_cast<uint32_t>(bits);
  ctx->count[1] = static_cast<uint32_t>(bits >> 32);
  size_t i = 0;
  const size_t room = 64 - index;
  if (n >= room) {
    std::memcpy(ctx->buffer + index, data, room);
    MD5Transform(ctx->state, ctx->buffer);
    for (i = room; i + 63 < n; i += 64) MD5Transform(ctx->state, data + i);
    index = 0;
  }
  if (n > i) std::memcpy(ctx->buffer + index, data + i, n - i);
}

void dv_md5_final(uint8_t digest[16], MD5_CTX* ctx) {
  uint8_t bits[8];
  for (int i = 0; i < 4; ++i) {
    bits[i] = static_cast<uint8_t>(ctx->count[0] >> (8 * i));
    bits[4 + i] = static_cast<uint8_t>(ctx->count[1] >> (8 * i));
  }
  static const uint8_t kPadding[64] = {0x80};
  const size_t index = (ctx->count[0] >> 3) & 0x3f;
  const size_t pad = index < 56 ? 56 - index : 120 - index;
  dv_md5_update(ctx, kPadding, static_cast<int>(pad));
  dv_md5_update(ctx, bits, 8);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) digest[i * 4 + j] = static_cast<uint8_t>(ctx->state[i] >> (8 * j));
}

// ---- SHA-1 ----

void SHA1_Block(uint32_t state[5], const uint8_t block[64]) {
  uint32_t w[80];
  for (int t = 0; t < 16; ++t) w[t] = LoadBe32(block + 4 * t);
  for (int t = 16; t < 80; ++t) w[t] = Rotl(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);
  uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];
  for (int t = 0; t < 80; ++t) {
    uint32_t f, k;
    if (t < 20) {
      f = (b & c) | (~b & d);
      k = 0x5a827999;
    } else if (t < 40) {
      f = b ^ c ^ d;
      k = 0x6ed9eba1;
    } else if (t < 60) {
      f = (b & c) | (b & d) | (c & d);
      k = 0x8f1bbcdc;
    } else {
      f = b ^ c ^ d;
      k = 0xca62c1d6;
    }
    const uint32_t temp = Rotl(a, 5) + f + e + k + w[t];
    e = d;
    d = c;
    c = Rotl(b, 30);
    b = a;
    a = temp;
  }
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
  state[4] += e;
}

int SHA1_Init(SHA_CTX* ctx) {
  ctx->state[0] = 0x67452301;
  ctx->state[1] = 0xefcdab89;
  ctx->state[2] = 0x98badcfe;
  ctx->state[3] = 0x10325476;
  ctx->state[4] = 0xc3d2e1f0;
  ctx->count[0] = ctx->count[1] = 0;
  std::memset(ctx->buffer, 0, sizeof(ctx->buffer));
  return 1;
}

int SHA1_Update(SHA_CTX* ctx, const void* data, unsigned long len) {
  const uint8_t* in = static_cast<const uint8_t*>(data);
  if (len == 0) return 1;
  size_t index = (ctx->count[0] >> 3) & 0x3f;
  const uint64_t bits =
      (static_cast<uint64_t>(ctx->count[1]) << 32 | ctx->count[0]) + (static_cast<uint64_t>(len) << 3);
  ctx->count[0] = static_cast<uint32_t>(bits);
  ctx->count[1] = static_cast<uint32_t>(bits >> 32);
  size_t i = 0;
  const size_t room = 64 - index;
  if (len >= room) {
    std::memcpy(ctx->buffer + index, in, room);
    SHA1_Block(ctx->state, ctx->buffer);
    for (i = room; i + 63 < len; i += 64) SHA1_Block(ctx->state, in + i);
    index = 0;
  }
  if (len > i) std::memcpy(ctx->buffer + index, in + i, len - i);
  return 1;
}

int SHA1_Final(uint8_t digest[20], SHA_CTX* ctx) {
  uint8_t bits[8];
  StoreBe32(bits, ctx->count[1]);
  StoreBe32(bits + 4, ctx->count[0]);
  static const uint8_t kPadding[64] = {0x80};
  const size_t index = (ctx->count[0] >> 3) & 0x3f;
  const size_t pad = index < 56 ? 56 - index : 120 - index;
  SHA1_Update(ctx, kPadding, pad);
  SHA1_Update(ctx, bits, 8);
  for (int i = 0; i < 5; ++i) StoreBe32(digest + 4 * i, ctx->state[i]);
  return 1;
}

// ---- SHA-256 ----

void SHA256_Transform(struct _SHA256_CTX* ctx, const uint8_t block[64]) {
  uint32_t w[64];
  for (int t = 0; t < 16; ++t) w[t] = LoadBe32(block + 4 * t);
  for (int t = 16; t < 64; ++t) {
    const uint32_t s0 = Rotr(w[t - 15], 7) ^ Rotr(w[t - 15], 18) ^ (w[t - 15] >> 3);
    const uint32_t s1 = Rotr(w[t - 2], 17) ^ Rotr(w[t - 2], 19) ^ (w[t - 2] >> 10);
    w[t] = w[t - 16] + s0 + w[t - 7] + s1;
  }
  uint32_t a = ctx->state[0], b = ctx->state[1], c = ctx->state[2], d = ctx->state[3];
  uint32_t e = ctx->state[4], f = ctx->state[5], g = ctx->state[6], h = ctx->state[7];
  for (int t = 0; t < 64; ++t) {
    const uint32_t t1 = h + (Rotr(e, 6) ^ Rotr(e, 11) ^ Rotr(e, 25)) + ((e & f) ^ (~e & g)) + K256[t] + w[t];
    const uint32_t t2 = (Rotr(a, 2) ^ Rotr(a, 13) ^ Rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
    h = g;
    g = f;
    f = e;
    e = d + t1;
    d = c;
    c = b;
    b = a;
    a = t1 + t2;
  }
  ctx->state[0] += a;
  ctx->state[1] += b;
  ctx->state[2] += c;
  ctx->state[3] += d;
  ctx->state[4] += e;
  ctx->state[5] += f;
  ctx->state[6] += g;
  ctx->state[7] += h;
}

void dv_sha256_init(struct _SHA256_CTX* ctx) {
  std::memcpy(ctx->state, sha256_initial_hash_value, sizeof(ctx->state));
  ctx->bitcount = 0;
  std::memset(ctx->buffer, 0, sizeof(ctx->buffer));
}

void dv_sha256_update(struct _SHA256_CTX* ctx, const uint8_t* data, size_t len) {
  if (len == 0) return;
  size_t index = static_cast<size_t>((ctx->bitcount >> 3) & 0x3f);
  ctx->bitcount += static_cast<uint64_t>(len) << 3;
  size_t i = 0;
  const size_t room = 64 - index;
  if (len >= room) {
    std::memcpy(ctx->buffer + index, data, room);
    SHA256_Transform(ctx, ctx->buffer);
    for (i = room; i + 63 < len; i += 64) SHA256_Transform(ctx, data + i);
    index = 0;
  }
  if (len > i) std::memcpy(ctx->buffer + index, data + i, len - i);
}

void SHA256_Final(uint8_t digest[32], struct _SHA256_CTX* ctx) {
  uint8_t bits[8];
  StoreBe32(bits, static_cast<uint32_t>(ctx->bitcount >> 32));
  StoreBe32(bits + 4, static_cast<uint32_t>(ctx->bitcount));
  static const uint8_t kPadding[64] = {0x80};
  const size_t index = static_cast<size_t>((ctx->bitcount >> 3) & 0x3f);
  const size_t pad = index < 56 ? 56 - index : 120 - index;
  dv_sha256_update(ctx, kPadding, pad);
  dv_sha256_update(ctx, bits, 8);
  for (int i = 0; i < 8; ++i) StoreBe32(digest + 4 * i, ctx->state[i]);
}

// ---- Vector hashes, HMAC, PRF ----

void dv_hash_md5_v(int count, const uint8_t* const* data, const size_t* len, uint8_t* out) {
  MD5_CTX ctx;
  dv_md5_init(&ctx);
  FeedRanges<MD5_CTX, Md5Update>(&ctx, count, data, len);
  dv_md5_final(out, &ctx);
}

void dv_hash_sha1_v(int count, const uint8_t* const* data, const size_t* len, uint8_t* out) {
  SHA_CTX ctx;
  SHA1_Init(&ctx);
  FeedRanges<SHA_CTX, Sha1Update>(&ctx, count, data, len);
  SHA1_Final(out, &ctx);
}

void dv_hash_sha256_v(int count, const uint8_t* const* data, const size_t* len, uint8_t* out) {
  struct _SHA256_CTX ctx;
  dv_sha256_init(&ctx);
  FeedRanges<struct _SHA256_CTX, dv_sha256_update>(&ctx, count, data, len);
  SHA256_Final(out, &ctx);
}

void dv_hmac_v(dv_hash_v_fn hash, const uint8_t* key, int key_len, int count, const uint8_t* const* data,
               const size_t* len, uint8_t* out, int out_len) {
  if (key_len < 0 || key_len > 64) Fatal("dv_hmac_v: key longer than the 64-byte block");
  if (out_len < 0 || out_len > 64) Fatal("dv_hmac_v: output longer than a digest");
  if (count < 0) Fatal("dv_hmac_v: negative range count");
  uint8_t block[64] = {0};
  if (key_len > 0) std::memcpy(block, key, static_cast<size_t>(key_len));
  uint8_t pad[64];
  for (int i = 0; i < 64; ++i) pad[i] = block[i] ^ 0x36;

  std::vector<const uint8_t*> ptrs(static_cast<size_t>(count) + 2);
  std::vector<size_t> lens(static_cast<size_t>(count) + 2);
  ptrs[0] = pad;
  lens[0] = 64;
  for (int i = 0; i < count; ++i) {
    ptrs[i + 1] = data[i];
    lens[i + 1] = len[i];
  }
  uint8_t inner[64] = {0};
  hash(count + 1, ptrs.data(), lens.data(), inner);

  for (int i = 0; i < 64; ++i) pad[i] = block[i] ^ 0x5c;
  ptrs[1] = inner;
  lens[1] = static_cast<size_t>(out_len);
  uint8_t outer[64] = {0};
  hash(2, ptrs.data(), lens.data(), outer);
  std::memcpy(out, outer, static_cast<size_t>(out_len));
}

void prf(const uint8_t* secret, int secret_len, const uint8_t* seed, int seed_len, uint8_t* out, int out_len) {
  if (seed_len < 0) Fatal("prf: negative seed length");
  uint8_t a[32];
  const uint8_t* first[1] = {seed};
  const size_t first_len[1] = {static_cast<size_t>(seed_len)};
  dv_hmac_v(dv_hash_sha256_v, secret, secret_len, 1, first, first_len, a, 32);
  int done = 0;
  while (done < out_len) {
    uint8_t block[32];
    const uint8_t* parts[2] = {a, seed};
    const size_t part_len[2] = {32, static_cast<size_t>(seed_len)};
    dv_hmac_v(dv_hash_sha256_v, secret, secret_len, 2, parts, part_len, block, 32);
    const int n = out_len - done < 32 ? out_len - done : 32;
    std::memcpy(out + done, block, static_cast<size_t>(n));
    done += n;
    const uint8_t* next[1] = {a};
    const size_t next_len[1] = {32};
    uint8_t following[32];
    dv_hmac_v(dv_hash_sha256_v, secret, secret_len, 1, next, next_len, following, 32);
    std::memcpy(a, following, 32);
  }
}

// ---- AES ----

void dv_aes_set_key(struct aes_key_st* ctx, const uint8_t* key, int mode) {
  int nk;
  if (mode == AES_MODE_128) {
    nk = 4;
  } else if (mode == AES_MODE_256) {
    nk = 8;
  } else {
    return;
  }
  const int rounds = nk + 6;
  ctx->rounds = static_cast<uint16_t>(rounds);
  ctx->key_size = static_cast<uint16_t>(nk);
  uint32_t* w = ctx->ks;
  for (int i = 0; i < nk; ++i) w[i] = LoadBe32(key + 4 * i);
  for (int i = nk; i < 4 * (rounds + 1); ++i) {
    uint32_t temp = w[i - 1];
    if (i % nk == 0) {
      temp = SubWord(Rotl(temp, 8)) ^ (static_cast<uint32_t>(Rcon[i / nk - 1]) << 24);
    } else if (nk > 6 && i % nk == 4) {
      temp = SubWord(temp);
    }
    w[i] = w[i - nk] ^ temp;
  }
}

void dv_aes_convert_key(struct aes_key_st* ctx) {
  for (int i = 4; i < 4 * ctx->rounds; ++i) ctx->ks[i] = InvMixWord(ctx->ks[i]);
}

void dv_aes_encrypt_block(const struct aes_key_st* ctx, const uint8_t in[16], uint8_t out[16]) {
  uint8_t s[16];
  std::memcpy(s, in, 16);
  AddRoundKey(s, ctx->ks);
  for (int round = 1; round < ctx->rounds; ++round) {
    SubShift(s, aes_sbox, false);
    MixColumns(s);
    AddRoundKey(s, ctx->ks + 4 * round);
  }
  SubShift(s, aes_sbox, false);
  AddRoundKey(s, ctx->ks + 4 * ctx->rounds);
  std::memcpy(out, s, 16);
}

// The equivalent inverse cipher (FIPS-197 section 5.3.5) over a converted
// schedule.
void dv_aes_decrypt_block(const struct aes_key_st* ctx, const uint8_t in[16], uint8_t out[16]) {
  uint8_t s[16];
  std::memcpy(s, in, 16);
  AddRoundKey(s, ctx->ks + 4 * ctx->rounds);
  for (int round = ctx->rounds - 1; round >= 1; --round) {
    SubShift(s, aes_isbox, true);
    InvMixColumns(s);
    AddRoundKey(s, ctx->ks + 4 * round);
  }
  SubShift(s, aes_isbox, true);
  AddRoundKey(s, ctx->ks);
  std::memcpy(out, s, 16);
}

void* dv_aes_new_ctx(void) { return std::calloc(1, sizeof(struct aes_key_st)); }

void dv_aes_setup_enc(void* ctx, const uint8_t* key) {
  dv_aes_set_key(static_cast<struct aes_key_st*>(ctx), key, AES_MODE_128);
}

void dv_aes_setup_dec(void* ctx, const uint8_t* key) {
  auto* k = static_cast<struct aes_key_st*>(ctx);
  dv_aes_set_key(k, key, AES_MODE_128);
  dv_aes_convert_key(k);
}

void dv_aes_encrypt(void* ctx, const uint8_t* in, uint8_t* out, size_t len) {
  for (size_t i = 0; i + 16 <= len; i += 16)
    dv_aes_encrypt_block(static_cast<const struct aes_key_st*>(ctx), in + i, out + i);
}

void dv_aes_decrypt(void* ctx, const uint8_t* in, uint8_t* out, size_t len) {
  for (size_t i = 0; i + 16 <= len; i += 16)
    dv_aes_decrypt_block(static_cast<const struct aes_key_st*>(ctx), in + i, out + i);
}

void dv_aes_free_ctx(void* ctx) {
  if (ctx) {
    std::memset(ctx, 0, sizeof(struct aes_key_st));
    std::free(ctx);
  }
}

// ---- RC4 ----

void* dv_rc4_new_ctx(void) { return std::calloc(1, sizeof(RC4_CTX)); }

void dv_rc4_setup(void* ctx, const uint8_t* key) {
  auto* rc4 = static_cast<RC4_CTX*>(ctx);
  rc4->i = 0;
  rc4->j = 0;
  for (int k = 0; k < 256; ++k) rc4->perm[k] = static_cast<uint8_t>(k);
  uint8_t j = 0;
  for (int k = 0; k < 256; ++k) {
    j = static_cast<uint8_t>(j + rc4->perm[k] + key[k % 16]);
    const uint8_t t = rc4->perm[k];
    rc4->perm[k] = rc4->perm[j];
    rc4->perm[j] = t;
  }
}

void dv_rc4_crypt(void* ctx, const uint8_t* in, uint8_t* out, size_t len) {
  auto* rc4 = static_cast<RC4_CTX*>(ctx);
  if (in != out && len > 0) std::memmove(out, in, len);
  uint8_t i = rc4->i, j = rc4->j;
  for (size_t n = 0; n < len; ++n) {
    i = static_cast<uint8_t>(i + 1);
    j = static_cast<uint8_t>(j + rc4->perm[i]);
    const uint8_t t = rc4->perm[i];
    rc4->perm[i] = rc4->perm[j];
    rc4->perm[j] = t;
    out[n] ^= rc4->perm[static_cast<uint8_t>(rc4->perm[i] + rc4->perm[j])];
  }
  rc4->i = i;
  rc4->j = j;
}

void dv_rc4_free_ctx(void* ctx) {
  if (ctx) {
    std::memset(ctx, 0, sizeof(RC4_CTX));
    std::free(ctx);
  }
}

// ---- Cipher descriptions ----

static const dv_cs_info aes128_cs_info = {
    16, 16, 16, dv_aes_new_ctx, dv_aes_setup_enc, dv_aes_setup_dec, dv_aes_encrypt, dv_aes_decrypt, dv_aes_free_ctx};

static const dv_cs_info rc4_cs_info = {
    1, 16, 0, dv_rc4_new_ctx, dv_rc4_setup, dv_rc4_setup, dv_rc4_crypt, dv_rc4_crypt, dv_rc4_free_ctx};

const dv_cs_info* dv_aes128_cs_info(void) { return &aes128_cs_info; }

const dv_cs_info* dv_rc4_cs_info(void) { return &rc4_cs_info; }

// ---- Random source ----

int dv_get_random(uint8_t* out, size_t len) {
  if (len == 0) return 1;
  if (KernelRandom(out, len) != 1) {
    std::memset(out, 0, len);
    return 0;
  }
  return 1;
}

}  // extern "C"

}  // namespace dalvey_crypto
