// The client and server handshakes of the TLS library: TLS 1.2 with RSA key
// exchange, resumable over a non-blocking socket.
#include <arpa/inet.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include "base/deps/net/net_dalvey.h"
#include "base/deps/net/net_dalvey_internal.h"

namespace {

using dalvey::do_recv;
using dalvey::do_send;
using dalvey::send_records;

int64_t Now() { return static_cast<int64_t>(time(nullptr)); }

const uint8_t kSha256Prefix[19] = {0x30, 0x31, 0x30, 0x0d, 0x06, 0x09, 0x60, 0x86, 0x48, 0x01,
                                   0x65, 0x03, 0x04, 0x02, 0x01, 0x05, 0x00, 0x04, 0x20};
const uint8_t kSha1Prefix[15] = {0x30, 0x21, 0x30, 0x09, 0x06, 0x05, 0x2b, 0x0e,
                                 0x03, 0x02, 0x1a, 0x05, 0x00, 0x04, 0x14};

bool SuiteKnown(uint16_t suite) { return tls_suite_mac_len(suite) > 0; }

uint32_t U16(const uint8_t* p) { return (static_cast<uint32_t>(p[0]) << 8) | p[1]; }
uint32_t U24(const uint8_t* p) { return (static_cast<uint32_t>(p[0]) << 16) | (p[1] << 8) | p[2]; }
void PutU24(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v >> 16);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v);
}

// SHA-256 of the transcript so far; the transcript goes on.
void TranscriptHash(const tls_security* sec, uint8_t out[32]) {
  struct _SHA256_CTX copy = sec->transcript;
  SHA256_Final(out, &copy);
}

void FinishedData(const tls_security* sec, const char* label, uint8_t out[12]) {
  uint8_t seed[15 + 32];
  memcpy(seed, label, 15);
  TranscriptHash(sec, seed + 15);
  prf(sec->master, 48, seed, sizeof(seed), out, 12);
}

void MasterSecret(tls_security* sec, const uint8_t pre[48]) {
  uint8_t seed[13 + 64];
  memcpy(seed, "master secret", 13);
  memcpy(seed + 13, sec->client_random, 32);
  memcpy(seed + 45, sec->server_random, 32);
  prf(pre, 48, seed, sizeof(seed), sec->master, 48);
}

bool FillRandom(uint8_t* out) {
  const uint32_t t = static_cast<uint32_t>(time(nullptr));
  out[0] = static_cast<uint8_t>(t >> 24);
  out[1] = static_cast<uint8_t>(t >> 16);
  out[2] = static_cast<uint8_t>(t >> 8);
  out[3] = static_cast<uint8_t>(t);
  return dv_get_random(out + 4, 28) == 1;
}

// Walks hello extensions for their bounds only.
bool ExtensionsInBounds(const uint8_t* p, uint32_t left) {
  if (left <= 2) return true;
  uint32_t total = U16(p);
  p += 2;
  left -= 2;
  const uint32_t end = total < left ? total : left;
  uint32_t pos = 0;
  while (pos < end) {
    if (end - pos < 4) return false;
    const uint32_t elen = U16(p + pos + 2);
    if (elen > end - pos - 4) return false;
    pos += 4 + elen;
  }
  return true;
}

// The Certificate message of the context's list (empty when it has none).
bool tls_send_certs(SSL* s) {
  const pem_st* certs = s->ctx ? s->ctx->certs : nullptr;
  uint32_t list = 0;
  for (uint16_t i = 0; certs && i < certs->count; ++i) list += 3 + certs->objs[i].len;
  if (list > 65528) {
    s->error = SSL_ERROR_SYSCALL;
    return false;
  }
  uint8_t* msg = static_cast<uint8_t*>(malloc(list + 7));
  if (!msg) {
    s->error = SSL_ERROR_SYSCALL;
    return false;
  }
  msg[0] = 11;
  PutU24(msg + 1, list + 3);
  PutU24(msg + 4, list);
  uint32_t pos = 7;
  for (uint16_t i = 0; certs && i < certs->count; ++i) {
    PutU24(msg + pos, certs->objs[i].len);
    memcpy(msg + pos + 3, certs->objs[i].data, certs->objs[i].len);
    pos += 3 + certs->objs[i].len;
  }
  const bool ok = send_records(s, 22, msg, list + 7, true) > 0;
  free(msg);
  return ok;
}

