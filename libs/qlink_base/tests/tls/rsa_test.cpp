// RSA with PKCS#1 v1.5 padding against the openssl tool, the padding checks
// of decryption and bad key material.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/deps/net/net_dalvey_crypto.h"
#include "test_hooks.h"
#include "base/deps/net/net_dalvey_rsa.h"
#include "tls_test_util.h"

namespace tls_rsa_test {

using tlstest::Bytes;
using tlstest::FromHex;
using tlstest::ToHex;

int Len(const Bytes& b) { return static_cast<int>(b.size()); }

// A private key from a component fixture; null on failure.
RSA_CTX* LoadKey(const std::string& name) {
  auto k = tlstest::ReadKey(name);
  RSA_CTX* ctx = nullptr;
  const int rc = RSA_priv_key_new(&ctx, k["n"].data(), Len(k["n"]), k["e"].data(), Len(k["e"]), k["d"].data(),
                                  Len(k["d"]), k["p"].data(), Len(k["p"]), k["q"].data(), Len(k["q"]), k["dP"].data(),
                                  Len(k["dP"]), k["dQ"].data(), Len(k["dQ"]), k["qInv"].data(), Len(k["qInv"]));
  EXPECT_EQ(rc, 0) << name;
  return ctx;
}

// The DER prefix of a SHA-256 DigestInfo (RFC 8017 section 9.2).
const char kSha256DigestInfo[] = "3031300d060960864801650304020105000420";

Bytes Sha256(const Bytes& data) {
  const uint8_t* ptrs[1] = {data.data()};
  const size_t lens[1] = {data.size()};
  Bytes out(32);
  dv_hash_sha256_v(1, ptrs, lens, out.data());
  return out;
}

class RsaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    key_ = LoadKey("rsa2048.txt");
    ASSERT_NE(key_, nullptr);
    pem_ = tlstest::Fixture("rsa2048.pem");
  }
  void TearDown() override { RSA_free(key_); }

  // x^exp mod n with the library's own arithmetic, for crafted blocks.
  Bytes Raw(const Bytes& block, const char* exp_name) {
    auto k = tlstest::ReadKey("rsa2048.txt");
    BI_CTX* ctx = bi_initialize();
    bi_set_mod(ctx, bi_import(ctx, k["n"].data(), Len(k["n"])), BIGINT_M_OFFSET);
    ctx->mod_offset = BIGINT_M_OFFSET;
    bigint* r = bi_mod_power(ctx, bi_import(ctx, block.data(), Len(block)),
                             bi_import(ctx, k[exp_name].data(), Len(k[exp_name])));
    Bytes out(256);
    bi_export(ctx, r, out.data(), 256);
    bi_free_mod(ctx, BIGINT_M_OFFSET);
    bi_terminate(ctx);
    return out;
  }

  RSA_CTX* key_ = nullptr;
  std::string pem_;
};

TEST_F(RsaTest, EncryptedPreMasterSecretOpensWithOpenssl) {
  EXPECT_EQ(key_->num_octets, 256);
  std::mt19937 rng(8017);
  tlstest::TempDir dir;
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    const Bytes secret = tlstest::RandomBytes(rng, 48);
    Bytes cipher(256 + 4, 0xee);
    ASSERT_EQ(RSA_encrypt(key_, secret.data(), 48, cipher.data(), 0), 256);
    EXPECT_EQ(Bytes(cipher.begin() + 256, cipher.end()), Bytes(4, 0xee));
    cipher.resize(256);
    const std::string file = dir.Write("cipher" + std::to_string(round), cipher);

    // The block itself: 00 02, non-zero padding, 00, the secret.
    const Bytes block =
        tlstest::Openssl({"pkeyutl", "-decrypt", "-inkey", pem_, "-in", file, "-pkeyopt", "rsa_padding_mode:none"});
    ASSERT_EQ(block.size(), 256u);
    EXPECT_EQ(block[0], 0);
    EXPECT_EQ(block[1], 2);
    for (size_t i = 2; i < 256 - 49; ++i) EXPECT_NE(block[i], 0) << i;
    EXPECT_EQ(block[256 - 49], 0);
    EXPECT_EQ(Bytes(block.end() - 48, block.end()), secret);

    EXPECT_EQ(tlstest::Openssl({"pkeyutl", "-decrypt", "-inkey", pem_, "-in", file}), secret);

    // And our own private path.
    Bytes plain(256, 0xcc);
    EXPECT_EQ(RSA_decrypt(key_, cipher.data(), plain.data(), 256, 1), 48);
    EXPECT_EQ(Bytes(plain.begin(), plain.begin() + 48), secret);
    EXPECT_EQ(Bytes(plain.begin() + 48, plain.end()), Bytes(208, 0));
  }
}

