// An in-process OpenSSL peer under the peers' own configuration: the
// commands of the tree's peer file applied to its context, over what the
// machine's system configuration set when the context was made. Header
// only: the includer links OpenSSL.
#pragma once

#include <openssl/conf.h>
#include <openssl/ssl.h>

#include <string>

#include "testsupport/peer_tls.h"

namespace testsupport {

// Empty when every command of the file applied; else what failed.
inline std::string PinPeerTls(SSL_CTX* ctx) {
  if (!ctx) return "no context";
  CONF* conf = NCONF_new(nullptr);
  long bad_line = 0;
  std::string failure;
  if (!conf || NCONF_load(conf, PeerOpensslConf(), &bad_line) <= 0) {
    failure = std::string("cannot read ") + PeerOpensslConf() + " (line " + std::to_string(bad_line) + ")";
  }
  STACK_OF(CONF_VALUE)* values = failure.empty() ? NCONF_get_section(conf, kPeerTlsSection) : nullptr;
  if (failure.empty() && !values) failure = std::string("no section ") + kPeerTlsSection;
  SSL_CONF_CTX* commands = failure.empty() ? SSL_CONF_CTX_new() : nullptr;
  if (commands) {
    SSL_CONF_CTX_set_flags(commands, SSL_CONF_FLAG_FILE | SSL_CONF_FLAG_CLIENT | SSL_CONF_FLAG_SERVER);
    SSL_CONF_CTX_set_ssl_ctx(commands, ctx);
    for (int i = 0; i < sk_CONF_VALUE_num(values); ++i) {
      const CONF_VALUE* value = sk_CONF_VALUE_value(values, i);
      if (SSL_CONF_cmd(commands, value->name, value->value) <= 0) failure += std::string(value->name) + " refused; ";
    }
    if (!SSL_CONF_CTX_finish(commands)) failure += "finish refused";
    SSL_CONF_CTX_free(commands);
  }
  NCONF_free(conf);
  return failure;
}

}  // namespace testsupport
