// The far end of a record-layer test: the test's own TLS 1.2 record codec
// over the raw end of a socketpair, keyed like the connection under test.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/deps/net/net_dalvey.h"
#include "test_hooks.h"
#include "tls_test_util.h"

namespace tlstest {

struct SuiteInfo {
  uint16_t code;
  int mac_len;
  dv_hash_v_fn hash;
  bool block;
};

inline SuiteInfo InfoOf(uint16_t code) {
  switch (code) {
    case TLS_RSA_WITH_RC4_128_MD5:
      return {code, 16, dv_hash_md5_v, false};
    case TLS_RSA_WITH_RC4_128_SHA:
      return {code, 20, dv_hash_sha1_v, false};
    case TLS_RSA_WITH_AES_128_CBC_SHA:
      return {code, 20, dv_hash_sha1_v, true};
    default:
      return {code, 32, dv_hash_sha256_v, true};
  }
}

// Fixed secrets of every record test.
inline Bytes FixedMaster() { return Bytes(48, 0x4D); }
inline Bytes FixedClientRandom() { return Bytes(32, 0xC1); }
inline Bytes FixedServerRandom() { return Bytes(32, 0x5E); }

struct KeyBlock {
  Bytes client_mac, server_mac, client_key, server_key;
};

inline KeyBlock DeriveKeys(uint16_t suite, const Bytes& master = FixedMaster(), const Bytes& cr = FixedClientRandom(),
                           const Bytes& sr = FixedServerRandom()) {
  const SuiteInfo info = InfoOf(suite);
  Bytes seed(13);
  std::memcpy(seed.data(), "key expansion", 13);
  seed.insert(seed.end(), sr.begin(), sr.end());
  seed.insert(seed.end(), cr.begin(), cr.end());
  Bytes block(160);
  prf(master.data(), 48, seed.data(), static_cast<int>(seed.size()), block.data(), 160);
  KeyBlock k;
  auto at = block.begin();
  k.client_mac.assign(at, at + info.mac_len);
  at += info.mac_len;
  k.server_mac.assign(at, at + info.mac_len);
  at += info.mac_len;
  k.client_key.assign(at, at + 16);
  at += 16;
  k.server_key.assign(at, at + 16);
  return k;
}

struct Record {
  uint8_t type = 0;
  uint8_t major = 0, minor = 0;
  Bytes plain;
  int padding = -1;  // the padding-length byte, block suites
  bool mac_ok = false;
};

// One direction pair of a record codec. peer_is_server tells which keys the
// peer writes with.
class RecordCodec {
 public:
  RecordCodec(uint16_t suite, bool peer_is_server, const Bytes& master = FixedMaster(),
              const Bytes& client_random = FixedClientRandom(), const Bytes& server_random = FixedServerRandom())
      : info_(InfoOf(suite)), keys_(DeriveKeys(suite, master, client_random, server_random)) {
    const Bytes& wkey = peer_is_server ? keys_.server_key : keys_.client_key;
    const Bytes& rkey = peer_is_server ? keys_.client_key : keys_.server_key;
    write_mac_ = peer_is_server ? keys_.server_mac : keys_.client_mac;
    read_mac_ = peer_is_server ? keys_.client_mac : keys_.server_mac;
    if (info_.block) {
      dv_aes_set_key(&enc_, wkey.data(), AES_MODE_128);
      dv_aes_set_key(&dec_, rkey.data(), AES_MODE_128);
      dv_aes_convert_key(&dec_);
    } else {
      rc4_w_ = dv_rc4_new_ctx();
      rc4_r_ = dv_rc4_new_ctx();
      dv_rc4_setup(rc4_w_, wkey.data());
      dv_rc4_setup(rc4_r_, rkey.data());
    }
  }
  ~RecordCodec() {
    if (rc4_w_) dv_rc4_free_ctx(rc4_w_);
    if (rc4_r_) dv_rc4_free_ctx(rc4_r_);
  }
  RecordCodec(const RecordCodec&) = delete;
  RecordCodec& operator=(const RecordCodec&) = delete;

  const KeyBlock& keys() const { return keys_; }

