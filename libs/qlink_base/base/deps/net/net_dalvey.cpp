// TLS objects, socket input and output, and the record layer.
#include "base/deps/net/net_dalvey.h"

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>

#include "base/deps/log/nub_log.h"
#include "base/deps/net/net_dalvey_internal.h"
#include "qlink_base/nub_thread.h"

namespace {

const SSL_METHOD kMethodGeneric = {0};
const SSL_METHOD kMethodClient = {1};
const SSL_METHOD kMethodServer = {2};

const uint32_t kRxStep = 256;
const uint32_t kTxStep = 512;

struct Suite {
  uint16_t code;
  uint8_t mac_len;
  dv_hash_v_fn hash;
  const dv_cs_info* (*cipher)(void);
};

const Suite kSuites[] = {
    {TLS_RSA_WITH_RC4_128_MD5, 16, dv_hash_md5_v, dv_rc4_cs_info},
    {TLS_RSA_WITH_RC4_128_SHA, 20, dv_hash_sha1_v, dv_rc4_cs_info},
    {TLS_RSA_WITH_AES_128_CBC_SHA, 20, dv_hash_sha1_v, dv_aes128_cs_info},
    {TLS_RSA_WITH_AES_128_CBC_SHA256, 32, dv_hash_sha256_v, dv_aes128_cs_info},
};

const Suite* FindSuite(uint16_t code) {
  for (const Suite& s : kSuites)
    if (s.code == code) return &s;
  return nullptr;
}

bool IsServer(const SSL* s) { return (s->flags & TLS_F_SERVER) != 0; }

void PutU16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v >> 8);
  p[1] = static_cast<uint8_t>(v);
}

void PutU64(uint8_t* p, uint64_t v) {
  for (int i = 7; i >= 0; --i) {
    p[i] = static_cast<uint8_t>(v);
    v >>= 8;
  }
}

bool TxReserve(SSL* s, uint32_t need, uint32_t item) {
  if (s->tx_len + need <= s->tx_cap) return true;
  uint32_t cap = s->tx_cap;
  while (s->tx_len + need > cap) cap += item > kTxStep ? item : kTxStep;
  uint8_t* grown = static_cast<uint8_t*>(realloc(s->tx, cap));
  if (!grown) return false;
  s->tx = grown;
  s->tx_cap = cap;
  return true;
}

void RxRelease(SSL* s) {
  free(s->rx);
  s->rx = nullptr;
  s->rx_len = s->rx_cap = 0;
  s->rec_end = 0;
  s->left_off = s->left_len = 0;
}

// Drops the first n bytes of the receive buffer.
void RxConsume(SSL* s, uint32_t n) {
  if (n >= s->rx_len) {
    RxRelease(s);
    return;
  }
  memmove(s->rx, s->rx + n, s->rx_len - n);
  s->rx_len -= n;
  s->rec_end = 0;
}

// The largest record body a peer may send on this connection.
uint32_t MaxRecordLen(const SSL* s) {
  if (!s->cur || !(s->flags & TLS_F_RX_ENCRYPTED)) return TLS_MAX_PLAINTEXT;
  const Suite* suite = FindSuite(s->cur->suite);
  if (!suite) return TLS_MAX_PLAINTEXT;
  const dv_cs_info* c = suite->cipher();
  // Plaintext, MAC, explicit IV and at most 256 bytes of padding.
  return TLS_MAX_PLAINTEXT + suite->mac_len + c->iv_len + (c->block_len >= 2 ? 256 : 0);
}

}  // namespace

