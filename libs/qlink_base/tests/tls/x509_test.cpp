// PEM files, X.509 certificates and the context's loaders, against fixtures
// minted by make_certs.sh and the openssl tool's view of them.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/deps/net/net_dalvey.h"
#include "tls_test_util.h"

namespace {

using tlstest::Bytes;
using tlstest::Fixture;

Bytes Der(const std::string& pem) { return tlstest::Openssl({"x509", "-in", Fixture(pem), "-outform", "DER"}); }

std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The Base64 body of a PEM block, on one line.
std::string Base64Body(const std::string& pem_text) {
  std::istringstream in(pem_text);
  std::string line, body;
  while (std::getline(in, line))
    if (line.rfind("-----", 0) != 0) body += line;
  return body;
}

std::string Wrap(const std::string& b64, size_t width) {
  std::string out = "-----BEGIN CERTIFICATE-----\n";
  for (size_t i = 0; i < b64.size(); i += width) out += b64.substr(i, width) + "\n";
  return out + "-----END CERTIFICATE-----\n";
}

struct X509Deleter {
  void operator()(X509* c) const { X509_free(c); }
};
using X509Ptr = std::unique_ptr<X509, X509Deleter>;

X509Ptr Parse(const Bytes& der) { return X509Ptr(X509_new(der.data(), static_cast<int>(der.size()))); }

TEST(QlinkTlsPem, LineWidthsAndMarkers) {
  const std::string b64 = Base64Body(ReadText(Fixture("leaf.pem")));
  ASSERT_GT(b64.size(), 1000u);
  const Bytes der = Der("leaf.pem");
  struct Case {
    const char* name;
    std::string text;
    bool loads;
  };
  // 1000 characters on one line: the body cut to whole groups.
  const std::string one_line = "-----BEGIN CERTIFICATE-----\n" + b64.substr(0, 1000) + "\n-----END CERTIFICATE-----\n";
  const std::string no_end = Wrap(b64, 64).substr(0, Wrap(b64, 64).rfind("-----END"));
  const Case cases[] = {
      {"63 per line", Wrap(b64, 63), false},
      {"64 per line", Wrap(b64, 64), true},
      {"76 per line", Wrap(b64, 76), true},
      {"one line of 1000", one_line, false},
      {"no end marker", no_end, false},
      {"text around the block", "subject=x\n\n" + Wrap(b64, 64) + "trailing words\n", true},
      {"bad character", Wrap("!" + b64.substr(1), 64), false},
      {"empty file", "", true},
  };
  tlstest::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.Write("case.pem", Bytes(c.text.begin(), c.text.end()));
    pem_st* pem = pem_load_types(path.c_str(), PEM_KIND_CERT);
    EXPECT_EQ(pem != nullptr, c.loads);
    if (pem && !c.text.empty()) {
      ASSERT_EQ(pem->count, 1);
      EXPECT_EQ(pem->objs[0].kind, PEM_KIND_CERT);
      EXPECT_EQ(Bytes(pem->objs[0].data, pem->objs[0].data + pem->objs[0].len), der);
      EXPECT_EQ(pem->total, der.size());
    }
    if (pem && c.text.empty()) {
      EXPECT_EQ(pem->count, 0);
    }
    pem_free(pem);
  }
  EXPECT_EQ(pem_load_types((dir.path() + "/missing.pem").c_str(), PEM_KIND_CERT), nullptr);
}

RSA_CTX* CertKey(const std::string& name, X509Ptr* keep) {
  *keep = Parse(Der(name));
  return *keep ? (*keep)->rsa : nullptr;
}

// The context's key is the private half of the certificate's public key.
void ExpectKeyMatches(const RSA_CTX* priv, const RSA_CTX* pub) {
  ASSERT_NE(priv, nullptr);
  ASSERT_NE(pub, nullptr);
  ASSERT_EQ(priv->num_octets, pub->num_octets);
  const Bytes secret(48, 0x42);
  Bytes block(static_cast<size_t>(pub->num_octets)), out(block.size());
  ASSERT_EQ(RSA_encrypt(pub, secret.data(), 48, block.data(), 0), pub->num_octets);
  ASSERT_EQ(RSA_decrypt(priv, block.data(), out.data(), static_cast<int>(out.size()), 1), 48);
  EXPECT_EQ(Bytes(out.begin(), out.begin() + 48), secret);
}

