// A small blocking HTTP/1.1 transfer layer: one record per connection, a
// request written in one go, the response parsed with http-parser into a
// status, a few headers and a body (in memory or in a file).
#pragma once

#include <stdint.h>
#include <stdio.h>

typedef struct ssl_st SSL;
typedef struct ssl_ctx_st SSL_CTX;

namespace ms {
namespace ehttp {

enum http_request_method { M_GET = 0, M_POST = 1, M_PUT = 2, M_DELETE = 3 };

// Results of the transfer functions (also kept in error_code).
enum {
  ERR_OK = 0,
  ERR_OUT_MEMORY = 2,         // no memory for the download path, Content-Length line, bad header text
  ERR_PARSE = 4,              // the response parser stopped before the end of a block
  ERR_URL_INVALID = 5,        // URL not parsable, or its host is 256 bytes or more
  ERR_URL_INVALID_PROTO = 6,  // scheme neither http:// nor https://, or a redirect from https to http
  ERR_URL_INVALID_HOST = 7,   // URL without host (also a relative Location)
  ERR_DNS_FAILED = 9,
  ERR_SOCKET_CREATE = 10,
  ERR_SOCKET_SET_OPT = 11,
  ERR_SOCKET_NOBLOCKING = 12,
  ERR_SOCKET_CONNECT = 13,          // connect refused at once
  ERR_SOCKET_CONNECT_TIMEOUT = 14,  // not established within the time-out, or a socket error after it
  ERR_SOCKET_SEND = 16,             // sending failed, timed out, was stopped or sent nothing
  ERR_SOCKET_RECV = 17,             // receiving failed, timed out, was stopped or the response was cut
  ERR_TOO_MANY_REDIRECTS = 18,      // too many redirects
  ERR_SSL_CONNECT = 24,             // TLS handshake or server verification failed
};

// Most Location headers followed by one transfer.
const int kMaxRedirects = 5;
// The trust store used when no CA file was set.
extern const char* const kDefaultCaFile;

struct ft_http_client_t;
typedef int (*ft_http_recv_cb)(ft_http_client_t* client, const char* data, int length, uint64_t content_length,
                               void* user);

struct ft_http_client_t {
  int fd;
  int timeout;  // ms
  uint8_t keepalive;
  SSL* ssl;
  SSL_CTX* ssl_ctx;
  uint16_t status_code;
  uint8_t parse_state;  // 0 none, 1 header name, 2 header value, 3 headers complete, 4 message complete
  int8_t error_code;
  uint8_t exit_flag;
  uint8_t download;
  uint8_t redirect;
  uint64_t recv_len;
  uint64_t content_length;
  uint16_t method;
  uint16_t https;
  uint16_t header_field_size;
  uint16_t header_value_size;
  uint16_t header_field_len;
  uint16_t header_value_len;
  char* recv_data;
  char* header_field;
  char* header_value;
  char* location;
  FILE* file;
  char* file_path;
  void* recv_cb_user;
  ft_http_recv_cb recv_cb;
  // Beside the fields above: the room of recv_data, the CA file of new TLS
  // sessions (null: kDefaultCaFile), a cancel request from another thread.
  uint64_t recv_cap;
  char* ca_file;
  uint8_t cancel_flag;
  // Held while the socket is shut down for a cancel or closed, so a cancel
  // never reaches a reused descriptor.
  uint8_t fd_lock;
};

struct ft_http_req_t {
  const char* url;
  const char* body;
  const char* headers;
  int body_len;
  int headers_len;
  int path_offset;
  int path_len;
  int host_offset;
  int host_len;
  int query_offset;
  int query_len;
  uint16_t port;
  uint16_t https;
};

int ft_http_init();
void ft_http_deinit();
ft_http_client_t* ft_http_new();
void ft_http_destroy(ft_http_client_t* client);

int ft_http_parse_url(ft_http_req_t* request, const char* url);
int ft_http_connect_server(ft_http_client_t* client, const char* host, uint16_t port, int https, int timeout);
int ft_http_send_request(ft_http_client_t* client, int method, ft_http_req_t* request);

const char* ft_http_sync_request(ft_http_client_t* client, const char* url, int method, const char* body,
                                 int body_len, const char* headers, int headers_len);
int ft_http_sync_download_file(ft_http_client_t* client, const char* url, const char* file_path);
int ft_http_sync_post_file(ft_http_client_t* client, const char* url, const char* file_path);
int ft_http_wait_done(ft_http_client_t* client);

const char* ft_http_get_recv_data(ft_http_client_t* client);
int ft_http_get_status_code(ft_http_client_t* client);
int ft_http_get_error_code(ft_http_client_t* client);
int ft_http_set_timeout(ft_http_client_t* client, int timeout);
int ft_http_get_timeout(ft_http_client_t* client);
int ft_http_set_keepalive(ft_http_client_t* client);
int ft_http_get_keepalive(ft_http_client_t* client);
int ft_http_set_data_recv_cb(ft_http_client_t* client, ft_http_recv_cb cb, void* user);
// The CA file that TLS connections made after this call trust (null or
// empty: kDefaultCaFile). 0, -1 for no client or no memory.
int ft_http_set_ca_file(ft_http_client_t* client, const char* path);

// Callable from another thread while a transfer runs: the pending wait or
// read fails with 17; the socket is closed by the transfer's thread.
int ft_http_cancel_request(ft_http_client_t* client);
int ft_http_exit(ft_http_client_t* client);
void ft_http_clear(ft_http_client_t* client);

}  // namespace ehttp
}  // namespace ms
