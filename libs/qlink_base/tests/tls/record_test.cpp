// The record layer and the connection calls, driven with fixed keys over a
// socketpair: our connection on one end, the test's record codec on the other.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/socket.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "base/deps/net/net_dalvey.h"
#include "test_hooks.h"
#include "record_peer.h"
#include "tls_test_util.h"

namespace {

using tlstest::Bytes;
using tlstest::Record;
using tlstest::RecordPair;
using tlstest::Str;

const uint16_t kAesSha = TLS_RSA_WITH_AES_128_CBC_SHA;
const uint16_t kAesSha256 = TLS_RSA_WITH_AES_128_CBC_SHA256;

TEST(QlinkTlsRecord, SentPaddingFillsTheLastBlock) {
  struct Case {
    size_t plain;
    int padding;
  };
  for (const Case& c : {Case{11, 16}, Case{12, 15}, Case{0, 11}, Case{26, 1}}) {
    RecordPair pair(kAesSha);
    const Bytes data(c.plain, 'x');
    if (c.plain > 0) {
      ASSERT_EQ(SSL_write(pair.ssl, data.data(), static_cast<int>(data.size())), static_cast<int>(c.plain));
    } else {
      ASSERT_EQ(tls_send(pair.ssl, 23, data.data(), 0), 0);
      ASSERT_EQ(SSL_write(pair.ssl, nullptr, 0), 0);
    }
    const auto recs = pair.PeerRecords();
    ASSERT_EQ(recs.size(), 1u) << c.plain;
    EXPECT_EQ(recs[0].type, 23);
    EXPECT_TRUE(recs[0].mac_ok);
    EXPECT_EQ(recs[0].padding, c.padding) << c.plain;
    EXPECT_EQ(recs[0].plain, data);
  }
}

TEST(QlinkTlsRecord, ReceivedPaddingAnyValidLength) {
  struct Case {
    int padding;
    bool spoil_padding;
    bool accepted;
  };
  const Case cases[] = {
      {3, false, true},   {16, false, true},  {31, false, true}, {99, false, true},
      {255, false, true}, {16, true, false},  {3, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.padding);
    RecordPair pair(kAesSha);
    // 13 + 20 + 1 + p must be a multiple of 16.
    const size_t plain = static_cast<size_t>((16 - (20 + 1 + c.padding) % 16) % 16 + 16);
    const Bytes data(plain, 'p');
    pair.PeerWrite(pair.codec.Seal(23, data, c.padding, 3, 3, false, c.spoil_padding));
    std::string got = pair.ReadString();
    if (c.accepted) {
      EXPECT_EQ(got, std::string(plain, 'p'));
      EXPECT_EQ(SSL_get_error(pair.ssl, 0), SSL_ERROR_NONE);
      continue;
    }
    EXPECT_TRUE(got.empty());
    EXPECT_EQ(SSL_get_error(pair.ssl, 0), SSL_ERROR_SSL);
    const auto recs = pair.PeerRecords();
    ASSERT_EQ(recs.size(), 1u);
    EXPECT_EQ(recs[0].type, 21);
    EXPECT_EQ(recs[0].plain, (Bytes{2, 20}));
  }
}

// A padding length that does not fit the record is refused, with the MAC
// still taken; so is any MAC difference. The connection is dead after it.
TEST(QlinkTlsRecord, BadMacSendsOneFatalAlertAndEndsTheConnection) {
  struct Case {
    const char* name;
    bool corrupt_mac;
    int padding;
  };
  for (const Case& c : {Case{"mac", true, -1}, Case{"padding past the record", false, 200}}) {
    SCOPED_TRACE(c.name);
    RecordPair pair(kAesSha);
    // 11 bytes, the MAC and 17 bytes of padding whose length byte may claim more.
    const Bytes data(11, 'm');
    pair.PeerWrite(pair.codec.Seal(23, data, 16, 3, 3, c.corrupt_mac, false, c.padding));
    char buf[64];
    EXPECT_EQ(SSL_read(pair.ssl, buf, sizeof(buf)), -1);
    EXPECT_EQ(SSL_get_error(pair.ssl, -1), SSL_ERROR_SSL);
    auto recs = pair.PeerRecords();
    ASSERT_EQ(recs.size(), 1u);
    EXPECT_EQ(recs[0].type, 21);
    EXPECT_EQ(recs[0].plain, (Bytes{2, 20}));
    // Every later call fails with error 1, and nothing more is sent.
    pair.PeerWrite(pair.codec.Seal(23, Str("after")));
    EXPECT_EQ(SSL_read(pair.ssl, buf, sizeof(buf)), -1);
    EXPECT_EQ(SSL_get_error(pair.ssl, -1), SSL_ERROR_SSL);
    EXPECT_EQ(SSL_write(pair.ssl, "x", 1), -1);
    EXPECT_EQ(SSL_get_error(pair.ssl, -1), SSL_ERROR_SSL);
    EXPECT_EQ(SSL_shutdown(pair.ssl), 0);
    EXPECT_TRUE(pair.PeerRecords().empty());
  }
}

TEST(QlinkTlsRecord, AcceptsPeerVersionsOfTls) {
  struct Case {
    uint8_t major, minor;
    bool accepted;
  };
  for (const Case& c : {Case{3, 1, true}, Case{3, 0, true}, Case{2, 0, false}, Case{4, 0, false}}) {
    SCOPED_TRACE(std::to_string(c.major) + "," + std::to_string(c.minor));
    RecordPair pair(kAesSha);
    Bytes wire = pair.codec.Seal(23, Str("versioned"), -1, c.major, c.minor);
    const Bytes behind = pair.codec.Clear(23, Str("behind"));
    wire.insert(wire.end(), behind.begin(), behind.end());
    pair.PeerWrite(wire);
    char buf[64];
    const int n = SSL_read(pair.ssl, buf, sizeof(buf));
    if (c.accepted) {
      EXPECT_EQ(std::string(buf, n > 0 ? n : 0), "versioned");
      continue;
    }
    EXPECT_EQ(n, -1);
    EXPECT_EQ(SSL_get_error(pair.ssl, n), SSL_ERROR_SSL);
    EXPECT_EQ(pair.ssl->rx_len, 0u);  // the record behind it went too
    EXPECT_EQ(SSL_pending(pair.ssl), 0);
  }
}

TEST(QlinkTlsRecord, RecordArrivingInPiecesIsHandledWhenComplete) {
  RecordPair pair(kAesSha);
  // 16332 bytes with SHA-1 and 15 bytes of padding fill a body of 16384.
  Bytes data(16384 - 52);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7);
  const Bytes rec = pair.codec.Seal(23, data);
  ASSERT_EQ(rec.size(), 16389u);
  std::vector<uint8_t> buf(100);
  for (size_t off = 0; off < rec.size(); off += 256) {
    const size_t n = std::min<size_t>(256, rec.size() - off);
    pair.PeerWrite(Bytes(rec.begin() + off, rec.begin() + off + n));
    const int r = SSL_read(pair.ssl, buf.data(), static_cast<int>(buf.size()));
    // The buffer grows by 256 bytes each time it is full before a receive,
    // no more: one step ahead of what arrived, 16640 for the whole record.
    EXPECT_EQ(pair.ssl->rx_cap, off + n < rec.size() ? off + n + 256 : 16640u) << off;
    if (off + n < rec.size()) {
      ASSERT_EQ(r, -1) << off;
      ASSERT_EQ(SSL_get_error(pair.ssl, r), SSL_ERROR_WANT_READ);
      EXPECT_EQ(pair.ssl->rx_len, off + n);
      continue;
    }
    ASSERT_EQ(r, 100);
  }
  // The rest comes from the leftover.
  Bytes got(buf.begin(), buf.end());
  while (got.size() < data.size()) {
    const int r = SSL_read(pair.ssl, buf.data(), static_cast<int>(buf.size()));
    ASSERT_GT(r, 0);
    got.insert(got.end(), buf.begin(), buf.begin() + r);
  }
  EXPECT_EQ(got, data);
  EXPECT_EQ(pair.ssl->rx, nullptr);  // emptied and released
}

