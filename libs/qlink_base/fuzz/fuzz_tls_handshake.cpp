// Arbitrary bytes as the peer's records during a handshake: to our client
// after its hello (fixture CA, verification on), or to our server (fixture
// certificate and key) from the start. The steps never crash, never read past
// the records, and leave the buffers consistent.
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/deps/net/net_dalvey.h"

namespace {

const std::string kFixtures = QLINK_TLS_FIXTURES;

SSL_CTX* MakeContext() {
#ifdef FUZZ_TLS_SERVER
  SSL_CTX* ctx = SSL_CTX_new(TLSv1_2_server_method());
  if (SSL_CTX_use_certificate_chain_file(ctx, (kFixtures + "/chain.pem").c_str()) != 1 ||
      SSL_CTX_use_PrivateKey_file(ctx, (kFixtures + "/leaf_key_pkcs1.pem").c_str(), SSL_FILETYPE_PEM) != 1)
    std::abort();
#else
  SSL_CTX* ctx = SSL_CTX_new(TLSv1_2_client_method());
  if (SSL_CTX_load_verify_locations(ctx, (kFixtures + "/ca.pem").c_str(), nullptr) != 1) std::abort();
  SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER, nullptr);
  SSL_CTX_dv_set_verify_name(ctx, "qlink.test");
#endif
  return ctx;
}

void Check(const SSL* s) {
  if (s->rx_len > s->rx_cap || s->tx_len > s->tx_cap) std::abort();
  if (s->left_len && s->left_off + s->left_len > s->rx_len) std::abort();
}

void Drain(int fd) {
  char buf[65536];
  while (recv(fd, buf, sizeof(buf), MSG_DONTWAIT) > 0) {
  }
}

int Step(SSL* s) {
#ifdef FUZZ_TLS_SERVER
  return SSL_accept(s);
#else
  return SSL_connect(s);
#endif
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 60000) return 0;
  static SSL_CTX* ctx = MakeContext();
  int fds[2];
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0) return 0;
  int big = 1 << 18;
  setsockopt(fds[1], SOL_SOCKET, SO_SNDBUF, &big, sizeof(big));
  setsockopt(fds[0], SOL_SOCKET, SO_RCVBUF, &big, sizeof(big));
  fcntl(fds[0], F_SETFL, O_NONBLOCK);
  fcntl(fds[1], F_SETFL, O_NONBLOCK);
  SSL* s = SSL_new(ctx);
  SSL_set_fd(s, fds[0]);
  Step(s);  // the client's hello goes out; the server waits
  Drain(fds[1]);
  size_t off = 0;
  while (off < size) {
    const ssize_t n = send(fds[1], data + off, size - off, MSG_NOSIGNAL);
    if (n <= 0) break;
    off += static_cast<size_t>(n);
  }
  for (int i = 0; i < 8; ++i) {
    const int r = Step(s);
    Check(s);
    Drain(fds[1]);
    if (r == 1 || SSL_get_error(s, r) != SSL_ERROR_WANT_READ) break;
  }
  uint8_t buf[256];
  SSL_read(s, buf, sizeof(buf));
  Check(s);
  SSL_free(s);
  close(fds[0]);
  close(fds[1]);
  return 0;
}
