// Client and server handshakes: against each other over a socketpair,
// against scripted peers, and against the openssl tool's s_server and
// s_client on loopback.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "base/deps/net/net_dalvey.h"
#include "testsupport/child_process.h"
#include "testsupport/ports.h"
#include "record_peer.h"
#include "tls_test_util.h"

namespace {

using tlstest::Bytes;
using tlstest::Fixture;

const char* const kBundle = "/etc/ssl/certs/ca-certificates.crt";

void NonBlocking(int fd) { ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK); }

SSL_CTX* ServerCtx(const std::string& cert = "chain.pem", const std::string& key = "leaf_key_pkcs1.pem") {
  SSL_CTX* ctx = SSL_CTX_new(TLSv1_2_server_method());
  EXPECT_EQ(SSL_CTX_use_certificate_chain_file(ctx, Fixture(cert).c_str()), 1);
  EXPECT_EQ(SSL_CTX_use_PrivateKey_file(ctx, Fixture(key).c_str(), SSL_FILETYPE_PEM), 1);
  return ctx;
}

SSL_CTX* ClientCtx(const std::string& ca_file, const char* name) {
  SSL_CTX* ctx = SSL_CTX_new(TLSv1_2_client_method());
  if (!ca_file.empty()) {
    EXPECT_EQ(SSL_CTX_load_verify_locations(ctx, ca_file.c_str(), nullptr), 1);
    SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER, nullptr);
  }
  if (name) {
    EXPECT_EQ(SSL_CTX_dv_set_verify_name(ctx, name), 1);
  }
  return ctx;
}

// Our client and our server on the two ends of a socketpair.
struct TlsPair {
  explicit TlsPair(SSL_CTX* client_ctx, SSL_CTX* server_ctx) : cctx(client_ctx), sctx(server_ctx) {
    int fds[2];
    EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    NonBlocking(fds[0]);
    NonBlocking(fds[1]);
    cfd = fds[0];
    sfd = fds[1];
    client = SSL_new(cctx);
    server = SSL_new(sctx);
    SSL_set_fd(client, cfd);
    SSL_set_fd(server, sfd);
  }
  ~TlsPair() {
    SSL_free(client);
    SSL_free(server);
    SSL_CTX_free(cctx);
    SSL_CTX_free(sctx);
    ::close(cfd);
    ::close(sfd);
  }
  // Steps both handshakes until both are done or one fails (not would-block).
  bool Handshake(int* client_result = nullptr, int* server_result = nullptr) {
    int c = 0, s = 0;
    for (int round = 0; round < 1000; ++round) {
      if (c != 1) c = SSL_connect(client);
      if (s != 1) s = SSL_accept(server);
      if (c == 1 && s == 1) break;
      const bool c_wait = c == 1 || SSL_get_error(client, c) == SSL_ERROR_WANT_READ;
      const bool s_wait = s == 1 || SSL_get_error(server, s) == SSL_ERROR_WANT_READ;
      if (!c_wait || !s_wait) break;
    }
    if (client_result) *client_result = c;
    if (server_result) *server_result = s;
    return c == 1 && s == 1;
  }
  SSL_CTX* cctx;
  SSL_CTX* sctx;
  int cfd = -1, sfd = -1;
  SSL* client = nullptr;
  SSL* server = nullptr;
};

Bytes RecvAll(int fd) {
  Bytes out;
  uint8_t buf[65536];
  for (;;) {
    const ssize_t n = ::recv(fd, buf, sizeof(buf), MSG_DONTWAIT);
    if (n <= 0) break;
    out.insert(out.end(), buf, buf + n);
  }
  return out;
}

struct RawRecord {
  uint8_t type, major, minor;
  Bytes body;
};

std::vector<RawRecord> SplitRecords(const Bytes& wire) {
  std::vector<RawRecord> out;
  size_t pos = 0;
  while (wire.size() - pos >= 5) {
    const size_t len = (static_cast<size_t>(wire[pos + 3]) << 8) | wire[pos + 4];
    if (wire.size() - pos - 5 < len) break;
    out.push_back({wire[pos], wire[pos + 1], wire[pos + 2],
                   Bytes(wire.begin() + static_cast<long>(pos + 5), wire.begin() + static_cast<long>(pos + 5 + len))});
    pos += 5 + len;
  }
  return out;
}

void SendAll(int fd, const Bytes& b) {
  size_t off = 0;
  while (off < b.size()) {
    const ssize_t n = ::send(fd, b.data() + off, b.size() - off, MSG_NOSIGNAL);
    ASSERT_GT(n, 0);
    off += static_cast<size_t>(n);
  }
}

