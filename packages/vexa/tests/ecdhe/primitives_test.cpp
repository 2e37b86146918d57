#include <gtest/gtest.h>
#include <sodium.h>

#include "ecdhe_test_util.h"
#include "vexa/modules/ecdhe/ed25519.h"

namespace {

using ecdhetest::Bytes;
using ecdhetest::FromHex;

Bytes Digest(const Bytes& data) {
  Bytes out(64);
  EXPECT_EQ(vorta_sha512(data.data(), data.size(), out.data()), 0);
  return out;
}

Bytes Seq(size_t n, uint8_t seed) {
  Bytes v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(seed * 31 + i * 13);
  return v;
}

TEST(Sha512Test, FipsExamples) {
  const std::string abc = "abc";
  const std::string two =
      "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu";
  EXPECT_EQ(Digest(Bytes(abc.begin(), abc.end())),
            FromHex("ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a"
                    "2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f"));
  EXPECT_EQ(Digest(Bytes(two.begin(), two.end())),
            FromHex("8e959b75dae313da8cf4f72814fc143f8f7779c6eb9f7fa17299aeadb6889018"
                    "501d289e4900f7e4331b99dec4b5433ac7d329eeb6dd26545e96e55b874be909"));
}

TEST(Sha512Test, BoundariesWholeAndInPieces) {
  const uint8_t empty = 0;
  Bytes out(64);
  ASSERT_EQ(vorta_sha512(&empty, 0, out.data()), 0);
  EXPECT_EQ(out, ecdhetest::Sha512({}));
  for (size_t size : {0u, 1u, 111u, 112u, 113u, 127u, 128u, 129u, 255u, 256u, 1000u}) {
    const Bytes data = Seq(size, static_cast<uint8_t>(size));
    const Bytes want = ecdhetest::Sha512(data);
    if (size > 0) { EXPECT_EQ(Digest(data), want) << size; }
    for (size_t piece = 1; piece <= 129; ++piece) {
      vorta_sha512_context ctx;
      ASSERT_EQ(vorta_sha512_init(&ctx), 0);
      for (size_t at = 0; at < size; at += piece) {
        ASSERT_EQ(vorta_sha512_update(&ctx, data.data() + at, std::min(piece, size - at)), 0);
      }
      Bytes got(64);
      ASSERT_EQ(vorta_sha512_final(&ctx, got.data()), 0);
      ASSERT_EQ(got, want) << size << " in pieces of " << piece;
    }
  }
}

TEST(Sha512Test, NullArguments) {
  vorta_sha512_context ctx;
  Bytes out(64);
  EXPECT_EQ(vorta_sha512(nullptr, 0, out.data()), 1);
  EXPECT_EQ(vorta_sha512_init(nullptr), 1);
  ASSERT_EQ(vorta_sha512_init(&ctx), 0);
  EXPECT_EQ(vorta_sha512_update(&ctx, nullptr, 0), 1);
  EXPECT_EQ(vorta_sha512_update(nullptr, out.data(), 1), 1);
  EXPECT_EQ(vorta_sha512_final(nullptr, out.data()), 1);
  EXPECT_EQ(vorta_sha512_final(&ctx, nullptr), 1);
}

struct Rfc8032Case {
  const char* seed;
  const char* public_key;
  const char* message;
  const char* signature;
};

const Rfc8032Case kRfc8032[] = {
    {"9d61b19deffd5a60ba844af492ec2cc44449c5697b326919703bac031cae7f60",
     "d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a", "",
     "e5564300c360ac729086e2cc806e828a84877f1eb8e5d974d873e065224901555fb8821590a33bacc61e39701cf9b46bd25bf5f0595bbe24655141438e7a100b"},
    {"4ccd089b28ff96da9db6c346ec114e0f5b8a319f35aba624da8cf6ed4fb8a6fb",
     "3d4017c3e843895a92b70aa74d1b7ebc9c982ccf2ec4968cc0cd55f12af4660c", "72",
     "92a009a9f0d4cab8720e820b5f642540a2b27b5416503f8fb3762223ebdb69da085ac1e43e15996e458f3613d0f11d8c387b2eaeb4302aeeb00d291612bb0c00"},
    {"c5aa8df43f9f837bedb7442f31dcb7b166d38535076f094b85ce3a2e0b4458f7",
     "fc51cd8e6218a1a38da47ed00230f0580816ed13ba3303ac5deb911548908025", "af82",
     "6291d657deec24024827e69c3abe01a30ce548a284743a445e3680d7db5ac3ac18ff9b538d16f290ae67f760984dc6594a7c15e9716ed28dc027beceea1ec40a"},
};

TEST(Ed25519Test, Rfc8032Vectors) {
  for (const auto& c : kRfc8032) {
    const Bytes seed = FromHex(c.seed);
    const Bytes message = FromHex(c.message);
    Bytes pub(32), priv(64), sig(64);
    vorta_ed25519_create_keypair(pub.data(), priv.data(), seed.data());
    EXPECT_EQ(pub, FromHex(c.public_key));
    vorta_ed25519_sign(sig.data(), message.data(), message.size(), pub.data(), priv.data());
    EXPECT_EQ(sig, FromHex(c.signature));
    EXPECT_EQ(vorta_ed25519_verify(sig.data(), message.data(), message.size(), pub.data()), 1);
  }
}

TEST(Ed25519Test, ExpandedKeyAndAgreementWithLibraries) {
  ASSERT_GE(sodium_init(), 0);
  for (int i = 0; i < 40; ++i) {
    const Bytes seed = Seq(32, static_cast<uint8_t>(i));
    Bytes pub(32), priv(64), pub2(32), priv2(64);
    vorta_ed25519_create_keypair(pub.data(), priv.data(), seed.data());
    vorta_ed25519_create_keypair(pub2.data(), priv2.data(), seed.data());
    EXPECT_EQ(pub, pub2);
    EXPECT_EQ(priv, priv2);
    EXPECT_EQ(priv[0] & 7, 0);
    EXPECT_EQ(priv[31] & 0x80, 0);
    EXPECT_EQ(priv[31] & 0x40, 0x40);
    EXPECT_EQ(Bytes(priv.begin(), priv.begin() + 32), ecdhetest::ClampedScalar(seed));
    EXPECT_EQ(pub, ecdhetest::EvpEd25519Public(seed));

    const Bytes message = Seq(static_cast<size_t>(i * 5), static_cast<uint8_t>(i + 1));
    Bytes sig(64);
    vorta_ed25519_sign(sig.data(), message.data(), message.size(), pub.data(), priv.data());
    EXPECT_EQ(sig, ecdhetest::EvpEd25519Sign(seed, message));
    Bytes sodium_pk(32), sodium_sk(64), sodium_sig(64);
    crypto_sign_seed_keypair(sodium_pk.data(), sodium_sk.data(), seed.data());
    crypto_sign_detached(sodium_sig.data(), nullptr, message.data(), message.size(), sodium_sk.data());
    EXPECT_EQ(sig, sodium_sig);
  }
}

TEST(Ed25519Test, VerifyRejectsChanges) {
  const Bytes seed = Seq(32, 7);
  Bytes pub(32), priv(64), sig(64);
  vorta_ed25519_create_keypair(pub.data(), priv.data(), seed.data());
  Bytes message = Seq(64, 3);
  vorta_ed25519_sign(sig.data(), message.data(), message.size(), pub.data(), priv.data());
  ASSERT_EQ(vorta_ed25519_verify(sig.data(), message.data(), message.size(), pub.data()), 1);
  for (size_t bit = 0; bit < message.size() * 8; bit += 37) {
    Bytes m = message;
    m[bit / 8] ^= static_cast<uint8_t>(1u << (bit % 8));
    EXPECT_EQ(vorta_ed25519_verify(sig.data(), m.data(), m.size(), pub.data()), 0) << bit;
  }
  for (size_t bit = 0; bit < 256; bit += 11) {
    Bytes s = sig;
    s[bit / 8] ^= static_cast<uint8_t>(1u << (bit % 8));
    EXPECT_EQ(vorta_ed25519_verify(s.data(), message.data(), message.size(), pub.data()), 0) << "R bit " << bit;
    Bytes p = pub;
    p[bit / 8] ^= static_cast<uint8_t>(1u << (bit % 8));
    EXPECT_EQ(vorta_ed25519_verify(sig.data(), message.data(), message.size(), p.data()), 0) << "A bit " << bit;
  }
  for (int bit = 5; bit < 8; ++bit) {
    Bytes s = sig;
    s[63] |= static_cast<uint8_t>(1u << bit);
    EXPECT_EQ(vorta_ed25519_verify(s.data(), message.data(), message.size(), pub.data()), 0) << bit;
  }
}

TEST(Ed25519Test, ExchangeIsSymmetricAndX25519) {
  for (int i = 0; i < 30; ++i) {
    const Bytes seed_a = Seq(32, static_cast<uint8_t>(2 * i)), seed_b = Seq(32, static_cast<uint8_t>(2 * i + 101));
    Bytes pa(32), sa(64), pb(32), sb(64), ab(32), ba(32);
    vorta_ed25519_create_keypair(pa.data(), sa.data(), seed_a.data());
    vorta_ed25519_create_keypair(pb.data(), sb.data(), seed_b.data());
    ASSERT_EQ(vorta_ed25519_key_exchange(ab.data(), pb.data(), sa.data()), 0);
    ASSERT_EQ(vorta_ed25519_key_exchange(ba.data(), pa.data(), sb.data()), 0);
    EXPECT_EQ(ab, ba);
    EXPECT_EQ(ab, ecdhetest::EvpX25519(Bytes(sa.begin(), sa.begin() + 32), ecdhetest::EdwardsToMontgomery(pb)));
  }
}

TEST(Ed25519Test, ExchangeRefusesSmallOrderKeys) {
  Bytes pub(32), priv(64), out(32, 0xaa);
  const Bytes seed = Seq(32, 9);
  vorta_ed25519_create_keypair(pub.data(), priv.data(), seed.data());
  Bytes identity(32, 0);
  identity[0] = 1;
  Bytes minus_one(32, 0xff);  // y = -1: order 2
  minus_one[0] = 0xec;
  minus_one[31] = 0x7f;
  const Bytes order_four(32, 0);  // y = 0
  for (const Bytes& key : {identity, minus_one, order_four}) {
    EXPECT_NE(vorta_ed25519_key_exchange(out.data(), key.data(), priv.data()), 0);
    EXPECT_EQ(out, Bytes(32, 0));
  }
}

TEST(Ed25519Test, SeedFromRandomSource) {
  Bytes a(32), b(32);
  EXPECT_EQ(vorta_ed25519_create_seed(a.data()), 0);
  EXPECT_EQ(vorta_ed25519_create_seed(b.data()), 0);
  EXPECT_NE(a, b);
  vexa::SetRandomSource(&ecdhetest::FixedRandom::Fail);
  EXPECT_EQ(vorta_ed25519_create_seed(a.data()), 1);
  vexa::SetRandomSource(nullptr);
  EXPECT_EQ(vorta_ed25519_create_seed(a.data()), 0);
}

}  // namespace
