// The shared library's dynamic interface: what it needs and what it exports.
#include <cxxabi.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "testsupport/child_process.h"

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

}  // namespace