Bytes MakeRecord(uint8_t type, const Bytes& body, uint8_t minor = 3) {
  Bytes r{type, 3, minor, static_cast<uint8_t>(body.size() >> 8), static_cast<uint8_t>(body.size())};
  r.insert(r.end(), body.begin(), body.end());
  return r;
}

Bytes HsMsg(uint8_t type, const Bytes& body) {
  Bytes m{type, static_cast<uint8_t>(body.size() >> 16), static_cast<uint8_t>(body.size() >> 8),
          static_cast<uint8_t>(body.size())};
  m.insert(m.end(), body.begin(), body.end());
  return m;
}

Bytes Join(const std::vector<Bytes>& parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

Bytes ServerHello(uint16_t suite, uint8_t minor = 3, uint8_t comp = 0) {
  Bytes body{3, minor};
  body.insert(body.end(), 32, 0x77);
  body.push_back(0);
  body.push_back(static_cast<uint8_t>(suite >> 8));
  body.push_back(static_cast<uint8_t>(suite));
  body.push_back(comp);
  return HsMsg(2, body);
}

Bytes CertificateMsg(const std::vector<Bytes>& ders) {
  Bytes list;
  for (const Bytes& d : ders) {
    list.push_back(static_cast<uint8_t>(d.size() >> 16));
    list.push_back(static_cast<uint8_t>(d.size() >> 8));
    list.push_back(static_cast<uint8_t>(d.size()));
    list.insert(list.end(), d.begin(), d.end());
  }
  Bytes body{static_cast<uint8_t>(list.size() >> 16), static_cast<uint8_t>(list.size() >> 8),
             static_cast<uint8_t>(list.size())};
  body.insert(body.end(), list.begin(), list.end());
  return HsMsg(11, body);
}

Bytes CertDer(const std::string& pem) { return tlstest::Openssl({"x509", "-in", Fixture(pem), "-outform", "DER"}); }

// The fatal alert among the records, or -1.
int FatalAlert(const std::vector<RawRecord>& recs) {
  for (const RawRecord& r : recs)
    if (r.type == 21 && r.body.size() == 2 && r.body[0] == 2) return r.body[1];
  return -1;
}

TEST(QlinkTlsHandshake, ClientHelloBytes) {
  uint16_t port = 0;
  const int listener = testsupport::ListenLoopback(1, port);
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port);
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
  NonBlocking(fd);
  const int peer = ::accept(listener, nullptr, nullptr);
  ASSERT_GE(peer, 0);
  SSL_CTX* ctx = SSL_CTX_new(SSLv23_client_method());
  SSL* ssl = SSL_new(ctx);
  SSL_set_fd(ssl, fd);
  EXPECT_EQ(SSL_connect(ssl), -1);
  EXPECT_EQ(SSL_get_error(ssl, -1), SSL_ERROR_WANT_READ);
  EXPECT_EQ(SSL_connect(ssl), -1);  // resumes: the hello is not sent again
  EXPECT_EQ(SSL_get_error(ssl, -1), SSL_ERROR_WANT_READ);
  Bytes got;
  while (got.size() < 65) {
    uint8_t buf[128];
    const ssize_t n = ::recv(peer, buf, sizeof(buf), 0);
    ASSERT_GT(n, 0);
    got.insert(got.end(), buf, buf + n);
  }
  EXPECT_TRUE(RecvAll(peer).empty());
  ASSERT_EQ(got.size(), 65u);
  EXPECT_EQ(Bytes(got.begin(), got.begin() + 11), (Bytes{22, 3, 3, 0, 60, 1, 0, 0, 56, 3, 3}));
  const Bytes tail{0,    0, 10, 0x00, 0x3C, 0x00, 0x2F, 0x00, 0x05, 0x00, 0x04, 0x00,
                   0xFF, 1, 0,  0,    5,    0xFF, 0x01, 0,    1,    0};
  EXPECT_EQ(Bytes(got.begin() + 43, got.end()), tail);
  EXPECT_EQ(SSL_accept(ssl), 0);  // the role is fixed
  EXPECT_EQ(SSL_get_error(ssl, 0), SSL_ERROR_SSL);
  SSL_free(ssl);
  SSL_CTX_free(ctx);
  ::close(fd);
  ::close(peer);
  ::close(listener);
}

