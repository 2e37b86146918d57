// Builds the packet cipher objects of a negotiated cipher.
#pragma once

#include <memory>

#include "vexa/context/cipher.h"
#include "vexa/modules/crypto/crypto.h"

namespace vexa {
namespace v1 {

// Null for an unsupported method, or a key or IV shorter than the cipher reads.
// With antiPacketLoss every non-empty method gives AES-128-CTR with PKCS#7
// padding and a counter prefix per packet.
std::unique_ptr<ICrypto> CreateEncryptor(const Cipher& cipher, bool antiPacketLoss);
std::unique_ptr<ICrypto> CreateDecryptor(const Cipher& cipher, bool antiPacketLoss);

}  // namespace v1
}  // namespace vexa