TEST(QlinkTlsRecord, OversizedRecordFailsBeforeItIsRead) {
  for (bool encrypted : {true, false}) {
    RecordPair pair(kAesSha256);
    if (!encrypted) pair.ssl->flags &= ~TLS_F_RX_ENCRYPTED;
    const uint32_t len = encrypted ? 16384 + 32 + 16 + 256 + 16 : 16385;
    pair.PeerWrite(Bytes{23, 3, 3, static_cast<uint8_t>(len >> 8), static_cast<uint8_t>(len), 0, 0});
    char buf[16];
    EXPECT_EQ(SSL_read(pair.ssl, buf, sizeof(buf)), -1);
    EXPECT_EQ(SSL_get_error(pair.ssl, -1), SSL_ERROR_SSL);
    EXPECT_EQ(pair.ssl->rx, nullptr);
    const auto recs = pair.PeerRecords();
    ASSERT_EQ(recs.size(), 1u);
    EXPECT_EQ(recs[0].plain, (Bytes{2, 51}));
  }
}

// Two handshake records (a renegotiation attempt each, answered with a
// warning), application data, and a fourth record in one read.
TEST(QlinkTlsRecord, SeveralRecordsInOneRead) {
  RecordPair pair(kAesSha, /*ours_is_server=*/true);
  const Bytes hello{1, 0, 0, 2, 3, 3};
  Bytes wire = pair.codec.Seal(22, hello);
  for (const Bytes& r : {pair.codec.Seal(22, hello), pair.codec.Seal(23, Str("first")),
                         pair.codec.Seal(23, Str("second"))})
    wire.insert(wire.end(), r.begin(), r.end());
  ASSERT_LT(wire.size(), 256u);  // one receive takes it all
  const size_t fourth = pair.codec.Seal(23, Str("second")).size();
  pair.PeerWrite(wire);
  EXPECT_EQ(pair.ReadString(), "first");
  EXPECT_GE(SSL_pending(pair.ssl), static_cast<int>(fourth));
  EXPECT_EQ(pair.ssl->rx_len, fourth);
  const auto recs = pair.PeerRecords();
  ASSERT_EQ(recs.size(), 2u);
  for (const Record& r : recs) {
    EXPECT_EQ(r.type, 21);
    EXPECT_EQ(r.plain, (Bytes{1, 100}));
  }
  // The fourth record comes from the buffer: the peer has shut its side, so a
  // socket read would end the connection instead.
  ASSERT_EQ(::shutdown(pair.peer_fd, SHUT_WR), 0);
  EXPECT_EQ(pair.ReadString(), "second");
  EXPECT_EQ(SSL_pending(pair.ssl), 0);
}

