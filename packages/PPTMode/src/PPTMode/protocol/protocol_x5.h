// Protocol X5: binary frames [kind, body length, session id, 02 02 00,
// sequence, body, XOR check byte], byte-stuffed and enclosed in 7B ... 7D.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "PPTMode/protocol/iprotocol.h"

namespace ppt {

// Stuffing: 7A -> 7A 01, 7B -> 7A 02, 7D -> 7E 02, 7E -> 7E 01.
std::vector<uint8_t> EncodeData(const std::vector<uint8_t>& data);
// Undoes EncodeData; each byte is decided on the raw byte before it.
std::vector<uint8_t> DecodeData(const uint8_t* data, uint32_t length);

class ProtocolX5 : public IProtocol {
 public:
  static constexpr std::array<uint16_t, 3> kRemotePortRange{6581, 6582, 6583};
  static constexpr uint8_t kFrameBegin = 0x7B;
  static constexpr uint8_t kFrameEnd = 0x7D;
  static constexpr uint32_t kHeaderSize = 25;

  // Kinds the Mac sends.
  static constexpr uint32_t kHeartbeat = 1;
  static constexpr uint32_t kAuth = 2;
  static constexpr uint32_t kNotPresenting = 256;
  static constexpr uint32_t kPresenting = 257;
  // Kinds the panel sends.
  static constexpr uint32_t kExit = 0x8100;
  static constexpr uint32_t kPageUp = 0x8111;
  static constexpr uint32_t kPageDown = 0x8112;

  uint32_t ParseData(const uint8_t* data, uint32_t length) override;
  std::vector<uint8_t> GenerateData(uint32_t kind) override;
  // A new random session id; the sequence starts again at 1.
  void Reset() override;

  const std::array<uint8_t, 16>& session_id() const { return session_id_; }

 private:
  uint32_t sequence_ = 0;
  std::array<uint8_t, 16> session_id_{};
};

}  // namespace ppt
