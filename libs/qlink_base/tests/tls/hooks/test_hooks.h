// Test-only controls of the TLS library, kept out of the library itself: a
// static library that test binaries link. The random source and the clock
// stand in for the C library's getrandom and time in the whole test process.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "base/deps/net/net_dalvey.h"

#ifdef __cplusplus
extern "C" {
#endif

// Replaces the bytes getrandom gives (null: the kernel's again), so tests can
// make a draw fail. The source returns 1 on success.
typedef int (*dv_random_source_fn)(uint8_t* out, size_t len);
void dv_set_random_source(dv_random_source_fn source);

// Replaces the seconds time() reports (null: the system clock again), e.g.
// the clock a certificate chain's validity is checked against.
typedef int64_t (*dv_clock_fn)(void);
void dv_set_verify_clock(dv_clock_fn clock);

// Restricts a server context to one of the four suites (0: the client's
// first acceptable one again), so tests can run each suite. Returns 1, or 0
// for a suite the library does not have.
int SSL_CTX_dv_set_server_suite(SSL_CTX* ctx, uint16_t suite);

// Puts a fresh connection straight into the established state with keys
// derived from the given master secret and randoms, both directions
// encrypted: for driving the record layer without a handshake. Returns 1, or
// 0 for an unknown suite or a connection that already started.
int dv_tls_set_keys(SSL* s, int server_role, uint16_t suite, const uint8_t master[48],
                    const uint8_t client_random[32], const uint8_t server_random[32]);

#ifdef __cplusplus
}
#endif