TEST_F(RsaTest, OpensslCiphertextDecryptsThroughTheCrt) {
  std::mt19937 rng(3447);
  tlstest::TempDir dir;
  for (size_t len : {48u, 1u, 245u}) {
    SCOPED_TRACE(len);
    const Bytes secret = tlstest::RandomBytes(rng, len);
    const std::string file = dir.Write("plain" + std::to_string(len), secret);
    const Bytes cipher = tlstest::Openssl({"pkeyutl", "-encrypt", "-inkey", pem_, "-in", file});
    ASSERT_EQ(cipher.size(), 256u);
    Bytes plain(256);
    ASSERT_EQ(RSA_decrypt(key_, cipher.data(), plain.data(), 256, 1), static_cast<int>(len));
    EXPECT_EQ(Bytes(plain.begin(), plain.begin() + static_cast<long>(len)), secret);
  }
}

TEST_F(RsaTest, DigestInfoSignatureVerifiesWithOpenssl) {
  tlstest::TempDir dir;
  const Bytes message{'h', 'a', 'n', 'd', 's', 'h', 'a', 'k', 'e'};
  const Bytes digest = Sha256(message);
  Bytes info = FromHex(kSha256DigestInfo);
  info.insert(info.end(), digest.begin(), digest.end());
  ASSERT_EQ(info.size(), 51u);

  Bytes sig(256);
  ASSERT_EQ(RSA_encrypt(key_, info.data(), 51, sig.data(), 1), 256);
  const std::string digest_file = dir.Write("digest", digest);
  const std::string sig_file = dir.Write("sig", sig);
  const auto verified = tlstest::RunOpenssl(
      {"pkeyutl", "-verify", "-inkey", pem_, "-in", digest_file, "-sigfile", sig_file, "-pkeyopt", "digest:sha256"});
  EXPECT_TRUE(verified.Ok()) << verified.err;
  EXPECT_NE(verified.out.find("Signature Verified Successfully"), std::string::npos) << verified.out;
  // Type-1 padding is deterministic: openssl's signature is the same bytes.
  EXPECT_EQ(
      ToHex(tlstest::Openssl({"pkeyutl", "-sign", "-inkey", pem_, "-in", digest_file, "-pkeyopt", "digest:sha256"})),
      ToHex(sig));

  // The public path takes the signature back to the DigestInfo.
  Bytes back(256);
  ASSERT_EQ(RSA_decrypt(key_, sig.data(), back.data(), 256, 0), 51);
  EXPECT_EQ(Bytes(back.begin(), back.begin() + 51), info);
}

struct PaddingCase {
  const char* what;
  Bytes head;  // block bytes from index 0; the rest up to 256 is data
  int is_decryption;
  int expected;  // data length, or -1
};

Bytes Block(const Bytes& head) {
  Bytes block(256, 0x41);
  std::copy(head.begin(), head.end(), block.begin());
  return block;
}

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