TEST(QlinkTlsRecord, ReadIntoSmallBufferServesTheRestFirst) {
  RecordPair pair(kAesSha256);
  Bytes data(100);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i);
  pair.PeerWrite(pair.codec.Seal(23, data));
  ASSERT_EQ(::shutdown(pair.peer_fd, SHUT_WR), 0);
  Bytes got;
  for (int expect : {30, 30, 30, 10}) {
    uint8_t buf[30];
    ASSERT_EQ(SSL_read(pair.ssl, buf, sizeof(buf)), expect);
    got.insert(got.end(), buf, buf + expect);
  }
  EXPECT_EQ(got, data);
  char buf[8];
  EXPECT_EQ(SSL_read(pair.ssl, buf, sizeof(buf)), 0);  // now the socket's end
  EXPECT_EQ(SSL_get_error(pair.ssl, 0), SSL_ERROR_ZERO_RETURN);
}

TEST(QlinkTlsRecord, Alerts) {
  struct Case {
    const char* name;
    std::vector<Bytes> alerts;
    int read_result;
    int error;
    std::vector<Bytes> answers;
  };
  const Case cases[] = {
      {"close_notify answered once", {{1, 0}, {1, 0}}, 0, SSL_ERROR_ZERO_RETURN, {{1, 0}}},
      {"fatal close_notify answered at its level", {{2, 0}}, 0, SSL_ERROR_ZERO_RETURN, {{2, 0}}},
      {"warning ignored", {{1, 90}}, 4, SSL_ERROR_NONE, {}},
      {"fatal fails the call", {{2, 40}}, -1, SSL_ERROR_SSL, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordPair pair(kAesSha);
    Bytes wire;
    for (const Bytes& a : c.alerts) {
      const Bytes r = pair.codec.Seal(21, a);
      wire.insert(wire.end(), r.begin(), r.end());
    }
    const Bytes data = pair.codec.Seal(23, Str("data"));
    wire.insert(wire.end(), data.begin(), data.end());
    pair.PeerWrite(wire);
    char buf[16];
    const int n = SSL_read(pair.ssl, buf, sizeof(buf));
    EXPECT_EQ(n, c.read_result);
    EXPECT_EQ(SSL_get_error(pair.ssl, n), c.error);
    if (c.error == SSL_ERROR_SSL) {
      EXPECT_EQ(pair.ssl->rx_len, 0u);
    }
    if (c.error == SSL_ERROR_ZERO_RETURN && c.alerts[0][0] == 1) {
      EXPECT_EQ(SSL_read(pair.ssl, buf, sizeof(buf)), 0);
    }
    if (c.error == SSL_ERROR_ZERO_RETURN) {
      EXPECT_EQ(SSL_shutdown(pair.ssl), c.alerts[0][0] == 2 ? 0 : 1);
    }
    const auto recs = pair.PeerRecords();
    ASSERT_EQ(recs.size(), c.answers.size());
    for (size_t i = 0; i < recs.size(); ++i) {
      EXPECT_EQ(recs[i].type, 21);
      EXPECT_EQ(recs[i].plain, c.answers[i]);
    }
  }
}

TEST(QlinkTlsRecord, WriteTakesOneRecordAtATime) {
  RecordPair pair(kAesSha);
  Bytes data(20000);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 13);
  ASSERT_EQ(SSL_write(pair.ssl, data.data(), 20000), 16384 - 52);
  ASSERT_EQ(SSL_write(pair.ssl, data.data() + 16332, 20000 - 16332), 20000 - 16332);
  const auto recs = pair.PeerRecords();
  ASSERT_EQ(recs.size(), 2u);
  Bytes got;
  for (const Record& r : recs) {
    EXPECT_TRUE(r.mac_ok);
    got.insert(got.end(), r.plain.begin(), r.plain.end());
  }
  EXPECT_EQ(got, data);
}

