// RSA decryption of arbitrary bytes with a fixed 1024-bit key: the input,
// cut or zero-filled to the key size, is decrypted on the private and the
// public path. Every padding check must hold without reading past the block
// or writing past the output, and a refusal leaves the output cleared.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "base/deps/net/net_dalvey_rsa.h"

namespace {

std::vector<uint8_t> FromHex(const std::string& hex) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}

RSA_CTX* LoadKey() {
  std::ifstream in(std::string(QLINK_TLS_FIXTURES) + "/rsa1024.txt");
  std::map<std::string, std::vector<uint8_t>> k;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string name, value;
    fields >> name >> value;
    k[name] = FromHex(value);
  }
  auto len = [&](const char* name) { return static_cast<int>(k[name].size()); };
  RSA_CTX* ctx = nullptr;
  if (RSA_priv_key_new(&ctx, k["n"].data(), len("n"), k["e"].data(), len("e"), k["d"].data(), len("d"), k["p"].data(),
                       len("p"), k["q"].data(), len("q"), k["dP"].data(), len("dP"), k["dQ"].data(), len("dQ"),
                       k["qInv"].data(), len("qInv")) != 0 ||
      ctx->num_octets != 128)
    std::abort();
  return ctx;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static RSA_CTX* key = LoadKey();
  const size_t k = static_cast<size_t>(key->num_octets);
  // Exactly the key size on the heap, so a read past it is caught.
  std::vector<uint8_t> block(k, 0);
  std::memcpy(block.data(), data, size < k ? size : k);
  for (int is_decryption : {1, 0}) {
    std::vector<uint8_t> out(k);
    const int n = RSA_decrypt(key, block.data(), out.data(), static_cast<int>(out.size()), is_decryption);
    if (n == 0 || n > static_cast<int>(k) - 11) std::abort();
    if (n < 0) {
      for (uint8_t b : out)
        if (b != 0) std::abort();
    }
  }
  // An output smaller than the key is always refused.
  std::vector<uint8_t> small(k - 1);
  if (RSA_decrypt(key, block.data(), small.data(), static_cast<int>(small.size()), 1) != -1) std::abort();
  return 0;
}
