// V1: a compact JSON object, zero-padded and encrypted with AES-128-ECB under
// the V1 key (beacon::Config, read at construction).
#pragma once

#include "beacon/aes_cryptor.h"
#include "beacon/protocol/near_protocol.h"

namespace beacon {

class NearProtocolV1 : public INearProtocol {
 public:
  static constexpr unsigned char kOuiType = 0x02;

  NearProtocolV1();
  ~NearProtocolV1() override;

  Oui GetOUI() const override { return kOuiV1; }
  unsigned char OUIType() const override { return kOuiType; }
  std::string Name() const override { return "V1"; }
  bytes Encrypt(const bytes& plaintext) override;
  bytes Decrypt(const bytes& payload) override;
  // False for texts that are not valid UTF-8.
  bool Serialize(const NearInfo& info, bytes& out) override;
  // The text ends at the first NUL (the decryption's zero padding). False for
  // text that does not parse or a member of the wrong type.
  bool Deserialize(const bytes& plaintext, NearInfo& info) override;

 private:
  AesCryptor cryptor_;
};

}  // namespace beacon
