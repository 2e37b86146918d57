// Arbitrary bytes as a server's reply to a request on a socketpair: the
// response reader must end in one of its codes without reading past a
// buffer. The first byte picks keep-alive.
#include <fcntl.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/deps/http/http.h"

namespace {

// A Location header would start a transfer to wherever it points: such
// inputs are skipped so that nothing leaves the socketpair.
bool NamesLocation(const uint8_t* data, size_t size) {
  static const char kWord[] = "location";
  const size_t n = sizeof(kWord) - 1;
  for (size_t i = 0; i + n <= size; ++i) {
    if (strncasecmp(reinterpret_cast<const char*>(data) + i, kWord, n) == 0) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 100000 || NamesLocation(data, size)) return 0;
  int sv[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv) != 0) return 0;
  const int room = 1 << 20;
  setsockopt(sv[1], SOL_SOCKET, SO_SNDBUF, &room, sizeof(room));
  setsockopt(sv[0], SOL_SOCKET, SO_RCVBUF, &room, sizeof(room));
  size_t off = 1;
  while (off < size) {
    const ssize_t n = send(sv[1], data + off, size - off, MSG_NOSIGNAL);
    if (n <= 0) break;
    off += static_cast<size_t>(n);
  }
  shutdown(sv[1], SHUT_WR);
  fcntl(sv[0], F_SETFL, fcntl(sv[0], F_GETFL, 0) | O_NONBLOCK);

  ms::ehttp::ft_http_client_t* c = ms::ehttp::ft_http_new();
  c->fd = sv[0];
  c->timeout = 1000;
  if (data[0] & 1) ms::ehttp::ft_http_set_keepalive(c);
  ms::ehttp::ft_http_req_t req{};
  if (ms::ehttp::ft_http_parse_url(&req, "http://127.0.0.1/fuzz") != 0) std::abort();
  const int rc = ms::ehttp::ft_http_send_request(c, ms::ehttp::M_GET, &req);
  switch (rc) {
    case 0:
    case ms::ehttp::ERR_PARSE:
    case ms::ehttp::ERR_SOCKET_SEND:
    case ms::ehttp::ERR_SOCKET_RECV:
      break;
    default:
      std::abort();
  }
  if (rc == 0 && c->recv_data && c->recv_data[c->recv_len] != '\0') std::abort();
  ms::ehttp::ft_http_destroy(c);  // closes sv[0]
  close(sv[1]);
  return 0;
}
