#include "vexa/data/pipe_node/crypto_pipe_node.h"

#include <nlohmann/json.hpp>

#include "kvlog/log_fmt.h"
#include "vexa/modules/crypto/crypto_factory.h"

namespace vexa {
namespace v1 {

CryptoPipeNode::CryptoPipeNode(const Cipher& cipher, bool antiPacketLoss)
    : cipher_(cipher),
      encryptor_(CreateEncryptor(cipher, antiPacketLoss)),
      decryptor_(CreateDecryptor(cipher, antiPacketLoss)) {
  if (!encryptor_ || !decryptor_) {
    KVLOGE("VEXA", "Crypto node without cipher objects, method = {}: every message is dropped", cipher.method);
  }
}

CryptoPipeNode::~CryptoPipeNode() = default;

void CryptoPipeNode::Pack(const std::vector<uint8_t>& data, nlohmann::json&& meta) {
  PackBytes(data.data(), data.size(), std::move(meta));
}

void CryptoPipeNode::PackPieces(const PackPiece* pieces, size_t count, nlohmann::json&& meta) {
  if (count != 1) {
    IPipeNode::PackPieces(pieces, count, std::move(meta));
    return;
  }
  PackBytes(pieces[0].data, pieces[0].size, std::move(meta));
}

void CryptoPipeNode::PackBytes(const uint8_t* data, size_t size, nlohmann::json&& meta) {
  if (!encryptor_) {
    // Never send the plaintext in place of the ciphertext.
    if (missing_cipher_log_.Due()) {
      KVLOGE("VEXA", "No encryptor for method {}, message of {} bytes dropped", cipher_.method, size);
    } else {
      KVLOGT("VEXA", "No encryptor for method {}, message of {} bytes dropped", cipher_.method, size);
    }
    return;
  }
  PackBuffer::Lease lease(pack_buffer_);
  std::vector<uint8_t>& out = lease.Bytes();
  encryptor_->CryptoTo(data, static_cast<uint32_t>(size), out);
  if (next_) next_->Pack(out, std::move(meta));
}

void CryptoPipeNode::Unpack(std::vector<uint8_t>&& data, nlohmann::json&& meta) {
  if (!decryptor_) {
    if (missing_cipher_log_.Due()) {
      KVLOGE("VEXA", "No decryptor for method {}, message of {} bytes dropped", cipher_.method, data.size());
    } else {
      KVLOGT("VEXA", "No decryptor for method {}, message of {} bytes dropped", cipher_.method, data.size());
    }
    return;
  }
  std::vector<uint8_t> out = std::move(data);
  decryptor_->CryptoInPlace(out);
  if (out.empty()) {
    if (decrypt_log_.Due()) {
      KVLOGE("VEXA", "Fail to decrypt, pipe: {}", DescribeChain());
    } else {
      KVLOGT("VEXA", "Fail to decrypt, pipe: {}", DescribeChain());
    }
    return;
  }
  if (prior_) prior_->Unpack(std::move(out), std::move(meta));
}

std::string CryptoPipeNode::DescribeChain() const {
  std::string text = GetName();
  for (auto node = prior_; node; node = node->GetPrior()) text = node->GetName() + "<-->" + text;
  for (auto node = next_; node; node = node->GetNext()) text += "<-->" + node->GetName();
  return text;
}

}  // namespace v1
}  // namespace vexa