// Every suite (0: the server's own choice, the client's first offer).
TEST(QlinkTlsHandshake, OurClientWithOurServerOnEverySuite) {
  for (uint16_t only : {0, 0x0004, 0x0005, 0x002F, 0x003C}) {
    SCOPED_TRACE(only);
    TlsPair pair(ClientCtx(Fixture("ca.pem"), "qlink.test"), ServerCtx());
    ASSERT_EQ(SSL_CTX_dv_set_server_suite(pair.sctx, only), 1);
    ASSERT_TRUE(pair.Handshake());
    const uint16_t want = only ? only : TLS_RSA_WITH_AES_128_CBC_SHA256;
    EXPECT_EQ(pair.client->cur->suite, want);
    EXPECT_EQ(pair.server->cur->suite, want);
    EXPECT_EQ(std::memcmp(pair.client->cur->master, pair.server->cur->master, 48), 0);
    for (auto [from, to] : {std::pair<SSL*, SSL*>{pair.client, pair.server}, {pair.server, pair.client}}) {
      ASSERT_EQ(SSL_write(from, "ping", 4), 4);
      char buf[16];
      ASSERT_EQ(SSL_read(to, buf, sizeof(buf)), 4);
      EXPECT_EQ(std::string(buf, 4), "ping");
    }
  }
  SSL_CTX* ctx = SSL_CTX_new(TLSv1_2_server_method());
  EXPECT_EQ(SSL_CTX_dv_set_server_suite(ctx, 0x0035), 0);
  SSL_CTX_free(ctx);
}

// Verification with the fixture CA; a failure is the fatal alert 42, sent in
// the clear to the server.
TEST(QlinkTlsHandshake, CertificateVerification) {
  struct Case {
    const char* name;
    std::string ca_file;
    const char* verify_name;
    const char* server_cert;
    bool ok;
  };
  const Case cases[] = {
      {"right CA and name", Fixture("ca.pem"), "qlink.test", "chain.pem", true},
      {"leaf alone", Fixture("ca.pem"), "qlink.test", "leaf.pem", true},
      {"IP address", Fixture("ca.pem"), "127.0.0.1", "leaf.pem", true},
      {"case ignored", Fixture("ca.pem"), "QLINK.Test", "leaf.pem", true},
      {"name only", "", "qlink.test", "leaf_expired.pem", true},
      {"nothing checked", "", nullptr, "leaf_md5.pem", true},
      {"wrong name", Fixture("ca.pem"), "other.test", "leaf.pem", false},
      {"wrong IP address", Fixture("ca.pem"), "127.0.0.2", "leaf.pem", false},
      {"name a level deeper", Fixture("ca.pem"), "x.qlink.test", "leaf.pem", false},
      {"wrong CA", kBundle, "qlink.test", "leaf.pem", false},
      {"expired leaf", Fixture("ca.pem"), "qlink.test", "leaf_expired.pem", false},
      {"md5WithRSA", Fixture("ca.pem"), "qlink.test", "leaf_md5.pem", false},
      {"sha384WithRSA", Fixture("ca.pem"), "qlink.test", "leaf_sha384.pem", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TlsPair pair(ClientCtx(c.ca_file, c.verify_name), ServerCtx(c.server_cert));
    if (c.ok) {
      EXPECT_TRUE(pair.Handshake());
      continue;
    }
    // Client hello, then the server's first flight, then the client's verdict.
    ASSERT_EQ(SSL_connect(pair.client), -1);
    ASSERT_EQ(SSL_accept(pair.server), -1);
    ASSERT_EQ(SSL_get_error(pair.server, -1), SSL_ERROR_WANT_READ);
    EXPECT_EQ(SSL_connect(pair.client), -1);
    EXPECT_EQ(SSL_get_error(pair.client, -1), SSL_ERROR_SSL);
    const auto recs = SplitRecords(RecvAll(pair.sfd));
    ASSERT_EQ(recs.size(), 1u);
    EXPECT_EQ(FatalAlert(recs), 42);
    EXPECT_EQ(pair.client->cur, nullptr);
    EXPECT_EQ(SSL_connect(pair.client), -1);  // stays failed
    EXPECT_EQ(SSL_get_error(pair.client, -1), SSL_ERROR_SSL);
  }
}

int64_t g_clock_now = 0;
int64_t TestClock() { return g_clock_now; }

// The chain's validity against an injected clock: the leaf runs from
// 2024-01-01 to 2100-01-01, the CA as long.
TEST(QlinkTlsHandshake, ValidityDatesAgainstTheClock) {
  struct Case {
    int64_t now;
    bool ok;
  };
  const Case cases[] = {{1704067200 - 1, false}, {1704067200, true}, {2524608000, true}, {4102444800, true},
                        {4102444800 + 1, false}};
  dv_set_verify_clock(&TestClock);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.now);
    g_clock_now = c.now;
    TlsPair pair(ClientCtx(Fixture("ca.pem"), "qlink.test"), ServerCtx("leaf.pem"));
    EXPECT_EQ(pair.Handshake(), c.ok);
  }
  dv_set_verify_clock(nullptr);
}

