// Our TLS against GnuTLS in the test process, over a socketpair: GnuTLS runs
// on a thread with a blocking socket, ours on the test thread.
#include <fcntl.h>
#include <gnutls/gnutls.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "base/deps/net/net_dalvey.h"
#include "testsupport/peer_tls.h"
#include "tls_test_util.h"

namespace gnutls_cases {

using tlstest::Fixture;

const char* const kPriority = "NORMAL:-VERS-ALL:+VERS-TLS1.2:+RSA";

// GnuTLS reads its system priority file, whose overrides apply over any
// priority string and last for the process, while it loads: before this
// binary's own start-up code. So the binary starts itself once more, with
// the peers' own file named in its environment.
__attribute__((constructor)) void StartWithPeerPriorityFile(int, char** argv, char**) {
  const char* named = std::getenv("GNUTLS_SYSTEM_PRIORITY_FILE");
  if (named && std::strcmp(named, testsupport::PeerGnutlsPriorityFile()) == 0) return;
  ::setenv("GNUTLS_SYSTEM_PRIORITY_FILE", testsupport::PeerGnutlsPriorityFile(), 1);
  ::execv("/proc/self/exe", argv);  // on failure the check in GnutlsPeer fails
}

struct GnutlsPeer {
  explicit GnutlsPeer(bool server) {
    EXPECT_STREQ(std::getenv("GNUTLS_SYSTEM_PRIORITY_FILE"), testsupport::PeerGnutlsPriorityFile());
    gnutls_global_init();
    gnutls_certificate_allocate_credentials(&cred);
    if (server) {
      EXPECT_EQ(gnutls_certificate_set_x509_key_file(cred, Fixture("chain.pem").c_str(),
                                                     Fixture("leaf_key_pkcs1.pem").c_str(), GNUTLS_X509_FMT_PEM),
                0);
    } else {
      EXPECT_EQ(gnutls_certificate_set_x509_trust_file(cred, Fixture("ca.pem").c_str(), GNUTLS_X509_FMT_PEM), 1);
    }
    gnutls_init(&session, server ? GNUTLS_SERVER : GNUTLS_CLIENT);
    EXPECT_EQ(gnutls_priority_set_direct(session, kPriority, nullptr), 0);
    gnutls_credentials_set(session, GNUTLS_CRD_CERTIFICATE, cred);
    if (!server) {
      gnutls_server_name_set(session, GNUTLS_NAME_DNS, "qlink.test", 10);
      gnutls_session_set_verify_cert(session, "qlink.test", 0);
    }
  }
  ~GnutlsPeer() {
    gnutls_deinit(session);
    gnutls_certificate_free_credentials(cred);
    gnutls_global_deinit();
  }
  gnutls_certificate_credentials_t cred{};
  gnutls_session_t session{};
};

int DriveOurs(SSL* ssl, bool server) {
  for (int i = 0; i < 100000; ++i) {
    const int r = server ? SSL_accept(ssl) : SSL_connect(ssl);
    if (r == 1) return 1;
    const int e = SSL_get_error(ssl, r);
    if (e != SSL_ERROR_WANT_READ && e != SSL_ERROR_WANT_WRITE) return r;
    pollfd p{SSL_get_fd(ssl), static_cast<short>(e == SSL_ERROR_WANT_WRITE ? POLLOUT : POLLIN), 0};
    ::poll(&p, 1, 30000);
  }
  return -1;
}

std::string ReadOurs(SSL* ssl, size_t n) {
  std::string out;
  while (out.size() < n) {
    char buf[256];
    const int r = SSL_read(ssl, buf, sizeof(buf));
    if (r > 0) {
      out.append(buf, static_cast<size_t>(r));
      continue;
    }
    if (SSL_get_error(ssl, r) != SSL_ERROR_WANT_READ) break;
    pollfd p{SSL_get_fd(ssl), POLLIN, 0};
    ::poll(&p, 1, 30000);
  }
  return out;
}

TEST(QlinkTlsGnutls, BothDirections) {
  for (bool ours_is_server : {false, true}) {
    SCOPED_TRACE(ours_is_server ? "GnuTLS client" : "GnuTLS server");
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    ::fcntl(fds[0], F_SETFL, ::fcntl(fds[0], F_GETFL) | O_NONBLOCK);
    GnutlsPeer peer(!ours_is_server);
    gnutls_transport_set_int(peer.session, fds[1]);
    std::atomic<int> peer_result{1};
    std::string peer_got;
    std::thread thread([&] {
      int r;
      do {
        r = gnutls_handshake(peer.session);
      } while (r < 0 && !gnutls_error_is_fatal(r));
      peer_result = r;
      if (r < 0) {
        ::shutdown(fds[1], SHUT_RDWR);
        return;
      }
      char buf[64];
      const ssize_t n = gnutls_record_recv(peer.session, buf, sizeof(buf));
      if (n > 0) peer_got.assign(buf, static_cast<size_t>(n));
      gnutls_record_send(peer.session, "from gnutls", 11);
    });
    SSL_CTX* ctx = SSL_CTX_new(ours_is_server ? TLSv1_2_server_method() : TLSv1_2_client_method());
    if (ours_is_server) {
      ASSERT_EQ(SSL_CTX_use_certificate_chain_file(ctx, Fixture("chain.pem").c_str()), 1);
      ASSERT_EQ(SSL_CTX_use_PrivateKey_file(ctx, Fixture("leaf_key_pkcs1.pem").c_str(), SSL_FILETYPE_PEM), 1);
    } else {
      ASSERT_EQ(SSL_CTX_load_verify_locations(ctx, Fixture("ca.pem").c_str(), nullptr), 1);
      SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER, nullptr);
      SSL_CTX_dv_set_verify_name(ctx, "qlink.test");
    }
    SSL* ssl = SSL_new(ctx);
    SSL_set_fd(ssl, fds[0]);
    const int r = DriveOurs(ssl, ours_is_server);
    EXPECT_EQ(r, 1) << SSL_get_error(ssl, r);
    if (r == 1) {
      if (!ours_is_server) {
        EXPECT_EQ(ssl->cur->suite, TLS_RSA_WITH_AES_128_CBC_SHA);
      }
      EXPECT_EQ(SSL_write(ssl, "from ours", 9), 9);
      EXPECT_EQ(ReadOurs(ssl, 11), "from gnutls");
    }
    thread.join();
    EXPECT_GE(peer_result.load(), 0) << gnutls_strerror(peer_result.load());
    EXPECT_EQ(peer_got, r == 1 ? "from ours" : "");
    SSL_free(ssl);
    SSL_CTX_free(ctx);
    ::close(fds[0]);
    ::close(fds[1]);
  }
}

}  // namespace gnutls_cases