  Bytes Mac(const Bytes& key, uint64_t seq, uint8_t type, uint8_t major, uint8_t minor, const uint8_t* data,
            size_t n) const {
    uint8_t pseudo[13];
    for (int i = 7; i >= 0; --i) pseudo[7 - i] = static_cast<uint8_t>(seq >> (8 * i));
    pseudo[8] = type;
    pseudo[9] = major;
    pseudo[10] = minor;
    pseudo[11] = static_cast<uint8_t>(n >> 8);
    pseudo[12] = static_cast<uint8_t>(n);
    const uint8_t* ranges[2] = {pseudo, data};
    const size_t lens[2] = {13, n};
    Bytes out(static_cast<size_t>(info_.mac_len));
    dv_hmac_v(info_.hash, key.data(), static_cast<int>(key.size()), 2, ranges, lens, out.data(), info_.mac_len);
    return out;
  }

  // A protected record; padding < 0 picks the minimal padding. A corrupt_mac
  // flips one MAC bit; a bad_pad_byte spoils one padding byte; last_byte >= 0
  // replaces the padding-length byte.
  Bytes Seal(uint8_t type, const Bytes& plain, int padding = -1, uint8_t major = 3, uint8_t minor = 3,
             bool corrupt_mac = false, bool bad_pad_byte = false, int last_byte = -1) {
    Bytes body = plain;
    Bytes mac = Mac(write_mac_, write_seq_++, type, major, minor, plain.data(), plain.size());
    if (corrupt_mac) mac[0] ^= 1;
    body.insert(body.end(), mac.begin(), mac.end());
    Bytes rec{type, major, minor, 0, 0};
    if (info_.block) {
      const int p = padding >= 0 ? padding : static_cast<int>(15 - (body.size() % 16));
      body.insert(body.end(), static_cast<size_t>(p) + 1, static_cast<uint8_t>(p));
      if (bad_pad_byte && p > 0) body[body.size() - 2] ^= 0xFF;
      if (last_byte >= 0) body.back() = static_cast<uint8_t>(last_byte);
      EXPECT_EQ(body.size() % 16, 0u) << "padding " << p;
      Bytes iv(16);
      for (size_t i = 0; i < 16; ++i) iv[i] = static_cast<uint8_t>(0xA0 + i);
      Bytes prev = iv;
      for (size_t off = 0; off < body.size(); off += 16) {
        for (int i = 0; i < 16; ++i) body[off + i] ^= prev[i];
        dv_aes_encrypt_block(&enc_, &body[off], &body[off]);
        prev.assign(body.begin() + off, body.begin() + off + 16);
      }
      rec.insert(rec.end(), iv.begin(), iv.end());
    } else {
      dv_rc4_crypt(rc4_w_, body.data(), body.data(), body.size());
    }
    rec.insert(rec.end(), body.begin(), body.end());
    const size_t len = rec.size() - 5;
    rec[3] = static_cast<uint8_t>(len >> 8);
    rec[4] = static_cast<uint8_t>(len);
    return rec;
  }

  Bytes Clear(uint8_t type, const Bytes& plain) const {
    Bytes rec{type, 3, 3, static_cast<uint8_t>(plain.size() >> 8), static_cast<uint8_t>(plain.size())};
    rec.insert(rec.end(), plain.begin(), plain.end());
    return rec;
  }

  // Takes complete records off the front of stream and opens them.
  std::vector<Record> OpenAll(Bytes* stream) {
    std::vector<Record> out;
    while (stream->size() >= 5) {
      const size_t len = (static_cast<size_t>((*stream)[3]) << 8) | (*stream)[4];
      if (stream->size() < 5 + len) break;
      Record r;
      r.type = (*stream)[0];
      r.major = (*stream)[1];
      r.minor = (*stream)[2];
      Bytes body(stream->begin() + 5, stream->begin() + 5 + static_cast<long>(len));
      stream->erase(stream->begin(), stream->begin() + 5 + static_cast<long>(len));
      Open(&r, body);
      out.push_back(r);
    }
    return out;
  }

