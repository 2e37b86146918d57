// PinPeerTls: the peers' own TLS commands applied to an in-process context,
// over whatever the machine's system configuration (or, run as tls_strict,
// a strict one) set.
#include <gtest/gtest.h>
#include <openssl/ssl.h>

#include "testsupport/peer_ssl_context.h"

namespace {

// The peers' file asks for security level 0 (SHA-1 signatures of TLS 1.2
// servers) and TLS 1.2 at least; OpenSSL's own default and every system
// policy give a higher level.
TEST(PeerTls, PinPeerTlsGivesTheContextThePeersCommands) {
  SSL_CTX* ctx = SSL_CTX_new(TLS_method());
  ASSERT_NE(ctx, nullptr);
  EXPECT_GT(SSL_CTX_get_security_level(ctx), 0) << "the system configuration already allows what the peers need";
  EXPECT_EQ(testsupport::PinPeerTls(ctx), "");
  EXPECT_EQ(SSL_CTX_get_security_level(ctx), 0);
  EXPECT_EQ(SSL_CTX_get_min_proto_version(ctx), TLS1_2_VERSION);
  EXPECT_EQ(SSL_CTX_get_max_proto_version(ctx), 0);
  SSL_CTX_free(ctx);
}

TEST(PeerTls, PinPeerTlsSaysWhatItCouldNotApply) {
  EXPECT_EQ(testsupport::PinPeerTls(nullptr), "no context");
}

}  // namespace