// ---- Certificate checks (client) ----------------------------------------------

bool LabelEq(const char* a, size_t alen, const char* b, size_t blen) {
  if (alen != blen) return false;
  for (size_t i = 0; i < alen; ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

bool MatchName(const X509* leaf, const char* name) {
  int tag = 0, len = 0;
  const uint8_t* data = nullptr;
  // An IP address matches an iPAddress entry only.
  struct in_addr ip;
  if (inet_pton(AF_INET, name, &ip) == 1) {
    for (int i = 0; X509_dv_alt_name(leaf, i, &tag, &data, &len); ++i)
      if (tag == 7 && len == 4 && memcmp(data, &ip, 4) == 0) return true;
    return false;
  }
  // With dNSName entries the subject's commonName is not looked at.
  bool has_dns = false;
  for (int i = 0; X509_dv_alt_name(leaf, i, &tag, &data, &len); ++i) {
    if (tag != 2) continue;
    has_dns = true;
    if (dv_match_domain_name(name, reinterpret_cast<const char*>(data), len)) return true;
  }
  if (has_dns) return false;
  // The subject's commonName, RDN by RDN.
  uint32_t pos = 0;
  while (pos < leaf->subject_len) {
    uint16_t rtag = 0;
    uint32_t rlen = 0;
    if (ber_decode_tag(leaf->subject, leaf->subject_len, &pos, &rtag, &rlen) != 0 || rtag != 0x31) return false;
    const uint8_t* set = leaf->subject + pos;
    pos += rlen;
    uint32_t spos = 0, slen = 0;
    if (ber_decode_tag(set, rlen, &spos, &rtag, &slen) != 0 || rtag != 0x30) return false;
    const uint8_t* seq = set + spos;
    uint32_t qpos = 0, olen = 0;
    if (ber_decode_tag(seq, slen, &qpos, &rtag, &olen) != 0) return false;
    const bool is_cn =
        rtag == 0x06 && olen == 3 && seq[qpos] == 0x55 && seq[qpos + 1] == 0x04 && seq[qpos + 2] == 0x03;
    qpos += olen;
    uint32_t vlen = 0;
    if (!is_cn || ber_decode_tag(seq, slen, &qpos, &rtag, &vlen) != 0) continue;
    if (dv_match_domain_name(name, reinterpret_cast<const char*>(seq + qpos), static_cast<int>(vlen))) return true;
  }
  return false;
}

bool ValidNow(const X509* c, int64_t now) { return c->not_before <= now && now <= c->not_after; }

// issuer signed subject: the whole DigestInfo under the signature is the
// expected encoding of the subject's digest.
bool SignedBy(const X509* issuer, const X509* subject) {
  if (!(issuer->flags & X509_FLAG_CA) || issuer->sig_alg_inner != issuer->sig_alg_outer || !issuer->rsa) return false;
  if (static_cast<uint32_t>(issuer->rsa->num_octets) != subject->sig_len) return false;
  const uint8_t* prefix = nullptr;
  uint32_t prefix_len = 0, digest_len = 0;
  if (subject->sig_alg_inner != subject->sig_alg_outer) return false;
  if (subject->sig_alg_outer == X509_SIG_SHA256_RSA) {
    prefix = kSha256Prefix;
    prefix_len = sizeof(kSha256Prefix);
    digest_len = 32;
  } else if (subject->sig_alg_outer == X509_SIG_SHA1_RSA) {
    prefix = kSha1Prefix;
    prefix_len = sizeof(kSha1Prefix);
    digest_len = 20;
  } else {
    return false;  // MD5 and anything unknown
  }
  uint8_t* out = static_cast<uint8_t*>(malloc(subject->sig_len));
  if (!out) return false;
  const int n = RSA_decrypt(issuer->rsa, subject->signature, out, static_cast<int>(subject->sig_len), 0);
  const bool ok = n == static_cast<int>(prefix_len + digest_len) && memcmp(out, prefix, prefix_len) == 0 &&
                  memcmp(out + prefix_len, subject->digest, digest_len) == 0;
  free(out);
  return ok;
}

// chain[0] is the leaf, chain[n-1] the certificate sent last.
bool VerifyChain(const SSL_CTX* ctx, X509* const* chain, int n) {
  if (!ctx->ca || n == 0) return false;
  const int64_t now = Now();
  const X509* top = chain[n - 1];
  const X509* ca = ctx->ca;
  for (; ca; ca = ca->next)
    if (ca->subject_len == top->issuer_len && memcmp(ca->subject, top->issuer, top->issuer_len) == 0) break;
  if (!ca || !ValidNow(ca, now)) return false;
  const X509* issuer = ca;
  for (int i = n - 1; i >= 0; --i) {
    const X509* subject = chain[i];
    if (i < n - 1 &&
        (subject->issuer_len != issuer->subject_len || memcmp(subject->issuer, issuer->subject, subject->issuer_len)))
      return false;
    if (!ValidNow(subject, now) || !SignedBy(issuer, subject)) return false;
    issuer = subject;
  }
  return true;
}

bool Fail(SSL* s, uint8_t desc) {
  tls_alert(s, 2, desc);
  return false;
}

// ---- Client -------------------------------------------------------------------------

bool tls_cl_hello(SSL* s) {
  uint8_t msg[60] = {1, 0, 0, 56, 3, 3};
  if (!FillRandom(msg + 6)) {
    s->error = SSL_ERROR_SYSCALL;
    return false;
  }
  memcpy(s->next->client_random, msg + 6, 32);
  uint8_t* p = msg + 38;
  *p++ = 0;
  const uint8_t rest[] = {0, 10, 0x00, 0x3C, 0x00, 0x2F, 0x00, 0x05, 0x00, 0x04, 0x00, 0xFF,
                          1, 0,  0,    5,    0xFF, 0x01, 0,    1,    0};
  memcpy(p, rest, sizeof(rest));
  return send_records(s, 22, msg, sizeof(msg), true) > 0;
}

bool client_hello(SSL* s, const uint8_t* m, uint32_t len) {
  tls_security* sec = s->next;
  if (!sec || s->state != TLS_ST_CLIENT_HELLO_SENT) return Fail(s, 10);
  if (len < 6) return Fail(s, 50);
  const uint8_t major = m[4], minor = m[5];
  if (major != 3 || minor > 3) return Fail(s, 70);
  sec->peer_version = static_cast<uint16_t>((major << 8) | minor);
  uint32_t pos = 6;
  if (len - pos < 33) return Fail(s, 50);
  const uint8_t* random = m + pos;
  pos += 32;
  const uint32_t sid = m[pos++];
  if (len - pos < sid + 3) return Fail(s, 50);
  pos += sid;
  const uint16_t suite = static_cast<uint16_t>(U16(m + pos));
  const uint8_t comp = m[pos + 2];
  pos += 3;
  if (!ExtensionsInBounds(m + pos, len - pos)) return Fail(s, 50);
  if (!SuiteKnown(suite) || comp != 0) return Fail(s, 47);
  sec->suite = suite;
  sec->compression = comp;
  sec->chosen = 3;
  memcpy(sec->server_random, random, 32);
  s->state = TLS_ST_CLIENT_SERVER_HELLO;
  return true;
}

bool client_certificate(SSL* s, const uint8_t* m, uint32_t len) {
  tls_security* sec = s->next;
  if (!sec || s->state != TLS_ST_CLIENT_SERVER_HELLO) return Fail(s, 10);
  if (len < 7) return Fail(s, 50);
  uint32_t list = U24(m + 4);
  if (list > len - 7) list = len - 7;
  if (list == 0) return Fail(s, 50);
  const uint8_t* p = m + 7;
  X509* chain[16];
  int n = 0;
  uint8_t alert = 0;
  uint32_t pos = 0;
  while (pos < list && !alert) {
    if (list - pos < 3) {
      alert = 50;
      break;
    }
    const uint32_t clen = U24(p + pos);
    pos += 3;
    if (clen > list - pos) {
      alert = 50;
      break;
    }
    if (n == 16) {
      alert = 42;
      break;
    }
    X509* c = X509_new(p + pos, static_cast<int>(clen));
    pos += clen;
    if (!c) {
      alert = 42;
      break;
    }
    chain[n++] = c;
  }
  if (!alert && !chain[0]->rsa) alert = 43;
  if (!alert && s->ctx && s->ctx->verify_name && !MatchName(chain[0], s->ctx->verify_name)) alert = 42;
  if (!alert && s->ctx && s->ctx->verify_mode && !VerifyChain(s->ctx, chain, n)) alert = 42;
  if (!alert) {
    RSA_free(sec->server_key);
    sec->server_key = chain[0]->rsa;
    chain[0]->rsa = nullptr;
    s->state = TLS_ST_CLIENT_CERTIFICATE;
  }
  for (int i = 0; i < n; ++i) X509_free(chain[i]);
  if (alert) return Fail(s, alert);
  return true;
}

bool check_finished(SSL* s, const uint8_t* m, uint32_t len, const char* label, uint32_t next_state) {
  if (!s->cur || !(s->flags & TLS_F_RX_ENCRYPTED)) return Fail(s, 10);
  uint8_t expect[12];
  FinishedData(s->cur, label, expect);
  s->state = next_state;
  if (len < 4 + 12) return Fail(s, 51);
  uint8_t diff = 0;
  for (int i = 0; i < 12; ++i) diff |= expect[i] ^ m[4 + i];
  if (diff) return Fail(s, 51);
  s->flags |= TLS_F_PEER_FINISHED;
  return true;
}

bool client_message(SSL* s, const uint8_t* m, uint32_t len) {
  switch (m[0]) {
    case 0:
      return true;  // HelloRequest: skipped, not hashed
    case 2:
      if (!client_hello(s, m, len)) return false;
      break;
    case 4:
    case 12:
      if (!s->next) return Fail(s, 10);
      break;
    case 11:
      if (!client_certificate(s, m, len)) return false;
      break;
    case 13:
      if (!s->next) return Fail(s, 10);
      s->flags |= TLS_F_CERT_REQUESTED;
      break;
    case 14:
      if (!s->next || s->state != TLS_ST_CLIENT_CERTIFICATE) return Fail(s, 10);
      s->state = TLS_ST_CLIENT_HELLO_DONE;
      break;
    case 20:
      if (s->state != TLS_ST_FINISHING) return Fail(s, 10);
      if (!check_finished(s, m, len, "server finished", TLS_ST_ESTABLISHED)) return false;
      break;
    default:
      return Fail(s, 10);
  }
  tls_add_handshake_to_hash(s, m, len);
  return true;
}

bool tls_cl_finish(SSL* s) {
  tls_security* sec = s->next;
  if (!sec || !sec->server_key) return false;
  uint8_t pre[48] = {3, 3};
  if (dv_get_random(pre + 2, 46) != 1) return false;
  MasterSecret(sec, pre);
  if (!tls_generate_keys(sec, 0)) return false;
  const int k = sec->server_key->num_octets;
  if (k < 59 || k > 1024) return false;
  uint8_t cke[6 + 1024] = {16};
  PutU24(cke + 1, static_cast<uint32_t>(k + 2));
  cke[4] = static_cast<uint8_t>(k >> 8);
  cke[5] = static_cast<uint8_t>(k);
  if (RSA_encrypt(sec->server_key, pre, 48, cke + 6, 0) != k) return false;
  memset(pre, 0, sizeof(pre));
  if (send_records(s, 22, cke, static_cast<uint32_t>(k + 6), true) <= 0) return false;
  const SSL_CTX* ctx = s->ctx;
  if ((s->flags & TLS_F_CERT_REQUESTED) && ctx && ctx->certs && ctx->certs->count > 0) {
    if (!ctx->key) return false;
    const int kk = ctx->key->num_octets;
    if (kk < 62 || kk > 1024) return false;
    uint8_t info[51];
    memcpy(info, kSha256Prefix, 19);
    TranscriptHash(sec, info + 19);
    uint8_t cv[8 + 1024] = {15};
    PutU24(cv + 1, static_cast<uint32_t>(kk + 4));
    cv[4] = 4;
    cv[5] = 1;
    cv[6] = static_cast<uint8_t>(kk >> 8);
    cv[7] = static_cast<uint8_t>(kk);
    if (RSA_encrypt(ctx->key, info, 51, cv + 8, 1) != kk) return false;
    if (send_records(s, 22, cv, static_cast<uint32_t>(kk + 8), true) <= 0) return false;
  }
  const uint8_t ccs = 1;
  if (send_records(s, 20, &ccs, 1, false) <= 0) return false;
  tls_security_free(s->cur);
  s->cur = sec;
  s->next = nullptr;
  s->flags |= TLS_F_TX_ENCRYPTED;
  uint8_t fin[16] = {20, 0, 0, 12};
  FinishedData(sec, "client finished", fin + 4);
  return send_records(s, 22, fin, sizeof(fin), true) > 0;
}

// ---- Server ---------------------------------------------------------------------

bool server_hello(SSL* s, const uint8_t* m, uint32_t len) {
  if (s->state != TLS_ST_SERVER_WAIT_HELLO) {
    tls_alert(s, 1, 100);  // no renegotiation; nothing changes
    return true;
  }
  if (len < 6) return Fail(s, 50);
  const uint8_t major = m[4], minor = m[5];
  if (major != 3 || minor > 3) return Fail(s, 70);
  uint32_t pos = 6;
  if (len - pos < 33) return Fail(s, 50);
  const uint8_t* random = m + pos;
  pos += 32;
  const uint32_t sid = m[pos++];
  if (len - pos < sid + 2) return Fail(s, 50);
  pos += sid;
  const uint32_t slen = U16(m + pos);
  pos += 2;
  if (len - pos < slen + 1 || (slen & 1)) return Fail(s, 50);
  const uint8_t* suites = m + pos;
  pos += slen;
  const uint32_t clen = m[pos++];
  if (len - pos < clen) return Fail(s, 50);
  const uint8_t* comps = m + pos;
  pos += clen;
  if (!ExtensionsInBounds(m + pos, len - pos)) return Fail(s, 50);
  tls_security_free(s->next);
  s->next = tls_security_new();
  if (!s->next) return Fail(s, 80);
  tls_security* sec = s->next;
  sec->peer_version = static_cast<uint16_t>((major << 8) | minor);
  uint16_t chosen = 0;
  for (uint32_t i = 0; i < slen && !chosen; i += 2) {
    const uint16_t suite = static_cast<uint16_t>(U16(suites + i));
    const uint16_t only = s->ctx ? s->ctx->server_suite : 0;
    if (SuiteKnown(suite) && (only == 0 || suite == only)) chosen = suite;
  }
  bool null_comp = false;
  for (uint32_t i = 0; i < clen; ++i) null_comp |= comps[i] == 0;
  if (!chosen || !null_comp || sid != 0) return Fail(s, 47);
  sec->suite = chosen;
  sec->compression = 0;
  sec->chosen = 3;
  memcpy(sec->client_random, random, 32);
  s->state = TLS_ST_SERVER_HELLO_ACCEPTED;
  return true;
}

bool server_key_exchange(SSL* s, const uint8_t* m, uint32_t len) {
  tls_security* sec = s->next;
  if (!sec || s->state != TLS_ST_SERVER_FLIGHT_SENT || (s->flags & TLS_F_KEY_EXCHANGED)) return Fail(s, 10);
  const RSA_CTX* key = s->ctx ? s->ctx->key : nullptr;
  if (!key) return Fail(s, 80);
  const uint32_t k = static_cast<uint32_t>(key->num_octets);
  if (len < 6 || len - 6 < k || U16(m + 4) != k) return Fail(s, 50);
  uint8_t* out = static_cast<uint8_t*>(malloc(k));
  if (!out) return Fail(s, 50);
  uint8_t pre[48];
  const int n = RSA_decrypt(key, m + 6, out, static_cast<int>(k), 1);
  if (n == 48 && U16(out) == sec->peer_version) {
    memcpy(pre, out, 48);
  } else if (dv_get_random(pre, 48) != 1) {
    free(out);
    return Fail(s, 80);
  }
  free(out);
  MasterSecret(sec, pre);
  memset(pre, 0, sizeof(pre));
  s->flags |= TLS_F_KEY_EXCHANGED;
  return true;
}

bool tls_sv_hello(SSL* s) {
  if (!s->ctx || !s->ctx->certs || s->ctx->certs->count == 0 || !s->next) {
    s->error = SSL_ERROR_SSL;
    return false;
  }
  uint8_t msg[49] = {2, 0, 0, 45, 3, 3};
  if (!FillRandom(msg + 6)) {
    s->error = SSL_ERROR_SYSCALL;
    return false;
  }
  msg[38] = 0;
  msg[39] = static_cast<uint8_t>(s->next->suite >> 8);
  msg[40] = static_cast<uint8_t>(s->next->suite);
  const uint8_t rest[] = {0, 0, 5, 0xFF, 0x01, 0, 1, 0};
  memcpy(msg + 41, rest, sizeof(rest));
  if (send_records(s, 22, msg, sizeof(msg), true) <= 0) return false;
  if (!tls_send_certs(s)) return false;
  const uint8_t done[4] = {14, 0, 0, 0};
  if (send_records(s, 22, done, 4, true) <= 0) return false;
  memcpy(s->next->server_random, msg + 6, 32);
  return true;
}

// Reads until the state reaches target; 1, or -1 with the read's error.
int ReadUntil(SSL* s, uint32_t target) {
  while (s->state < target || (target == TLS_ST_ESTABLISHED && s->state != target)) {
    if (s->flags & TLS_F_FATAL) {
      s->error = SSL_ERROR_SSL;
      return -1;
    }
    // A peer that closed before the handshake got there ends it.
    if (s->flags & TLS_F_CLOSE_RECEIVED) {
      s->error = SSL_ERROR_ZERO_RETURN;
      return -1;
    }
    if (!do_recv(s, nullptr, 0)) return -1;
  }
  if (s->flags & TLS_F_FATAL) {
    s->error = SSL_ERROR_SSL;
    return -1;
  }
  return 1;
}

// Entry checks of both handshake calls; 1 to go on.
int HandshakeEntry(SSL* s, bool server) {
  if (s->flags & TLS_F_FATAL) {
    s->error = SSL_ERROR_SSL;
    return -1;
  }
  if ((s->flags & TLS_F_ROLE_FIXED) && ((s->flags & TLS_F_SERVER) != 0) != server) {
    s->error = SSL_ERROR_SSL;
    return 0;
  }
  if ((s->flags & TLS_F_CLOSE_RECEIVED) || s->state == TLS_ST_CLOSED) {
    s->error = SSL_ERROR_ZERO_RETURN;
    return 0;
  }
  if (s->tx_len > 0 && !do_send(s)) return -1;
  if (s->state > TLS_ST_FINISHING) {
    s->error = SSL_ERROR_NONE;
    return 2;
  }
  return 1;
}

}  // namespace

namespace dalvey {

bool client_handshake_record(SSL* s, const uint8_t* data, uint32_t len) {
  uint32_t pos = 0;
  while (pos < len) {
    if (len - pos < 4 || U24(data + pos + 1) > len - pos - 4) return Fail(s, 50);
    const uint32_t mlen = 4 + U24(data + pos + 1);
    if (!client_message(s, data + pos, mlen)) return false;
    pos += mlen;
  }
  return true;
}

// Only the first message of each record is handled; the whole record goes
// to the transcript after it.
bool server_handshake_record(SSL* s, const uint8_t* data, uint32_t len) {
  if (len == 0) return Fail(s, 50);
  uint32_t mlen = len >= 4 ? 4 + U24(data + 1) : len;
  if (mlen > len) mlen = len;
  bool ok = true;
  switch (data[0]) {
    case 1:
      ok = server_hello(s, data, mlen);
      break;
    case 15:
      break;
    case 16:
      ok = server_key_exchange(s, data, mlen);
      break;
    case 20:
      if (s->state != TLS_ST_SERVER_FLIGHT_SENT) return Fail(s, 10);
      ok = check_finished(s, data, mlen, "client finished", TLS_ST_FINISHING);
      break;
    default:
      return Fail(s, 10);
  }
  if (ok) tls_add_handshake_to_hash(s, data, len);
  return ok;
}

}  // namespace dalvey

extern "C" {

int SSL_connect(SSL* s) {
  const int entry = HandshakeEntry(s, false);
  if (entry == 2) return 1;
  if (entry < 1) return entry;
  if (s->state == TLS_ST_CREATED) {
    s->flags |= TLS_F_ROLE_FIXED;
    s->next = tls_security_new();
    if (!s->next || !tls_cl_hello(s)) {
      s->error = SSL_ERROR_SYSCALL;
      return -1;
    }
    s->state = TLS_ST_CLIENT_HELLO_SENT;
    if (!do_send(s)) return -1;
  }
  if (s->state < TLS_ST_CLIENT_HELLO_DONE && ReadUntil(s, TLS_ST_CLIENT_HELLO_DONE) < 0) return -1;
  if (s->state == TLS_ST_CLIENT_HELLO_DONE) {
    if (((s->flags & TLS_F_CERT_REQUESTED) && !tls_send_certs(s)) || !tls_cl_finish(s)) {
      s->error = SSL_ERROR_SYSCALL;
      return -1;
    }
    s->state = TLS_ST_FINISHING;
    if (!do_send(s)) return -1;
  }
  if (ReadUntil(s, TLS_ST_ESTABLISHED) < 0) return -1;
  s->error = SSL_ERROR_NONE;
  return 1;
}

int SSL_accept(SSL* s) {
  const int entry = HandshakeEntry(s, true);
  if (entry == 2) return 1;
  if (entry < 1) return entry;
  if (s->state == TLS_ST_CREATED) {
    s->flags |= TLS_F_ROLE_FIXED | TLS_F_SERVER;
    s->state = TLS_ST_SERVER_WAIT_HELLO;
  }
  if (s->state == TLS_ST_SERVER_WAIT_HELLO && ReadUntil(s, TLS_ST_SERVER_HELLO_ACCEPTED) < 0) return -1;
  if (s->state == TLS_ST_SERVER_HELLO_ACCEPTED) {
    if (!tls_sv_hello(s)) return 0;
    s->state = TLS_ST_SERVER_FLIGHT_SENT;
    if (!do_send(s)) return -1;
  }
  if (s->state == TLS_ST_SERVER_FLIGHT_SENT && ReadUntil(s, TLS_ST_FINISHING) < 0) return -1;
  const uint8_t ccs = 1;
  if (send_records(s, 20, &ccs, 1, false) <= 0) return 0;
  s->flags |= TLS_F_TX_ENCRYPTED;
  uint8_t fin[16] = {20, 0, 0, 12};
  FinishedData(s->cur, "server finished", fin + 4);
  if (send_records(s, 22, fin, sizeof(fin), true) <= 0) return 0;
  s->state = TLS_ST_ESTABLISHED;
  if (!do_send(s)) return -1;
  s->error = SSL_ERROR_NONE;
  return 1;
}

int dv_match_domain_name(const char* expected, const char* cert_name, int cert_len) {
  if (!expected || !cert_name || cert_len <= 0) return 0;
  const char* e = expected;
  const char* e_end = expected + strlen(expected);
  const char* c = cert_name;
  const char* c_end = cert_name + cert_len;
  if (e == e_end || memchr(e, '*', static_cast<size_t>(e_end - e))) return 0;
  // A wildcard is the certificate name's whole leftmost label, standing for
  // one label, with at least two labels after it ("*.com" matches nothing).
  if (c_end - c >= 2 && c[0] == '*' && c[1] == '.') {
    c += 2;
    if (!memchr(c, '.', static_cast<size_t>(c_end - c))) return 0;
    const char* dot = static_cast<const char*>(memchr(e, '.', static_cast<size_t>(e_end - e)));
    if (!dot || dot == e) return 0;
    e = dot + 1;
  }
  if (memchr(c, '*', static_cast<size_t>(c_end - c))) return 0;
  if (!LabelEq(e, static_cast<size_t>(e_end - e), c, static_cast<size_t>(c_end - c))) return 0;
  // Empty labels never match.
  if (e == e_end || *e == '.' || e_end[-1] == '.') return 0;
  for (const char* p = e; p + 1 < e_end; ++p)
    if (p[0] == '.' && p[1] == '.') return 0;
  return 1;
}

}  // extern "C"
