#include "vexa/modules/crypto/crypto_factory.h"

#include <type_traits>

#include "kvlog/log_fmt.h"
#include "vexa/modules/crypto/aes_ctr_crypto.h"
#include "vexa/modules/crypto/cbc_crypto.h"
#include "vexa/modules/crypto/padding.h"

namespace vexa {
namespace v1 {
namespace {

enum class Kind { kNone, kCtrPkcs7, kCtrPkcs7Prefixed, kCtr, kAesCbc, kSm4Cbc, kUnsupported };

Kind Choose(const std::string& method, bool anti_packet_loss) {
  if (method.empty()) return Kind::kNone;
  if (anti_packet_loss) return Kind::kCtrPkcs7Prefixed;
  if (method == "aes-128-ctr-pkcs7") return Kind::kCtrPkcs7;
  if (method == "aes-128-cbc") return Kind::kAesCbc;
  if (method == "aes-128-ctr") return Kind::kCtr;
  if (method == "sm4-128-cbc") return Kind::kSm4Cbc;
  return Kind::kUnsupported;
}

// The CTR ciphers read 8 IV bytes, the CBC ones 16; every key is 16 bytes.
bool SizesFit(Kind kind, const Cipher& cipher) {
  const size_t iv_needed = (kind == Kind::kAesCbc || kind == Kind::kSm4Cbc) ? 16 : 8;
  return cipher.key.size() >= 16 && cipher.iv.size() >= iv_needed;
}

template <bool kEncrypt>
std::unique_ptr<ICrypto> Create(const Cipher& cipher, Kind kind) {
  using Ctr = std::conditional_t<kEncrypt, AesCtrEncryptor, AesCtrDecryptor>;
  using AesCbc = AesCbcCrypto<std::conditional_t<kEncrypt, AesCbcEncryptStrategy, AesCbcDecryptStrategy>>;
  using Sm4Cbc = Sm4CbcCrypto<std::conditional_t<kEncrypt, Sm4CbcEncryptStrategy, Sm4CbcDecryptStrategy>>;
  switch (kind) {
    case Kind::kNone:
      return std::make_unique<NullCrypto>();
    case Kind::kCtrPkcs7:
      return std::make_unique<Ctr>(cipher.key, cipher.iv, std::make_unique<Pkcs7Padding<16>>(), false);
    case Kind::kCtrPkcs7Prefixed:
      return std::make_unique<Ctr>(cipher.key, cipher.iv, std::make_unique<Pkcs7Padding<16>>(), true);
    case Kind::kCtr:
      return std::make_unique<Ctr>(cipher.key, cipher.iv, std::make_unique<NoPadding>(), false);
    case Kind::kAesCbc:
      return std::make_unique<AesCbc>(cipher.key, cipher.iv);
    case Kind::kSm4Cbc:
      return std::make_unique<Sm4Cbc>(cipher.key, cipher.iv);
    case Kind::kUnsupported:
      break;
  }
  return nullptr;
}

// Logs the request, checks method and sizes, then makes one direction.
template <bool kEncrypt>
std::unique_ptr<ICrypto> CreateCrypto(const Cipher& cipher, bool antiPacketLoss) {
  KVLOGI("VEXA", "Create {}, method = {}, anti packet loss = {}", kEncrypt ? "encryptor" : "decryptor", cipher.method,
         antiPacketLoss);
  const Kind kind = Choose(cipher.method, antiPacketLoss);
  if (kind == Kind::kUnsupported) {
    KVLOGE("VEXA", "Unsupported crypto method: {}", cipher.method);
    return nullptr;
  }
  if (kind != Kind::kNone && !SizesFit(kind, cipher)) {
    KVLOGE("VEXA", "Crypto key or iv too short, method = {}, key size = {}, iv size = {}", cipher.method,
           cipher.key.size(), cipher.iv.size());
    return nullptr;
  }
  return Create<kEncrypt>(cipher, kind);
}

}  // namespace

std::unique_ptr<ICrypto> CreateEncryptor(const Cipher& cipher, bool antiPacketLoss) {
  return CreateCrypto<true>(cipher, antiPacketLoss);
}

std::unique_ptr<ICrypto> CreateDecryptor(const Cipher& cipher, bool antiPacketLoss) {
  return CreateCrypto<false>(cipher, antiPacketLoss);
}

}  // namespace v1
}  // namespace vexa
