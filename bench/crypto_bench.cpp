// Packet ciphers against a bare EVP_CipherUpdate loop of the same cipher, at
// 64 B, 1,400 B and 64 KiB (rate: input bytes per second). Then one client
// key agreement against the bare libsodium calls it makes.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <sodium.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench_ratio.h"
#include "evp_anchor.h"
#include "key_agreement_peer.h"
#include "kvlog/log.h"
#include "vexa/modules/crypto/crypto_factory.h"
#include "vexa/modules/ecdhe/secret_key_client.h"

namespace {

const std::vector<uint8_t> kKey(16, 0x2b);
const std::vector<uint8_t> kIv(16, 0x17);

struct Variant {
  const char* name;
  const char* method;
  bool flag;
  const EVP_CIPHER* (*anchor)();
};

const Variant kVariants[] = {
    {"ctr_pkcs7", "aes-128-ctr-pkcs7", false, EVP_aes_128_ctr},
    {"ctr_pkcs7_prefix", "aes-128-ctr-pkcs7", true, EVP_aes_128_ctr},
    {"aes_cbc", "aes-128-cbc", false, EVP_aes_128_cbc},
    {"sm4_cbc", "sm4-128-cbc", false, EVP_sm4_cbc},
};

// kept: as the crypto pipe node encrypts, into a buffer it keeps between
// packets; otherwise into a new vector per call.
void Ours(benchmark::State& state, const Variant* v, size_t size, bool kept) {
  auto enc = vexa::v1::CreateEncryptor(vexa::v1::Cipher{v->method, kKey, kIv}, v->flag);
  std::vector<uint8_t> in(size, 0x5a);
  std::vector<uint8_t> out;
  for (auto _ : state) {
    if (kept) {
      enc->CryptoTo(in.data(), static_cast<uint32_t>(in.size()), out);
    } else {
      out = enc->Crypto(in.data(), static_cast<uint32_t>(in.size()));
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * size));
}

void Bare(benchmark::State& state, const Variant* v, size_t size) {
  benchutil::RunEvpCipher(state, v->anchor(), kKey, kIv, size);
}

// A fixed receiver: its M1 and M3 depend only on its own key pair.
struct Receiver {
  Receiver() {
    testpeer::KeyAgreementSettings settings = testpeer::KeyAgreementSettings::FromConfig();
    settings.first_salt = "salt-1";
    settings.second_salt = "salt-22";
    testpeer::KeyAgreementReceiver peer(testpeer::KeyAgreementReceiver::Seed{9}, settings);
    pk = peer.GetPublicKey();
    m3 = peer.GetSign();
  }
  std::vector<uint8_t> pk, m3;
};

void OursAgreement(benchmark::State& state) {
  Receiver r;
  for (auto _ : state) {
    vexa::SecretKeyClient client("salt-1", "salt-22");
    benchmark::DoNotOptimize(client.GetClientPublicKey());
    client.SetServerPublicKey(r.pk);
    benchmark::DoNotOptimize(client.GetClientSign());
    if (!client.VerifySign(r.m3)) state.SkipWithError("key agreement failed");
  }
}

// The same work as bare calls: key pair, conversion and exchange, one
// signature, one verification, four digests.
void BareAgreement(benchmark::State& state) {
  Receiver r;
  unsigned char seed[32], pk[32], sk[64], x_sk[32], x_pk[32], shared[32], sig[64], digest[64];
  for (auto _ : state) {
    randombytes_buf(seed, sizeof seed);
    crypto_sign_seed_keypair(pk, sk, seed);
    crypto_sign_ed25519_sk_to_curve25519(x_sk, sk);
    benchmark::DoNotOptimize(crypto_sign_ed25519_pk_to_curve25519(x_pk, r.pk.data()));
    benchmark::DoNotOptimize(crypto_scalarmult_curve25519(shared, x_sk, x_pk));
    crypto_hash_sha512(digest, pk, sizeof pk);
    crypto_sign_detached(sig, nullptr, digest, sizeof digest, sk);
    crypto_hash_sha512(digest, r.pk.data(), 32);
    benchmark::DoNotOptimize(crypto_sign_verify_detached(r.m3.data(), digest, sizeof digest, r.pk.data()));
    crypto_hash_sha512(digest, shared, sizeof shared);
    crypto_hash_sha512(digest, shared, sizeof shared);
  }
}

}  // namespace

int main(int argc, char** argv) {
  kvlog::v3::SetEnv("KVLOG_LEVEL", "off", false);
  kvlog::v3::SetEnv("KVLOG_SINKS", "console", false);
  if (sodium_init() < 0) return 1;
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const auto& v : kVariants) {
    for (size_t size : {size_t{64}, size_t{1400}, size_t{65536}}) {
      const std::string ours = std::string("ours/") + v.name + "/" + std::to_string(size);
      const std::string bare = std::string("evp/") + v.name + "/" + std::to_string(size);
      benchmark::RegisterBenchmark(ours.c_str(), Ours, &v, size, false);
      benchmark::RegisterBenchmark(bare.c_str(), Bare, &v, size);
      pairs.emplace_back(ours, bare);
    }
  }
  // The pipe node's way, for the CTR cipher at 64 KiB.
  for (const auto& v : kVariants) {
    if (std::string(v.method) != "aes-128-ctr-pkcs7") continue;
    const std::string kept = std::string("ours_into_kept/") + v.name + "/65536";
    benchmark::RegisterBenchmark(kept.c_str(), Ours, &v, size_t{65536}, true);
    pairs.emplace_back(kept, std::string("evp/") + v.name + "/65536");
  }
  benchmark::RegisterBenchmark("ours/key_agreement", OursAgreement);
  benchmark::RegisterBenchmark("sodium/key_agreement", BareAgreement);
  pairs.emplace_back("ours/key_agreement", "sodium/key_agreement");
  return benchratio::RunWithRatios(argc, argv, pairs);
}
