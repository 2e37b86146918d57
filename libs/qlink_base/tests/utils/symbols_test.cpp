// The shared library's dynamic interface: what it needs and what it exports.
#include <cxxabi.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "testsupport/child_process.h"
#include "testsupport/exported_symbols.h"

namespace {

// Libraries the base library may need at load time.
const char* const kAllowedNeeded[] = {"libc.so", "libm.so", "libstdc++.so", "libgcc_s.so",
                                      "libjsoncpp.so",
                                      "libsqlcipher.so",
                                      "libhttp_parser.so",
#if defined(QLINK_BASE_SANITIZED)
                                      "libasan.so", "libubsan.so", "libtsan.so",
#endif
};

// Namespaces and C names it may export.
const char* const kNamespaces[] = {"nub::", "net::", "mo::", "sqlite::", "ms::", "qlink::", "util::", "rtmp::", "rtp::"};
const char* const kCNames[] = {"msPrint", "rtpclock", "clock2ntp", "ntp2clock"};
const char* const kCPrefixes[] = {"rtp_", "rtcp_"};
// Reachability, named as the system's classes.
const char* const kReachabilityNames[] = {"AppleReachAdapater::", "AppleReachability", "ReachabilityAdapter::",
                                          "networkStatusForFlags("};
// The TLS library's C names.
const char* const kCTlsNames[] = {"MD5Transform", "prf", "int_to_bi", "regular_multiply", "ber_decode_tag",
                                  "decode_int"};
const char* const kCTlsPrefixes[] = {"dv_",  "bi_",      "SHA1_",     "SHA256_", "RSA_", "SSL_",
                                     "SSLv23_", "TLSv1_2_", "X509_", "pem_",    "tls_"};

// Every C name of the TLS library the library exports, exactly.
const char* const kTlsExports[] = {
    "MD5Transform", "RSA_decrypt", "RSA_encrypt", "RSA_free", "RSA_priv_key_new", "RSA_private", "RSA_pub_key_new",
    "SHA1_Block", "SHA1_Final", "SHA1_Init", "SHA1_Update", "SHA256_Final", "SHA256_Transform", "SSL_CTX_ctrl",
    "SSL_CTX_dv_set_verify_name", "SSL_CTX_free", "SSL_CTX_load_verify_locations", "SSL_CTX_new",
    "SSL_CTX_set_cipher_list", "SSL_CTX_set_verify", "SSL_CTX_use_PrivateKey_file",
    "SSL_CTX_use_certificate_chain_file", "SSL_CTX_use_certificate_file", "SSL_accept", "SSL_connect", "SSL_free",
    "SSL_get_error", "SSL_get_fd", "SSL_library_init", "SSL_new", "SSL_pending", "SSL_read", "SSL_set_cipher_list",
    "SSL_set_fd", "SSL_shutdown", "SSL_write", "SSLv23_client_method", "SSLv23_method", "SSLv23_server_method",
    "TLSv1_2_client_method", "TLSv1_2_method", "TLSv1_2_server_method", "X509_dv_alt_name", "X509_free", "X509_new",
    "ber_decode_tag", "bi_add", "bi_barrett", "bi_clear_cache", "bi_clone", "bi_compare", "bi_copy", "bi_depermanent",
    "bi_divide", "bi_export", "bi_free", "bi_free_mod", "bi_import", "bi_initialize", "bi_int_multiply",
    "bi_mod_power", "bi_multiply", "bi_permanent", "bi_set_mod", "bi_subtract", "bi_terminate", "decode_int",
    "dv_aes128_cs_info", "dv_aes_convert_key", "dv_aes_decrypt", "dv_aes_decrypt_block", "dv_aes_encrypt",
    "dv_aes_encrypt_block", "dv_aes_free_ctx", "dv_aes_new_ctx", "dv_aes_set_key", "dv_aes_setup_dec",
    "dv_aes_setup_enc", "dv_get_random", "dv_hash_md5_v", "dv_hash_sha1_v", "dv_hash_sha256_v", "dv_hmac_v",
    "dv_match_domain_name", "dv_md5_final", "dv_md5_init", "dv_md5_update", "dv_rc4_crypt", "dv_rc4_cs_info",
    "dv_rc4_free_ctx", "dv_rc4_new_ctx", "dv_rc4_setup", "dv_sha256_init", "dv_sha256_update", "int_to_bi",
    "pem_free", "pem_load_types", "prf", "regular_multiply", "tls_add_handshake_to_hash", "tls_alert",
    "tls_generate_keys", "tls_handle_recv", "tls_security_free", "tls_security_new", "tls_send", "tls_suite_mac_len",
};
// Controls that exist for tests only: a test library has them, never this one.
const char* const kTestOnly[] = {"dv_set_random_source", "dv_set_verify_clock", "dv_tls_set_keys",
                                 "SSL_CTX_dv_set_server_suite"};

// Setters that only tests call: the static test-hook library defines them.
const char* const kTestSetters[] = {
    "ms::ehttp::HttpPool::setClock(",     "net::IFuture::setClock(",        "net::Hostent::setTimeSource(",
    "util::setTimeSource(",               "util::setThreadIdSource(",       "mo::probe::setNowSource(",
    "mo::probe::setQueueSources(",        "mo::probe::setTimerPeriods(",    "mo::probe::setRemoteLogObserver(",
    "net::setReachabilityFlagSourceFactory(", "net::ScriptedReachabilitySource"};

bool IsTlsCName(const std::string& name) {
  for (const char* c : kCTlsNames)
    if (name == c) return true;
  for (const char* p : kCTlsPrefixes)
    if (name.rfind(p, 0) == 0) return true;
  return false;
}

std::string RunTool(const std::vector<std::string>& argv) {
  auto child = testsupport::ChildProcess::Spawn(argv);
  const auto& result = child->Wait();
  EXPECT_TRUE(result.Ok()) << argv[0] << ": " << result.err;
  return result.out;
}

std::string Demangle(const std::string& name) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status), std::free);
  return status == 0 && out ? std::string(out.get()) : name;
}

