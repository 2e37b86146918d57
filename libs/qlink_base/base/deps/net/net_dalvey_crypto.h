// The TLS library's own hash, MAC, cipher and random primitives. The C names
// are exported under the library's version node, so they never bind to a
// crypto library's equal names loaded in the same process.
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// MD5 (RFC 1321).
typedef struct {
  uint32_t state[4];
  uint32_t count[2];  // bit count, low word first
  uint8_t buffer[64];
} MD5_CTX;

void dv_md5_init(MD5_CTX* ctx);
void dv_md5_update(MD5_CTX* ctx, const uint8_t* data, int len);
void dv_md5_final(uint8_t digest[16], MD5_CTX* ctx);
void MD5Transform(uint32_t state[4], const uint8_t block[64]);

// SHA-1 (FIPS 180-4).
typedef struct {
  uint32_t state[5];
  uint32_t count[2];  // bit count, low word first
  uint8_t buffer[64];
} SHA_CTX;

int SHA1_Init(SHA_CTX* ctx);
int SHA1_Update(SHA_CTX* ctx, const void* data, unsigned long len);
int SHA1_Final(uint8_t digest[20], SHA_CTX* ctx);
void SHA1_Block(uint32_t state[5], const uint8_t block[64]);

// SHA-256 (FIPS 180-4).
struct _SHA256_CTX {
  uint32_t state[8];
  uint64_t bitcount;
  uint8_t buffer[64];
};

void SHA256_Transform(struct _SHA256_CTX* ctx, const uint8_t block[64]);
void SHA256_Final(uint8_t digest[32], struct _SHA256_CTX* ctx);
// Starting and feeding a SHA-256 state, for the vector hash and the
// handshake transcript.
void dv_sha256_init(struct _SHA256_CTX* ctx);
void dv_sha256_update(struct _SHA256_CTX* ctx, const uint8_t* data, size_t len);

// Digest of the concatenation of count byte ranges, in order.
typedef void (*dv_hash_v_fn)(int count, const uint8_t* const* data, const size_t* len, uint8_t* out);
void dv_hash_md5_v(int count, const uint8_t* const* data, const size_t* len, uint8_t* out);
void dv_hash_sha1_v(int count, const uint8_t* const* data, const size_t* len, uint8_t* out);
void dv_hash_sha256_v(int count, const uint8_t* const* data, const size_t* len, uint8_t* out);

// HMAC (RFC 2104, 64-byte block) of the concatenated ranges; out_len is the
// digest length of hash. The key is at most 64 bytes (it is never hashed
// first) and out_len at most 64: anything else is a programming error and
// aborts.
void dv_hmac_v(dv_hash_v_fn hash, const uint8_t* key, int key_len, int count, const uint8_t* const* data,
               const size_t* len, uint8_t* out, int out_len);

// TLS 1.2 PRF with SHA-256 (RFC 5246 section 5). The label is part of seed.
void prf(const uint8_t* secret, int secret_len, const uint8_t* seed, int seed_len, uint8_t* out, int out_len);

// AES (FIPS-197).
enum AES_MODE { AES_MODE_128 = 0, AES_MODE_256 = 1 };

struct aes_key_st {
  uint16_t rounds;      // 10 or 14
  uint16_t key_size;    // key length in 32-bit words: 4 or 8
  uint32_t ks[4 * 15];  // round keys, big-endian within a word
};

// Expands a 16-byte (mode 0) or 32-byte (mode 1) key; any other mode leaves
// the schedule as it is.
void dv_aes_set_key(struct aes_key_st* ctx, const uint8_t* key, int mode);
// Encryption schedule to the equivalent inverse cipher's schedule.
void dv_aes_convert_key(struct aes_key_st* ctx);
void dv_aes_encrypt_block(const struct aes_key_st* ctx, const uint8_t in[16], uint8_t out[16]);
void dv_aes_decrypt_block(const struct aes_key_st* ctx, const uint8_t in[16], uint8_t out[16]);

// The AES-128 cipher operations; lengths are processed in whole 16-byte
// blocks, each block on its own (chaining is the record layer's).
void* dv_aes_new_ctx(void);
void dv_aes_setup_enc(void* ctx, const uint8_t* key);
void dv_aes_setup_dec(void* ctx, const uint8_t* key);
void dv_aes_encrypt(void* ctx, const uint8_t* in, uint8_t* out, size_t len);
void dv_aes_decrypt(void* ctx, const uint8_t* in, uint8_t* out, size_t len);
void dv_aes_free_ctx(void* ctx);

// RC4 with a 16-byte key. One setup serves both directions; crypt XORs the
// keystream into out (in place when in == out).
typedef struct {
  uint8_t i;
  uint8_t j;
  uint8_t perm[256];
} RC4_CTX;

void* dv_rc4_new_ctx(void);
void dv_rc4_setup(void* ctx, const uint8_t* key);
void dv_rc4_crypt(void* ctx, const uint8_t* in, uint8_t* out, size_t len);
void dv_rc4_free_ctx(void* ctx);

// A cipher description: block, key and IV lengths and its operations. A
// block length below 2 marks a stream cipher.
typedef struct dv_cs_info {
  uint8_t block_len;
  uint8_t key_len;
  uint8_t iv_len;
  void* (*new_ctx)(void);
  void (*setup_enc)(void* ctx, const uint8_t* key);
  void (*setup_dec)(void* ctx, const uint8_t* key);
  void (*encrypt)(void* ctx, const uint8_t* in, uint8_t* out, size_t len);
  void (*decrypt)(void* ctx, const uint8_t* in, uint8_t* out, size_t len);
  void (*free_ctx)(void* ctx);
} dv_cs_info;

const dv_cs_info* dv_aes128_cs_info(void);
const dv_cs_info* dv_rc4_cs_info(void);

// Fills out with len bytes from the kernel's generator. Returns 1, or 0 when
// the kernel gave none (out is then zeroed).
int dv_get_random(uint8_t* out, size_t len);

#ifdef __cplusplus
}
#endif
