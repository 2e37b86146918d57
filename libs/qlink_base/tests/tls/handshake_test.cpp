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

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "base/deps/net/net_dalvey.h"
#include "test_hooks.h"
#include "testsupport/child_process.h"
#include "testsupport/ports.h"
#include "record_peer.h"
#include "tls_test_util.h"

namespace {

using tlstest::Bytes;
using tlstest::Fixture;
using tlstest::Str;

const char* const kBundle = "/etc/ssl/certs/ca-certificates.crt";

void NonBlocking(int fd) { ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK); }

// cert: a fixture's name, or a file's absolute path.
SSL_CTX* ServerCtx(const std::string& cert = "chain.pem", const std::string& key = "leaf_key_pkcs1.pem") {
  SSL_CTX* ctx = SSL_CTX_new(TLSv1_2_server_method());
  const std::string cert_file = cert.rfind('/', 0) == 0 ? cert : Fixture(cert);
  EXPECT_EQ(SSL_CTX_use_certificate_chain_file(ctx, cert_file.c_str()), 1);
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
      {"example.com", "*.com", false}, {"com", "*.com", false},   {"a.b", "*.b", false},
      {"foo.b.c", "f*.b.c", false}, {"foo.b.c", "*o.b.c", false},  {"a.b.c", "*.*.c", false},
      {"a.b.c", "a.b*.c", false},   {"*.b.c", "*.b.c", false},     {"a.b.c.", "*.b.c.", false},
      {".b.c", "*.b.c", false},     {"a.b..c", "*.b..c", false},   {"x.a.b.c", "*.a.b.c", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(dv_match_domain_name(c.expected, c.cert, static_cast<int>(std::strlen(c.cert))), c.match ? 1 : 0)
        << c.expected << " vs " << c.cert;
}

// Two connected TCP sockets on loopback, both non-blocking.
void LoopbackPair(int* a, int* b) {
  uint16_t port = 0;
  const int listener = testsupport::ListenLoopback(1, port);
  ASSERT_GE(listener, 0);
  *a = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port);
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::connect(*a, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
  *b = ::accept(listener, nullptr, nullptr);
  ::close(listener);
  ASSERT_GE(*b, 0);
  NonBlocking(*a);
  NonBlocking(*b);
}

// Host names against certificates made for each case (the fixture key, the
// client checking the name only), our client and server over loopback.
TEST(QlinkTlsHandshake, HostNamesAgainstGeneratedCertificates) {
  struct Case {
    const char* name;
    const char* subject;
    const char* alt_names;  // empty: no subjectAltName extension
    bool match;
  };
  const Case cases[] = {
      {"qlink.test", "/CN=qlink.test", "", true},
      {"qlink.test", "/CN=qlink.test", "DNS:other.test", false},  // the commonName is not used
      {"qlink.test", "/CN=qlink.test", "IP:127.0.0.1", true},     // no dNSName: it is
      {"qlink.test", "/CN=other.test", "DNS:qlink.test", true},
      {"QLINK.test", "/CN=x", "DNS:other.test,DNS:Qlink.Test", true},
      {"a.example.com", "/CN=x", "DNS:*.example.com", true},
      {"example.com", "/CN=x", "DNS:*.example.com", false},
      {"a.b.example.com", "/CN=x", "DNS:*.example.com", false},
      {"example.com", "/CN=x", "DNS:*.com", false},
      {"example.com", "/CN=*.com", "", false},
      {"foo.example.com", "/CN=x", "DNS:f*.example.com", false},
      {"127.0.0.1", "/CN=x", "IP:127.0.0.1", true},
      {"127.0.0.1", "/CN=127.0.0.1", "", false},
      {"127.0.0.1", "/CN=x", "DNS:127.0.0.1", false},
      {"127.0.0.2", "/CN=x", "IP:127.0.0.1,DNS:127.0.0.2", false},
  };
  tlstest::TempDir dir;
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " against " + c.subject + " " + c.alt_names);
    std::vector<std::string> args{"req", "-x509", "-key", Fixture("leaf_key_pkcs1.pem"), "-sha256", "-days", "2",
                                  "-subj", c.subject};
    if (*c.alt_names) {
      args.push_back("-addext");
      args.push_back(std::string("subjectAltName=") + c.alt_names);
    }
    const auto made = tlstest::RunOpenssl(args);
    ASSERT_TRUE(made.Ok()) << made.err;
    const std::string cert = dir.Write("cert" + std::to_string(index++) + ".pem", Bytes(made.out.begin(), made.out.end()));
    SSL_CTX* cctx = ClientCtx("", c.name);
    SSL_CTX* sctx = ServerCtx(cert);
    int cfd = -1, sfd = -1;
    LoopbackPair(&cfd, &sfd);
    SSL* client = SSL_new(cctx);
    SSL* server = SSL_new(sctx);
    SSL_set_fd(client, cfd);
    SSL_set_fd(server, sfd);
    int cr = 0, sr = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
      if (cr != 1) cr = SSL_connect(client);
      if (sr != 1) sr = SSL_accept(server);
      if ((cr == 1 && sr == 1) || (cr != 1 && SSL_get_error(client, cr) != SSL_ERROR_WANT_READ)) break;
      pollfd p[2] = {{cfd, POLLIN, 0}, {sfd, POLLIN, 0}};
      ::poll(p, 2, 100);
    }
    if (c.match) {
      EXPECT_EQ(cr, 1);
      EXPECT_EQ(sr, 1);
    } else {
      EXPECT_EQ(cr, -1);
      EXPECT_EQ(SSL_get_error(client, cr), SSL_ERROR_SSL);
      EXPECT_TRUE(client->flags & TLS_F_FATAL);
      EXPECT_EQ(client->state, TLS_ST_CLIENT_SERVER_HELLO);  // refused at the certificate
      EXPECT_EQ(client->cur, nullptr);
    }
    SSL_free(client);
    SSL_free(server);
    SSL_CTX_free(cctx);
    SSL_CTX_free(sctx);
    ::close(cfd);
    ::close(sfd);
  }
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
      {"ChangeCipherSpec before the key exchange", Join({MakeRecord(22, ServerHello(0x002F)), MakeRecord(20, {1})}), 10,
       TLS_ST_CLIENT_SERVER_HELLO},
      {"application data in the clear",
       Join({MakeRecord(22, Join({ServerHello(0x002F), CertificateMsg({leaf}), done})), MakeRecord(23, {'x'})}), 10,
       TLS_ST_CLIENT_HELLO_DONE},
      {"empty application data in the clear", Join({MakeRecord(22, ServerHello(0x002F)), MakeRecord(23, {})}), 10,
       TLS_ST_CLIENT_SERVER_HELLO},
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
  enum Variant { kMatching, kSpoiled, kDataBeforeFinished, kClearDataBeforeChangeCipherSpec };
  for (Variant v : {kMatching, kSpoiled, kDataBeforeFinished, kClearDataBeforeChangeCipherSpec}) {
    const bool spoil = v == kSpoiled;
    SCOPED_TRACE(v);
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
    // Application data is taken only after the Finished: neither in the
    // clear in front of the ChangeCipherSpec nor protected before the Finished.
    const Bytes early = Str("INJECTED-BY-PATH");
    Bytes wire_in;
    if (v == kClearDataBeforeChangeCipherSpec) wire_in = MakeRecord(23, early);
    wire_in = Join({wire_in, MakeRecord(20, {1})});
    if (v == kDataBeforeFinished) wire_in = Join({wire_in, codec.Seal(23, early)});
    wire_in = Join({wire_in, codec.Seal(22, fin), codec.Seal(23, Str("reply"))});
    SendAll(srv.sfd, wire_in);
    const int r = SSL_connect(srv.client);
    char buf[64];
    if (v == kMatching) {
      EXPECT_EQ(r, 1);
      EXPECT_EQ(SSL_read(srv.client, buf, sizeof(buf)), 5);
      EXPECT_EQ(std::string(buf, 5), "reply");
      continue;
    }
    EXPECT_EQ(r, -1);
    EXPECT_EQ(SSL_get_error(srv.client, r), SSL_ERROR_SSL);
    EXPECT_EQ(srv.client->left_len, 0u);
    EXPECT_EQ(SSL_read(srv.client, buf, sizeof(buf)), -1);
    EXPECT_EQ(SSL_get_error(srv.client, -1), SSL_ERROR_SSL);
    Bytes wire = RecvAll(srv.sfd);
    const auto alerts = codec.OpenAll(&wire);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].type, 21);
    EXPECT_EQ(alerts[0].plain, (Bytes{2, static_cast<uint8_t>(spoil ? 51 : 10)}));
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