TEST(QlinkTlsHandshake, DomainNameMatching) {
  struct Case {
    const char* expected;
    const char* cert;
    bool match;
  };
  const Case cases[] = {
      {"a.b.c", "a.b.c", true},     {"A.b.C", "a.B.c", true},      {"a.b.c", "*.b.c", true},
      {"A.B.C", "*.b.c", true},     {"x.a.b.c", "*.b.c", false},   {"b.c", "*.b.c", false},
      {"a.b.c", "a.*.c", false},    {"*.b.c", "a.b.c", false},     {"a.b.c", "b.c", false},
      {"b.c", "a.b.c", false},      {"a.b.c", "a.b.d", false},     {"ab.c", "a.c", false},
      {"a.b.c", "*", false},        {"", "a", false},              {"a..c", "a..c", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(dv_match_domain_name(c.expected, c.cert, static_cast<int>(std::strlen(c.cert))), c.match ? 1 : 0)
        << c.expected << " vs " << c.cert;
}

// Our client against a scripted server over a socketpair.
struct ScriptedServer {
  explicit ScriptedServer(SSL_CTX* ctx = ClientCtx("", nullptr)) : cctx(ctx) {
    int fds[2];
    EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    NonBlocking(fds[0]);
    cfd = fds[0];
    sfd = fds[1];
    client = SSL_new(cctx);
    SSL_set_fd(client, cfd);
    EXPECT_EQ(SSL_connect(client), -1);
    hello = RecvAll(sfd);
  }
  ~ScriptedServer() {
    SSL_free(client);
    SSL_CTX_free(cctx);
    ::close(cfd);
    ::close(sfd);
  }
  SSL_CTX* cctx;
  SSL* client;
  int cfd, sfd;
  Bytes hello;
};

TEST(QlinkTlsHandshake, ClientRefusesBadServerMessages) {
  const Bytes leaf = CertDer("leaf.pem");
  const Bytes done = HsMsg(14, {});
  struct Case {
    const char* name;
    Bytes wire;
    int alert;  // -1: none; the client goes on
    uint32_t state;
  };
  const Case cases[] = {
      {"suite 0x0035", MakeRecord(22, ServerHello(0x0035)), 47, TLS_ST_CLIENT_HELLO_SENT},
      {"compression 1", MakeRecord(22, ServerHello(0x002F, 3, 1)), 47, TLS_ST_CLIENT_HELLO_SENT},
      {"version 3,4", MakeRecord(22, Join({ServerHello(0x002F, 4), CertificateMsg({leaf}), done})), 70,
       TLS_ST_CLIENT_HELLO_SENT},
      {"truncated hello", MakeRecord(22, Bytes{2, 0, 0, 3, 3, 3, 0}), 50, TLS_ST_CLIENT_HELLO_SENT},
      {"message past its record", MakeRecord(22, Bytes{2, 0, 0, 90, 3, 3}), 50, TLS_ST_CLIENT_HELLO_SENT},
      {"empty certificate list", MakeRecord(22, Join({ServerHello(0x002F), CertificateMsg({})})), 50,
       TLS_ST_CLIENT_SERVER_HELLO},
      {"unreadable certificate", MakeRecord(22, Join({ServerHello(0x002F), CertificateMsg({Bytes{0x30, 3, 1, 2, 3}})})),
       42, TLS_ST_CLIENT_SERVER_HELLO},
      {"ECDSA-signed", MakeRecord(22, Join({ServerHello(0x002F), CertificateMsg({CertDer("leaf_ecdsa.pem")})})), 42,
       TLS_ST_CLIENT_SERVER_HELLO},
      {"EC key", MakeRecord(22, Join({ServerHello(0x002F), CertificateMsg({CertDer("leaf_ec_key.pem")})})), 43,
       TLS_ST_CLIENT_SERVER_HELLO},
      {"done before certificate", MakeRecord(22, Join({ServerHello(0x002F), done})), 10, TLS_ST_CLIENT_SERVER_HELLO},
      {"unknown message", MakeRecord(22, Join({ServerHello(0x002F), HsMsg(99, {})})), 10, TLS_ST_CLIENT_SERVER_HELLO},
      {"version 3,1 accepted", MakeRecord(22, Join({ServerHello(0x002F, 1), CertificateMsg({leaf}), done}), 1), -1,
       TLS_ST_FINISHING},
      {"three messages in one record", MakeRecord(22, Join({ServerHello(0x003C), CertificateMsg({leaf}), done})), -1,
       TLS_ST_FINISHING},
      {"three records", Join({MakeRecord(22, ServerHello(0x0005)), MakeRecord(22, CertificateMsg({leaf})), MakeRecord(22, done)}),
       -1, TLS_ST_FINISHING},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedServer srv;
    ASSERT_EQ(srv.hello.size(), 65u);
    SendAll(srv.sfd, c.wire);
    const int r = SSL_connect(srv.client);
    EXPECT_EQ(r, -1);
    EXPECT_EQ(srv.client->state, c.state);
    const auto recs = SplitRecords(RecvAll(srv.sfd));
    for (const RawRecord& rec : recs) EXPECT_TRUE(rec.major == 3 && rec.minor == 3);
    if (c.alert >= 0) {
      EXPECT_EQ(SSL_get_error(srv.client, r), SSL_ERROR_SSL);
      ASSERT_EQ(recs.size(), 1u);
      EXPECT_EQ(FatalAlert(recs), c.alert);
      continue;
    }
    // One read took the whole flight; the key exchange, ChangeCipherSpec and
    // Finished went out.
    EXPECT_EQ(SSL_get_error(srv.client, r), SSL_ERROR_WANT_READ);
    ASSERT_EQ(recs.size(), 3u);
    EXPECT_EQ(recs[0].type, 22);
    EXPECT_EQ(recs[0].body[0], 16);
    EXPECT_EQ(recs[0].body.size(), 4u + 2 + 256);
    EXPECT_EQ(recs[1].type, 20);
    EXPECT_EQ(recs[2].type, 22);
  }
}

TEST(QlinkTlsHandshake, CertificateRequestWithoutCertificates) {
  ScriptedServer srv;
  SendAll(srv.sfd, MakeRecord(22, Join({ServerHello(0x002F), CertificateMsg({CertDer("leaf.pem")}),
                                   HsMsg(13, {1, 1, 0, 0}), HsMsg(14, {})})));
  EXPECT_EQ(SSL_connect(srv.client), -1);
  EXPECT_EQ(SSL_get_error(srv.client, -1), SSL_ERROR_WANT_READ);
  const auto recs = SplitRecords(RecvAll(srv.sfd));
  ASSERT_EQ(recs.size(), 4u);
  EXPECT_EQ(recs[0].body, (Bytes{11, 0, 0, 3, 0, 0, 0}));  // empty Certificate
  EXPECT_EQ(recs[1].body[0], 16);                         // ClientKeyExchange, no CertificateVerify
  EXPECT_EQ(recs[2].type, 20);
  EXPECT_EQ(recs[3].type, 22);
}

// Our server against scripted ClientHellos.
TEST(QlinkTlsHandshake, ServerChoosesOrRefuses) {
  auto hello = [](const Bytes& suites, uint8_t sid_len = 0, Bytes comps = {0}) {
    Bytes body{3, 3};
    body.insert(body.end(), 32, 0x11);
    body.push_back(sid_len);
    body.insert(body.end(), sid_len, 0x22);
    body.push_back(static_cast<uint8_t>(suites.size() >> 8));
    body.push_back(static_cast<uint8_t>(suites.size()));
    body.insert(body.end(), suites.begin(), suites.end());
    body.push_back(static_cast<uint8_t>(comps.size()));
    body.insert(body.end(), comps.begin(), comps.end());
    return MakeRecord(22, HsMsg(1, body));
  };
  struct Case {
    const char* name;
    Bytes wire;
    int alert;
    uint16_t suite;
  };
  const Case cases[] = {
      {"first acceptable in client order", hello({0x00, 0x35, 0x00, 0x2F, 0x00, 0x05}), -1, 0x002F},
      {"sha256 before rc4", hello({0x00, 0x3C, 0x00, 0x04}), -1, 0x003C},
      {"only 0x0035", hello({0x00, 0x35}), 47, 0},
      {"session id", hello({0x00, 0x2F}, 32), 47, 0},
      {"compression 1 only", hello({0x00, 0x2F}, 0, {1}), 47, 0},
      {"client certificate", MakeRecord(22, CertificateMsg({CertDer("leaf.pem")})), 10, 0},
      {"version 3,4", MakeRecord(22, HsMsg(1, Bytes{3, 4})), 70, 0},
      {"truncated hello", MakeRecord(22, HsMsg(1, Bytes{3, 3, 1, 2})), 50, 0},
      {"empty handshake record", MakeRecord(22, {}), 50, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    NonBlocking(fds[0]);
    SSL_CTX* ctx = ServerCtx();
    SSL* server = SSL_new(ctx);
    SSL_set_fd(server, fds[0]);
    SendAll(fds[1], c.wire);
    const int r = SSL_accept(server);
    EXPECT_EQ(r, -1);
    const auto recs = SplitRecords(RecvAll(fds[1]));
    if (c.alert >= 0) {
      EXPECT_EQ(SSL_get_error(server, r), SSL_ERROR_SSL);
      ASSERT_EQ(recs.size(), 1u);
      EXPECT_EQ(FatalAlert(recs), c.alert);
    } else {
      EXPECT_EQ(SSL_get_error(server, r), SSL_ERROR_WANT_READ);
      ASSERT_EQ(recs.size(), 3u);  // ServerHello, Certificate, ServerHelloDone
      ASSERT_EQ(recs[0].body.size(), 49u);
      EXPECT_EQ((recs[0].body[39] << 8) | recs[0].body[40], c.suite);
      EXPECT_EQ(recs[1].body[0], 11);
      EXPECT_EQ(recs[2].body, (Bytes{14, 0, 0, 0}));
    }
    SSL_free(server);
    SSL_CTX_free(ctx);
    ::close(fds[0]);
    ::close(fds[1]);
  }
}

// A running SHA-256 of handshake messages, as both ends keep it.
struct Transcript {
  Transcript() { dv_sha256_init(&ctx); }
  void Add(const Bytes& m) { dv_sha256_update(&ctx, m.data(), m.size()); }
  Bytes Finished(const Bytes& master, const char* label) const {
    struct _SHA256_CTX copy = ctx;
    Bytes seed(label, label + 15);
    seed.resize(15 + 32);
    SHA256_Final(seed.data() + 15, &copy);
    Bytes msg{20, 0, 0, 12};
    msg.resize(16);
    prf(master.data(), 48, seed.data(), static_cast<int>(seed.size()), msg.data() + 4, 12);
    return msg;
  }
  struct _SHA256_CTX ctx;
};

Bytes MasterSecret(const Bytes& pre, const Bytes& cr, const Bytes& sr) {
  Bytes seed(13);
  std::memcpy(seed.data(), "master secret", 13);
  seed.insert(seed.end(), cr.begin(), cr.end());
  seed.insert(seed.end(), sr.begin(), sr.end());
  Bytes master(48);
  prf(pre.data(), static_cast<int>(pre.size()), seed.data(), static_cast<int>(seed.size()), master.data(), 48);
  return master;
}

// The test plays the server with the fixture key: our client checks the
// server's Finished.
TEST(QlinkTlsHandshake, ClientChecksTheServersFinished) {
  for (bool spoil : {false, true}) {
    SCOPED_TRACE(spoil ? "last byte differs" : "matching");
    ScriptedServer srv(ClientCtx(Fixture("ca.pem"), "qlink.test"));
    ASSERT_EQ(srv.hello.size(), 65u);
    Transcript t;
    t.Add(Bytes(srv.hello.begin() + 5, srv.hello.end()));
    const Bytes cr(srv.hello.begin() + 11, srv.hello.begin() + 43);
    const Bytes sr(32, 0x77);
    const Bytes sh = ServerHello(0x002F), cert = CertificateMsg({CertDer("leaf.pem")}), done = HsMsg(14, {});
    for (const Bytes& m : {sh, cert, done}) t.Add(m);
    SendAll(srv.sfd, MakeRecord(22, Join({sh, cert, done})));
    ASSERT_EQ(SSL_connect(srv.client), -1);
    const auto flight = SplitRecords(RecvAll(srv.sfd));
    ASSERT_EQ(flight.size(), 3u);
    t.Add(flight[0].body);
    SSL_CTX* keys = ServerCtx();
    Bytes pre(256);
    ASSERT_EQ(RSA_decrypt(keys->key, flight[0].body.data() + 6, pre.data(), 256, 1), 48);
    pre.resize(48);
    SSL_CTX_free(keys);
    const Bytes master = MasterSecret(pre, cr, sr);
    tlstest::RecordCodec codec(0x002F, true, master, cr, sr);
    Bytes stream = MakeRecord(22, flight[2].body);
    stream[0] = 22;
    auto opened = codec.OpenAll(&stream);
    ASSERT_EQ(opened.size(), 1u);
    ASSERT_TRUE(opened[0].mac_ok);
    EXPECT_EQ(opened[0].plain, t.Finished(master, "client finished"));
    t.Add(opened[0].plain);
    Bytes fin = t.Finished(master, "server finished");
    if (spoil) fin.back() ^= 1;
    SendAll(srv.sfd, Join({MakeRecord(20, {1}), codec.Seal(22, fin)}));
    const int r = SSL_connect(srv.client);
    if (!spoil) {
      EXPECT_EQ(r, 1);
      continue;
    }
    EXPECT_EQ(r, -1);
    EXPECT_EQ(SSL_get_error(srv.client, r), SSL_ERROR_SSL);
    Bytes wire = RecvAll(srv.sfd);
    const auto alerts = codec.OpenAll(&wire);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].type, 21);
    EXPECT_EQ(alerts[0].plain, (Bytes{2, 51}));
  }
}

// The test plays the client: a key exchange whose pre-master secret names
// another version than the hello is not refused at once; the server goes on
// with a random secret and the handshake fails at the client's Finished (its
// record no longer opens: bad_record_mac).
TEST(QlinkTlsHandshake, ServerTakesARandomSecretForAWrongVersion) {
  for (uint8_t minor : {3, 1}) {
    SCOPED_TRACE(minor);
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    NonBlocking(fds[0]);
    SSL_CTX* ctx = ServerCtx();
    SSL* server = SSL_new(ctx);
    SSL_set_fd(server, fds[0]);
    Transcript t;
    Bytes body{3, 3};
    const Bytes cr(32, 0x11);
    body.insert(body.end(), cr.begin(), cr.end());
    for (uint8_t b : {0, 0, 2, 0x00, 0x2F, 1, 0}) body.push_back(b);
    const Bytes hello = HsMsg(1, body);
    t.Add(hello);
    SendAll(fds[1], MakeRecord(22, hello));
    ASSERT_EQ(SSL_accept(server), -1);
    const auto flight = SplitRecords(RecvAll(fds[1]));
    ASSERT_EQ(flight.size(), 3u);
    for (const RawRecord& r : flight) t.Add(r.body);
    const Bytes sr(flight[0].body.begin() + 6, flight[0].body.begin() + 38);
    Bytes pre{3, minor};
    for (int i = 0; i < 46; ++i) pre.push_back(static_cast<uint8_t>(i * 3 + 1));
    auto leaf = X509_new(CertDer("leaf.pem").data(), static_cast<int>(CertDer("leaf.pem").size()));
    ASSERT_NE(leaf, nullptr);
    Bytes cke{16, 0, 1, 2, 1, 0};
    cke.resize(6 + 256);
    ASSERT_EQ(RSA_encrypt(leaf->rsa, pre.data(), 48, cke.data() + 6, 0), 256);
    X509_free(leaf);
    t.Add(cke);
    const Bytes master = MasterSecret(pre, cr, sr);
    tlstest::RecordCodec codec(0x002F, false, master, cr, sr);
    SendAll(fds[1], Join({MakeRecord(22, cke), MakeRecord(20, {1}), codec.Seal(22, t.Finished(master, "client finished"))}));
    const int r = SSL_accept(server);
    Bytes wire = RecvAll(fds[1]);
    if (minor == 3) {
      EXPECT_EQ(r, 1);
      const auto recs = SplitRecords(wire);
      ASSERT_EQ(recs.size(), 2u);  // ChangeCipherSpec, Finished
      EXPECT_EQ(recs[0].type, 20);
    } else {
      EXPECT_EQ(r, -1);
      EXPECT_EQ(SSL_get_error(server, r), SSL_ERROR_SSL);
      EXPECT_EQ(FatalAlert(SplitRecords(wire)), 20);
    }
    SSL_free(server);
    SSL_CTX_free(ctx);
    ::close(fds[0]);
    ::close(fds[1]);
  }
}

// ---- The openssl tool as the peer ----------------------------------------------------

int ConnectLoopback(uint16_t port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port);
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) {
    ::close(fd);
    return -1;
  }
  NonBlocking(fd);
  return fd;
}

