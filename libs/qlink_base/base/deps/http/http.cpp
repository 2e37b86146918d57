#include "base/deps/http/http.h"

#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <http_parser.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <time.h>
#include <sched.h>
#include <unistd.h>

#include <string>

#include "base/deps/log/nub_log.h"
#include "base/deps/net/net_dalvey.h"
#include "base/deps/net/net_dns.h"

namespace ms {
namespace ehttp {

const char* const kDefaultCaFile = "/etc/ssl/certs/ca-certificates.crt";

namespace {

const size_t kBlock = 4096;
const size_t kMaxPiece = 4096;
const size_t kMaxHost = 255;
// A body of a declared length up to this size is allocated at once; a larger
// declaration is not trusted and the buffer grows as bytes arrive.
const uint64_t kMaxPrealloc = 16u << 20;
const unsigned int kNoAddress = 0xFFFFFFFFu;

const char* const kUserAgent = "User-Agent: Mozilla/5.0 (Windows NT 6.1; WOW64; rv:29.0) Gecko/20100101 Firefox/29.0";
const char* const kMethodWords[] = {"GET ", "POST ", "PUT ", "DELETE "};

// The flags and the socket number are also touched by ft_http_exit and
// ft_http_cancel_request on other threads.
bool Stopped(const ft_http_client_t* c) { return __atomic_load_n(&c->exit_flag, __ATOMIC_ACQUIRE) != 0; }
bool Cancelled(const ft_http_client_t* c) { return __atomic_load_n(&c->cancel_flag, __ATOMIC_ACQUIRE) != 0; }
void SetFd(ft_http_client_t* c, int fd) { __atomic_store_n(&c->fd, fd, __ATOMIC_RELEASE); }
void LockFd(ft_http_client_t* c) {
  while (__atomic_test_and_set(&c->fd_lock, __ATOMIC_ACQUIRE)) sched_yield();
}
void UnlockFd(ft_http_client_t* c) { __atomic_clear(&c->fd_lock, __ATOMIC_RELEASE); }

int64_t NowMs() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

bool StartsWithNoCase(const char* text, size_t len, const char* prefix) {
  const size_t n = strlen(prefix);
  return len >= n && strncasecmp(text, prefix, n) == 0;
}

char* CopyText(const char* text, size_t len) {
  char* out = static_cast<char*>(malloc(len + 1));
  if (!out) return nullptr;
  memcpy(out, text, len);
  out[len] = '\0';
  return out;
}

void FreeHeaders(ft_http_client_t* c) {
  free(c->header_field);
  free(c->header_value);
  c->header_field = nullptr;
  c->header_value = nullptr;
  c->header_field_size = c->header_value_size = 0;
  c->header_field_len = c->header_value_len = 0;
}

void FreeTls(ft_http_client_t* c) {
  if (c->ssl) {
    SSL_shutdown(c->ssl);
    SSL_free(c->ssl);
    c->ssl = nullptr;
  }
  if (c->ssl_ctx) {
    SSL_CTX_free(c->ssl_ctx);
    c->ssl_ctx = nullptr;
  }
}

void CloseSocket(ft_http_client_t* c) {
  FreeTls(c);
  LockFd(c);
  if (c->fd >= 0) close(c->fd);
  SetFd(c, -1);
  UnlockFd(c);
}

// Per-request response state; the connection and its settings stay.
void ResetResponse(ft_http_client_t* c) {
  free(c->recv_data);
  c->recv_data = nullptr;
  c->recv_cap = 0;
  free(c->location);
  c->location = nullptr;
  FreeHeaders(c);
  c->status_code = 0;
  c->parse_state = 0;
  c->error_code = 0;
  c->redirect = 0;
  c->recv_len = 0;
  c->content_length = 0;
}

// A cancel request closes the socket on the transfer's own thread.
void TakeCancel(ft_http_client_t* c) {
  if (!Cancelled(c)) return;
  __atomic_store_n(&c->cancel_flag, 0, __ATOMIC_RELEASE);
  CloseSocket(c);
}

// Waits until the socket is ready for mode (1 read, 2 write) within ms.
bool SocketSelect(ft_http_client_t* c, int mode, int ms) {
  if (ms < 1 || c->fd < 0) return false;
  struct pollfd p;
  p.fd = c->fd;
  p.events = static_cast<short>(((mode & 1) ? POLLIN : 0) | ((mode & 2) ? POLLOUT : 0) | POLLPRI);
  const int64_t start = NowMs();
  int left = ms;
  for (;;) {
    p.revents = 0;
    const int r = poll(&p, 1, left);
    if (r > 0) break;
    if (r == 0) return false;
    if (errno != EINTR) return false;
    left = ms - static_cast<int>(NowMs() - start);
    if (left < 1) return false;
  }
  if (Cancelled(c)) return false;
  int err = 0;
  socklen_t len = sizeof(err);
  if (getsockopt(c->fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0) return false;
  return err == 0;
}

// After a step returned 0 or less: 0 try again, -1 fail.
int CheckError(ft_http_client_t* c, int mode, int ret) {
  if (c->https && c->ssl) {
    const int kind = SSL_get_error(c->ssl, ret);
    if (kind == SSL_ERROR_WANT_READ) {
      if (SSL_pending(c->ssl) > 0) return 0;
      return SocketSelect(c, 1, c->timeout) ? 0 : -1;
    }
    if (kind == SSL_ERROR_WANT_WRITE) return SocketSelect(c, mode | 2, c->timeout) ? 0 : -1;
    if (kind != SSL_ERROR_SYSCALL) return -1;
  }
  if (errno == EINTR) return 0;
  if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINPROGRESS)
    return SocketSelect(c, mode, c->timeout) ? 0 : -1;
  return -1;
}

bool SslConnect(ft_http_client_t* c, const char* host) {
  c->ssl_ctx = SSL_CTX_new(SSLv23_client_method());
  if (!c->ssl_ctx) return false;
  const char* ca = (c->ca_file && *c->ca_file) ? c->ca_file : kDefaultCaFile;
  if (SSL_CTX_load_verify_locations(c->ssl_ctx, ca, nullptr) != 1) {
    NUB_LOG_ERROR << "http load ca file " << ca << " failed";
    return false;
  }
  // The server must chain to the CA file and name the URL's host.
  SSL_CTX_set_verify(c->ssl_ctx, SSL_VERIFY_PEER, nullptr);
  if (SSL_CTX_dv_set_verify_name(c->ssl_ctx, host) != 1) return false;
  c->ssl = SSL_new(c->ssl_ctx);
  if (!c->ssl || SSL_set_fd(c->ssl, c->fd) != 1) return false;
  const int64_t start = NowMs();
  for (;;) {
    if (Stopped(c) || Cancelled(c)) return false;
    const int r = SSL_connect(c->ssl);
    if (r > 0) return true;
    if (NowMs() - start >= c->timeout) return false;
    if (CheckError(c, 3, r) != 0) return false;
  }
}

int Fail(ft_http_client_t* c, int code) {
  c->error_code = static_cast<int8_t>(code);
  return code;
}

int ConnectTo(ft_http_client_t* c, const char* host, uint16_t port, int https, int timeout) {
  CloseSocket(c);
  c->timeout = timeout > 0 ? timeout : 5000;
  c->https = https ? 1 : 0;
  if (!host || strlen(host) > kMaxHost) return Fail(c, ERR_URL_INVALID);
  const unsigned int addr = net::gethostbyname(host);
  if (addr == kNoAddress) return Fail(c, ERR_DNS_FAILED);
  SetFd(c, socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (c->fd < 0) return Fail(c, ERR_SOCKET_CREATE);
  struct linger lg;
  lg.l_onoff = 1;
  lg.l_linger = 0;
  if (setsockopt(c->fd, SOL_SOCKET, SO_LINGER, &lg, sizeof(lg)) != 0) return Fail(c, ERR_SOCKET_SET_OPT);
  const int flags = fcntl(c->fd, F_GETFL, 0);
  if (flags < 0 || fcntl(c->fd, F_SETFL, flags | O_NONBLOCK) != 0) return Fail(c, ERR_SOCKET_NOBLOCKING);
  struct sockaddr_in sa;
  memset(&sa, 0, sizeof(sa));
  sa.sin_family = AF_INET;
  sa.sin_port = htons(port);
  sa.sin_addr.s_addr = addr;
  int r;
  do {
    r = connect(c->fd, reinterpret_cast<struct sockaddr*>(&sa), sizeof(sa));
  } while (r != 0 && errno == EINTR);
  if (r != 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINPROGRESS && errno != EALREADY)
    return Fail(c, ERR_SOCKET_CONNECT);
  if (!SocketSelect(c, 2, c->timeout)) return Fail(c, ERR_SOCKET_CONNECT_TIMEOUT);
  if (c->https && !SslConnect(c, host)) return Fail(c, ERR_SSL_CONNECT);
  return 0;
}

// ---- response parser callbacks ------------------------------------------------

bool Reserve(ft_http_client_t* c, uint64_t need) {
  if (need <= c->recv_cap) return true;
  uint64_t room = c->recv_cap * 2;
  if (room < need) room = need;
  char* grown = static_cast<char*>(realloc(c->recv_data, room));
  if (!grown) return false;
  memset(grown + c->recv_cap, 0, room - c->recv_cap);
  c->recv_data = grown;
  c->recv_cap = room;
  return true;
}

// Appends a piece to a header buffer with 16-bit counters; false past them.
bool AppendPiece(char** buf, uint16_t* size, uint16_t* len, const char* at, size_t n) {
  const size_t need = static_cast<size_t>(*len) + n + 1;
  if (need > 0xFFFF) return false;
  if (!*buf || need > *size) {
    size_t room = *buf ? need : (need < 128 ? 128 : need);
    char* grown = static_cast<char*>(realloc(*buf, room));
    if (!grown) return false;
    *buf = grown;
    *size = static_cast<uint16_t>(room);
  }
  memcpy(*buf + *len, at, n);
  *len = static_cast<uint16_t>(*len + n);
  (*buf)[*len] = '\0';
  return true;
}

// Acts on a complete header; returns -1 to stop the parser.
int FieldValue(ft_http_client_t* c) {
  if (c->header_value_len == 0 || !c->header_field || !c->header_value) return 0;
  const char* name = c->header_field;
  const char* value = c->header_value;
  int stop = 0;
  if (strcasecmp(name, "Location") == 0) {
    free(c->location);
    c->location = CopyText(value, c->header_value_len);
    c->redirect = 1;
    stop = -1;
  } else if (strcasecmp(name, "Content-Length") == 0) {
    c->content_length = strtoull(value, nullptr, 10);
  } else if (strcasecmp(name, "Connection") == 0 && strcasecmp(value, "close") == 0) {
    c->keepalive = 0;
  }
  c->header_field_len = c->header_value_len = 0;
  if (c->header_field) c->header_field[0] = '\0';
  if (c->header_value) c->header_value[0] = '\0';
  return stop;
}

ft_http_client_t* Of(http_parser* p) { return static_cast<ft_http_client_t*>(p->data); }

int OnStatus(http_parser* p, const char* at, size_t n) {
  if (!at || n == 0 || n > kMaxPiece) return -1;
  Of(p)->status_code = p->status_code;
  return 0;
}

int OnHeaderField(http_parser* p, const char* at, size_t n) {
  ft_http_client_t* c = Of(p);
  if (!at || n == 0 || n > kMaxPiece) return -1;
  if (c->parse_state == 2 && FieldValue(c) != 0) return -1;
  c->parse_state = 1;
  return AppendPiece(&c->header_field, &c->header_field_size, &c->header_field_len, at, n) ? 0 : -1;
}

int OnHeaderValue(http_parser* p, const char* at, size_t n) {
  ft_http_client_t* c = Of(p);
  if (!at || n == 0 || n > kMaxPiece) return -1;
  if (c->parse_state != 1 && c->parse_state != 2) return 0;
  c->parse_state = 2;
  return AppendPiece(&c->header_value, &c->header_value_size, &c->header_value_len, at, n) ? 0 : -1;
}

int OnHeadersComplete(http_parser* p) {
  ft_http_client_t* c = Of(p);
  c->status_code = p->status_code;
  const int stop = (c->parse_state == 2) ? FieldValue(c) : 0;
  FreeHeaders(c);
  c->parse_state = 3;
  // -1 stops the parser at a Location header; 0 reads the body.
  return stop == 0 ? 0 : -1;
}

int OnBody(http_parser* p, const char* at, size_t n) {
  ft_http_client_t* c = Of(p);
  if (c->download) {
    if (c->status_code < 200 || c->status_code > 299) return 0;
    if (!c->file) {
      if (!c->file_path) return -1;
      c->file = fopen(c->file_path, "wb");
      if (!c->file) return -1;
    }
    if (c->recv_cb && c->recv_cb(c, at, static_cast<int>(n), c->content_length, c->recv_cb_user) != 0) return -1;
    if (fwrite(at, 1, n, c->file) != n) return -1;
    c->recv_len += n;
    return 0;
  }
  if (!c->recv_data && c->content_length > 0 && c->content_length <= kMaxPrealloc) {
    if (!Reserve(c, c->content_length + 1)) return -1;
  }
  if (!Reserve(c, c->recv_len + n + 1)) return -1;
  memcpy(c->recv_data + c->recv_len, at, n);
  c->recv_len += n;
  return 0;
}

int OnMessageComplete(http_parser* p) {
  Of(p)->parse_state = 4;
  return 0;
}

http_parser_settings MakeSettings() {
  http_parser_settings s;
  memset(&s, 0, sizeof(s));
  s.on_status = OnStatus;
  s.on_header_field = OnHeaderField;
  s.on_header_value = OnHeaderValue;
  s.on_headers_complete = OnHeadersComplete;
  s.on_body = OnBody;
  s.on_message_complete = OnMessageComplete;
  return s;
}

const http_parser_settings kSettings = MakeSettings();

// ---- sending and receiving ----------------------------------------------------

int SendAll(ft_http_client_t* c, const std::string& text) {
  size_t sent = 0;
  while (sent < text.size()) {
    if (Stopped(c) || Cancelled(c) || c->fd < 0) return ERR_SOCKET_SEND;
    const size_t want = text.size() - sent;
    const int chunk = want > 0x40000000 ? 0x40000000 : static_cast<int>(want);
    int n;
    if (c->https && c->ssl) {
      n = SSL_write(c->ssl, text.data() + sent, chunk);
    } else {
      // MSG_NOSIGNAL: a peer that has closed must not raise SIGPIPE.
      n = static_cast<int>(send(c->fd, text.data() + sent, static_cast<size_t>(chunk), MSG_NOSIGNAL));
    }
    if (n > 0) {
      sent += static_cast<size_t>(n);
    } else if (n == 0) {
      c->keepalive = 0;
      break;
    } else if (CheckError(c, 2, n) != 0) {
      return ERR_SOCKET_SEND;
    }
  }
  return sent == text.size() ? 0 : ERR_SOCKET_SEND;
}

// One read step: >0 bytes, 0 the connection ended, -1 failed or stopped.
int ReadSome(ft_http_client_t* c, char* buf, size_t len) {
  for (;;) {
    if (Stopped(c) || Cancelled(c) || c->fd < 0) return -1;
    const int want = len > 0x40000000 ? 0x40000000 : static_cast<int>(len);
    int n;
    if (c->https && c->ssl) {
      n = SSL_read(c->ssl, buf, want);
    } else {
      n = static_cast<int>(recv(c->fd, buf, static_cast<size_t>(want), 0));
    }
    if (Cancelled(c)) return -1;
    if (n > 0) return n;
    if (n == 0) return 0;
    if (CheckError(c, 1, n) != 0) return -1;
  }
}

// Reads the rest of a body of known length straight into recv_data.
int ReadRest(ft_http_client_t* c) {
  while (c->recv_len < c->content_length) {
    uint64_t want = c->content_length - c->recv_len;
    if (want > 65536) want = 65536;
    if (!Reserve(c, c->recv_len + want + 1)) return ERR_SOCKET_RECV;
    const int n = ReadSome(c, c->recv_data + c->recv_len, static_cast<size_t>(want));
    if (n < 0) return ERR_SOCKET_RECV;
    if (n == 0) {
      c->keepalive = 0;
      // The server closed before the declared length arrived.
      return ERR_SOCKET_RECV;
    }
    c->recv_len += static_cast<uint64_t>(n);
  }
  return 0;
}

// Reads and parses one response. One-shot transfers read to the end of the
// connection; otherwise a complete message ends the response.
int ReadResponse(ft_http_client_t* c, bool oneshot) {
  http_parser parser;
  http_parser_init(&parser, HTTP_RESPONSE);
  parser.data = c;
  char block[kBlock + 1];
  for (;;) {
    if (!c->download && c->parse_state == 3 && c->recv_data && c->content_length > 0) {
      return ReadRest(c);
    }
    memset(block, 0, sizeof(block));
    // Each read goes to the parser at once, so a Location header or the end
    // of a message is seen without waiting for more bytes.
    const int n = ReadSome(c, block, kBlock);
    if (n < 0) return ERR_SOCKET_RECV;
    if (n == 0) {
      c->keepalive = 0;
      // Tell the parser the connection ended: a body delimited by the close
      // completes, anything cut short does not.
      if (c->parse_state != 4) http_parser_execute(&parser, &kSettings, nullptr, 0);
      return c->parse_state == 4 ? 0 : ERR_SOCKET_RECV;
    }
    const size_t have = static_cast<size_t>(n);
    const size_t parsed = http_parser_execute(&parser, &kSettings, block, have);
    if (c->redirect) return 0;
    if (c->parse_state == 4 && !oneshot) return 0;
    if (parsed != have) return ERR_PARSE;
  }
}

std::string UrlPart(const ft_http_req_t* r, int off, int len) {
  return std::string(r->url + off, static_cast<size_t>(len));
}

std::string RequestText(ft_http_client_t* c, int method, const ft_http_req_t* r, bool oneshot, int* err) {
  std::string t;
  t += kMethodWords[(method >= 0 && method <= 3) ? method : 0];
  t += r->path_len > 0 ? UrlPart(r, r->path_offset, r->path_len) : std::string("/");
  if (r->query_len > 0) {
    t += "?";
    t += UrlPart(r, r->query_offset, r->query_len);
  }
  t += " HTTP/1.1\r\n";
  t += "Host:" + UrlPart(r, r->host_offset, r->host_len) + "\r\n";
  if (oneshot) {
    t += "Connection: close\r\n";
    t += "Accept: */*\r\n";
    t += std::string(kUserAgent) + "\r\n";
  } else {
    t += "Accept: */*\r\n";
    t += std::string(kUserAgent) + "\r\n";
    t += c->keepalive ? "Connection: Keep-Alive\r\n" : "Connection: close\r\n";
  }
  if (r->headers && r->headers_len > 0) t.append(r->headers, static_cast<size_t>(r->headers_len));
  if (r->body && r->body_len > 0) {
    char line[64];
    const int n = snprintf(line, sizeof(line), "%s:%d\r\n", "Content-Length", r->body_len);
    if (n <= 0 || n >= static_cast<int>(sizeof(line))) {
      *err = ERR_OUT_MEMORY;
      return std::string();
    }
    t += line;
  }
  t += "\r\n";
  if (r->body && r->body_len > 0) t.append(r->body, static_cast<size_t>(r->body_len));
  *err = 0;
  return t;
}

void Terminate(ft_http_client_t* c) {
  if (c->download) {
    if (c->file) fclose(c->file);
    c->file = nullptr;
  }
  if (c->recv_data && c->recv_len > 0 && Reserve(c, c->recv_len + 1)) c->recv_data[c->recv_len] = '\0';
}

// Fresh connection, "Connection: close", follows Location headers up to
// kMaxRedirects in all (already counts those followed before).
int OneShot(ft_http_client_t* c, std::string url, int method, const char* body, int body_len, const char* headers,
            int headers_len, int already) {
  int followed = already;
  for (;;) {
    const uint16_t was_https = c->https;
    free(c->recv_data);
    c->recv_data = nullptr;
    c->recv_cap = 0;
    FreeHeaders(c);
    CloseSocket(c);
    TakeCancel(c);
    c->keepalive = 0;
    c->parse_state = 0;
    c->error_code = 0;
    c->redirect = 0;
    c->recv_len = 0;
    c->content_length = 0;
      c->method = static_cast<uint16_t>(method);
    if (c->timeout == 0) c->timeout = 15000;
    ft_http_req_t req;
    memset(&req, 0, sizeof(req));
    int rc = ft_http_parse_url(&req, url.c_str());
    if (rc != 0) return Fail(c, rc);
    if (followed > 0 && was_https && !req.https) return Fail(c, ERR_URL_INVALID_PROTO);
    if (req.host_len > static_cast<int>(kMaxHost)) return Fail(c, ERR_URL_INVALID);
    char host[256];
    memcpy(host, url.c_str() + req.host_offset, static_cast<size_t>(req.host_len));
    host[req.host_len] = '\0';
    if (Stopped(c)) return Fail(c, ERR_SOCKET_SEND);
    rc = ConnectTo(c, host, req.port, req.https, c->timeout);
    if (rc != 0) return rc;
    req.body = body;
    req.body_len = body_len;
    req.headers = headers;
    req.headers_len = headers_len;
    int err = 0;
    const std::string text = RequestText(c, method, &req, true, &err);
    if (err != 0) return Fail(c, err);
    if (SendAll(c, text) != 0) return Fail(c, ERR_SOCKET_SEND);
    rc = ReadResponse(c, true);
    if (rc != 0) {
      Terminate(c);
      return Fail(c, rc);
    }
    if (c->redirect) {
      if (++followed > kMaxRedirects) return Fail(c, ERR_TOO_MANY_REDIRECTS);
      url = c->location ? c->location : "";
      continue;
    }
    Terminate(c);
    return c->error_code;
  }
}

}  // namespace

int ft_http_init() { return SSL_library_init() < 0 ? -1 : 0; }

void ft_http_deinit() {}

ft_http_client_t* ft_http_new() {
  ft_http_client_t* c = static_cast<ft_http_client_t*>(calloc(1, sizeof(ft_http_client_t)));
  if (!c) return nullptr;
  SetFd(c, -1);
  c->timeout = 10000;
  return c;
}

void ft_http_destroy(ft_http_client_t* c) {
  if (!c) return;
  free(c->recv_data);
  FreeHeaders(c);
  free(c->location);
  free(c->file_path);
  free(c->ca_file);
  if (c->file) fclose(c->file);
  CloseSocket(c);
  free(c);
}

int ft_http_parse_url(ft_http_req_t* r, const char* url) {
  if (!r || !url) return ERR_URL_INVALID;
  struct http_parser_url u;
  http_parser_url_init(&u);
  if (http_parser_parse_url(url, strlen(url), 0, &u) != 0) return ERR_URL_INVALID;
  if (!(u.field_set & (1 << UF_HOST))) return ERR_URL_INVALID_HOST;
  r->url = url;
  r->https = 0;
  r->port = 80;
  if (u.field_set & (1 << UF_SCHEMA)) {
    const char* s = url + u.field_data[UF_SCHEMA].off;
    const size_t left = strlen(s);
    if (StartsWithNoCase(s, left, "http://")) {
      r->port = 80;
    } else if (StartsWithNoCase(s, left, "https://")) {
      r->port = 443;
      r->https = 1;
    } else {
      return ERR_URL_INVALID_PROTO;
    }
  }
  if (u.field_set & (1 << UF_PORT)) r->port = u.port;
  r->host_offset = u.field_data[UF_HOST].off;
  r->host_len = u.field_data[UF_HOST].len;
  r->path_offset = r->path_len = 0;
  r->query_offset = r->query_len = 0;
  if (u.field_set & (1 << UF_PATH)) {
    r->path_offset = u.field_data[UF_PATH].off;
    r->path_len = u.field_data[UF_PATH].len;
  }
  if (u.field_set & (1 << UF_QUERY)) {
    r->query_offset = u.field_data[UF_QUERY].off;
    r->query_len = u.field_data[UF_QUERY].len;
  }
  return 0;
}

int ft_http_connect_server(ft_http_client_t* c, const char* host, uint16_t port, int https, int timeout) {
  if (!c) return -1;
  c->error_code = 0;
  TakeCancel(c);
  return ConnectTo(c, host, port, https, timeout);
}

int ft_http_send_request(ft_http_client_t* c, int method, ft_http_req_t* r) {
  if (!c || !r) return -1;
  ResetResponse(c);
  TakeCancel(c);
  c->method = static_cast<uint16_t>(method);
  int err = 0;
  const std::string text = RequestText(c, method, r, false, &err);
  if (err != 0) return Fail(c, err);
  if (SendAll(c, text) != 0) return Fail(c, ERR_SOCKET_SEND);
  NUB_LOG_INFO << "+http send request  success. fd: " << c->fd;
  const int rc = ReadResponse(c, false);
  if (rc != 0) {
    Terminate(c);
    return Fail(c, rc);
  }
  NUB_LOG_INFO << "+http recv response success. fd: " << c->fd;
  if (c->redirect) {
    const std::string where = c->location ? c->location : "";
    return OneShot(c, where, method, r->body, r->body_len, r->headers, r->headers_len, 1);
  }
  Terminate(c);
  return c->error_code;
}

const char* ft_http_sync_request(ft_http_client_t* c, const char* url, int method, const char* body, int body_len,
                                 const char* headers, int headers_len) {
  if (!c || !url) return nullptr;
  c->download = 0;
  OneShot(c, url, method, body, body_len, headers, headers_len, 0);
  return c->recv_data;
}

int ft_http_sync_download_file(ft_http_client_t* c, const char* url, const char* file_path) {
  if (!c || !url) return -1;
  c->download = 1;
  free(c->file_path);
  c->file_path = file_path ? CopyText(file_path, strlen(file_path)) : nullptr;
  if (!c->file_path) return Fail(c, ERR_OUT_MEMORY);
  return OneShot(c, url, M_GET, nullptr, 0, nullptr, 0, 0);
}

int ft_http_sync_post_file(ft_http_client_t*, const char*, const char*) { return 0; }

int ft_http_wait_done(ft_http_client_t*) { return 0; }

const char* ft_http_get_recv_data(ft_http_client_t* c) { return c ? c->recv_data : nullptr; }

int ft_http_get_status_code(ft_http_client_t* c) { return c ? c->status_code : -1; }

int ft_http_get_error_code(ft_http_client_t* c) { return c ? c->error_code : -1; }

int ft_http_set_timeout(ft_http_client_t* c, int timeout) {
  if (!c) return -1;
  if (timeout > 0) c->timeout = timeout;
  return 0;
}

int ft_http_get_timeout(ft_http_client_t* c) { return c ? c->timeout : -1; }

int ft_http_set_keepalive(ft_http_client_t* c) {
  if (!c) return -1;
  c->keepalive = 1;
  return 0;
}

int ft_http_get_keepalive(ft_http_client_t* c) { return c ? c->keepalive : -1; }

int ft_http_set_data_recv_cb(ft_http_client_t* c, ft_http_recv_cb cb, void* user) {
  if (!c) return -1;
  c->recv_cb = cb;
  c->recv_cb_user = user;
  return 0;
}

int ft_http_set_ca_file(ft_http_client_t* c, const char* path) {
  if (!c) return -1;
  free(c->ca_file);
  c->ca_file = nullptr;
  if (path && *path) {
    c->ca_file = CopyText(path, strlen(path));
    if (!c->ca_file) return -1;
  }
  return 0;
}

int ft_http_cancel_request(ft_http_client_t* c) {
  if (!c) return -1;
  __atomic_store_n(&c->cancel_flag, 1, __ATOMIC_RELEASE);
  // Wakes a wait or read on another thread; that thread closes the socket.
  LockFd(c);
  const int fd = __atomic_load_n(&c->fd, __ATOMIC_ACQUIRE);
  if (fd >= 0) shutdown(fd, SHUT_RDWR);
  UnlockFd(c);
  return 0;
}

int ft_http_exit(ft_http_client_t* c) {
  if (!c) return -1;
  __atomic_store_n(&c->exit_flag, 1, __ATOMIC_RELEASE);
  return 0;
}

void ft_http_clear(ft_http_client_t* c) {
  if (!c) return;
  if (c->file) fclose(c->file);
  c->file = nullptr;
  free(c->file_path);
  c->file_path = nullptr;
  ResetResponse(c);
  c->download = 0;
}

}  // namespace ehttp
}  // namespace ms