namespace dalvey {

int do_send(SSL* s) {
  uint32_t sent = 0;
  while (sent < s->tx_len) {
    const ssize_t n = send(s->fd, s->tx + sent, s->tx_len - sent, MSG_NOSIGNAL);
    if (n > 0) {
      sent += static_cast<uint32_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      memmove(s->tx, s->tx + sent, s->tx_len - sent);
      s->tx_len -= sent;
      s->error = SSL_ERROR_WANT_WRITE;
      return 0;
    }
    s->error = n == 0 ? SSL_ERROR_ZERO_RETURN : SSL_ERROR_SYSCALL;
    s->tx_len = 0;
    s->flags &= ~TLS_F_WRITE_PENDING;
    return 0;
  }
  s->tx_len = 0;
  s->flags &= ~TLS_F_WRITE_PENDING;
  return 1;
}

int do_recv(SSL* s, uint8_t* buf, uint32_t len) {
  if (!s->rx || s->rx_len == s->rx_cap) {
    uint32_t cap = s->rx_cap + kRxStep;
    if (s->state != TLS_ST_ESTABLISHED) {
      // A handshake or a shutdown never needs more than one record at a time.
      const uint32_t limit = 5 + MaxRecordLen(s);
      if (s->rx_cap >= limit) {
        s->error = SSL_ERROR_SSL;
        return 0;
      }
      if (cap > limit) cap = limit;
    }
    uint8_t* grown = static_cast<uint8_t*>(realloc(s->rx, cap));
    if (!grown) {
      if (nub::Log::getLevel() <= nub::LOG_ERROR) {
        if (!s->rx)
          NUB_LOG_ERROR << "MS_SSL rx_buf alloc fail! alloc size:" << cap;
        else
          NUB_LOG_ERROR << "MS_SSL rx_buf realloc fail! alloc size:" << cap;
      }
      s->error = SSL_ERROR_SYSCALL;
      return 0;
    }
    s->rx = grown;
    s->rx_cap = cap;
  }
  const uint32_t want = s->rx_cap - s->rx_len;
  const ssize_t n = recv(s->fd, s->rx + s->rx_len, want, MSG_NOSIGNAL);
  if (n == 0) {
    s->error = SSL_ERROR_ZERO_RETURN;
    return 0;
  }
  if (n < 0) {
    const int err = errno;
    if (err == EINTR || err == EAGAIN || err == EWOULDBLOCK || err == EINPROGRESS) {
      s->error = SSL_ERROR_WANT_READ;
      return 0;
    }
    if (nub::Log::getLevel() <= nub::LOG_ERROR)
      NUB_LOG_ERROR << "MS_SSL ssl read error. errno:" << err << "|" << err << " msg:" << nub::getErrorStr(err)
                    << "; dv_recv fd:" << s->fd << " size:" << want << " ret:" << n;
    s->error = SSL_ERROR_SYSCALL;
    return 0;
  }
  s->rx_len += static_cast<uint32_t>(n);
  if (!tls_handle_recv(s, buf, len)) {
    s->error = SSL_ERROR_SSL;
    do_send(s);  // the alert processing queued, if any
    return 0;
  }
  return do_send(s);
}

}  // namespace dalvey

