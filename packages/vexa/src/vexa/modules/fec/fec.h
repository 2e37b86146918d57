// Systematic (k, n) Reed-Solomon erasure code over GF(2^8) on a Vandermonde
// matrix (Rizzo's construction). Block i < k is data block i; blocks k to n - 1
// are parity. The field, matrix and block numbering are wire behaviour.
// Diagnostics go to standard error.
#pragma once

#include <cstdint>

struct fec_parms;

// Null, with a message, unless 1 <= k <= n <= 256.
fec_parms* fec_new(int k, int n);
void fec_free(fec_parms* code);

// index < k copies src[index]; k <= index < n writes parity block index;
// index >= n leaves dst untouched.
void fec_encode(const fec_parms* code, const uint8_t* const* src, uint8_t* dst, int index, int sz);

// pkt holds k received blocks whose numbers are in index. On 0, pkt[i] is data
// block i for every i < k; 1 on failure.
int fec_decode(const fec_parms* code, uint8_t** pkt, int* index, int sz);

int get_k(const fec_parms* code);
int get_n(const fec_parms* code);

// Cached codec per (k, n), for 1 <= k <= n <= 255; other pairs do nothing.
// data holds n blocks of size bytes; parity blocks k to n - 1 are written.
void rs_encode2(int k, int n, uint8_t** data, int size);

// A null entry in data marks a missing block. -1 with data unchanged when
// fewer than k are present (or the pair is out of range); else the result of
// fec_decode, after which data[0] to data[k - 1] are the data blocks.
int rs_decode2(int k, int n, uint8_t** data, int size);
int rs_decode(const fec_parms* code, uint8_t** data, int size);