// Reads from a non-blocking socket until count whole records have come (or
// 30 s have passed); returns them.
std::vector<RawRecord> AwaitRecords(int fd, size_t count) {
  Bytes wire;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (SplitRecords(wire).size() < count && std::chrono::steady_clock::now() < deadline) {
    pollfd p{fd, POLLIN, 0};
    ::poll(&p, 1, 100);
    const Bytes got = RecvAll(fd);
    wire.insert(wire.end(), got.begin(), got.end());
  }
  return SplitRecords(wire);
}

// Steps SSL_accept while it only waits for input, up to 30 s or until the
// handshake state reaches stop_state.
int AcceptUntilDone(SSL* server, uint32_t stop_state = TLS_ST_CLOSED) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  for (;;) {
    const int r = SSL_accept(server);
    if (r == 1 || SSL_get_error(server, r) != SSL_ERROR_WANT_READ || server->state >= stop_state ||
        std::chrono::steady_clock::now() > deadline)
      return r;
    pollfd p{SSL_get_fd(server), POLLIN, 0};
    ::poll(&p, 1, 100);
  }
}

// A scripted client over loopback: a ChangeCipherSpec that comes before the
// key exchange is refused, so no keys are made from an empty master secret.
TEST(QlinkTlsHandshake, ServerRefusesChangeCipherSpecBeforeKeyExchange) {
  Bytes body{3, 3};
  body.insert(body.end(), 32, 0x11);
  for (uint8_t b : {0, 0, 2, 0x00, 0x2F, 1, 0}) body.push_back(b);
  const Bytes hello = MakeRecord(22, HsMsg(1, body));
  const Bytes ccs = MakeRecord(20, {1});
  struct Case {
    const char* name;
    Bytes with_hello;   // sent with the ClientHello
    Bytes after_flight; // sent once the server's first flight has come
    uint32_t state;
  };
  const Case cases[] = {
      {"with the hello", ccs, {}, TLS_ST_SERVER_HELLO_ACCEPTED},
      {"after the server's flight", {}, ccs, TLS_ST_SERVER_FLIGHT_SENT},
      {"Finished in the clear instead", {}, MakeRecord(22, HsMsg(20, Bytes(12, 0))), TLS_ST_SERVER_FLIGHT_SENT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int cfd = -1, sfd = -1;
    LoopbackPair(&cfd, &sfd);
    SSL_CTX* ctx = ServerCtx();
    SSL* server = SSL_new(ctx);
    SSL_set_fd(server, sfd);
    SendAll(cfd, Join({hello, c.with_hello}));
    int r = AcceptUntilDone(server, c.after_flight.empty() ? TLS_ST_CLOSED : TLS_ST_SERVER_FLIGHT_SENT);
    if (c.after_flight.empty()) {
      EXPECT_EQ(r, -1);
    } else {
      ASSERT_EQ(r, -1);
      ASSERT_EQ(SSL_get_error(server, r), SSL_ERROR_WANT_READ);
      const auto flight = AwaitRecords(cfd, 3);
      ASSERT_EQ(flight.size(), 3u);
      SendAll(cfd, c.after_flight);
      r = AcceptUntilDone(server);
      EXPECT_EQ(r, -1);
    }
    EXPECT_EQ(SSL_get_error(server, r), SSL_ERROR_SSL);
    EXPECT_EQ(server->state, c.state);
    EXPECT_EQ(server->cur, nullptr);  // no keys in use
    EXPECT_FALSE(server->flags & TLS_F_RX_ENCRYPTED);
    const std::vector<RawRecord> recs = AwaitRecords(cfd, 1);
    ASSERT_EQ(recs.size(), 1u);
    EXPECT_EQ(FatalAlert(recs), 10);
    SSL_free(server);
    SSL_CTX_free(ctx);
    ::close(cfd);
    ::close(sfd);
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

// A relay on the path between a client and a server, on loopback. From the
// server to the client it forwards whole records and puts a record of its
// own in front of the server's ChangeCipherSpec; it notes the types of the
// client's records.
class InjectingRelay {
 public:
  InjectingRelay(uint16_t server_port, Bytes inject) : server_port_(server_port), inject_(std::move(inject)) {
    listener_ = testsupport::ListenLoopback(1, port_);
    EXPECT_GE(listener_, 0);
    thread_ = std::thread([this] { Run(); });
  }
  ~InjectingRelay() {
    stop_ = true;
    thread_.join();
    ::close(listener_);
  }
  uint16_t port() const { return port_; }
  bool injected() const { return injected_; }
  // Whether the client has sent a record of this type.
  bool ClientSent(uint8_t type) const { return (client_types_.load() >> type) & 1; }

 private:
  void Run() {
    int client = -1;
    while (!stop_ && client < 0) {
      pollfd p{listener_, POLLIN, 0};
      if (::poll(&p, 1, 50) == 1) client = ::accept(listener_, nullptr, nullptr);
    }
    if (client < 0) return;
    const int server = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(server_port_);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(server, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) stop_ = true;
    Bytes from_server, from_client;
    while (!stop_) {
      pollfd p[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
      if (::poll(p, 2, 50) <= 0) continue;
      uint8_t buf[65536];
      if (p[0].revents) {
        const ssize_t n = ::recv(client, buf, sizeof(buf), 0);
        if (n <= 0) break;
        from_client.insert(from_client.end(), buf, buf + n);
        for (const RawRecord& r : SplitRecords(from_client)) client_types_ |= 1u << (r.type & 31);
        Forward(server, buf, static_cast<size_t>(n));
      }
      if (p[1].revents) {
        const ssize_t n = ::recv(server, buf, sizeof(buf), 0);
        if (n <= 0) break;
        from_server.insert(from_server.end(), buf, buf + n);
        // Whole records only, so the record of ours goes between two.
        size_t pos = 0;
        while (from_server.size() - pos >= 5) {
          const size_t len = 5 + ((static_cast<size_t>(from_server[pos + 3]) << 8) | from_server[pos + 4]);
          if (from_server.size() - pos < len) break;
          if (from_server[pos] == 20 && !injected_ && !inject_.empty()) {
            injected_ = true;  // before the client can see it
            Forward(client, inject_.data(), inject_.size());
          }
          Forward(client, from_server.data() + pos, len);
          pos += len;
        }
        from_server.erase(from_server.begin(), from_server.begin() + static_cast<long>(pos));
      }
    }
    ::close(server);
    ::close(client);
  }
  static void Forward(int fd, const uint8_t* data, size_t n) {
    while (n > 0) {
      const ssize_t sent = ::send(fd, data, n, MSG_NOSIGNAL);
      if (sent <= 0) return;
      data += sent;
      n -= static_cast<size_t>(sent);
    }
  }

  uint16_t server_port_;
  Bytes inject_;
  int listener_ = -1;
  uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<bool> injected_{false};
  std::atomic<uint32_t> client_types_{0};
  std::thread thread_;
};

// openssl s_server behind a relay that puts a plaintext application-data
// record in front of the server's ChangeCipherSpec: our client, checking the
// certificate and the name, refuses it with a fatal alert and never hands it
// to SSL_read. Without the record the same path works.
TEST(QlinkTlsHandshake, ClientRefusesDataInjectedBeforeTheChangeCipherSpec) {
  for (bool inject : {false, true}) {
    SCOPED_TRACE(inject ? "injected" : "relayed as sent");
    std::unique_ptr<testsupport::ChildProcess> server;
    uint16_t port = 0;
    for (int attempt = 0; attempt < 5 && !server; ++attempt) {
      port = testsupport::FreePort();
      server = testsupport::ChildProcess::Spawn(
          {"openssl", "s_server", "-tls1_2", "-accept", "127.0.0.1:" + std::to_string(port), "-cert",
           Fixture("leaf.pem"), "-key", Fixture("leaf_key_pkcs1.pem"), "-cipher",
           "AES128-SHA256:@SECLEVEL=0", "-rev", "-quiet"});
      if (!server->WaitForPort(port)) {
        server->Stop();
        server.reset();
      }
    }
    ASSERT_TRUE(server);
    InjectingRelay relay(port, inject ? MakeRecord(23, Str("INJECTED-BY-PATH")) : Bytes{});
    SSL_CTX* ctx = ClientCtx(Fixture("ca.pem"), "qlink.test");
    SSL* ssl = SSL_new(ctx);
    const int fd = ConnectLoopback(relay.port());
    ASSERT_GE(fd, 0);
    SSL_set_fd(ssl, fd);
    const int r = Drive(ssl, false);
    std::string pending;
    if (!inject) {
      ASSERT_EQ(r, 1) << SSL_get_error(ssl, r);
      ASSERT_TRUE(WriteAll(ssl, "hello\n"));
      EXPECT_EQ(ReadLine(ssl, &pending), "olleh\n");
    } else {
      EXPECT_EQ(r, -1);
      EXPECT_EQ(SSL_get_error(ssl, r), SSL_ERROR_SSL);
      EXPECT_TRUE(relay.injected());
      EXPECT_TRUE(ssl->flags & TLS_F_FATAL);
      EXPECT_EQ(ssl->left_len, 0u);
      EXPECT_EQ(ssl->rx_len, 0u);
      char buf[64];
      EXPECT_EQ(SSL_read(ssl, buf, sizeof(buf)), -1);
      EXPECT_EQ(SSL_get_error(ssl, -1), SSL_ERROR_SSL);
      // The alert (encrypted: the client had sent its ChangeCipherSpec) went
      // out to the server.
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
      while (!relay.ClientSent(21) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      EXPECT_TRUE(relay.ClientSent(21));
      EXPECT_FALSE(relay.ClientSent(23));
    }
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