namespace {

using dalvey::do_recv;
using dalvey::do_send;

// The handshake step of the connection's role.
int handshake_step(SSL* s) {
  if (s->state == TLS_ST_ESTABLISHED) return 1;
  return (s->flags & TLS_F_SERVER) ? SSL_accept(s) : SSL_connect(s);
}

bool handle_handshake_record(SSL* s, const uint8_t* data, uint32_t len) {
  return IsServer(s) ? dalvey::server_handshake_record(s, data, len) : dalvey::client_handshake_record(s, data, len);
}

// Checks and decrypts a record in place. Returns false when the record failed
// (its alert is queued); otherwise *content and *clen give the plaintext.
bool decrypt_record(SSL* s, const uint8_t* hdr, uint8_t* body, uint32_t blen, uint8_t** content, uint32_t* clen) {
  tls_security* sec = s->cur;
  const Suite* suite = FindSuite(sec->suite);
  if (!suite) {
    tls_alert(s, 2, 80);
    return false;
  }
  const dv_cs_info* c = suite->cipher();
  const uint32_t mac_len = suite->mac_len;
  const bool server = IsServer(s);
  void* cipher = server ? sec->client_cipher : sec->server_cipher;
  const uint8_t* mac_key = server ? sec->key_block : sec->key_block + mac_len;
  uint64_t* seq = server ? &sec->client_seq : &sec->server_seq;
  uint8_t* plain = body;
  uint32_t plen = blen;
  bool bad = false;
  uint32_t data_len = 0;
  if (c->block_len >= 2) {
    if (blen % c->block_len != 0 || blen < c->iv_len + mac_len || blen == c->iv_len) {
      tls_alert(s, 2, 51);
      return false;
    }
    uint8_t prev[16], saved[16];
    memcpy(prev, body, 16);
    for (uint32_t off = c->iv_len; off < blen; off += 16) {
      memcpy(saved, body + off, 16);
      c->decrypt(cipher, body + off, body + off, 16);
      for (int i = 0; i < 16; ++i) body[off + i] ^= prev[i];
      memcpy(prev, saved, 16);
    }
    plain = body + c->iv_len;
    plen = blen - c->iv_len;
    // Any valid TLS padding (up to 255 bytes) is accepted.
    const uint32_t p = plain[plen - 1];
    if (p + 1 + mac_len > plen) {
      bad = true;
    } else {
      for (uint32_t i = 0; i < p; ++i) bad |= plain[plen - 2 - i] != p;
    }
    const uint32_t strip = bad ? 1 : p + 1;
    data_len = plen - strip >= mac_len ? plen - strip - mac_len : 0;
  } else {
    if (blen < mac_len) {
      tls_alert(s, 2, 51);
      return false;
    }
    c->decrypt(cipher, body, body, blen);
    data_len = blen - mac_len;
  }
  uint8_t pseudo[13];
  PutU64(pseudo, *seq);
  pseudo[8] = hdr[0];
  pseudo[9] = hdr[1];
  pseudo[10] = hdr[2];
  PutU16(pseudo + 11, data_len);
  const uint8_t* ranges[2] = {pseudo, plain};
  const size_t lens[2] = {sizeof(pseudo), data_len};
  uint8_t mac[64];
  dv_hmac_v(suite->hash, mac_key, static_cast<int>(mac_len), 2, ranges, lens, mac, static_cast<int>(mac_len));
  ++*seq;
  uint8_t diff = 0;
  for (uint32_t i = 0; i < mac_len; ++i) diff |= mac[i] ^ plain[data_len + i];
  if (diff != 0 || bad) {
    tls_alert(s, 2, 20);
    return false;
  }
  *content = plain;
  *clen = data_len;
  return true;
}

// A ChangeCipherSpec comes once: on a server after the client's key
// exchange, on a client after its own ChangeCipherSpec went out.
bool ChangeCipherSpecExpected(const SSL* s) {
  if (s->flags & TLS_F_RX_ENCRYPTED) return false;
  if (IsServer(s))
    return s->next && (s->flags & TLS_F_KEY_EXCHANGED) && s->state == TLS_ST_SERVER_FLIGHT_SENT;
  return s->cur && s->state == TLS_ST_FINISHING;
}

// Entry checks of the calls that move traffic: -1 or 0 when the call ends
// here, 1 to go on.
int EntryChecks(SSL* s) {
  if (s->flags & TLS_F_FATAL) {
    s->error = SSL_ERROR_SSL;
    return -1;
  }
  if ((s->flags & TLS_F_CLOSE_RECEIVED) || s->state == TLS_ST_CLOSED) {
    s->error = SSL_ERROR_ZERO_RETURN;
    return 0;
  }
  return 1;
}

}  // namespace