TEST_F(RsaTest, PaddingChecks) {
  const Bytes ff8(8, 0xff);
  const Bytes nz7(7, 0x17);
  const Bytes nz8(8, 0x17);
  const PaddingCase cases[] = {
      {"type 1 whose FF run ends in 01", Cat({{0x00, 0x01}, ff8, {0x01}}), 0, -1},
      {"type 2 with seven padding bytes", Cat({{0x00, 0x02}, nz7, {0x00}}), 1, -1},
      {"type 1 with eight FF then 00", Cat({{0x00, 0x01}, ff8, {0x00}}), 0, 256 - 11},
      {"type 2 with eight padding bytes", Cat({{0x00, 0x02}, nz8, {0x00}}), 1, 256 - 11},
      {"type 1 block on the private path", Cat({{0x00, 0x01}, ff8, {0x00}}), 1, -1},
      {"type 2 block on the public path", Cat({{0x00, 0x02}, nz8, {0x00}}), 0, -1},
      {"first byte not zero", Cat({{0x01, 0x02}, nz8, {0x00}}), 1, -1},
      {"type 2 without a separator", Cat({{0x00, 0x02}, Bytes(254, 0x17)}), 1, -1},
      {"type 2 with the separator last (no data)", Cat({{0x00, 0x02}, Bytes(253, 0x17), {0x00}}), 1, -1},
      {"type 1 with seven FF", Cat({{0x00, 0x01}, Bytes(7, 0xff), {0x00}}), 0, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Bytes block = Block(c.head);
    // The input whose private (or public) operation gives the block.
    const Bytes input = Raw(block, c.is_decryption ? "e" : "d");
    Bytes out(256, 0xcc);
    EXPECT_EQ(RSA_decrypt(key_, input.data(), out.data(), 256, c.is_decryption), c.expected);
    if (c.expected < 0) {
      // A refused block leaves nothing of itself in the output.
      EXPECT_EQ(out, Bytes(256, 0));
    } else {
      EXPECT_EQ(Bytes(out.begin(), out.begin() + c.expected), Bytes(block.end() - c.expected, block.end()));
    }
  }
}

TEST_F(RsaTest, DecryptRefusesSmallOutputAndInputAboveTheModulus) {
  Bytes cipher(256);
  const Bytes secret(48, 9);
  ASSERT_EQ(RSA_encrypt(key_, secret.data(), 48, cipher.data(), 0), 256);
  Bytes out(255, 0xcc);
  EXPECT_EQ(RSA_decrypt(key_, cipher.data(), out.data(), 255, 1), -1);
  EXPECT_EQ(out, Bytes(255, 0xcc));

  Bytes big(256, 0xff);
  Bytes out2(256);
  EXPECT_EQ(RSA_decrypt(key_, big.data(), out2.data(), 256, 1), -1);
  EXPECT_EQ(RSA_decrypt(key_, big.data(), out2.data(), 256, 0), -1);
  // The modulus itself is not a ciphertext either.
  auto k = tlstest::ReadKey("rsa2048.txt");
  EXPECT_EQ(RSA_decrypt(key_, k["n"].data(), out2.data(), 256, 1), -1);
}

TEST_F(RsaTest, EncryptRefusesDataWithoutRoomForPadding) {
  Bytes out(256);
  const Bytes data(246, 1);
  EXPECT_EQ(RSA_encrypt(key_, data.data(), 246, out.data(), 0), -1);
  EXPECT_EQ(RSA_encrypt(key_, data.data(), 245, out.data(), 0), 256);
  EXPECT_EQ(RSA_encrypt(key_, data.data(), 246, out.data(), 1), -1);
}

int FailingSource(uint8_t*, size_t) { return 0; }

TEST_F(RsaTest, FailedRandomDrawFailsEncryption) {
  const Bytes secret(48, 3);
  Bytes out(256, 0xcc);
  dv_set_random_source(FailingSource);
  const int rc = RSA_encrypt(key_, secret.data(), 48, out.data(), 0);
  dv_set_random_source(nullptr);
  EXPECT_EQ(rc, -1);
  EXPECT_EQ(out, Bytes(256, 0xcc));
  // Signing draws nothing and still works.
  dv_set_random_source(FailingSource);
  const int signed_rc = RSA_encrypt(key_, secret.data(), 48, out.data(), 1);
  dv_set_random_source(nullptr);
  EXPECT_EQ(signed_rc, 256);
}

TEST_F(RsaTest, OperationsLeaveNoNumberInUse) {
  const int in_use = key_->bi_ctx->active_count;
  Bytes cipher(256), plain(256);
  const Bytes secret(48, 5);
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(RSA_encrypt(key_, secret.data(), 48, cipher.data(), 0), 256);
    ASSERT_EQ(RSA_decrypt(key_, cipher.data(), plain.data(), 256, 1), 48);
    ASSERT_EQ(RSA_encrypt(key_, secret.data(), 48, cipher.data(), 1), 256);
    ASSERT_EQ(RSA_decrypt(key_, cipher.data(), plain.data(), 256, 0), 48);
  }
  EXPECT_EQ(key_->bi_ctx->active_count, in_use);
  // Encryption releases what it recycled.
  ASSERT_EQ(RSA_encrypt(key_, secret.data(), 48, cipher.data(), 0), 256);
  EXPECT_EQ(key_->bi_ctx->free_count, 0);
}

// A modulus whose top limb is 0xFFFFFFFF (normalisation factor 1), with
// q > p, installs and round-trips both ways.
TEST(TlsRsaTopLimb, InstallsAndRoundTrips) {
  RSA_CTX* key = LoadKey("rsa_top_limb.txt");
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->num_octets, 128);
  EXPECT_EQ(key->m->comps[key->m->size - 1], 0xffffffffu);
  EXPECT_EQ(bi_compare(key->bi_ctx->bi_normalised_mod[BIGINT_M_OFFSET], key->m), 0);
  std::mt19937 rng(32);
  for (int sign : {0, 1}) {
    SCOPED_TRACE(sign);
    const Bytes data = tlstest::RandomBytes(rng, 48);
    Bytes cipher(128), plain(128);
    ASSERT_EQ(RSA_encrypt(key, data.data(), 48, cipher.data(), sign), 128);
    ASSERT_EQ(RSA_decrypt(key, cipher.data(), plain.data(), 128, sign ? 0 : 1), 48);
    EXPECT_EQ(Bytes(plain.begin(), plain.begin() + 48), data);
  }
  RSA_free(key);
}