 private:
  void Open(Record* r, Bytes body) {
    size_t n = 0;
    if (info_.block) {
      if (body.size() < 32 || body.size() % 16) return;
      Bytes prev(body.begin(), body.begin() + 16);
      Bytes plain;
      for (size_t off = 16; off < body.size(); off += 16) {
        uint8_t blk[16];
        dv_aes_decrypt_block(&dec_, &body[off], blk);
        for (int i = 0; i < 16; ++i) plain.push_back(blk[i] ^ prev[i]);
        prev.assign(body.begin() + off, body.begin() + off + 16);
      }
      r->padding = plain.back();
      if (static_cast<size_t>(r->padding) + 1 + info_.mac_len > plain.size()) return;
      n = plain.size() - r->padding - 1 - info_.mac_len;
      body = plain;
    } else {
      dv_rc4_crypt(rc4_r_, body.data(), body.data(), body.size());
      if (body.size() < static_cast<size_t>(info_.mac_len)) return;
      n = body.size() - info_.mac_len;
    }
    const Bytes mac = Mac(read_mac_, read_seq_++, r->type, r->major, r->minor, body.data(), n);
    r->mac_ok = std::memcmp(mac.data(), body.data() + n, mac.size()) == 0;
    r->plain.assign(body.begin(), body.begin() + static_cast<long>(n));
  }

  SuiteInfo info_;
  KeyBlock keys_;
  Bytes write_mac_, read_mac_;
  aes_key_st enc_{}, dec_{};
  void* rc4_w_ = nullptr;
  void* rc4_r_ = nullptr;
  uint64_t write_seq_ = 0, read_seq_ = 0;
};

// A connection of ours on one end of a socketpair (non-blocking), keyed with
// the fixed secrets; the raw other end is the test's.
class RecordPair {
 public:
  RecordPair(uint16_t suite, bool ours_is_server = false)
      : codec(suite, !ours_is_server) {
    int fds[2];
    EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    ours_fd = fds[0];
    peer_fd = fds[1];
    ::fcntl(ours_fd, F_SETFL, ::fcntl(ours_fd, F_GETFL) | O_NONBLOCK);
    ctx = SSL_CTX_new(ours_is_server ? TLSv1_2_server_method() : TLSv1_2_client_method());
    ssl = SSL_new(ctx);
    SSL_set_fd(ssl, ours_fd);
    EXPECT_EQ(dv_tls_set_keys(ssl, ours_is_server ? 1 : 0, suite, FixedMaster().data(), FixedClientRandom().data(),
                              FixedServerRandom().data()),
              1);
  }
  ~RecordPair() {
    SSL_free(ssl);
    SSL_CTX_free(ctx);
    if (ours_fd >= 0) ::close(ours_fd);
    if (peer_fd >= 0) ::close(peer_fd);
  }

  void PeerWrite(const Bytes& b) {
    size_t off = 0;
    while (off < b.size()) {
      const ssize_t n = ::send(peer_fd, b.data() + off, b.size() - off, MSG_NOSIGNAL);
      ASSERT_GT(n, 0);
      off += static_cast<size_t>(n);
    }
  }

  // Whatever the peer end has received so far (without waiting).
  Bytes PeerDrain() {
    Bytes out;
    uint8_t buf[65536];
    for (;;) {
      const ssize_t n = ::recv(peer_fd, buf, sizeof(buf), MSG_DONTWAIT);
      if (n <= 0) break;
      out.insert(out.end(), buf, buf + n);
    }
    stream_.insert(stream_.end(), out.begin(), out.end());
    return out;
  }

  // The records received so far; every one must carry the version 3, 3.
  std::vector<Record> PeerRecords() {
    PeerDrain();
    auto recs = codec.OpenAll(&stream_);
    for (const auto& r : recs) EXPECT_TRUE(r.major == 3 && r.minor == 3) << int(r.major) << "," << int(r.minor);
    return recs;
  }

  std::string ReadString(int max = 65536) {
    std::string out(static_cast<size_t>(max), '\0');
    const int n = SSL_read(ssl, &out[0], max);
    out.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return out;
  }

  RecordCodec codec;
  int ours_fd = -1;
  int peer_fd = -1;
  SSL_CTX* ctx = nullptr;
  SSL* ssl = nullptr;

 private:
  Bytes stream_;
};

inline Bytes Str(const std::string& s) { return Bytes(s.begin(), s.end()); }

}  // namespace tlstest