extern "C" {

const SSL_METHOD* TLSv1_2_method(void) { return &kMethodGeneric; }
const SSL_METHOD* SSLv23_method(void) { return &kMethodGeneric; }
const SSL_METHOD* TLSv1_2_client_method(void) { return &kMethodClient; }
const SSL_METHOD* SSLv23_client_method(void) { return &kMethodClient; }
const SSL_METHOD* TLSv1_2_server_method(void) { return &kMethodServer; }
const SSL_METHOD* SSLv23_server_method(void) { return &kMethodServer; }

int SSL_library_init(void) { return 1; }

SSL_CTX* SSL_CTX_new(const SSL_METHOD* method) {
  SSL_CTX* ctx = static_cast<SSL_CTX*>(calloc(1, sizeof(SSL_CTX)));
  if (ctx && method) ctx->role = method->role;
  return ctx;
}

void SSL_CTX_free(SSL_CTX* ctx) {
  if (!ctx) return;
  X509_free(ctx->ca);
  pem_free(ctx->certs);
  RSA_free(ctx->key);
  free(ctx->verify_name);
  free(ctx);
}

long SSL_CTX_ctrl(SSL_CTX* ctx, int cmd, long larg, void* /*parg*/) {
  if (!ctx) return 0;
  if (cmd == SSL_CTRL_MODE) ctx->mode |= static_cast<uint8_t>(larg & 0xFF);
  return ctx->mode;
}

int SSL_CTX_set_cipher_list(SSL_CTX* /*ctx*/, const char* /*list*/) { return 0; }

void SSL_CTX_set_verify(SSL_CTX* ctx, int mode, SSL_verify_cb /*callback*/) {
  if (ctx) ctx->verify_mode = static_cast<uint8_t>(mode & 0xFF);
}

int SSL_CTX_dv_set_verify_name(SSL_CTX* ctx, const char* name) {
  if (!ctx) return 0;
  char* copy = nullptr;
  if (name) {
    copy = strdup(name);
    if (!copy) return 0;
  }
  free(ctx->verify_name);
  ctx->verify_name = copy;
  return 1;
}

SSL* SSL_new(SSL_CTX* ctx) {
  SSL* s = static_cast<SSL*>(calloc(1, sizeof(SSL)));
  if (!s) return nullptr;
  s->ctx = ctx;
  s->fd = -1;
  return s;
}

void SSL_free(SSL* s) {
  if (!s) return;
  tls_security_free(s->cur);
  tls_security_free(s->next);
  free(s->rx);
  free(s->tx);
  free(s);
}

int SSL_set_fd(SSL* s, int fd) {
  s->fd = fd;
  s->error = SSL_ERROR_NONE;
  return 1;
}

int SSL_get_fd(const SSL* s) { return s ? s->fd : -1; }

int SSL_set_cipher_list(SSL* s, const char* /*list*/) {
  if (s) s->error = SSL_ERROR_SSL;
  return 0;
}

int SSL_get_error(const SSL* s, int /*ret*/) { return s ? s->error : SSL_ERROR_SSL; }

int SSL_pending(const SSL* s) { return s ? static_cast<int>(s->rx_len + s->left_len) : 0; }

int SSL_read(SSL* s, void* buf, int len) {
  if (s->flags & TLS_F_FATAL) {
    s->error = SSL_ERROR_SSL;
    return -1;
  }
  uint8_t* out = static_cast<uint8_t*>(buf);
  const uint32_t want = len > 0 ? static_cast<uint32_t>(len) : 0;
  if (s->left_len > 0) {
    const uint32_t n = s->left_len < want ? s->left_len : want;
    memcpy(out, s->rx + s->left_off, n);
    s->left_off += n;
    s->left_len -= n;
    if (s->left_len == 0) RxConsume(s, s->rec_end);
    s->error = SSL_ERROR_NONE;
    return static_cast<int>(n);
  }
  if ((s->flags & TLS_F_CLOSE_RECEIVED) || s->state == TLS_ST_CLOSED) {
    s->error = SSL_ERROR_ZERO_RETURN;
    return 0;
  }
  s->copied = 0;
  s->flags &= ~TLS_F_DELIVERED;
  if (s->rx_len > s->rec_end) {
    if (!tls_handle_recv(s, out, want)) {
      s->error = SSL_ERROR_SSL;
      do_send(s);
      return 0;
    }
    if (s->tx_len > 0 && !do_send(s) && s->error != SSL_ERROR_WANT_WRITE) return -1;
  }
  for (;;) {
    if (s->flags & TLS_F_DELIVERED) {
      s->error = SSL_ERROR_NONE;
      return static_cast<int>(s->copied);
    }
    if (s->flags & TLS_F_CLOSE_RECEIVED) {
      s->error = SSL_ERROR_ZERO_RETURN;
      return 0;
    }
    // A record that failed its check ended the connection.
    if (s->flags & TLS_F_FATAL) {
      s->error = SSL_ERROR_SSL;
      return -1;
    }
    if (s->state != TLS_ST_ESTABLISHED) {
      const int r = handshake_step(s);
      if (r < 1) return r;
    }
    if (!do_recv(s, out, want)) {
      if (s->error == SSL_ERROR_ZERO_RETURN) return 0;
      if (s->flags & TLS_F_CLOSE_RECEIVED) {
        s->error = SSL_ERROR_ZERO_RETURN;
        return 0;
      }
      return -1;
    }
  }
}

int SSL_write(SSL* s, const void* buf, int len) {
  if (len <= 0 && (s->flags & TLS_F_WRITE_PENDING)) {
    if (!do_send(s)) return -1;
    if (s->flags & TLS_F_FATAL) {
      s->error = SSL_ERROR_SSL;
      return 0;
    }
    return 0;
  }
  const int entry = EntryChecks(s);
  if (entry < 1) return entry;
  if (s->state != TLS_ST_ESTABLISHED) {
    const int r = handshake_step(s);
    if (r < 1) return r;
  }
  if (len > 0 && !(s->flags & TLS_F_WRITE_PENDING)) {
    const int taken = tls_send(s, 23, static_cast<const uint8_t*>(buf), static_cast<uint32_t>(len));
    if (taken <= 0) return -1;
    s->write_taken = static_cast<uint32_t>(taken);
    s->flags |= TLS_F_WRITE_PENDING;
  }
  if (!do_send(s)) return -1;
  s->error = SSL_ERROR_NONE;
  // A repeated call after a would-block reports what the queued record took.
  if (len > 0 && s->write_taken < static_cast<uint32_t>(len)) return static_cast<int>(s->write_taken);
  return len;
}

int SSL_shutdown(SSL* s) {
  if (s->flags & TLS_F_FATAL) return 0;
  if (s->flags & TLS_F_CLOSE_RECEIVED) return 1;
  if (s->state != TLS_ST_CLOSED) {
    tls_alert(s, 1, 0);
    s->state = TLS_ST_CLOSED;
    if (!do_send(s)) return -1;
  } else if (s->tx_len > 0 && !do_send(s)) {
    return -1;
  }
  for (;;) {
    if (s->flags & TLS_F_CLOSE_RECEIVED) {
      s->error = SSL_ERROR_NONE;
      return 1;
    }
    if (s->flags & TLS_F_FATAL) return 0;
    if (!do_recv(s, nullptr, 0)) return -1;
  }
}

// ---- Record layer ----------------------------------------------------------------

int tls_suite_mac_len(uint16_t suite) {
  const Suite* s = FindSuite(suite);
  return s ? s->mac_len : 0;
}

tls_security* tls_security_new(void) {
  tls_security* sec = static_cast<tls_security*>(calloc(1, sizeof(tls_security)));
  if (sec) dv_sha256_init(&sec->transcript);
  return sec;
}

void tls_security_free(tls_security* sec) {
  if (!sec) return;
  const Suite* suite = FindSuite(sec->suite);
  if (suite) {
    const dv_cs_info* c = suite->cipher();
    if (sec->client_cipher) c->free_ctx(sec->client_cipher);
    if (sec->server_cipher) c->free_ctx(sec->server_cipher);
  }
  RSA_free(sec->server_key);
  memset(sec->key_block, 0, sizeof(sec->key_block));
  memset(sec->master, 0, sizeof(sec->master));
  free(sec);
}

int tls_generate_keys(tls_security* sec, int server_role) {
  const Suite* suite = FindSuite(sec->suite);
  if (!suite) return 0;
  uint8_t seed[13 + 64];
  memcpy(seed, "key expansion", 13);
  memcpy(seed + 13, sec->server_random, 32);
  memcpy(seed + 45, sec->client_random, 32);
  prf(sec->master, 48, seed, sizeof(seed), sec->key_block, sizeof(sec->key_block));
  const dv_cs_info* c = suite->cipher();
  const uint8_t* client_key = sec->key_block + 2 * suite->mac_len;
  const uint8_t* server_key = client_key + c->key_len;
  if (sec->client_cipher) c->free_ctx(sec->client_cipher);
  if (sec->server_cipher) c->free_ctx(sec->server_cipher);
  sec->client_cipher = c->new_ctx();
  sec->server_cipher = c->new_ctx();
  if (!sec->client_cipher || !sec->server_cipher) return 0;
  if (server_role) {
    c->setup_dec(sec->client_cipher, client_key);
    c->setup_enc(sec->server_cipher, server_key);
  } else {
    c->setup_enc(sec->client_cipher, client_key);
    c->setup_dec(sec->server_cipher, server_key);
  }
  return 1;
}

void tls_add_handshake_to_hash(SSL* s, const uint8_t* data, uint32_t len) {
  if (s->cur) dv_sha256_update(&s->cur->transcript, data, len);
  if (s->next) dv_sha256_update(&s->next->transcript, data, len);
}

}  // extern "C"