TEST(QlinkTlsRecord, RepeatedWriteAfterWantWriteReportsWhatTheRecordTook) {
  RecordPair pair(kAesSha);
  int small = 4096;
  ::setsockopt(pair.ours_fd, SOL_SOCKET, SO_SNDBUF, &small, sizeof(small));
  Bytes data(20000);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 5);
  // Fill the socket until a record stays queued.
  Bytes sent;
  int r = 0;
  for (int i = 0; i < 1000; ++i) {
    r = SSL_write(pair.ssl, data.data(), 20000);
    if (r < 0) break;
    sent.insert(sent.end(), data.begin(), data.begin() + r);
  }
  ASSERT_EQ(r, -1);
  ASSERT_EQ(SSL_get_error(pair.ssl, r), SSL_ERROR_WANT_WRITE);
  ASSERT_TRUE(pair.ssl->flags & TLS_F_WRITE_PENDING);
  // The reader drains while the same call is repeated.
  Bytes received;
  for (int i = 0; i < 100000; ++i) {
    pair.PeerDrain();
    r = SSL_write(pair.ssl, data.data(), 20000);
    if (r >= 0 || SSL_get_error(pair.ssl, r) != SSL_ERROR_WANT_WRITE) break;
  }
  ASSERT_EQ(r, 16384 - 52);
  sent.insert(sent.end(), data.begin(), data.begin() + r);
  Bytes got;
  for (const Record& rec : pair.PeerRecords()) got.insert(got.end(), rec.plain.begin(), rec.plain.end());
  EXPECT_EQ(got, sent);
}