void WaitForSsl(SSL* ssl, int r) {
  pollfd p{SSL_get_fd(ssl), static_cast<short>(SSL_get_error(ssl, r) == SSL_ERROR_WANT_WRITE ? POLLOUT : POLLIN), 0};
  ::poll(&p, 1, 1000);
}

int Drive(SSL* ssl, bool server) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  for (;;) {
    const int r = server ? SSL_accept(ssl) : SSL_connect(ssl);
    if (r == 1) return 1;
    const int e = SSL_get_error(ssl, r);
    if ((e != SSL_ERROR_WANT_READ && e != SSL_ERROR_WANT_WRITE) || std::chrono::steady_clock::now() > deadline)
      return r;
    WaitForSsl(ssl, r);
  }
}

std::string ReadLine(SSL* ssl, std::string* pending) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (pending->find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    char buf[4096];
    const int r = SSL_read(ssl, buf, sizeof(buf));
    if (r > 0) {
      pending->append(buf, static_cast<size_t>(r));
      continue;
    }
    if (SSL_get_error(ssl, r) != SSL_ERROR_WANT_READ) break;
    WaitForSsl(ssl, r);
  }
  const size_t nl = pending->find('\n');
  if (nl == std::string::npos) return {};
  std::string line = pending->substr(0, nl + 1);
  pending->erase(0, nl + 1);
  return line;
}