// The entity a demangled name is about: without "vtable for " and the like.
std::string Entity(std::string name) {
  static const char* const kPrefixes[] = {"vtable for ", "typeinfo name for ", "typeinfo for ", "VTT for ",
                                          "guard variable for ", "non-virtual thunk to ", "virtual thunk to "};
  for (bool again = true; again;) {
    again = false;
    for (const char* p : kPrefixes) {
      if (name.rfind(p, 0) == 0) {
        name.erase(0, std::string(p).size());
        again = true;
      }
    }
  }
  return name;
}

bool Allowed(const std::string& mangled) {
  for (const char* c : kCNames)
    if (mangled == c) return true;
  for (const char* c : kCTlsNames)
    if (mangled == c) return true;
  for (const char* p : kCTlsPrefixes)
    if (mangled.rfind(p, 0) == 0) return true;
  for (const char* c : kCPrefixes)
    if (mangled.rfind(c, 0) == 0) return true;
  const std::string entity = Entity(Demangle(mangled));
  for (const char* ns : kNamespaces)
    if (entity.rfind(ns, 0) == 0) return true;
  for (const char* name : kReachabilityNames)
    if (entity.rfind(name, 0) == 0) return true;
  return false;
}

TEST(QlinkSymbols, NeedsOnlySystemLibraries) {
  const std::string out = RunTool({"readelf", "-d", QLINK_BASE_SO});
  const std::regex needed(R"(\(NEEDED\)\s+Shared library: \[([^\]]+)\])");
  int count = 0;
  for (std::sregex_iterator it(out.begin(), out.end(), needed), end; it != end; ++it) {
    const std::string lib = (*it)[1];
    bool ok = false;
    for (const char* allowed : kAllowedNeeded) ok = ok || lib.rfind(allowed, 0) == 0;
    EXPECT_TRUE(ok) << lib;
    ++count;
  }
  EXPECT_GT(count, 0) << out;
  EXPECT_EQ(out.find("libkvlog"), std::string::npos);
}

TEST(QlinkSymbols, ExportsOnlyItsNamespacesUnderOneVersion) {
  const std::string out = RunTool({"nm", "-D", "--defined-only", "--with-symbol-versions", QLINK_BASE_SO});
  std::istringstream lines(out);
  std::string line;
  int count = 0;
  bool has_print = false;
  bool has_uuid = false;
  while (std::getline(lines, line)) {
    if (line.empty()) continue;
    const std::string symbol = line.substr(line.rfind(' ') + 1);
    if (symbol == "QLINK_BASE_1") continue;  // the version node itself
    const size_t at = symbol.find('@');
    ASSERT_NE(at, std::string::npos) << "unversioned: " << line;
    const std::string name = symbol.substr(0, at);
    const std::string version = symbol.substr(symbol.find_first_not_of('@', at));
    EXPECT_EQ(version, "QLINK_BASE_1") << line;
    ++count;
    EXPECT_TRUE(Allowed(name)) << Demangle(name);
    has_print = has_print || name == "msPrint";
    has_uuid = has_uuid || Demangle(name) == "nub::createUuid[abi:cxx11]()";
  }
  EXPECT_GT(count, 10);
  EXPECT_TRUE(has_print);
  EXPECT_TRUE(has_uuid);
}

// The dynamic symbol table, defined and undefined names alike, holds none of
// the test-only controls; the TLS library's C names are those it always had.
TEST(QlinkSymbols, TlsExportsWithoutTestControls) {
  const std::string out = RunTool({"nm", "-D", QLINK_BASE_SO});
  std::istringstream lines(out);
  std::string line;
  std::set<std::string> all, tls;
  while (std::getline(lines, line)) {
    if (line.empty()) continue;
    const std::string symbol = line.substr(line.rfind(' ') + 1);
    const std::string name = symbol.substr(0, symbol.find('@'));
    all.insert(name);
    if (line.find(" U ") == std::string::npos && line.find(" w ") == std::string::npos && IsTlsCName(name))
      tls.insert(name);
  }
  ASSERT_GT(all.size(), 10u) << out;
  for (const char* name : kTestOnly) EXPECT_EQ(all.count(name), 0u) << name;
  const std::set<std::string> want(std::begin(kTlsExports), std::end(kTlsExports));
  for (const std::string& name : want) EXPECT_EQ(tls.count(name), 1u) << "missing: " << name;
  for (const std::string& name : tls) EXPECT_EQ(want.count(name), 1u) << "new: " << name;
}

// Nor does it hold, defined or not, the setters of its clocks and sources
// that tests use, or the tests' scripted reachability source.
TEST(QlinkSymbols, TestSettersAreNotInTheDynamicTable) {
  const auto names = testsupport::DynamicSymbolNames(QLINK_BASE_SO);
  ASSERT_GT(names.size(), 10u);
  bool has_future_now = false;
  for (const auto& name : names) {
    const std::string entity = Entity(name);
    for (const char* setter : kTestSetters) EXPECT_NE(entity.rfind(setter, 0), 0u) << name;
    has_future_now = has_future_now || entity == "net::IFuture::now()";
  }
  EXPECT_TRUE(has_future_now);
}

}  // namespace
