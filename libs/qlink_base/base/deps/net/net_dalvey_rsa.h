// The TLS library's RSA (PKCS#1 v1.5) and the unsigned big-integer
// arithmetic under it: 32-bit limbs, reference-counted numbers recycled
// through a per-context free list, Barrett reduction and binary
// exponentiation.
//
// Reference counts: a new number has the count 1; an operation consumes its
// operands and returns a new number; bi_copy takes another reference.
// Permanent numbers are never consumed. Misuse of the counts aborts.
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef uint32_t comp;
typedef uint64_t long_comp;

#define BIGINT_M_OFFSET 0  // the RSA modulus n
#define BIGINT_P_OFFSET 1  // the prime p
#define BIGINT_Q_OFFSET 2  // the prime q
#define BIGINT_NUM_MODS 3
#define BIGINT_PERMANENT 0x7FFF55AA
// Numbers are at most this long (a 4096-bit key); longer imports fail.
#define BIGINT_MAX_BYTES 512

typedef struct _bigint {
  struct _bigint* next;  // free-list link
  int16_t size;          // limbs in use
  int16_t max_comps;     // limbs allocated
  int32_t refs;
  comp* comps;  // least significant first
} bigint;

typedef struct _BI_CTX {
  bigint* free_list;
  bigint* bi_radix;  // 2^32
  bigint* bi_mod[BIGINT_NUM_MODS];
  bigint* bi_mu[BIGINT_NUM_MODS];              // floor(b^(2k) / m)
  bigint* bi_normalised_mod[BIGINT_NUM_MODS];  // m * floor(b / (top limb + 1))
  bigint** g;                                  // power table
  int window;
  int active_count;
  int free_count;
  uint8_t mod_offset;  // the modulus slot in use
} BI_CTX;

BI_CTX* bi_initialize(void);
// Releases the radix and every recycled number, then the context.
void bi_terminate(BI_CTX* ctx);
// Releases every number on the free list.
void bi_clear_cache(BI_CTX* ctx);

// A number from big-endian bytes; null for a zero-length string or one with
// more than BIGINT_MAX_BYTES significant bytes.
bigint* bi_import(BI_CTX* ctx, const uint8_t* data, int size);
// Writes x big-endian into exactly size bytes (zero-filled in front, excess
// high bytes dropped); consumes x.
void bi_export(BI_CTX* ctx, bigint* x, uint8_t* data, int size);
bigint* int_to_bi(BI_CTX* ctx, comp i);

bigint* bi_copy(bigint* bi);
bigint* bi_clone(BI_CTX* ctx, const bigint* bi);
void bi_permanent(bigint* bi);
void bi_depermanent(bigint* bi);
void bi_free(BI_CTX* ctx, bigint* bi);
// -1, 0 or 1 as a is below, equal to or above b; consumes neither.
int bi_compare(const bigint* a, const bigint* b);

bigint* bi_add(BI_CTX* ctx, bigint* a, bigint* b);
// a - b; when b > a the result wraps and *is_negative (if given) is set.
bigint* bi_subtract(BI_CTX* ctx, bigint* a, bigint* b, int* is_negative);
bigint* bi_int_multiply(BI_CTX* ctx, bigint* a, comp b);
// Schoolbook product. inner_partial > 0 keeps only the limbs below it;
// outer_partial > 0 skips the partial products of limbs below it.
bigint* regular_multiply(BI_CTX* ctx, bigint* a, bigint* b, int inner_partial, int outer_partial);
bigint* bi_multiply(BI_CTX* ctx, bigint* a, bigint* b);
// The quotient u / v, or with is_mod the remainder; null when v is zero.
bigint* bi_divide(BI_CTX* ctx, bigint* u, bigint* v, int is_mod);

// Modulus slots: bi_set_mod takes m (consumed) into slot mod_offset.
void bi_set_mod(BI_CTX* ctx, bigint* m, int mod_offset);
void bi_free_mod(BI_CTX* ctx, int mod_offset);
// x mod the current modulus (ctx->mod_offset).
bigint* bi_barrett(BI_CTX* ctx, bigint* x);
// x^exp mod the current modulus.
bigint* bi_mod_power(BI_CTX* ctx, bigint* x, bigint* exp);

typedef struct _RSA_CTX {
  bigint* m;  // modulus n
  bigint* e;  // public exponent
  bigint* d;  // private exponent
  bigint* p;
  bigint* q;
  bigint* dP;    // d mod (p - 1)
  bigint* dQ;    // d mod (q - 1)
  bigint* qInv;  // q^-1 mod p
  int num_octets;
  BI_CTX* bi_ctx;
} RSA_CTX;

// Build a key into *ctx (a key already there is released first). Return 0,
// or -1 for key material that cannot be a key (*ctx is then null).
int RSA_pub_key_new(RSA_CTX** ctx, const uint8_t* modulus, int mod_len, const uint8_t* pub_exp, int pub_len);
int RSA_priv_key_new(RSA_CTX** ctx, const uint8_t* modulus, int mod_len, const uint8_t* pub_exp, int pub_len,
                     const uint8_t* priv_exp, int priv_len, const uint8_t* p, int p_len, const uint8_t* q, int q_len,
                     const uint8_t* dP, int dP_len, const uint8_t* dQ, int dQ_len, const uint8_t* qInv, int qInv_len);
void RSA_free(RSA_CTX* ctx);

// Pads in_len bytes (at most the key size - 11) as a type-2 block (sign 0,
// public operation) or type-1 block (sign 1, private operation) and writes
// the key size in bytes to out. Returns the key size, or -1 (data too long,
// no private key, the random source failed).
int RSA_encrypt(const RSA_CTX* ctx, const uint8_t* in, uint16_t in_len, uint8_t* out, int is_signing);
// in holds exactly the key size in bytes. Applies the private (is_decryption
// 1) or public (0) operation, checks the padding and copies the data to out.
// Returns the data length, or -1.
int RSA_decrypt(const RSA_CTX* ctx, const uint8_t* in, uint8_t* out, int out_len, int is_decryption);
// c^d mod n by the Chinese remainder theorem; consumes c.
bigint* RSA_private(const RSA_CTX* ctx, bigint* c);

#ifdef __cplusplus
}
#endif