TEST(TlsRsaKeys, BadKeyMaterialIsRefused) {
  const Bytes e = FromHex("010001");
  const Bytes n = FromHex("c5a1e4f3b2d9a7c6e5f4a3b2c1d0e9f8a7b6c5d4e3f2a1b0c9d8e7f6a5b4c3d2e1f001");
  const Bytes zero(16, 0);
  const Bytes over_long(BIGINT_MAX_BYTES + 1, 0xc3);
  struct Case {
    const char* what;
    Bytes modulus;
    Bytes exponent;
  } cases[] = {
      {"empty modulus", {}, e},      {"zero modulus", zero, e},
      {"modulus of one", {0x01}, e}, {"over-long modulus", over_long, e},
      {"empty exponent", n, {}},     {"zero exponent", n, {0x00}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RSA_CTX* key = nullptr;
    EXPECT_EQ(RSA_pub_key_new(&key, c.modulus.empty() ? nullptr : c.modulus.data(), Len(c.modulus),
                              c.exponent.empty() ? nullptr : c.exponent.data(), Len(c.exponent)),
              -1);
    EXPECT_EQ(key, nullptr);
  }

  // A key in the slot is released before the new one is built, also when
  // the new one fails.
  RSA_CTX* key = nullptr;
  ASSERT_EQ(RSA_pub_key_new(&key, n.data(), Len(n), e.data(), Len(e)), 0);
  ASSERT_EQ(RSA_pub_key_new(&key, n.data(), Len(n), e.data(), Len(e)), 0);
  EXPECT_EQ(key->num_octets, Len(n));
  EXPECT_EQ(RSA_pub_key_new(&key, zero.data(), Len(zero), e.data(), Len(e)), -1);
  EXPECT_EQ(key, nullptr);

  // A leading zero byte of the encoding is not part of the key size.
  Bytes padded = n;
  padded.insert(padded.begin(), 0);
  ASSERT_EQ(RSA_pub_key_new(&key, padded.data(), Len(padded), e.data(), Len(e)), 0);
  EXPECT_EQ(key->num_octets, Len(n));
  // A public key cannot decrypt or sign.
  Bytes in(Len(n), 1), out(Len(n));
  EXPECT_EQ(RSA_decrypt(key, in.data(), out.data(), Len(out), 1), -1);
  EXPECT_EQ(RSA_encrypt(key, in.data(), 4, out.data(), 1), -1);
  RSA_free(key);
  RSA_free(nullptr);

  // Private parts: a zero prime is refused and the slot is left empty.
  auto k = tlstest::ReadKey("rsa1024.txt");
  RSA_CTX* priv = nullptr;
  EXPECT_EQ(RSA_priv_key_new(&priv, k["n"].data(), Len(k["n"]), k["e"].data(), Len(k["e"]), k["d"].data(), Len(k["d"]),
                             zero.data(), Len(zero), k["q"].data(), Len(k["q"]), k["dP"].data(), Len(k["dP"]),
                             k["dQ"].data(), Len(k["dQ"]), k["qInv"].data(), Len(k["qInv"])),
            -1);
  EXPECT_EQ(priv, nullptr);
}

// The C names are exported under the library's version node, so they bind
// to the library's own definitions and never to a crypto library's equal
// names in the same process.
TEST(TlsSymbols, CNamesCarryTheLibraryVersion) {
  auto child =
      testsupport::ChildProcess::Spawn({"nm", "-D", "--defined-only", "--with-symbol-versions", QLINK_BASE_SO});
  const auto& result = child->Wait();
  ASSERT_TRUE(result.Ok()) << result.err;
  for (
      const char* name :
      {"MD5Transform",     "SHA1_Init",         "SHA1_Update",      "SHA1_Final",    "SHA1_Block",   "SHA256_Transform",
       "SHA256_Final",     "dv_md5_init",       "dv_hash_sha256_v", "dv_hmac_v",     "prf",          "dv_aes_set_key",
       "dv_rc4_crypt",     "dv_aes128_cs_info", "dv_rc4_cs_info",   "dv_get_random", "bi_mod_power", "RSA_pub_key_new",
       "RSA_priv_key_new", "RSA_encrypt",       "RSA_decrypt",      "RSA_private",   "RSA_free"}) {
    EXPECT_NE(result.out.find(std::string(" ") + name + "@@QLINK_BASE_1\n"), std::string::npos) << name;
  }
  // Internal tables and helpers stay inside.
  for (const char* name : {" alloc@", " K256@", " aes_sbox@", " sha256_initial_hash_value@"})
    EXPECT_EQ(result.out.find(name), std::string::npos) << name;
}

}  // namespace tls_rsa_test