namespace {

// One record into the send buffer; the count it carries, or 0.
int SendOne(SSL* s, uint8_t type, const uint8_t* data, uint32_t len) {
  if (!(s->flags & TLS_F_TX_ENCRYPTED) || !s->cur) {
    const uint32_t n = len < TLS_MAX_PLAINTEXT ? len : TLS_MAX_PLAINTEXT;
    if (!TxReserve(s, 5 + n, n)) {
      s->error = SSL_ERROR_SYSCALL;
      return 0;
    }
    uint8_t* h = s->tx + s->tx_len;
    h[0] = type;
    h[1] = 3;
    h[2] = 3;
    PutU16(h + 3, n);
    if (n > 0) memcpy(h + 5, data, n);
    s->tx_len += 5 + n;
    return static_cast<int>(n);
  }
  tls_security* sec = s->cur;
  const Suite* suite = FindSuite(sec->suite);
  if (!suite) {
    s->error = SSL_ERROR_SSL;
    return 0;
  }
  const dv_cs_info* c = suite->cipher();
  const bool block = c->block_len >= 2;
  const uint32_t mac_len = suite->mac_len;
  const uint32_t overhead = mac_len + (block ? c->iv_len + c->block_len : 0);
  const uint32_t n = len < TLS_MAX_PLAINTEXT - overhead ? len : TLS_MAX_PLAINTEXT - overhead;
  if (!TxReserve(s, 5 + overhead + n, n)) {
    s->error = SSL_ERROR_SYSCALL;
    return 0;
  }
  const bool server = IsServer(s);
  void* cipher = server ? sec->server_cipher : sec->client_cipher;
  const uint8_t* mac_key = server ? sec->key_block + mac_len : sec->key_block;
  uint64_t* seq = server ? &sec->server_seq : &sec->client_seq;
  uint8_t* h = s->tx + s->tx_len;
  h[0] = type;
  h[1] = 3;
  h[2] = 3;
  uint8_t* iv = h + 5;
  if (block) {
    uint8_t raw[16];
    if (!dv_get_random(raw, c->iv_len)) {
      s->error = SSL_ERROR_SYSCALL;
      return 0;
    }
    // Mixed with a snapshot of the connection, so a weak source alone does
    // not decide the IV.
    prf(raw, c->iv_len, reinterpret_cast<const uint8_t*>(s), sizeof(SSL), iv, c->iv_len);
  }
  uint8_t* plain = iv + (block ? c->iv_len : 0);
  if (n > 0) memcpy(plain, data, n);
  uint8_t pseudo[13];
  PutU64(pseudo, *seq);
  pseudo[8] = type;
  pseudo[9] = 3;
  pseudo[10] = 3;
  PutU16(pseudo + 11, n);
  const uint8_t* ranges[2] = {pseudo, plain};
  const size_t lens[2] = {sizeof(pseudo), n};
  dv_hmac_v(suite->hash, mac_key, static_cast<int>(mac_len), 2, ranges, lens, plain + n, static_cast<int>(mac_len));
  uint32_t enc_len = n + mac_len;
  if (block) {
    const uint32_t p = c->block_len - ((n + mac_len + 1) % c->block_len);
    memset(plain + enc_len, static_cast<int>(p), p + 1);
    enc_len += p + 1;
    const uint8_t* prev = iv;
    for (uint32_t off = 0; off < enc_len; off += 16) {
      for (int i = 0; i < 16; ++i) plain[off + i] ^= prev[i];
      c->encrypt(cipher, plain + off, plain + off, 16);
      prev = plain + off;
    }
  } else {
    c->encrypt(cipher, plain, plain, enc_len);
  }
  const uint32_t rlen = enc_len + (block ? c->iv_len : 0);
  PutU16(h + 3, rlen);
  s->tx_len += 5 + rlen;
  ++*seq;
  return static_cast<int>(n);
}

}  // namespace

