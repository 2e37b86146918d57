// Connection and context settings for tests, made through the library's
// exported calls and its public structures.
#include <string.h>

#include "test_hooks.h"

extern "C" {

int SSL_CTX_dv_set_server_suite(SSL_CTX* ctx, uint16_t suite) {
  if (!ctx || (suite != 0 && tls_suite_mac_len(suite) == 0)) return 0;
  ctx->server_suite = suite;
  return 1;
}

int dv_tls_set_keys(SSL* s, int server_role, uint16_t suite, const uint8_t master[48],
                    const uint8_t client_random[32], const uint8_t server_random[32]) {
  if (!s || s->state != TLS_ST_CREATED || s->cur || tls_suite_mac_len(suite) == 0) return 0;
  tls_security* sec = tls_security_new();
  if (!sec) return 0;
  sec->suite = suite;
  sec->chosen = 3;
  sec->peer_version = 0x0303;
  memcpy(sec->master, master, 48);
  memcpy(sec->client_random, client_random, 32);
  memcpy(sec->server_random, server_random, 32);
  if (!tls_generate_keys(sec, server_role)) {
    tls_security_free(sec);
    return 0;
  }
  s->cur = sec;
  s->flags |= TLS_F_ROLE_FIXED | TLS_F_TX_ENCRYPTED | TLS_F_RX_ENCRYPTED | TLS_F_PEER_FINISHED |
              (server_role ? TLS_F_SERVER : 0);
  s->state = TLS_ST_ESTABLISHED;
  return 1;
}

}  // extern "C"