TEST(QlinkTlsRecord, ShutdownWithoutAndWithThePeersCloseNotify) {
  RecordPair pair(kAesSha256);
  EXPECT_EQ(SSL_shutdown(pair.ssl), -1);
  EXPECT_EQ(SSL_get_error(pair.ssl, -1), SSL_ERROR_WANT_READ);
  EXPECT_EQ(SSL_shutdown(pair.ssl), -1);
  EXPECT_EQ(SSL_get_error(pair.ssl, -1), SSL_ERROR_WANT_READ);
  auto recs = pair.PeerRecords();
  ASSERT_EQ(recs.size(), 1u);  // sent once
  EXPECT_EQ(recs[0].plain, (Bytes{1, 0}));
  // Reads and writes are over once this side has closed.
  char buf[8];
  EXPECT_EQ(SSL_read(pair.ssl, buf, sizeof(buf)), 0);
  EXPECT_EQ(SSL_get_error(pair.ssl, 0), SSL_ERROR_ZERO_RETURN);
  EXPECT_EQ(SSL_write(pair.ssl, "x", 1), 0);
  EXPECT_EQ(SSL_get_error(pair.ssl, 0), SSL_ERROR_ZERO_RETURN);
  pair.PeerWrite(pair.codec.Seal(21, Bytes{1, 0}));
  EXPECT_EQ(SSL_shutdown(pair.ssl), 1);
  EXPECT_TRUE(pair.PeerRecords().empty());  // not answered: this side had closed

  RecordPair second(kAesSha256);
  second.PeerWrite(second.codec.Seal(21, Bytes{1, 0}));
  EXPECT_EQ(SSL_read(second.ssl, buf, sizeof(buf)), 0);
  EXPECT_EQ(SSL_get_error(second.ssl, 0), SSL_ERROR_ZERO_RETURN);
  EXPECT_EQ(SSL_shutdown(second.ssl), 1);
  recs = second.PeerRecords();
  ASSERT_EQ(recs.size(), 1u);
  EXPECT_EQ(recs[0].plain, (Bytes{1, 0}));
}

// While a shutdown waits for the peer's close_notify, the receive buffer
// holds one record at most: behind unread application data, more is an
// error, not growth. The unread data stays readable.
TEST(QlinkTlsRecord, ShutdownBuffersOneRecordAtMost) {
  RecordPair pair(kAesSha);
  Bytes data(16384 - 52);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 5);
  pair.PeerWrite(pair.codec.Seal(23, data));
  pair.PeerWrite(pair.codec.Seal(23, Bytes(16384 - 52, 'y')));
  // One record with its header, the largest this suite's peer may send.
  const uint32_t limit = 5 + 16384 + 20 + 16 + 256;
  int r = 0;
  for (int i = 0; i < 1000; ++i) {
    r = SSL_shutdown(pair.ssl);
    if (r != -1 || SSL_get_error(pair.ssl, r) != SSL_ERROR_WANT_READ) break;
    ASSERT_LE(pair.ssl->rx_cap, limit);
  }
  EXPECT_EQ(r, -1);
  EXPECT_EQ(SSL_get_error(pair.ssl, r), SSL_ERROR_SSL);
  EXPECT_LE(pair.ssl->rx_cap, limit);
  EXPECT_EQ(pair.ssl->left_len, data.size());
  std::vector<uint8_t> buf(data.size());
  EXPECT_EQ(SSL_read(pair.ssl, buf.data(), static_cast<int>(buf.size())), static_cast<int>(data.size()));
  EXPECT_EQ(Bytes(buf.begin(), buf.end()), data);
  const auto recs = pair.PeerRecords();
  ASSERT_EQ(recs.size(), 1u);  // the close_notify alone
  EXPECT_EQ(recs[0].plain, (Bytes{1, 0}));
}

// Application data before the server's Finished is refused, also when
// receiving is already encrypted: a client waiting for that Finished.
TEST(QlinkTlsRecord, DataBeforeThePeersFinishedIsRefused) {
  RecordPair pair(kAesSha256);
  pair.ssl->flags &= ~TLS_F_PEER_FINISHED;
  pair.ssl->state = TLS_ST_FINISHING;
  pair.PeerWrite(pair.codec.Seal(23, Str("early")));
  char buf[16];
  EXPECT_EQ(SSL_read(pair.ssl, buf, sizeof(buf)), -1);
  EXPECT_EQ(SSL_get_error(pair.ssl, -1), SSL_ERROR_SSL);
  EXPECT_EQ(pair.ssl->left_len, 0u);
  EXPECT_EQ(pair.ssl->rx, nullptr);
  const auto recs = pair.PeerRecords();
  ASSERT_EQ(recs.size(), 1u);
  EXPECT_EQ(recs[0].plain, (Bytes{2, 10}));
}

