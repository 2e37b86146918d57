// The library's own TLS 1.2: a subset of the OpenSSL C interface under the
// same names (exported under the library's version node), RSA key exchange,
// four cipher suites, PEM and X.509 loading.
//
// Connections are not thread-safe: one thread at a time per connection and
// its context.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "base/deps/net/net_dalvey_crypto.h"
#include "base/deps/net/net_dalvey_rsa.h"

#ifdef __cplusplus
extern "C" {
#endif

// ---- PEM objects ----------------------------------------------------------

#define PEM_KIND_CERT 1
#define PEM_KIND_PKCS8_KEY 2
#define PEM_KIND_RSA_KEY 4

typedef struct pem_obj {
  uint8_t* data;  // DER bytes, owned
  uint32_t len;
  uint8_t kind;
} pem_obj;

typedef struct pem_st {
  uint32_t total;  // DER bytes of all objects kept
  uint16_t count;
  uint16_t capacity;
  pem_obj* objs;
} pem_st;

// The objects of the requested kinds (a sum of PEM_KIND_*) in file order, or
// null when the file cannot be read or is malformed.
pem_st* pem_load_types(const char* file, int kinds);
void pem_free(pem_st* pem);

// ---- X.509 certificates ---------------------------------------------------

#define X509_FLAG_SELF_SIGNED 1
#define X509_FLAG_CA 2

// Signature algorithms: the last arc of 1.2.840.113549.1.1.x.
#define X509_SIG_MD5_RSA 4
#define X509_SIG_SHA1_RSA 5
#define X509_SIG_SHA256_RSA 11

typedef struct X509_st {
  struct X509_st* next;  // owned: freeing a certificate frees the chain
  RSA_CTX* rsa;          // the public key when it is RSA
  uint8_t* issuer;       // the issuer Name's content
  uint32_t issuer_len;
  uint8_t* subject;  // the subject Name's content
  uint32_t subject_len;
  uint8_t* signature;
  uint32_t sig_len;
  uint8_t* alt_names;  // the subjectAltName GeneralNames content, or none
  uint32_t alt_len;
  uint8_t key_type;  // 1 rsaEncryption, else 0
  uint8_t sig_alg_inner;
  uint8_t sig_alg_outer;
  uint8_t flags;       // X509_FLAG_*
  uint8_t digest[32];  // of the signed part, by the outer algorithm's hash
  int64_t not_before;  // validity, seconds since the epoch (UTC)
  int64_t not_after;
} X509;

// A certificate from DER, or null.
X509* X509_new(const uint8_t* der, int len);
void X509_free(X509* cert);
// The index-th subjectAltName entry: its context tag number (2 dNSName,
// 7 iPAddress, ...) and content. Returns 1, or 0 past the last one.
int X509_dv_alt_name(const X509* cert, int index, int* tag, const uint8_t** data, int* len);

// ---- DER reading ------------------------------------------------------------

// Reads an element's identifier and length at *pos within buf[0..len); the
// element must end within buf. On success *pos is at its content. Returns 0,
// or -1 when the bytes break the DER rules.
int ber_decode_tag(const uint8_t* buf, uint32_t len, uint32_t* pos, uint16_t* tag, uint32_t* elen);
// Reads a primitive INTEGER at *pos (one leading zero byte dropped): its
// content in *data/*dlen, *pos past it. Returns 0 or -1.
int decode_int(const uint8_t* buf, uint32_t len, uint32_t* pos, const uint8_t** data, uint32_t* dlen);

// ---- Objects ------------------------------------------------------------------

typedef struct ssl_method_st {
  uint8_t role;  // 0 generic, 1 client, 2 server
} SSL_METHOD;

#define SSL_FILETYPE_PEM 1
#define SSL_FILETYPE_ASN1 2
#define SSL_CTRL_MODE 33
#define SSL_VERIFY_NONE 0
#define SSL_VERIFY_PEER 1

#define SSL_ERROR_NONE 0
#define SSL_ERROR_SSL 1
#define SSL_ERROR_WANT_READ 2
#define SSL_ERROR_WANT_WRITE 3
#define SSL_ERROR_SYSCALL 5
#define SSL_ERROR_ZERO_RETURN 6

// Handshake states.
#define TLS_ST_CREATED 0
#define TLS_ST_CLIENT_HELLO_SENT 1
#define TLS_ST_SERVER_WAIT_HELLO 2
#define TLS_ST_SERVER_HELLO_ACCEPTED 3
#define TLS_ST_SERVER_FLIGHT_SENT 4
#define TLS_ST_CLIENT_SERVER_HELLO 5
#define TLS_ST_CLIENT_CERTIFICATE 6
#define TLS_ST_CLIENT_HELLO_DONE 7
#define TLS_ST_FINISHING 8
#define TLS_ST_ESTABLISHED 9
#define TLS_ST_CLOSED 10

// Connection flags.
#define TLS_F_ROLE_FIXED 0x001
#define TLS_F_SERVER 0x002
#define TLS_F_DELIVERED 0x004
#define TLS_F_TX_ENCRYPTED 0x008
#define TLS_F_RX_ENCRYPTED 0x010
#define TLS_F_CLOSE_RECEIVED 0x020
#define TLS_F_FATAL 0x040
#define TLS_F_WRITE_PENDING 0x080
#define TLS_F_CERT_REQUESTED 0x100
#define TLS_F_APPDATA_SEEN 0x200
#define TLS_F_KEY_EXCHANGED 0x400  // server: the client's key exchange was taken
#define TLS_F_PEER_FINISHED 0x800  // the peer's Finished checked out

// Cipher suites.
#define TLS_RSA_WITH_RC4_128_MD5 0x0004
#define TLS_RSA_WITH_RC4_128_SHA 0x0005
#define TLS_RSA_WITH_AES_128_CBC_SHA 0x002F
#define TLS_RSA_WITH_AES_128_CBC_SHA256 0x003C

#define TLS_MAX_PLAINTEXT 16384

typedef struct ssl_ctx_st {
  X509* ca;       // trusted certificates, the file's last first
  pem_st* certs;  // DER certificates this side sends, in file order
  RSA_CTX* key;
  uint8_t mode;
  uint8_t verify_mode;
  uint8_t role;
  char* verify_name;
  uint16_t server_suite;  // a server's only suite when set, else 0
} SSL_CTX;

typedef struct tls_security {
  uint8_t key_block[160];  // client MAC, server MAC, client key, server key
  uint64_t client_seq;
  uint64_t server_seq;
  uint16_t suite;
  uint16_t peer_version;
  uint8_t compression;
  uint8_t chosen;  // 1 suite chosen, 2 compression chosen
  RSA_CTX* server_key;
  uint8_t master[48];
  uint8_t client_random[32];
  uint8_t server_random[32];
  void* server_cipher;
  void* client_cipher;
  struct _SHA256_CTX transcript;
} tls_security;

typedef struct ssl_st {
  SSL_CTX* ctx;  // not owned
  tls_security* cur;
  tls_security* next;
  uint8_t* rx;  // raw bytes from the socket; records decrypted in place
  uint32_t rx_len;
  uint32_t rx_cap;
  uint8_t* tx;  // protected records waiting for the socket
  uint32_t tx_len;
  uint32_t tx_cap;
  int fd;
  int error;
  uint32_t copied;    // bytes placed in the caller's buffer by this read
  uint32_t left_off;  // undelivered plaintext of the last application record
  uint32_t left_len;
  uint32_t rec_end;  // processed bytes at the front of rx (kept while a leftover is)
  uint32_t state;
  uint32_t flags;       // TLS_F_*
  uint32_t write_taken;  // what the pending write's record carries
} SSL;

const SSL_METHOD* TLSv1_2_method(void);
const SSL_METHOD* SSLv23_method(void);
const SSL_METHOD* TLSv1_2_client_method(void);
const SSL_METHOD* SSLv23_client_method(void);
const SSL_METHOD* TLSv1_2_server_method(void);
const SSL_METHOD* SSLv23_server_method(void);

int SSL_library_init(void);
SSL_CTX* SSL_CTX_new(const SSL_METHOD* method);
void SSL_CTX_free(SSL_CTX* ctx);
long SSL_CTX_ctrl(SSL_CTX* ctx, int cmd, long larg, void* parg);
int SSL_CTX_set_cipher_list(SSL_CTX* ctx, const char* list);
typedef int (*SSL_verify_cb)(int ok, void* store);
void SSL_CTX_set_verify(SSL_CTX* ctx, int mode, SSL_verify_cb callback);
int SSL_CTX_dv_set_verify_name(SSL_CTX* ctx, const char* name);
int SSL_CTX_load_verify_locations(SSL_CTX* ctx, const char* file, const char* dir);
int SSL_CTX_use_certificate_chain_file(SSL_CTX* ctx, const char* file);
int SSL_CTX_use_certificate_file(SSL_CTX* ctx, const char* file, int type);
int SSL_CTX_use_PrivateKey_file(SSL_CTX* ctx, const char* file, int type);

SSL* SSL_new(SSL_CTX* ctx);
void SSL_free(SSL* s);
int SSL_set_fd(SSL* s, int fd);
int SSL_get_fd(const SSL* s);
int SSL_set_cipher_list(SSL* s, const char* list);
// Handshake steps (client, server): 1 when established; call again after
// 0 or -1 as SSL_get_error directs.
int SSL_connect(SSL* s);
int SSL_accept(SSL* s);
int SSL_read(SSL* s, void* buf, int len);
int SSL_write(SSL* s, const void* buf, int len);
int SSL_pending(const SSL* s);
int SSL_get_error(const SSL* s, int ret);
int SSL_shutdown(SSL* s);

// ---- Record layer -------------------------------------------------------------

// MAC length of a suite, 0 for an unknown one.
int tls_suite_mac_len(uint16_t suite);
// Derives the key block from the master secret and randoms, and creates the
// cipher states for the given role. Returns 1, or 0 for an unknown suite.
int tls_generate_keys(tls_security* sec, int server_role);
// Appends one record to the send buffer; returns the count of the given bytes
// it carries, or 0 (error 5).
int tls_send(SSL* s, uint8_t type, const uint8_t* data, uint32_t len);
// Queues an alert unless the connection is fatal; level 2 marks it fatal and
// discards pending output first.
void tls_alert(SSL* s, uint8_t level, uint8_t desc);
void tls_add_handshake_to_hash(SSL* s, const uint8_t* data, uint32_t len);
// Processes the complete records at the front of the receive buffer; 1 when
// processing may go on, 0 on failure.
int tls_handle_recv(SSL* s, uint8_t* buf, uint32_t len);
tls_security* tls_security_new(void);
void tls_security_free(tls_security* sec);

// Host-name comparison, label by label from the right, ignoring case. A "*"
// matches exactly one label, only as the certificate name's whole leftmost
// label and only with at least two labels after it. Returns 1 on a match.
int dv_match_domain_name(const char* expected, const char* cert_name, int cert_len);

#ifdef __cplusplus
}
#endif
