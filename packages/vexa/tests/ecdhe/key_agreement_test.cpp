#include <gtest/gtest.h>

#include "ecdhe_test_util.h"
#include "key_agreement_peer.h"
#include "testsupport/log_file.h"
#include "vexa/base/config.h"
#include "vexa/modules/ecdhe/ed25519.h"
#include "vexa/modules/ecdhe/key_agreement.h"
#include "vexa/modules/ecdhe/secret_key_client.h"
#include "vexa/modules/ecdhe/secret_key_server.h"

namespace {

using ecdhetest::Bytes;
using testpeer::KeyAgreementReceiver;
using testpeer::KeyAgreementSettings;
using vexa::SecretKeyClient;
using vexa::v1::Config;

const std::string kFirst = "salt-1";   // even: short constant
const std::string kSecond = "salt-22";  // odd: long constant

KeyAgreementSettings Settings() {
  KeyAgreementSettings s = KeyAgreementSettings::FromConfig();
  s.first_salt = kFirst;
  s.second_salt = kSecond;
  return s;
}

Bytes Seed(uint8_t v) {
  Bytes s(32);
  for (size_t i = 0; i < 32; ++i) s[i] = static_cast<uint8_t>(v + 3 * i);
  return s;
}

KeyAgreementReceiver::Seed ToSeed(const Bytes& b) {
  KeyAgreementReceiver::Seed s{};
  std::copy(b.begin(), b.end(), s.begin());
  return s;
}

// Runs one exchange; returns whether the client accepted M3.
bool Exchange(SecretKeyClient& client, KeyAgreementReceiver& peer, bool* peer_ok = nullptr) {
  const Bytes m0 = client.GetClientPublicKey();
  if (!peer.OnClientPublicKey(m0)) return false;
  client.SetServerPublicKey(peer.GetPublicKey());
  const Bytes m2 = client.GetClientSign();
  const bool ok = peer.OnClientSign(m2);
  if (peer_ok) *peer_ok = ok;
  return client.VerifySign(peer.GetSign());
}

TEST(KeyAgreementTest, ManyPairsAgree) {
  for (int i = 0; i < 40; ++i) {
    SecretKeyClient client(kFirst, kSecond);
    KeyAgreementReceiver peer(std::nullopt, Settings());
    bool peer_ok = false;
    ASSERT_TRUE(Exchange(client, peer, &peer_ok)) << i;
    EXPECT_TRUE(peer_ok);
    EXPECT_EQ(client.GetSecretKey(), peer.GetKey());
    EXPECT_EQ(client.GetSecretIv(), peer.GetIv());
    EXPECT_NE(client.GetSecretKey(), Bytes(16, 0));
  }
}

TEST(KeyAgreementTest, WrongSaltsConstantsOrSignatureFail) {
  struct Case {
    const char* name;
    void (*change)(KeyAgreementSettings&, KeyAgreementReceiver*);
  };
  const Case cases[] = {
      {"second salt", [](KeyAgreementSettings& s, KeyAgreementReceiver*) { s.second_salt = "salt-23"; }},
      {"long constant", [](KeyAgreementSettings& s, KeyAgreementReceiver*) { s.long_constant[10] ^= 1; }},
      {"signed over first salt",
       [](KeyAgreementSettings&, KeyAgreementReceiver* p) { if (p) p->SetSignOverFirstSalt(true); }},
      {"corrupted", [](KeyAgreementSettings&, KeyAgreementReceiver* p) { if (p) p->SetCorruptSign(true); }},
  };
  for (const auto& c : cases) {
    KeyAgreementSettings s = Settings();
    c.change(s, nullptr);
    KeyAgreementReceiver peer(std::nullopt, s);
    c.change(s, &peer);
    SecretKeyClient client(kFirst, kSecond);
    EXPECT_FALSE(Exchange(client, peer)) << c.name;
    EXPECT_EQ(client.GetSecretKey(), Bytes(16, 0)) << c.name;
    EXPECT_EQ(client.GetSecretIv(), Bytes(16, 0)) << c.name;
  }
}

TEST(KeyAgreementTest, ClientSignChecks) {
  SecretKeyClient client(kFirst, kSecond);
  EXPECT_TRUE(client.GetClientSign().empty());
  EXPECT_FALSE(testsupport::GrepOwnLog("Server public key size(0) is wrong").empty());
  EXPECT_EQ(client.GetSecretKey(), Bytes(16, 0));
  EXPECT_EQ(client.GetSecretIv(), Bytes(16, 0));

  KeyAgreementReceiver peer(std::nullopt, Settings());
  ASSERT_TRUE(peer.OnClientPublicKey(client.GetClientPublicKey()));
  Bytes m1 = peer.GetPublicKey();
  m1.push_back(0x99);  // 33 bytes: the extra one is ignored
  client.SetServerPublicKey(m1);
  const Bytes m2 = client.GetClientSign();
  ASSERT_EQ(m2.size(), 64u);
  EXPECT_TRUE(peer.OnClientSign(m2));
  Bytes m3 = peer.GetSign();
  EXPECT_FALSE(client.VerifySign(Bytes(m3.begin(), m3.begin() + 63)));
  EXPECT_EQ(client.GetSecretKey(), Bytes(16, 0));
  m3.push_back(0x5a);
  EXPECT_TRUE(client.VerifySign(m3));
  EXPECT_EQ(client.GetSecretKey(), peer.GetKey());
}

TEST(KeyAgreementTest, NullHandles) {
  Bytes buf(64);
  EXPECT_EQ(vorta_pv_get_m0(nullptr, buf.data()), 1);
  EXPECT_EQ(vorta_pv_verify_m1(nullptr, buf.data(), buf.data()), 1);
  EXPECT_EQ(vorta_pv_verify_m3(nullptr, buf.data(), buf.data(), buf.data()), 1);
  vorta_pv_destroy(nullptr);
  vorta_pv_context* ctx = vorta_pv_create(nullptr, 0, nullptr, 0);
  ASSERT_NE(ctx, nullptr);
  EXPECT_EQ(vorta_pv_get_m0(ctx, nullptr), 1);
  // Without a peer key there is nothing to verify against.
  EXPECT_EQ(vorta_pv_verify_m3(ctx, buf.data(), buf.data(), buf.data()), 2);
  vorta_pv_destroy(ctx);
}

// M2 for a salt pair, with a fixed own seed and a fixed peer key.
Bytes M2For(const std::string& first) {
  ecdhetest::FixedRandom random({Seed(1)});
  KeyAgreementReceiver peer(ToSeed(Seed(2)), Settings());
  vorta_pv_context* ctx = vorta_pv_create(reinterpret_cast<const unsigned char*>(first.data()), first.size(),
                                          reinterpret_cast<const unsigned char*>(kSecond.data()), kSecond.size());
  Bytes m2(64);
  EXPECT_EQ(vorta_pv_verify_m1(ctx, m2.data(), peer.GetPublicKey().data()), 0);
  vorta_pv_destroy(ctx);
  return m2;
}

TEST(KeyAgreementTest, SaltCutAndZeroBytes) {
  std::string long_salt(300, 'x');
  for (size_t i = 0; i < long_salt.size(); ++i) long_salt[i] = static_cast<char>('a' + i % 26);
  EXPECT_EQ(M2For(long_salt), M2For(long_salt.substr(0, 255)));
  EXPECT_NE(M2For(long_salt), M2For(long_salt.substr(0, 254)));
  EXPECT_EQ(M2For(std::string("ab\0cd", 5)), M2For(std::string("ab\0\0\0", 5)));
  EXPECT_NE(M2For(std::string("ab\0cd", 5)), M2For(std::string("ab", 2)));
  // The receiver reads a long salt the same way.
  KeyAgreementSettings s = Settings();
  s.first_salt = long_salt;
  SecretKeyClient client(long_salt.substr(0, 255), kSecond);
  KeyAgreementReceiver peer(std::nullopt, s);
  bool peer_ok = false;
  EXPECT_TRUE(Exchange(client, peer, &peer_ok));
  EXPECT_TRUE(peer_ok);
}

TEST(KeyAgreementTest, ConfigSettings) {
  EXPECT_EQ(Config::GetLongAuthConstant().size(), 64u);
  EXPECT_EQ(Config::GetShortAuthConstant().size(), 16u);
  EXPECT_EQ(Config::GetFirstSalt().size(), 6u);
  EXPECT_EQ(Config::GetSecondSalt().size(), 7u);
  EXPECT_FALSE(Config::SetLongAuthConstant(Bytes(63, 1)));
  EXPECT_FALSE(Config::SetShortAuthConstant(Bytes(17, 1)));
  {
    // Defaults on both ends agree.
    SecretKeyClient client(Config::GetFirstSalt(), Config::GetSecondSalt());
    KeyAgreementReceiver peer;
    EXPECT_TRUE(Exchange(client, peer));
  }
  const KeyAgreementSettings before = KeyAgreementSettings::FromConfig();
  ASSERT_TRUE(Config::SetLongAuthConstant(Bytes(64, 0x42)));
  ASSERT_TRUE(Config::SetShortAuthConstant(Bytes(16, 0x24)));
  SecretKeyClient client(kFirst, kSecond);
  KeyAgreementSettings old = Settings();
  old.long_constant = before.long_constant;
  old.short_constant = before.short_constant;
  KeyAgreementReceiver stale(std::nullopt, old);
  EXPECT_FALSE(Exchange(client, stale));
  SecretKeyClient client2(kFirst, kSecond);
  KeyAgreementReceiver current(std::nullopt, Settings());
  EXPECT_TRUE(Exchange(client2, current));
  // The constants were copied when the client was made.
  ASSERT_TRUE(Config::SetLongAuthConstant(before.long_constant));
  ASSERT_TRUE(Config::SetShortAuthConstant(before.short_constant));
  SecretKeyClient client3(kFirst, kSecond);
  ASSERT_TRUE(Config::SetShortAuthConstant(Bytes(16, 0x24)));
  KeyAgreementReceiver peer3(std::nullopt, old);
  EXPECT_TRUE(Exchange(client3, peer3));
  ASSERT_TRUE(Config::SetShortAuthConstant(before.short_constant));
}

TEST(KeyAgreementTest, KnownAnswerFromFormulas) {
  const Bytes client_seed = Seed(11), peer_seed = Seed(77);
  ecdhetest::FixedRandom random({client_seed});
  SecretKeyClient client(kFirst, kSecond);
  KeyAgreementReceiver peer(ToSeed(peer_seed), Settings());

  const KeyAgreementSettings s = Settings();
  auto t = [&](bool first, const Bytes& tail) {
    const std::string& salt = first ? s.first_salt : s.second_salt;
    Bytes d(salt.begin(), salt.end());
    const Bytes& c = salt.size() % 2 ? s.long_constant : s.short_constant;
    d.insert(d.end(), c.begin(), c.end());
    d.insert(d.end(), tail.begin(), tail.end());
    return ecdhetest::Sha512(d);
  };
  const Bytes m0 = ecdhetest::EvpEd25519Public(client_seed);
  const Bytes m1 = ecdhetest::EvpEd25519Public(peer_seed);
  const Bytes m2 = ecdhetest::EvpEd25519Sign(client_seed, t(true, m0));
  const Bytes m3 = ecdhetest::EvpEd25519Sign(peer_seed, t(false, m1));
  const Bytes shared = ecdhetest::EvpX25519(ecdhetest::ClampedScalar(client_seed), ecdhetest::EdwardsToMontgomery(m1));
  Bytes key = t(true, shared), iv = t(false, shared);
  key.resize(16);
  iv.resize(16);

  EXPECT_EQ(client.GetClientPublicKey(), m0);
  EXPECT_EQ(peer.GetPublicKey(), m1);
  ASSERT_TRUE(peer.OnClientPublicKey(m0));
  EXPECT_EQ(peer.GetSharedSecret(), shared);
  client.SetServerPublicKey(m1);
  EXPECT_EQ(client.GetClientSign(), m2);
  EXPECT_EQ(peer.GetSign(), m3);
  EXPECT_TRUE(peer.OnClientSign(m2));
  EXPECT_TRUE(client.VerifySign(m3));
  EXPECT_EQ(client.GetSecretKey(), key);
  EXPECT_EQ(client.GetSecretIv(), iv);
  EXPECT_EQ(peer.GetKey(), key);
  EXPECT_EQ(peer.GetIv(), iv);
}

TEST(KeyAgreementTest, FailingRandomSource) {
  vexa::SetRandomSource(&ecdhetest::FixedRandom::Fail);
  SecretKeyClient client(kFirst, kSecond);
  { vexa::SecretKeyServer server(kFirst, kSecond); }
  vexa::SetRandomSource(nullptr);
  EXPECT_EQ(testsupport::GrepOwnLog("ExchangeSecretKey: create secret context failed").size(), 2u);
  EXPECT_TRUE(client.GetClientPublicKey().empty());
  KeyAgreementReceiver peer(std::nullopt, Settings());
  client.SetServerPublicKey(peer.GetPublicKey());
  EXPECT_TRUE(client.GetClientSign().empty());
  EXPECT_FALSE(testsupport::GrepOwnLog("Error when vorta_pv_verify_m1").empty());
  EXPECT_FALSE(client.VerifySign(peer.GetSign()));
  EXPECT_EQ(client.GetSecretKey(), Bytes(16, 0));
}

TEST(KeyAgreementTest, SmallOrderServerKeyRefused) {
  Bytes identity(32, 0);
  identity[0] = 1;
  Bytes minus_one(32, 0xff);
  minus_one[0] = 0xec;
  minus_one[31] = 0x7f;
  for (const Bytes& m1 : {identity, minus_one, Bytes(32, 0)}) {
    SecretKeyClient client(kFirst, kSecond);
    client.SetServerPublicKey(m1);
    EXPECT_TRUE(client.GetClientSign().empty());
    // Any M3 is refused afterwards: R = [S]B with the identity as key.
    EXPECT_FALSE(client.VerifySign(Bytes(64, 0)));
    EXPECT_EQ(client.GetSecretKey(), Bytes(16, 0));
  }
}

}  // namespace
