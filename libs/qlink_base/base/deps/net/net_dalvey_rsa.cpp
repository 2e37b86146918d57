#include "base/deps/net/net_dalvey_rsa.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/deps/net/net_dalvey_crypto.h"

// Helpers sit in a named namespace: the library compiles in unity batches.
namespace dalvey_rsa {
namespace {

const long_comp kRadix = 0x100000000ULL;
const int kMaxComps = 0x7fff;

[[noreturn]] void Fatal(const char* what) {
  std::fprintf(stderr, "bigint: %s\n", what);
  std::abort();
}

void* CheckedRealloc(void* p, size_t n) {
  void* r = std::realloc(p, n);
  if (!r) Fatal("out of memory");
  return r;
}

void Trim(bigint* bi) {
  while (bi->size > 1 && bi->comps[bi->size - 1] == 0) bi->size--;
}

bool IsZero(const bigint* bi) { return bi->size == 1 && bi->comps[0] == 0; }

// Makes room for n limbs; limbs beyond the old size are cleared.
void MoreComps(bigint* bi, int n) {
  if (n > kMaxComps) Fatal("number too long");
  if (n > bi->max_comps) {
    int grown = bi->max_comps * 2;
    if (grown < n) grown = n;
    if (grown > kMaxComps) grown = kMaxComps;
    bi->comps = static_cast<comp*>(CheckedRealloc(bi->comps, static_cast<size_t>(grown) * sizeof(comp)));
    std::memset(bi->comps + bi->max_comps, 0, static_cast<size_t>(grown - bi->max_comps) * sizeof(comp));
    bi->max_comps = static_cast<int16_t>(grown);
  }
  if (n > bi->size) std::memset(bi->comps + bi->size, 0, static_cast<size_t>(n - bi->size) * sizeof(comp));
  bi->size = static_cast<int16_t>(n);
}

// A number of size limbs (contents undefined), recycled or new.
bigint* alloc(BI_CTX* ctx, int size) {
  if (size < 1 || size > kMaxComps) Fatal("bad number size");
  bigint* bi;
  if (ctx->free_list) {
    bi = ctx->free_list;
    ctx->free_list = bi->next;
    ctx->free_count--;
    if (bi->refs != 0) Fatal("recycled number still referenced");
    bi->size = 0;
    MoreComps(bi, size);
  } else {
    bi = static_cast<bigint*>(CheckedRealloc(nullptr, sizeof(bigint)));
    bi->comps = static_cast<comp*>(CheckedRealloc(nullptr, static_cast<size_t>(size) * sizeof(comp)));
    bi->max_comps = static_cast<int16_t>(size);
  }
  bi->size = static_cast<int16_t>(size);
  bi->refs = 1;
  bi->next = nullptr;
  ctx->active_count++;
  return bi;
}

bigint* AllocZero(BI_CTX* ctx, int size) {
  bigint* bi = alloc(ctx, size);
  std::memset(bi->comps, 0, static_cast<size_t>(size) * sizeof(comp));
  return bi;
}

// A new number of limbs [from, from + count) of x (count clipped); x is kept.
bigint* Limbs(BI_CTX* ctx, const bigint* x, int from, int count) {
  if (from >= x->size) return AllocZero(ctx, 1);
  if (count > x->size - from) count = x->size - from;
  bigint* r = alloc(ctx, count);
  std::memcpy(r->comps, x->comps + from, static_cast<size_t>(count) * sizeof(comp));
  Trim(r);
  return r;
}

// (a - b) mod b^width, both below b^width; consumes both.
bigint* SubtractWrapped(BI_CTX* ctx, bigint* a, bigint* b, int width) {
  bigint* r = alloc(ctx, width);
  comp borrow = 0;
  for (int i = 0; i < width; ++i) {
    const long_comp ai = i < a->size ? a->comps[i] : 0;
    const long_comp bi = i < b->size ? b->comps[i] : 0;
    const long_comp d = ai - bi - borrow;
    r->comps[i] = static_cast<comp>(d);
    borrow = (d >> 32) != 0 ? 1 : 0;
  }
  Trim(r);
  bi_free(ctx, a);
  bi_free(ctx, b);
  return r;
}

// A number of the key: imported, and non-zero when asked.
bigint* KeyNumber(BI_CTX* b, const uint8_t* data, int len, bool nonzero) {
  bigint* bi = bi_import(b, data, len);
  if (!bi) return nullptr;
  if (nonzero && IsZero(bi)) {
    bi_free(b, bi);
    return nullptr;
  }
  return bi;
}

}  // namespace

// C linkage: these define the header's global functions.
extern "C" {

BI_CTX* bi_initialize(void) {
  BI_CTX* ctx = static_cast<BI_CTX*>(std::calloc(1, sizeof(BI_CTX)));
  if (!ctx) Fatal("out of memory");
  ctx->bi_radix = alloc(ctx, 2);
  ctx->bi_radix->comps[0] = 0;
  ctx->bi_radix->comps[1] = 1;
  bi_permanent(ctx->bi_radix);
  return ctx;
}

void bi_clear_cache(BI_CTX* ctx) {
  bigint* p = ctx->free_list;
  while (p) {
    bigint* next = p->next;
    std::free(p->comps);
    std::free(p);
    p = next;
  }
  ctx->free_list = nullptr;
  ctx->free_count = 0;
}

void bi_terminate(BI_CTX* ctx) {
  if (!ctx) return;
  bi_depermanent(ctx->bi_radix);
  bi_free(ctx, ctx->bi_radix);
  bi_clear_cache(ctx);
  std::free(ctx->g);
  std::free(ctx);
}

bigint* bi_import(BI_CTX* ctx, const uint8_t* data, int size) {
  if (!data || size <= 0) return nullptr;
  int start = 0;
  while (start < size && data[start] == 0) ++start;
  const int significant = size - start;
  if (significant > BIGINT_MAX_BYTES) return nullptr;
  if (significant == 0) return AllocZero(ctx, 1);
  bigint* bi = AllocZero(ctx, (significant + 3) / 4);
  for (int j = 0; j < significant; ++j) bi->comps[j / 4] |= static_cast<comp>(data[size - 1 - j]) << (8 * (j % 4));
  Trim(bi);
  return bi;
}

void bi_export(BI_CTX* ctx, bigint* x, uint8_t* data, int size) {
  if (size > 0) std::memset(data, 0, static_cast<size_t>(size));
  for (int j = 0; j < size; ++j) {
    const int limb = j / 4;
    if (limb >= x->size) break;
    data[size - 1 - j] = static_cast<uint8_t>(x->comps[limb] >> (8 * (j % 4)));
  }
  bi_free(ctx, x);
}

bigint* int_to_bi(BI_CTX* ctx, comp i) {
  bigint* bi = alloc(ctx, 1);
  bi->comps[0] = i;
  return bi;
}

bigint* bi_copy(bigint* bi) {
  if (bi->refs != BIGINT_PERMANENT) bi->refs++;
  return bi;
}

bigint* bi_clone(BI_CTX* ctx, const bigint* bi) {
  bigint* r = alloc(ctx, bi->size);
  std::memcpy(r->comps, bi->comps, static_cast<size_t>(bi->size) * sizeof(comp));
  return r;
}

void bi_permanent(bigint* bi) {
  if (bi->refs != 1) Fatal("a shared number cannot become permanent");
  bi->refs = BIGINT_PERMANENT;
}

void bi_depermanent(bigint* bi) {
  if (bi->refs != BIGINT_PERMANENT) Fatal("number is not permanent");
  bi->refs = 1;
}

void bi_free(BI_CTX* ctx, bigint* bi) {
  if (!bi || bi->refs == BIGINT_PERMANENT) return;
  if (--bi->refs > 0) return;
  if (bi->refs < 0) Fatal("reference count below zero");
  bi->next = ctx->free_list;
  ctx->free_list = bi;
  ctx->free_count++;
  if (--ctx->active_count < 0) Fatal("in-use count below zero");
}

int bi_compare(const bigint* a, const bigint* b) {
  if (a->size != b->size) return a->size > b->size ? 1 : -1;
  for (int i = a->size - 1; i >= 0; --i)
    if (a->comps[i] != b->comps[i]) return a->comps[i] > b->comps[i] ? 1 : -1;
  return 0;
}

bigint* bi_add(BI_CTX* ctx, bigint* a, bigint* b) {
  const int n = a->size > b->size ? a->size : b->size;
  bigint* r = alloc(ctx, n + 1);
  long_comp carry = 0;
  for (int i = 0; i < n; ++i) {
    const long_comp s = (i < a->size ? a->comps[i] : 0) + static_cast<long_comp>(i < b->size ? b->comps[i] : 0) + carry;
    r->comps[i] = static_cast<comp>(s);
    carry = s >> 32;
  }
  r->comps[n] = static_cast<comp>(carry);
  Trim(r);
  bi_free(ctx, a);
  bi_free(ctx, b);
  return r;
}

bigint* bi_subtract(BI_CTX* ctx, bigint* a, bigint* b, int* is_negative) {
  const int n = a->size > b->size ? a->size : b->size;
  bigint* r = alloc(ctx, n);
  comp borrow = 0;
  for (int i = 0; i < n; ++i) {
    const long_comp d =
        static_cast<long_comp>(i < a->size ? a->comps[i] : 0) - (i < b->size ? b->comps[i] : 0) - borrow;
    r->comps[i] = static_cast<comp>(d);
    borrow = (d >> 32) != 0 ? 1 : 0;
  }
  if (is_negative) *is_negative = borrow;
  Trim(r);
  bi_free(ctx, a);
  bi_free(ctx, b);
  return r;
}

bigint* bi_int_multiply(BI_CTX* ctx, bigint* a, comp b) {
  bigint* r = alloc(ctx, a->size + 1);
  long_comp carry = 0;
  for (int i = 0; i < a->size; ++i) {
    const long_comp p = static_cast<long_comp>(a->comps[i]) * b + carry;
    r->comps[i] = static_cast<comp>(p);
    carry = p >> 32;
  }
  r->comps[a->size] = static_cast<comp>(carry);
  Trim(r);
  bi_free(ctx, a);
  return r;
}

bigint* regular_multiply(BI_CTX* ctx, bigint* a, bigint* b, int inner_partial, int outer_partial) {
  const int n = a->size;
  const int t = b->size;
  const int total = n + t;
  bigint* r = AllocZero(ctx, total);
  comp* rc = r->comps;
  for (int j = 0; j < t; ++j) {
    const long_comp bj = b->comps[j];
    if (bj == 0) continue;
    int i = 0;
    if (outer_partial > 0 && outer_partial > j) i = outer_partial - j;
    if (i >= n) continue;
    long_comp carry = 0;
    bool clipped = false;
    for (; i < n; ++i) {
      if (inner_partial > 0 && i + j >= inner_partial) {
        clipped = true;
        break;
      }
      const long_comp p = rc[i + j] + a->comps[i] * bj + carry;
      rc[i + j] = static_cast<comp>(p);
      carry = p >> 32;
    }
    if (!clipped) rc[n + j] = static_cast<comp>(carry);
  }
  if (inner_partial > 0 && inner_partial < total) r->size = static_cast<int16_t>(inner_partial);
  Trim(r);
  bi_free(ctx, a);
  bi_free(ctx, b);
  return r;
}

bigint* bi_multiply(BI_CTX* ctx, bigint* a, bigint* b) { return regular_multiply(ctx, a, b, 0, 0); }

// Long division, Knuth's algorithm D on 32-bit limbs.
bigint* bi_divide(BI_CTX* ctx, bigint* u, bigint* v, int is_mod) {
  if (IsZero(v)) {
    bi_free(ctx, u);
    bi_free(ctx, v);
    return nullptr;
  }
  if (bi_compare(u, v) < 0) {
    bi_free(ctx, v);
    if (is_mod) return u;
    bi_free(ctx, u);
    return int_to_bi(ctx, 0);
  }
  const int n = v->size;
  const int m = u->size - n;

  if (n == 1) {
    const long_comp w = v->comps[0];
    bigint* q = alloc(ctx, u->size);
    long_comp rem = 0;
    for (int i = u->size - 1; i >= 0; --i) {
      const long_comp cur = rem << 32 | u->comps[i];
      q->comps[i] = static_cast<comp>(cur / w);
      rem = cur % w;
    }
    Trim(q);
    bi_free(ctx, u);
    bi_free(ctx, v);
    if (!is_mod) return q;
    bi_free(ctx, q);
    return int_to_bi(ctx, static_cast<comp>(rem));
  }

  // Normalise by d = floor(b / (top + 1)), computed in 64 bits so that a top
  // limb of 0xFFFFFFFF gives 1.
  const comp d = static_cast<comp>(kRadix / (static_cast<long_comp>(v->comps[n - 1]) + 1));
  std::vector<comp> vn(static_cast<size_t>(n));
  const int slot = ctx->mod_offset;
  const bigint* normalised = slot < BIGINT_NUM_MODS && v == ctx->bi_mod[slot] ? ctx->bi_normalised_mod[slot] : nullptr;
  if (normalised && normalised->size == n) {
    std::memcpy(vn.data(), normalised->comps, static_cast<size_t>(n) * sizeof(comp));
  } else {
    long_comp carry = 0;
    for (int i = 0; i < n; ++i) {
      const long_comp p = static_cast<long_comp>(v->comps[i]) * d + carry;
      vn[i] = static_cast<comp>(p);
      carry = p >> 32;
    }
  }
  std::vector<comp> un(static_cast<size_t>(u->size) + 1);
  {
    long_comp carry = 0;
    for (int i = 0; i < u->size; ++i) {
      const long_comp p = static_cast<long_comp>(u->comps[i]) * d + carry;
      un[i] = static_cast<comp>(p);
      carry = p >> 32;
    }
    un[u->size] = static_cast<comp>(carry);
  }

  bigint* q = AllocZero(ctx, m + 1);
  const long_comp vtop = vn[n - 1];
  for (int j = m; j >= 0; --j) {
    const long_comp num = static_cast<long_comp>(un[j + n]) << 32 | un[j + n - 1];
    long_comp qhat, rhat;
    if (un[j + n] >= vtop) {
      qhat = kRadix - 1;
      rhat = num - qhat * vtop;
    } else {
      qhat = num / vtop;
      rhat = num % vtop;
    }
    while (rhat < kRadix && qhat * vn[n - 2] > (rhat << 32 | un[j + n - 2])) {
      qhat--;
      rhat += vtop;
    }
    // un[j .. j+n] -= qhat * vn
    long_comp carry = 0;
    comp borrow = 0;
    for (int i = 0; i < n; ++i) {
      const long_comp p = qhat * vn[i] + carry;
      carry = p >> 32;
      const long_comp s = static_cast<long_comp>(un[i + j]) - static_cast<comp>(p) - borrow;
      un[i + j] = static_cast<comp>(s);
      borrow = (s >> 32) != 0 ? 1 : 0;
    }
    const long_comp s = static_cast<long_comp>(un[j + n]) - carry - borrow;
    un[j + n] = static_cast<comp>(s);
    if ((s >> 32) != 0) {
      // qhat was one too large: add v back.
      qhat--;
      long_comp c = 0;
      for (int i = 0; i < n; ++i) {
        const long_comp t = static_cast<long_comp>(un[i + j]) + vn[i] + c;
        un[i + j] = static_cast<comp>(t);
        c = t >> 32;
      }
      un[j + n] = static_cast<comp>(un[j + n] + c);
    }
    q->comps[j] = static_cast<comp>(qhat);
  }
  bi_free(ctx, u);
  bi_free(ctx, v);
  Trim(q);
  if (!is_mod) return q;
  bi_free(ctx, q);

  bigint* r = alloc(ctx, n);
  long_comp rem = 0;
  for (int i = n - 1; i >= 0; --i) {
    const long_comp cur = rem << 32 | un[i];
    r->comps[i] = static_cast<comp>(cur / d);
    rem = cur % d;
  }
  Trim(r);
  return r;
}

void bi_set_mod(BI_CTX* ctx, bigint* m, int mod_offset) {
  if (mod_offset < 0 || mod_offset >= BIGINT_NUM_MODS) Fatal("bad modulus slot");
  if (IsZero(m)) Fatal("zero modulus");
  bi_free_mod(ctx, mod_offset);
  const int k = m->size;
  ctx->bi_mod[mod_offset] = m;
  bi_permanent(m);
  const comp d = static_cast<comp>(kRadix / (static_cast<long_comp>(m->comps[k - 1]) + 1));
  ctx->bi_normalised_mod[mod_offset] = bi_int_multiply(ctx, m, d);
  bi_permanent(ctx->bi_normalised_mod[mod_offset]);
  bigint* power = AllocZero(ctx, 2 * k + 1);
  power->comps[2 * k] = 1;
  const uint8_t saved = ctx->mod_offset;
  ctx->mod_offset = static_cast<uint8_t>(mod_offset);
  ctx->bi_mu[mod_offset] = bi_divide(ctx, power, m, 0);
  ctx->mod_offset = saved;
  bi_permanent(ctx->bi_mu[mod_offset]);
}

void bi_free_mod(BI_CTX* ctx, int mod_offset) {
  if (mod_offset < 0 || mod_offset >= BIGINT_NUM_MODS) return;
  bigint** slots[3] = {&ctx->bi_mod[mod_offset], &ctx->bi_mu[mod_offset], &ctx->bi_normalised_mod[mod_offset]};
  for (bigint** slot : slots) {
    if (*slot) {
      bi_depermanent(*slot);
      bi_free(ctx, *slot);
      *slot = nullptr;
    }
  }
}

bigint* bi_barrett(BI_CTX* ctx, bigint* x) {
  bigint* m = ctx->bi_mod[ctx->mod_offset];
  bigint* mu = ctx->bi_mu[ctx->mod_offset];
  if (!m) Fatal("no modulus in the current slot");
  const int k = m->size;
  if (x->size > 2 * k) return bi_divide(ctx, x, m, 1);

  // q3 = floor(floor(x / b^(k-1)) * mu / b^(k+1)); the partial products
  // below limb k-1 are left out, which can only make q3 smaller.
  bigint* q1 = Limbs(ctx, x, k - 1, x->size);
  bigint* q2 = regular_multiply(ctx, q1, mu, 0, k - 1);
  bigint* q3 = Limbs(ctx, q2, k + 1, q2->size);
  bi_free(ctx, q2);
  // r = (x mod b^(k+1)) - (q3 * m mod b^(k+1)), modulo b^(k+1).
  bigint* r1 = Limbs(ctx, x, 0, k + 1);
  bi_free(ctx, x);
  bigint* r2 = regular_multiply(ctx, q3, m, k + 1, 0);
  bigint* r = SubtractWrapped(ctx, r1, r2, k + 1);
  while (bi_compare(r, m) >= 0) r = bi_subtract(ctx, r, m, nullptr);
  return r;
}

bigint* bi_mod_power(BI_CTX* ctx, bigint* x, bigint* exp) {
  bigint* m = ctx->bi_mod[ctx->mod_offset];
  if (!m) Fatal("no modulus in the current slot");
  if (bi_compare(x, m) >= 0) x = bi_barrett(ctx, x);
  // Window size 1: the table holds the base alone.
  std::free(ctx->g);
  ctx->window = 1;
  ctx->g = static_cast<bigint**>(CheckedRealloc(nullptr, sizeof(bigint*)));
  ctx->g[0] = x;

  int top = exp->size * 32 - 1;
  while (top >= 0 && !((exp->comps[top / 32] >> (top % 32)) & 1)) --top;
  bigint* acc = int_to_bi(ctx, 1);
  for (int i = top; i >= 0; --i) {
    acc = bi_barrett(ctx, bi_multiply(ctx, acc, bi_copy(acc)));
    if ((exp->comps[i / 32] >> (i % 32)) & 1) acc = bi_barrett(ctx, bi_multiply(ctx, acc, bi_copy(ctx->g[0])));
  }
  bi_free(ctx, ctx->g[0]);
  std::free(ctx->g);
  ctx->g = nullptr;
  ctx->window = 0;
  bi_free(ctx, exp);
  if (bi_compare(acc, m) >= 0) acc = bi_barrett(ctx, acc);
  return acc;
}

// ---- RSA ----

bigint* RSA_private(const RSA_CTX* ctx, bigint* c) {
  BI_CTX* b = ctx->bi_ctx;
  if (!ctx->p || !ctx->q || !ctx->dP || !ctx->dQ || !ctx->qInv) {
    bi_free(b, c);
    return nullptr;
  }
  b->mod_offset = BIGINT_P_OFFSET;
  bigint* m1 = bi_mod_power(b, bi_copy(c), ctx->dP);
  b->mod_offset = BIGINT_Q_OFFSET;
  bigint* m2 = bi_mod_power(b, c, ctx->dQ);
  // h = qInv * (m1 + p - (m2 mod p)) mod p; m2 is reduced first so that the
  // difference stays positive whichever prime is larger.
  b->mod_offset = BIGINT_P_OFFSET;
  bigint* m2p = bi_barrett(b, bi_copy(m2));
  bigint* t = bi_subtract(b, bi_add(b, m1, ctx->p), m2p, nullptr);
  bigint* h = bi_barrett(b, bi_multiply(b, ctx->qInv, t));
  b->mod_offset = BIGINT_M_OFFSET;
  return bi_add(b, m2, bi_multiply(b, ctx->q, h));
}

void RSA_free(RSA_CTX* ctx) {
  if (!ctx) return;
  BI_CTX* b = ctx->bi_ctx;
  // m, p and q live in the modulus slots and go with them.
  bigint* owned[] = {ctx->e, ctx->d, ctx->dP, ctx->dQ, ctx->qInv};
  for (bigint* bi : owned) {
    if (bi) {
      bi_depermanent(bi);
      bi_free(b, bi);
    }
  }
  for (int i = 0; i < BIGINT_NUM_MODS; ++i) bi_free_mod(b, i);
  bi_terminate(b);
  std::free(ctx);
}

int RSA_pub_key_new(RSA_CTX** pctx, const uint8_t* modulus, int mod_len, const uint8_t* pub_exp, int pub_len) {
  if (!pctx) return -1;
  RSA_free(*pctx);
  *pctx = nullptr;
  RSA_CTX* ctx = static_cast<RSA_CTX*>(std::calloc(1, sizeof(RSA_CTX)));
  if (!ctx) return -1;
  ctx->bi_ctx = bi_initialize();
  BI_CTX* b = ctx->bi_ctx;
  bigint* m = KeyNumber(b, modulus, mod_len, true);
  bigint* e = KeyNumber(b, pub_exp, pub_len, true);
  if (!m || !e || (m->size == 1 && m->comps[0] == 1)) {
    if (m) bi_free(b, m);
    if (e) bi_free(b, e);
    RSA_free(ctx);
    return -1;
  }
  // The key size is the modulus' length in octets (RFC 8017's k), without
  // any leading zero bytes of its encoding.
  int start = 0;
  while (modulus[start] == 0) ++start;
  ctx->num_octets = mod_len - start;
  ctx->m = m;
  bi_set_mod(b, m, BIGINT_M_OFFSET);
  ctx->e = e;
  bi_permanent(e);
  *pctx = ctx;
  return 0;
}

int RSA_priv_key_new(RSA_CTX** pctx, const uint8_t* modulus, int mod_len, const uint8_t* pub_exp, int pub_len,
                     const uint8_t* priv_exp, int priv_len, const uint8_t* p, int p_len, const uint8_t* q, int q_len,
                     const uint8_t* dP, int dP_len, const uint8_t* dQ, int dQ_len, const uint8_t* qInv, int qInv_len) {
  if (RSA_pub_key_new(pctx, modulus, mod_len, pub_exp, pub_len) != 0) return -1;
  RSA_CTX* ctx = *pctx;
  BI_CTX* b = ctx->bi_ctx;
  bigint* nums[6] = {
      KeyNumber(b, priv_exp, priv_len, false), KeyNumber(b, p, p_len, true),    KeyNumber(b, q, q_len, true),
      KeyNumber(b, dP, dP_len, false),         KeyNumber(b, dQ, dQ_len, false), KeyNumber(b, qInv, qInv_len, false)};
  bool ok = true;
  for (bigint* n : nums) ok = ok && n;
  // p and q of one limb and 1 itself cannot be primes of a key.
  ok = ok && !(nums[1]->size == 1 && nums[1]->comps[0] < 2) && !(nums[2]->size == 1 && nums[2]->comps[0] < 2);
  if (!ok) {
    for (bigint* n : nums)
      if (n) bi_free(b, n);
    RSA_free(ctx);
    *pctx = nullptr;
    return -1;
  }
  ctx->d = nums[0];
  ctx->p = nums[1];
  ctx->q = nums[2];
  ctx->dP = nums[3];
  ctx->dQ = nums[4];
  ctx->qInv = nums[5];
  for (bigint* n : {ctx->d, ctx->dP, ctx->dQ, ctx->qInv}) bi_permanent(n);
  bi_set_mod(b, ctx->p, BIGINT_P_OFFSET);
  bi_set_mod(b, ctx->q, BIGINT_Q_OFFSET);
  b->mod_offset = BIGINT_M_OFFSET;
  return 0;
}

int RSA_encrypt(const RSA_CTX* ctx, const uint8_t* in, uint16_t in_len, uint8_t* out, int is_signing) {
  if (!ctx || !out || (!in && in_len > 0)) return -1;
  const int k = ctx->num_octets;
  if (static_cast<int>(in_len) > k - 11) return -1;
  if (is_signing && !ctx->dP) return -1;
  BI_CTX* b = ctx->bi_ctx;
  std::vector<uint8_t> block(static_cast<size_t>(k));
  const int pad = k - in_len - 3;
  block[0] = 0;
  block[1] = is_signing ? 1 : 2;
  if (is_signing) {
    std::memset(block.data() + 2, 0xff, static_cast<size_t>(pad));
  } else {
    if (dv_get_random(block.data() + 2, static_cast<size_t>(pad)) != 1) return -1;
    for (int i = 2; i < 2 + pad; ++i)
      while (block[i] == 0)
        if (dv_get_random(&block[i], 1) != 1) return -1;
  }
  block[2 + pad] = 0;
  if (in_len > 0) std::memcpy(block.data() + 3 + pad, in, in_len);

  bigint* x = bi_import(b, block.data(), k);
  std::memset(block.data(), 0, block.size());
  bigint* r;
  if (is_signing) {
    r = RSA_private(ctx, x);
  } else {
    b->mod_offset = BIGINT_M_OFFSET;
    r = bi_mod_power(b, x, ctx->e);
  }
  if (!r) return -1;
  bi_export(b, r, out, k);
  bi_clear_cache(b);
  return k;
}

int RSA_decrypt(const RSA_CTX* ctx, const uint8_t* in, uint8_t* out, int out_len, int is_decryption) {
  if (!ctx || !in || !out) return -1;
  const int k = ctx->num_octets;
  if (k > out_len) return -1;
  std::memset(out, 0, static_cast<size_t>(out_len));
  // The smallest block: 00, type, 8 padding bytes, 00 and one data byte.
  if (k < 12) return -1;
  if (is_decryption && !ctx->dP) return -1;
  BI_CTX* b = ctx->bi_ctx;
  bigint* x = bi_import(b, in, k);
  if (!x) return -1;
  // A representative at or above the modulus is not a ciphertext.
  if (bi_compare(x, ctx->m) >= 0) {
    bi_free(b, x);
    return -1;
  }
  bigint* r;
  if (is_decryption) {
    r = RSA_private(ctx, x);
  } else {
    b->mod_offset = BIGINT_M_OFFSET;
    r = bi_mod_power(b, x, ctx->e);
  }
  if (!r) return -1;
  std::vector<uint8_t> block(static_cast<size_t>(k));
  bi_export(b, r, block.data(), k);

  int result = -1;
  int i = 2;
  if (block[0] == 0) {
    if (is_decryption && block[1] == 2) {
      while (i < k && block[i] != 0) ++i;
    } else if (!is_decryption && block[1] == 1) {
      while (i < k && block[i] == 0xff) ++i;
    } else {
      i = k;
    }
    // i is the separator: a zero byte after at least 8 padding bytes, with
    // data behind it.
    if (i < k && block[i] == 0 && i >= 10 && i + 1 < k) {
      result = k - i - 1;
      std::memcpy(out, block.data() + i + 1, static_cast<size_t>(result));
    }
  }
  std::memset(block.data(), 0, block.size());
  return result;
}

}  // extern "C"

}  // namespace dalvey_rsa