TEST(QlinkTlsPem, ContextLoaders) {
  X509Ptr leaf;
  const RSA_CTX* leaf_key = CertKey("leaf.pem", &leaf);
  struct Case {
    const char* name;
    const char* file;
    int type;
    int cert_result;  // SSL_CTX_use_certificate_file, -1 not tried
    int key_result;   // SSL_CTX_use_PrivateKey_file
  };
  const Case cases[] = {
      {"certificate and key in one file", "leaf_and_key.pem", SSL_FILETYPE_PEM, 1, 1},
      {"PKCS#1 key", "leaf_key_pkcs1.pem", SSL_FILETYPE_PEM, 1, 1},
      {"PKCS#8 key", "leaf_key_pkcs8.pem", SSL_FILETYPE_PEM, 1, 1},
      {"PKCS#8 EC key", "ec_key_pkcs8.pem", SSL_FILETYPE_PEM, 1, 0},
      {"type 2", "leaf_and_key.pem", SSL_FILETYPE_ASN1, 0, 0},
      {"missing file", "none.pem", SSL_FILETYPE_PEM, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SSL_CTX* ctx = SSL_CTX_new(TLSv1_2_server_method());
    EXPECT_EQ(SSL_CTX_use_certificate_file(ctx, Fixture(c.file).c_str(), c.type), c.cert_result);
    EXPECT_EQ(SSL_CTX_use_PrivateKey_file(ctx, Fixture(c.file).c_str(), c.type), c.key_result);
    if (c.key_result) {
      ExpectKeyMatches(ctx->key, leaf_key);
    } else {
      EXPECT_EQ(ctx->key, nullptr);
    }
    if (c.cert_result) {
      ASSERT_NE(ctx->certs, nullptr);
      const bool holds_cert = std::string(c.file).find("and_key") != std::string::npos;
      ASSERT_EQ(ctx->certs->count, holds_cert ? 1 : 0);
      if (holds_cert) {
        EXPECT_EQ(ctx->certs->objs[0].kind, PEM_KIND_CERT);
      }
    }
    SSL_CTX_free(ctx);
  }
  // A failed load keeps what the context held.
  SSL_CTX* ctx = SSL_CTX_new(TLSv1_2_server_method());
  ASSERT_EQ(SSL_CTX_use_PrivateKey_file(ctx, Fixture("leaf_key_pkcs8.pem").c_str(), SSL_FILETYPE_PEM), 1);
  ASSERT_EQ(SSL_CTX_use_certificate_chain_file(ctx, Fixture("chain.pem").c_str()), 1);
  RSA_CTX* before = ctx->key;
  EXPECT_EQ(SSL_CTX_use_PrivateKey_file(ctx, Fixture("ec_key_pkcs8.pem").c_str(), SSL_FILETYPE_PEM), 0);
  EXPECT_EQ(ctx->key, before);
  EXPECT_EQ(SSL_CTX_use_certificate_chain_file(ctx, Fixture("none.pem").c_str()), 0);
  ASSERT_EQ(ctx->certs->count, 2);
  EXPECT_EQ(Bytes(ctx->certs->objs[1].data, ctx->certs->objs[1].data + ctx->certs->objs[1].len), Der("ca.pem"));
  SSL_CTX_free(ctx);
}

const int64_t k2020 = 1577836800, k2021 = 1609459200, k2024 = 1704067200, k2100 = 4102444800;

TEST(QlinkTlsX509, Certificates) {
  struct Case {
    const char* file;
    bool accepted;
    int outer_alg;
    bool ca;
    int64_t not_before, not_after;
  };
  const Case cases[] = {
      {"leaf.pem", true, X509_SIG_SHA256_RSA, false, k2024, k2100},
      {"ca.pem", true, X509_SIG_SHA256_RSA, true, k2024, k2100},
      {"leaf_expired.pem", true, X509_SIG_SHA256_RSA, false, k2020, k2021},
      {"leaf_sha384.pem", true, 12, false, k2024, k2100},
      {"leaf_unknown_noncritical.pem", true, X509_SIG_SHA256_RSA, false, k2024, k2100},
      {"leaf_unknown_critical.pem", false, 0, false, 0, 0},
      {"leaf_ecdsa.pem", false, 0, false, 0, 0},
  };
  X509Ptr ca = Parse(Der("ca.pem"));
  ASSERT_TRUE(ca);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const Bytes der = Der(c.file);
    X509Ptr cert = Parse(der);
    ASSERT_EQ(cert != nullptr, c.accepted);
    if (!cert) continue;
    EXPECT_EQ(cert->sig_alg_outer, c.outer_alg);
    EXPECT_EQ(cert->sig_alg_inner, c.outer_alg);
    EXPECT_EQ((cert->flags & X509_FLAG_CA) != 0, c.ca);
    EXPECT_EQ((cert->flags & X509_FLAG_SELF_SIGNED) != 0, c.ca);
    EXPECT_EQ(cert->not_before, c.not_before);
    EXPECT_EQ(cert->not_after, c.not_after);
    EXPECT_EQ(cert->key_type, 1);
    ASSERT_NE(cert->rsa, nullptr);
    // The signed part's digest is what the CA signed: the tail of the
    // DigestInfo under the signature. No digest for SHA-384.
    Bytes info(256);
    ASSERT_EQ(cert->sig_len, 256u);
    const int n = RSA_decrypt(ca->rsa, cert->signature, info.data(), 256, 0);
    ASSERT_GT(n, 32);
    const Bytes digest(cert->digest, cert->digest + 32);
    if (c.outer_alg == X509_SIG_SHA256_RSA) {
      EXPECT_EQ(Bytes(info.begin() + n - 32, info.begin() + n), digest);
    } else {
      EXPECT_EQ(digest, Bytes(32, 0));
    }
    // The subject is the Name's content, as openssl prints it.
    EXPECT_NE(std::string(reinterpret_cast<const char*>(cert->subject), cert->subject_len).find(c.ca ? "Qlink Test CA"
                                                                                                      : "qlink.test"),
              std::string::npos);
  }
}

