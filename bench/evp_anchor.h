// The anchor of the cipher benchmarks: OpenSSL's EVP over one buffer.
#pragma once

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace benchutil {

// Encrypts `size` bytes per iteration, no padding; items are bytes.
inline void RunEvpCipher(benchmark::State& state, const EVP_CIPHER* cipher, const std::vector<uint8_t>& key,
                         const std::vector<uint8_t>& iv, size_t size) {
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  EVP_CipherInit_ex(ctx, cipher, nullptr, key.data(), iv.data(), 1);
  EVP_CIPHER_CTX_set_padding(ctx, 0);
  std::vector<uint8_t> in(size, 0x5a), out(size + 32);
  int n = 0;
  for (auto _ : state) {
    EVP_CipherUpdate(ctx, out.data(), &n, in.data(), static_cast<int>(size));
    benchmark::DoNotOptimize(out.data());
  }
  EVP_CIPHER_CTX_free(ctx);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * size));
}

}  // namespace benchutil
