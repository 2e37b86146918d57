#include "vexa/modules/crypto/aes_ctr_crypto.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cstring>

#include "kvlog/log_fmt.h"

namespace vexa {
namespace {

constexpr size_t kBlock = 16;
// Up to this size the encryptor copies its input and encrypts in place.
constexpr size_t kCopyBelow = 4096;

// The whole block is one big-endian number.
void AddBlocks(std::array<uint8_t, 16>& counter, uint64_t blocks) {
  unsigned carry = 0;
  for (int i = 15; i >= 0; --i) {
    const unsigned sum = counter[i] + static_cast<unsigned>(blocks & 0xff) + carry;
    counter[i] = static_cast<uint8_t>(sum);
    carry = sum >> 8;
    blocks >>= 8;
    if (blocks == 0 && carry == 0) break;
  }
}

}  // namespace

AesCtrBase::AesCtrBase(const std::vector<uint8_t>& key, const std::vector<uint8_t>& iv,
                       std::unique_ptr<IPadding> padding, bool anti_packet_loss)
    : padding_(std::move(padding)), anti_packet_loss_(anti_packet_loss), ctx_(EVP_CIPHER_CTX_new()) {
  std::copy_n(key.begin(), std::min(key.size(), key_.size()), key_.begin());
  std::copy_n(iv.begin(), std::min(iv.size(), iv_.size()), iv_.begin());
  if (ctx_ == nullptr || EVP_EncryptInit_ex(ctx_, EVP_aes_128_ctr(), nullptr, key_.data(), nullptr) != 1) {
    KVLOGE("VEXA", "Fail to set up ctr cipher");
    EVP_CIPHER_CTX_free(ctx_);
    ctx_ = nullptr;
  }
  ResetIv();
}

AesCtrBase::~AesCtrBase() { EVP_CIPHER_CTX_free(ctx_); }

void AesCtrBase::ResetIv() {
  std::array<uint8_t, 16> start{};
  std::copy_n(iv_.begin(), 8, start.begin());
  SetCounter(start.data());
}

void AesCtrBase::SetCounter(const uint8_t* counter) {
  std::memcpy(counter_.data(), counter, counter_.size());
  if (ctx_ != nullptr) EVP_EncryptInit_ex(ctx_, nullptr, nullptr, nullptr, counter_.data());
}

bool AesCtrBase::Apply(const uint8_t* in, uint8_t* out, size_t size) {
  if (size == 0) return true;
  if (ctx_ == nullptr) return false;
  int written = 0;
  if (EVP_EncryptUpdate(ctx_, out, &written, in, static_cast<int>(size)) != 1 ||
      static_cast<size_t>(written) != size) {
    KVLOGE("VEXA", "Ctr cipher update failed, size = {}", size);
    return false;
  }
  AddBlocks(counter_, size / kBlock);
  return true;
}

std::vector<uint8_t> AesCtrEncryptor::Crypto(const uint8_t* data, uint32_t size) {
  std::vector<uint8_t> out;
  CryptoTo(data, size, out);
  return out;
}

void AesCtrEncryptor::CryptoTo(const uint8_t* data, uint32_t size, std::vector<uint8_t>& out) {
  if (data == nullptr && size != 0) {
    out.clear();
    return;
  }
  const size_t prefix = anti_packet_loss_ ? kBlock : 0;
  // Padding depends only on the length modulo the block, and the prefix slot
  // is a whole block: padding the last partial block alone equals padding the
  // whole payload. The whole blocks before it are encrypted straight from the
  // input, without a copy of it.
  if (size <= kCopyBelow) {
    // Small packets: one copy and one cipher call cost less than two calls.
    out.reserve(prefix + size + kBlock);
    out.resize(prefix);
    out.insert(out.end(), data, data + size);
    out = padding_->Add(std::move(out));
    if (prefix != 0) std::memcpy(out.data(), counter_.data(), kBlock);
    if (!Apply(out.data() + prefix, (out.size() - prefix) / kBlock * kBlock)) out.clear();
    return;
  }
  const size_t head = size / kBlock * kBlock;
  tail_.assign(data + head, data + size);
  tail_ = padding_->Add(std::move(tail_));
  out.resize(prefix + head + tail_.size());
  if (prefix != 0) std::memcpy(out.data(), counter_.data(), kBlock);
  if (!Apply(data, out.data() + prefix, head)) {
    out.clear();
    return;
  }
  if (!tail_.empty()) std::memcpy(out.data() + prefix + head, tail_.data(), tail_.size());
  if (!Apply(out.data() + prefix + head, tail_.size() / kBlock * kBlock)) out.clear();
}

std::vector<uint8_t> AesCtrDecryptor::Crypto(const uint8_t* data, uint32_t size) {
  if (data == nullptr) return {};
  size_t offset = 0;
  if (anti_packet_loss_) {
    if (size < kBlock) {
      KVLOGE("VEXA", "Encrypted packet of {} bytes has no counter", size);
      return {};
    }
    SetCounter(data);
    offset = kBlock;
  }
  const size_t length = size - offset;
  const size_t whole = length / kBlock * kBlock;
  std::vector<uint8_t> out(length);
  if (!Apply(data + offset, out.data(), whole)) return {};
  if (whole < length) std::memcpy(out.data() + whole, data + offset + whole, length - whole);
  return padding_->Remove(std::move(out));
}

void AesCtrDecryptor::CryptoInPlace(std::vector<uint8_t>& data) {
  // A packet that carries its counter block loses it: no gain over a copy.
  if (anti_packet_loss_ || data.empty()) {
    ICrypto::CryptoInPlace(data);
    return;
  }
  const size_t whole = data.size() / kBlock * kBlock;
  // The bytes past the last whole block stay as they are, as in Crypto.
  if (!Apply(data.data(), data.data(), whole)) {
    data.clear();
    return;
  }
  data = padding_->Remove(std::move(data));
}

}  // namespace vexa