bool WriteAll(SSL* ssl, const std::string& data) {
  size_t off = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (off < data.size() && std::chrono::steady_clock::now() < deadline) {
    const int r = SSL_write(ssl, data.data() + off, static_cast<int>(data.size() - off));
    if (r > 0) {
      off += static_cast<size_t>(r);
      continue;
    }
    if (SSL_get_error(ssl, r) != SSL_ERROR_WANT_WRITE) return false;
    WaitForSsl(ssl, r);
  }
  return off == data.size();
}

TEST(QlinkTlsHandshake, ClientAgainstOpensslServer) {
  struct Case {
    const char* ciphers;
    uint16_t suite;
  };
  for (const Case& c : {Case{"AES128-SHA256:AES128-SHA:@SECLEVEL=0", 0x003C}, Case{"AES128-SHA:@SECLEVEL=0", 0x002F}}) {
    SCOPED_TRACE(c.ciphers);
    std::unique_ptr<testsupport::ChildProcess> server;
    uint16_t port = 0;
    for (int attempt = 0; attempt < 5 && !server; ++attempt) {
      port = testsupport::FreePort();
      server = testsupport::ChildProcess::Spawn(
          {"openssl", "s_server", "-tls1_2", "-accept", "127.0.0.1:" + std::to_string(port), "-cert",
           Fixture("leaf.pem"), "-key", Fixture("leaf_key_pkcs1.pem"), "-cipher", c.ciphers, "-rev", "-quiet"});
      if (!server->WaitForPort(port)) {
        server->Stop();
        server.reset();
      }
    }
    ASSERT_TRUE(server);
    SSL_CTX* ctx = ClientCtx(Fixture("ca.pem"), "127.0.0.1");
    SSL* ssl = SSL_new(ctx);
    const int fd = ConnectLoopback(port);
    ASSERT_GE(fd, 0);
    SSL_set_fd(ssl, fd);
    ASSERT_EQ(Drive(ssl, false), 1) << SSL_get_error(ssl, 0);
    EXPECT_EQ(ssl->cur->suite, c.suite);
    std::string pending;
    ASSERT_TRUE(WriteAll(ssl, "hello\n"));
    EXPECT_EQ(ReadLine(ssl, &pending), "olleh\n");
    // About 100 KiB of lines.
    std::string lines;
    for (int i = 0; i < 1000; ++i) lines += std::string(99, static_cast<char>('a' + i % 26)) + std::to_string(i % 10) + "\n";
    ASSERT_TRUE(WriteAll(ssl, lines));
    for (int i = 0; i < 1000; ++i) {
      const std::string want = std::to_string(i % 10) + std::string(99, static_cast<char>('a' + i % 26)) + "\n";
      ASSERT_EQ(ReadLine(ssl, &pending), want) << i;
    }
    SSL_shutdown(ssl);
    SSL_free(ssl);
    SSL_CTX_free(ctx);
    ::close(fd);
    server->Stop();
  }
}