TEST(QlinkTlsX509, SubjectAltNames) {
  X509Ptr leaf = Parse(Der("leaf.pem"));
  ASSERT_TRUE(leaf);
  struct Want {
    int tag;
    Bytes data;
  };
  const Want want[] = {{2, tlstest::Bytes{'q', 'l', 'i', 'n', 'k', '.', 't', 'e', 's', 't'}}, {7, Bytes{127, 0, 0, 1}}};
  int tag = 0, len = 0;
  const uint8_t* data = nullptr;
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(X509_dv_alt_name(leaf.get(), i, &tag, &data, &len), 1);
    EXPECT_EQ(tag, want[i].tag);
    EXPECT_EQ(Bytes(data, data + len), want[i].data);
  }
  EXPECT_EQ(X509_dv_alt_name(leaf.get(), 2, &tag, &data, &len), 0);
  X509Ptr ca = Parse(Der("ca.pem"));
  EXPECT_EQ(ca->alt_len, 0u);
  EXPECT_EQ(X509_dv_alt_name(ca.get(), 0, &tag, &data, &len), 0);
}

// Every cut of a certificate is refused without reading past it (the copy is
// exactly as long as the cut), and so is a length byte that points past it.
TEST(QlinkTlsX509, TruncatedAndOverlongDer) {
  const Bytes der = Der("leaf.pem");
  for (size_t n = 0; n < der.size(); ++n) {
    Bytes cut(der.begin(), der.begin() + static_cast<long>(n));
    X509Ptr cert = Parse(cut);
    EXPECT_FALSE(cert) << n;
  }
  Bytes longer = der;
  longer[3] = static_cast<uint8_t>(longer[3] + 1);  // outer length one more than there is
  EXPECT_FALSE(Parse(longer));
  Bytes five_len{0x30, 0x85, 0, 0, 0, 1, 0};
  EXPECT_FALSE(Parse(five_len));
}

