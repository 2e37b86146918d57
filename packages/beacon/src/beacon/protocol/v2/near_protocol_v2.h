// V2: a TLV stream encrypted with the ChaCha20 of RFC 8439's
// ChaCha20-Poly1305 (no tag) under the V2 password (beacon::Config, read at
// construction). Built with OUI type 1 or 2.
#pragma once

#include "beacon/chacha20_poly1305.h"
#include "beacon/protocol/near_protocol.h"

namespace beacon {

class NearProtocolV2 : public INearProtocol {
 public:
  explicit NearProtocolV2(unsigned char oui_type);
  ~NearProtocolV2() override;

  Oui GetOUI() const override { return kOuiV2; }
  unsigned char OUIType() const override { return oui_type_; }
  std::string Name() const override { return "V2"; }
  bytes Encrypt(const bytes& plaintext) override;
  bytes Decrypt(const bytes& payload) override;
  // False when a text is too long for one item.
  bool Serialize(const NearInfo& info, bytes& out) override;
  // True for any non-empty plaintext; short items leave their fields empty.
  bool Deserialize(const bytes& plaintext, NearInfo& info) override;

 private:
  unsigned char oui_type_;
  ChaCha20Poly1305Encryptor encryptor_;
  ChaCha20Poly1305Decryptor decryptor_;
};

}  // namespace beacon