TEST(QlinkTlsHandshake, ServerAgainstOpensslClient) {
  uint16_t port = 0;
  const int listener = testsupport::ListenLoopback(1, port);
  auto client = testsupport::ChildProcess::Spawn({"openssl", "s_client", "-tls1_2", "-cipher",
                                                  "AES128-SHA256:@SECLEVEL=0", "-connect",
                                                  "127.0.0.1:" + std::to_string(port), "-quiet"},
                                                 "from client\n");
  pollfd p{listener, POLLIN, 0};
  ASSERT_EQ(::poll(&p, 1, 30000), 1);
  const int fd = ::accept(listener, nullptr, nullptr);
  ASSERT_GE(fd, 0);
  NonBlocking(fd);
  SSL_CTX* ctx = ServerCtx();
  SSL* ssl = SSL_new(ctx);
  SSL_set_fd(ssl, fd);
  ASSERT_EQ(Drive(ssl, true), 1) << SSL_get_error(ssl, 0);
  EXPECT_EQ(ssl->cur->suite, TLS_RSA_WITH_AES_128_CBC_SHA256);
  std::string pending;
  EXPECT_EQ(ReadLine(ssl, &pending), "from client\n");
  ASSERT_TRUE(WriteAll(ssl, "from server\n"));
  SSL_shutdown(ssl);
  ::shutdown(fd, SHUT_RDWR);
  const auto& result = client->Wait();
  EXPECT_NE(result.out.find("from server"), std::string::npos) << result.out << result.err;
  SSL_free(ssl);
  SSL_CTX_free(ctx);
  ::close(fd);
  ::close(listener);
}

}  // namespace