TEST(QlinkTlsX509, DerReaders) {
  struct Case {
    Bytes in;
    int result;
    uint16_t tag;
    uint32_t len;
    uint32_t pos;
  };
  const Case cases[] = {
      {{0x02, 0x01, 0x05}, 0, 0x02, 1, 2},
      {{0x30, 0x81, 0x02, 1, 2}, 0, 0x30, 2, 3},
      {{0x30, 0x82, 0x00, 0x01, 9}, 0, 0x30, 1, 4},
      {{0x30, 0x80, 0, 0}, 0, 0x30, 0, 2},  // indefinite: read as 0
      {{0x1F, 0x21, 0x01, 7}, 0, 0x1F21, 1, 3},
      {{0x1F, 0x81, 0x01, 7}, -1, 0, 0, 0},
      {{0x30, 0x85, 0, 0, 0, 0, 1}, -1, 0, 0, 0},
      {{0x30, 0x03, 1, 2}, -1, 0, 0, 0},
      {{0x30}, -1, 0, 0, 0},
      {{0x30, 0x84, 0xFF, 0xFF, 0xFF, 0xFF}, -1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(tlstest::ToHex(c.in));
    uint32_t pos = 0, len = 0;
    uint16_t tag = 0;
    ASSERT_EQ(ber_decode_tag(c.in.data(), static_cast<uint32_t>(c.in.size()), &pos, &tag, &len), c.result);
    if (c.result != 0) continue;
    EXPECT_EQ(tag, c.tag);
    EXPECT_EQ(len, c.len);
    EXPECT_EQ(pos, c.pos);
  }
  const Bytes ints{0x02, 0x02, 0x00, 0x80, 0x22, 0x01, 0x01};
  uint32_t pos = 0, dlen = 0;
  const uint8_t* data = nullptr;
  ASSERT_EQ(decode_int(ints.data(), 7, &pos, &data, &dlen), 0);
  EXPECT_EQ(dlen, 1u);
  EXPECT_EQ(data[0], 0x80);
  EXPECT_EQ(pos, 4u);
  EXPECT_EQ(decode_int(ints.data(), 7, &pos, &data, &dlen), -1);  // constructed
}

size_t CountLoaded(const SSL_CTX* ctx) {
  size_t n = 0;
  for (const X509* c = ctx->ca; c; c = c->next) ++n;
  return n;
}

TEST(QlinkTlsX509, VerifyLocations) {
  // The system bundle: the RSA-signed roots load, the ECDSA ones are skipped.
  const char* bundle = "/etc/ssl/certs/ca-certificates.crt";
  const Bytes text = tlstest::Openssl({"storeutl", "-certs", "-noout", "-text", bundle});
  std::istringstream lines(std::string(text.begin(), text.end()));
  std::string line;
  size_t rsa_signed = 0, all = 0;
  for (; std::getline(lines, line);) {
    if (line.rfind("    Signature Algorithm:", 0) != 0) continue;  // the outer one
    ++all;
    if (line.find("WithRSAEncryption") != std::string::npos) ++rsa_signed;
  }
  ASSERT_GT(all, rsa_signed);
  SSL_CTX* ctx = SSL_CTX_new(TLSv1_2_client_method());
  ASSERT_EQ(SSL_CTX_load_verify_locations(ctx, bundle, nullptr), 1);
  EXPECT_EQ(CountLoaded(ctx), rsa_signed);
  for (const X509* c = ctx->ca; c; c = c->next) EXPECT_TRUE(c->flags & X509_FLAG_SELF_SIGNED);

  // The fixture CA replaces it; a file of nothing usable keeps it.
  ASSERT_EQ(SSL_CTX_load_verify_locations(ctx, Fixture("ca.pem").c_str(), nullptr), 1);
  ASSERT_EQ(CountLoaded(ctx), 1u);
  EXPECT_TRUE(ctx->ca->flags & X509_FLAG_CA);
  EXPECT_EQ(SSL_CTX_load_verify_locations(ctx, Fixture("leaf_ecdsa.pem").c_str(), nullptr), 0);
  EXPECT_EQ(SSL_CTX_load_verify_locations(ctx, nullptr, nullptr), 0);
  EXPECT_EQ(SSL_CTX_load_verify_locations(ctx, Fixture("none.pem").c_str(), nullptr), 0);
  ASSERT_EQ(CountLoaded(ctx), 1u);
  // A chain file: searched from its last certificate to its first.
  ASSERT_EQ(SSL_CTX_load_verify_locations(ctx, Fixture("chain.pem").c_str(), nullptr), 1);
  ASSERT_EQ(CountLoaded(ctx), 2u);
  EXPECT_TRUE(ctx->ca->flags & X509_FLAG_CA);
  EXPECT_FALSE(ctx->ca->next->flags & X509_FLAG_CA);
  SSL_CTX_free(ctx);
}

}  // namespace
