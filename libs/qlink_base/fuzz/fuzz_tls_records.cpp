// Arbitrary bytes as what the peer sends to an established connection with
// fixed keys. The first byte picks the role (bit 0) and the suite (bits 1-2).
// Reads, a write and a shutdown never crash and keep the buffers consistent.
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "base/deps/net/net_dalvey.h"
#include "test_hooks.h"

namespace {

void Check(const SSL* s) {
  if (s->rx_len > s->rx_cap || s->tx_len > s->tx_cap) std::abort();
  if (s->left_len && s->left_off + s->left_len > s->rx_len) std::abort();
  if (s->rec_end > s->rx_len) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 60000) return 0;
  static const uint16_t kSuites[] = {TLS_RSA_WITH_RC4_128_MD5, TLS_RSA_WITH_RC4_128_SHA, TLS_RSA_WITH_AES_128_CBC_SHA,
                                     TLS_RSA_WITH_AES_128_CBC_SHA256};
  int fds[2];
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0) return 0;
  int big = 1 << 18;
  setsockopt(fds[1], SOL_SOCKET, SO_SNDBUF, &big, sizeof(big));
  setsockopt(fds[0], SOL_SOCKET, SO_RCVBUF, &big, sizeof(big));
  fcntl(fds[0], F_SETFL, O_NONBLOCK);
  fcntl(fds[1], F_SETFL, O_NONBLOCK);
  uint8_t master[48], cr[32], sr[32];
  std::memset(master, 0x4D, sizeof(master));
  std::memset(cr, 0xC1, sizeof(cr));
  std::memset(sr, 0x5E, sizeof(sr));
  SSL_CTX* ctx = SSL_CTX_new(TLSv1_2_method());
  SSL* s = SSL_new(ctx);
  SSL_set_fd(s, fds[0]);
  if (dv_tls_set_keys(s, data[0] & 1, kSuites[(data[0] >> 1) & 3], master, cr, sr) != 1) std::abort();
  size_t off = 1;
  while (off < size) {
    const ssize_t n = send(fds[1], data + off, size - off, MSG_NOSIGNAL);
    if (n <= 0) break;
    off += static_cast<size_t>(n);
  }
  uint8_t buf[1000];
  for (int i = 0; i < 200; ++i) {
    const int r = SSL_read(s, buf, (i % 3 == 0) ? 7 : static_cast<int>(sizeof(buf)));
    Check(s);
    if (r > static_cast<int>(sizeof(buf))) std::abort();
    if (r <= 0) break;
  }
  SSL_write(s, "x", 1);
  Check(s);
  SSL_shutdown(s);
  Check(s);
  SSL_free(s);
  SSL_CTX_free(ctx);
  close(fds[0]);
  close(fds[1]);
  return 0;
}
