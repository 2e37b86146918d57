#include "vexa/modules/crypto/cbc_crypto.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cstring>

#include "kvlog/log_fmt.h"

namespace vexa {

const EVP_CIPHER* AesCbcCipher() { return EVP_aes_128_cbc(); }
const EVP_CIPHER* Sm4CbcCipher() { return EVP_sm4_cbc(); }

namespace {

void CopyInto(std::array<uint8_t, 16>& dst, const std::vector<uint8_t>& src) {
  std::copy_n(src.begin(), std::min<size_t>(src.size(), dst.size()), dst.begin());
}

}  // namespace

EvpCbcCrypto::EvpCbcCrypto(const EVP_CIPHER* cipher, bool encrypt, const std::vector<uint8_t>& key,
                           const std::vector<uint8_t>& iv)
    : encrypt_(encrypt), ctx_(EVP_CIPHER_CTX_new()) {
  CopyInto(key_, key);
  CopyInto(iv_, iv);
  if (ctx_ == nullptr || cipher == nullptr ||
      EVP_CipherInit_ex(ctx_, cipher, nullptr, key_.data(), iv_.data(), encrypt_ ? 1 : 0) != 1) {
    KVLOGE("VEXA", "Fail to set up cbc cipher");
    EVP_CIPHER_CTX_free(ctx_);
    ctx_ = nullptr;
    return;
  }
  EVP_CIPHER_CTX_set_padding(ctx_, 0);
}

EvpCbcCrypto::~EvpCbcCrypto() { EVP_CIPHER_CTX_free(ctx_); }

void EvpCbcCrypto::ResetIv() {
  if (ctx_ == nullptr) return;
  EVP_CipherInit_ex(ctx_, nullptr, nullptr, key_.data(), iv_.data(), encrypt_ ? 1 : 0);
  EVP_CIPHER_CTX_set_padding(ctx_, 0);
}

std::vector<uint8_t> EvpCbcCrypto::Crypto(const uint8_t* data, uint32_t size) {
  // Without a cipher context nothing may pass as if it were enciphered.
  if (data == nullptr || size == 0 || ctx_ == nullptr) return {};
  std::vector<uint8_t> out(data, data + size);
  const int whole = static_cast<int>(size / 16 * 16);
  if (whole == 0) return out;
  int written = 0;
  // In place: the tail after the whole blocks stays as it was.
  if (EVP_CipherUpdate(ctx_, out.data(), &written, out.data(), whole) != 1 || written != whole) {
    KVLOGE("VEXA", "Cbc cipher update failed, size = {}", size);
    return {};
  }
  return out;
}

}  // namespace vexa
