#include "beacon/aes_cryptor.h"

#include <openssl/evp.h>

#include "kvlog/log_fmt.h"

namespace beacon {

namespace {

constexpr size_t kBlock = 16;

struct CtxDeleter {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};

}  // namespace

class AesCryptor::AesCryptorImpl {
 public:
  virtual ~AesCryptorImpl() = default;

  ErrorCode Run(bool encrypt, const bytes& in, bytes& out) {
    if (in.empty()) return kSrcCryptoDataEmpty;
    if (key.empty()) return kCryptoKeyEmpty;
    bytes padded = in;
    padded.resize((in.size() + kBlock - 1) / kBlock * kBlock, 0);
    const ErrorCode key_error = encrypt ? kSetEncryptKeyError : kSetDecryptKeyError;
    std::unique_ptr<EVP_CIPHER_CTX, CtxDeleter> ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_aes_128_ecb(), nullptr, key.data(), nullptr, encrypt ? 1 : 0) != 1 ||
        EVP_CIPHER_CTX_set_padding(ctx.get(), 0) != 1) {
      KVLOGE(kBeaconTag, "AesCryptor: key setup failed");
      return key_error;
    }
    bytes result(padded.size());
    int written = 0;
    if (EVP_CipherUpdate(ctx.get(), result.data(), &written, padded.data(), static_cast<int>(padded.size())) != 1 ||
        static_cast<size_t>(written) != padded.size()) {
      KVLOGE(kBeaconTag, "AesCryptor: block operation failed");
      return key_error;
    }
    out = std::move(result);
    return kExecSuccess;
  }

  bytes key;  // zero-padded to whole blocks; empty until set
};

AesCryptor::AesCryptor() : impl_(std::make_unique<AesCryptorImpl>()) {}
AesCryptor::~AesCryptor() = default;

ErrorCode AesCryptor::SetCryptoKey(const bytes& key) {
  impl_->key = key;
  impl_->key.resize((key.size() + kBlock - 1) / kBlock * kBlock, 0);
  return kExecSuccess;
}

ErrorCode AesCryptor::EncryptData(const bytes& in, bytes& out) { return impl_->Run(true, in, out); }

ErrorCode AesCryptor::DecryptData(const bytes& in, bytes& out) { return impl_->Run(false, in, out); }

}  // namespace beacon
