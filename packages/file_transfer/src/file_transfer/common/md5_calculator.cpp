#include "file_transfer/common/md5_calculator.h"

#include <openssl/evp.h>

namespace vexa {
namespace transfer {

struct MD5Calculator::Context {
  Context() : ctx(EVP_MD_CTX_new()) {
    if (ctx != nullptr && EVP_DigestInit_ex(ctx, EVP_md5(), nullptr) != 1) ok = false;
    if (ctx == nullptr) ok = false;
  }
  ~Context() { EVP_MD_CTX_free(ctx); }
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  EVP_MD_CTX* ctx = nullptr;
  bool ok = true;
};

MD5Calculator::MD5Calculator() : context_(std::make_shared<Context>()) {}

void MD5Calculator::Update(const std::vector<uint8_t>& bytes) {
  if (bytes.empty() || !context_->ok) return;
  if (EVP_DigestUpdate(context_->ctx, bytes.data(), bytes.size()) != 1) context_->ok = false;
}

std::string MD5Calculator::Final() {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (!context_->ok || EVP_DigestFinal_ex(context_->ctx, digest, &length) != 1) return {};
  context_->ok = false;  // finished: a further Final gives ""
  static const char kHex[] = "0123456789ABCDEF";
  std::string text;
  text.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    text.push_back(kHex[digest[i] >> 4]);
    text.push_back(kHex[digest[i] & 0x0f]);
  }
  return text;
}

}  // namespace transfer
}  // namespace vexa
