// Encrypts packed messages and decrypts received ones with the session's
// negotiated cipher.
#pragma once

#include <memory>

#include "vexa/context/cipher.h"
#include "vexa/data/pipe_node/error_throttle.h"
#include "vexa/data/pipe_node/linked_pipe_node.h"
#include "vexa/data/pipe_node/pack_buffer.h"
#include "vexa/modules/crypto/crypto.h"

namespace vexa {
namespace v1 {

class CryptoPipeNode : public LinkedPipeNode {
 public:
  explicit CryptoPipeNode(const Cipher& cipher, bool antiPacketLoss = false);
  ~CryptoPipeNode() override;

  std::string GetName() const override { return "Crypto"; }
  void Pack(const std::vector<uint8_t>& data, nlohmann::json&& meta) override;
  void Unpack(std::vector<uint8_t>&& data, nlohmann::json&& meta) override;
  // The cipher reads a single piece where it lies.
  bool TakesPieces() const override { return true; }
  void PackPieces(const PackPiece* pieces, size_t count, nlohmann::json&& meta) override;

 private:
  void PackBytes(const uint8_t* data, size_t size, nlohmann::json&& meta);
  // Names of the whole chain from the user's end to the line's end.
  std::string DescribeChain() const;

  Cipher cipher_;
  std::unique_ptr<ICrypto> encryptor_;
  std::unique_ptr<ICrypto> decryptor_;
  ErrorThrottle missing_cipher_log_;
  ErrorThrottle decrypt_log_;
  PackBuffer pack_buffer_;
};

}  // namespace v1
}  // namespace vexa
