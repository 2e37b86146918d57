// Shared between the record layer and the handshakes of the TLS library;
// not exported.
#pragma once

#include "base/deps/net/net_dalvey.h"

namespace dalvey {

// Sends the send buffer; 1, or 0 with the error set.
int do_send(SSL* s);
// One receive into the receive buffer, its records processed and the output
// flushed; 1, or 0 with the error set.
int do_recv(SSL* s, uint8_t* buf, uint32_t len);
// One handshake record's content, by role.
bool client_handshake_record(SSL* s, const uint8_t* data, uint32_t len);
bool server_handshake_record(SSL* s, const uint8_t* data, uint32_t len);
// Appends records of the given content, hashed into the transcript only when
// hash is set; the count the first record carries, or 0 (error 5).
int send_records(SSL* s, uint8_t type, const uint8_t* data, uint32_t len, bool hash);

}  // namespace dalvey