namespace dalvey {

int send_records(SSL* s, uint8_t type, const uint8_t* data, uint32_t len, bool hash) {
  if (hash) tls_add_handshake_to_hash(s, data, len);
  int first = 0;
  uint32_t off = 0;
  do {
    const int n = SendOne(s, type, data + off, len - off);
    if (n <= 0 && len > 0) return 0;
    if (off == 0) first = n;
    off += static_cast<uint32_t>(n);
  } while (off < len);
  return first;
}

}  // namespace dalvey

extern "C" {

int tls_send(SSL* s, uint8_t type, const uint8_t* data, uint32_t len) {
  if (type == 22 && len > 0 && data[0] != 0) tls_add_handshake_to_hash(s, data, len);
  return SendOne(s, type, data, len);
}

void tls_alert(SSL* s, uint8_t level, uint8_t desc) {
  if (s->flags & TLS_F_FATAL) return;
  if (level == 2) {
    s->flags |= TLS_F_FATAL;
    s->tx_len = 0;
    s->flags &= ~TLS_F_WRITE_PENDING;
  }
  const uint8_t alert[2] = {level, desc};
  tls_send(s, 21, alert, 2);
}

int tls_handle_recv(SSL* s, uint8_t* buf, uint32_t len) {
  uint32_t pos = s->rec_end;
  int result = 1;
  for (;;) {
    if (s->flags & (TLS_F_CLOSE_RECEIVED | TLS_F_FATAL)) break;
    if (s->rx_len - pos < 5) break;
    uint8_t* hdr = s->rx + pos;
    const uint32_t rlen = (static_cast<uint32_t>(hdr[3]) << 8) | hdr[4];
    if (hdr[1] != 3 || hdr[2] > 3 || hdr[0] < 20 || hdr[0] > 23) {
      RxRelease(s);
      return 0;
    }
    if (rlen > MaxRecordLen(s)) {
      tls_alert(s, 2, 51);
      RxRelease(s);
      return 0;
    }
    if (s->rx_len - pos - 5 < rlen) break;
    const uint8_t type = hdr[0];
    uint8_t* content = hdr + 5;
    uint32_t clen = rlen;
    pos += 5 + rlen;
    if (s->cur && (s->flags & TLS_F_RX_ENCRYPTED)) {
      if (!decrypt_record(s, hdr, hdr + 5, rlen, &content, &clen)) break;
    }
    if (type == 20) {
      if (!ChangeCipherSpecExpected(s)) {
        tls_alert(s, 2, 10);
        RxRelease(s);
        return 0;
      }
      if (IsServer(s)) {
        if (!tls_generate_keys(s->next, 1)) {
          tls_alert(s, 2, 80);
          result = 0;
          break;
        }
        tls_security_free(s->cur);
        s->cur = s->next;
        s->next = nullptr;
      }
      s->flags |= TLS_F_RX_ENCRYPTED;
      continue;
    }
    if (type == 21) {
      if (clen < 2) {
        RxRelease(s);
        return 0;
      }
      const uint8_t level = content[0];
      const uint8_t desc = content[1];
      if (desc == 0) {
        if (!(s->flags & (TLS_F_CLOSE_RECEIVED | TLS_F_FATAL)) && s->state != TLS_ST_CLOSED) tls_alert(s, level, 0);
        s->flags |= TLS_F_CLOSE_RECEIVED;
        continue;
      }
      if (level == 1) continue;
      RxRelease(s);
      return 0;
    }
    if (type == 22) {
      if (!handle_handshake_record(s, content, clen)) {
        result = 0;
        break;
      }
      continue;
    }
    // Application data only once the peer's Finished has checked out: earlier
    // records are not protected by this session's keys.
    if (!(s->flags & TLS_F_PEER_FINISHED) || !(s->flags & TLS_F_RX_ENCRYPTED) || !s->cur) {
      tls_alert(s, 2, 10);
      RxRelease(s);
      return 0;
    }
    // An empty record carries nothing to deliver.
    if (clen == 0) continue;
    if (buf) {
      const uint32_t room = len > s->copied ? len - s->copied : 0;
      const uint32_t n = clen < room ? clen : room;
      if (n > 0) memcpy(buf + s->copied, content, n);
      s->copied += n;
      s->left_off = static_cast<uint32_t>(content + n - s->rx);
      s->left_len = clen - n;
      s->flags |= TLS_F_DELIVERED;
    } else if (!(s->flags & TLS_F_APPDATA_SEEN)) {
      s->left_off = static_cast<uint32_t>(content - s->rx);
      s->left_len = clen;
    } else {
      fprintf(stderr, "%d bytes of appdata dropped\n", static_cast<int>(clen));
    }
    s->flags |= TLS_F_APPDATA_SEEN;
    break;
  }
  if (s->rx) {
    if (s->left_len > 0)
      s->rec_end = pos;
    else
      RxConsume(s, pos);
  }
  return result;
}

}  // extern "C"