TEST(QlinkTlsRecord, CipherListsAreFixed) {
  RecordPair pair(kAesSha);
  EXPECT_EQ(SSL_set_cipher_list(pair.ssl, "AES128-SHA"), 0);
  EXPECT_EQ(SSL_get_error(pair.ssl, 0), SSL_ERROR_SSL);
  SSL_CTX before = *pair.ctx;
  EXPECT_EQ(SSL_CTX_set_cipher_list(pair.ctx, "AES128-SHA"), 0);
  EXPECT_EQ(std::memcmp(&before, pair.ctx, sizeof(SSL_CTX)), 0);
  EXPECT_EQ(SSL_CTX_ctrl(pair.ctx, SSL_CTRL_MODE, 0x104, nullptr), 0x04);
  EXPECT_EQ(SSL_CTX_ctrl(pair.ctx, 99, 0x02, nullptr), 0x04);
}

// Both ends ours, every suite, both directions, data of several records.
TEST(QlinkTlsRecord, EverySuiteBetweenTwoOfOurConnections) {
  for (uint16_t suite : {TLS_RSA_WITH_RC4_128_MD5, TLS_RSA_WITH_RC4_128_SHA, TLS_RSA_WITH_AES_128_CBC_SHA,
                         TLS_RSA_WITH_AES_128_CBC_SHA256}) {
    SCOPED_TRACE(suite);
    RecordPair client(suite);
    SSL_CTX* sctx = SSL_CTX_new(TLSv1_2_server_method());
    SSL* server = SSL_new(sctx);
    ::fcntl(client.peer_fd, F_SETFL, ::fcntl(client.peer_fd, F_GETFL) | O_NONBLOCK);
    SSL_set_fd(server, client.peer_fd);
    ASSERT_EQ(dv_tls_set_keys(server, 1, suite, tlstest::FixedMaster().data(), tlstest::FixedClientRandom().data(),
                              tlstest::FixedServerRandom().data()),
              1);
    Bytes data(40000);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i ^ (i >> 8));
    for (auto [from, to] : {std::pair<SSL*, SSL*>{client.ssl, server}, std::pair<SSL*, SSL*>{server, client.ssl}}) {
      Bytes got;
      size_t off = 0;
      while (got.size() < data.size()) {
        if (off < data.size()) {
          const int w = SSL_write(from, data.data() + off, static_cast<int>(data.size() - off));
          if (w > 0) off += static_cast<size_t>(w);
        }
        uint8_t buf[5000];
        const int r = SSL_read(to, buf, sizeof(buf));
        if (r > 0) got.insert(got.end(), buf, buf + r);
        ASSERT_TRUE(r > 0 || SSL_get_error(to, r) == SSL_ERROR_WANT_READ) << SSL_get_error(to, r);
      }
      EXPECT_EQ(got, data);
    }
    SSL_free(server);
    SSL_CTX_free(sctx);
  }
}

// The records we protect with AES-128-CBC-SHA256 open with the openssl tool:
// the cipher with "enc -nopad", the MAC with "mac HMAC".
TEST(QlinkTlsRecord, ProtectedRecordOpensWithTheOpensslTool) {
  RecordPair pair(kAesSha256);
  const std::string text = "the record layer, checked by another implementation";
  ASSERT_EQ(SSL_write(pair.ssl, text.data(), static_cast<int>(text.size())), static_cast<int>(text.size()));
  const Bytes wire = pair.PeerDrain();
  ASSERT_GT(wire.size(), 5u + 16u);
  EXPECT_EQ(wire[0], 23);
  EXPECT_EQ(wire[1], 3);
  EXPECT_EQ(wire[2], 3);
  const Bytes iv(wire.begin() + 5, wire.begin() + 21);
  const Bytes cipher(wire.begin() + 21, wire.end());
  const auto& keys = pair.codec.keys();
  const Bytes plain = tlstest::Openssl({"enc", "-d", "-aes-128-cbc", "-nopad", "-K", tlstest::ToHex(keys.client_key),
                                        "-iv", tlstest::ToHex(iv)},
                                       cipher);
  ASSERT_EQ(plain.size(), cipher.size());
  const uint8_t p = plain.back();
  ASSERT_EQ(plain.size(), text.size() + 32 + p + 1u);
  for (size_t i = plain.size() - 1 - p; i < plain.size(); ++i) EXPECT_EQ(plain[i], p);
  EXPECT_EQ(std::string(plain.begin(), plain.begin() + static_cast<long>(text.size())), text);
  Bytes macced{0, 0, 0, 0, 0, 0, 0, 0, 23, 3, 3, 0, static_cast<uint8_t>(text.size())};
  macced.insert(macced.end(), text.begin(), text.end());
  const std::string mac = tlstest::OpensslHex(
      {"mac", "-digest", "SHA256", "-macopt", "hexkey:" + tlstest::ToHex(keys.client_mac), "HMAC"}, macced);
  EXPECT_EQ(mac, tlstest::ToHex(plain.data() + text.size(), 32));
}

}  // namespace

namespace {

// Writes the record fuzz target's corpus (see fixtures/make_certs.sh). The
// first byte of each input picks the role (bit 0) and the suite (bits 1-2).
TEST(QlinkTlsRecord, DISABLED_WriteRecordCorpus) {
  const char* dir = std::getenv("QLINK_RECORD_CORPUS");
  ASSERT_NE(dir, nullptr);
  const uint16_t suites[] = {TLS_RSA_WITH_RC4_128_MD5, TLS_RSA_WITH_RC4_128_SHA, TLS_RSA_WITH_AES_128_CBC_SHA,
                             TLS_RSA_WITH_AES_128_CBC_SHA256};
  struct Input {
    const char* name;
    int server;
    int suite;
    std::function<Bytes(tlstest::RecordCodec&)> records;
  };
  auto cat = [](std::vector<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
  };
  const Input inputs[] = {
      {"data_close", 0, 2, [&](tlstest::RecordCodec& c) { return cat({c.Seal(23, Str("hello")), c.Seal(21, {1, 0})}); }},
      {"renegotiation", 1, 3,
       [&](tlstest::RecordCodec& c) {
         return cat({c.Seal(22, {1, 0, 0, 2, 3, 3}), c.Seal(22, {1, 0, 0, 2, 3, 3}), c.Seal(23, Str("first")),
                     c.Seal(23, Str("second"))});
       }},
      {"rc4_warning", 0, 0, [&](tlstest::RecordCodec& c) { return cat({c.Seal(23, Str("abc")), c.Seal(21, {1, 90})}); }},
      {"rc4_bad_mac", 1, 1,
       [&](tlstest::RecordCodec& c) { return cat({c.Seal(23, Bytes(2000, 'z')), c.Seal(23, Str("x"), -1, 3, 3, true)}); }},
      {"long_padding", 0, 2, [&](tlstest::RecordCodec& c) { return c.Seal(23, Bytes(12, 'p'), 255); }},
      {"fatal_alert", 0, 3, [&](tlstest::RecordCodec& c) { return cat({c.Seal(23, Str("a")), c.Seal(21, {2, 40})}); }},
      {"bad_version", 0, 2, [&](tlstest::RecordCodec& c) { return c.Seal(23, Str("v"), -1, 2, 0); }},
      {"hello_request", 0, 3, [&](tlstest::RecordCodec& c) { return cat({c.Seal(22, {0, 0, 0, 0}), c.Seal(23, Str("ok"))}); }},
  };
  for (const Input& in : inputs) {
    tlstest::RecordCodec codec(suites[in.suite], in.server == 0);
    Bytes file{static_cast<uint8_t>(in.server | (in.suite << 1))};
    const Bytes recs = in.records(codec);
    file.insert(file.end(), recs.begin(), recs.end());
    std::ofstream out(std::string(dir) + "/" + in.name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  }
}

}  // namespace

namespace {

// The OpenSSL names this binary calls are the library's own: it links no
// TLS or crypto library of the system (the library's SQLCipher brings
// libcrypto along; the version script keeps the two apart), and libssl is
// never loaded.
TEST(QlinkTlsRecord, LinksNoSystemTlsLibrary) {
  char self[4096];
  const ssize_t n = ::readlink("/proc/self/exe", self, sizeof(self) - 1);
  ASSERT_GT(n, 0);
  self[n] = 0;
  const auto ours = testsupport::ChildProcess::Spawn({"readelf", "-d", self})->Wait();
  ASSERT_TRUE(ours.Ok()) << ours.err;
  EXPECT_NE(ours.out.find("libqlink_base"), std::string::npos);
  EXPECT_EQ(ours.out.find("libssl"), std::string::npos) << ours.out;
  EXPECT_EQ(ours.out.find("libcrypto"), std::string::npos) << ours.out;
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) EXPECT_EQ(line.find("libssl"), std::string::npos) << line;
}

}  // namespace
