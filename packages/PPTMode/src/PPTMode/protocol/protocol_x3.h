// Protocol X3: one XML element <prot><msg mode='..' uid='..' .../></prot> per
// message, as UTF-16LE text without byte-order mark or terminator.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "PPTMode/protocol/iprotocol.h"

namespace ppt {

class ProtocolX3 : public IProtocol {
 public:
  static constexpr std::array<uint16_t, 3> kRemotePortRange{52086, 33621, 27647};

  // Modes the Mac sends.
  static constexpr uint32_t kPresenting = 17;
  static constexpr uint32_t kNotPresenting = 18;
  static constexpr uint32_t kHeartbeat = 24;
  // Modes the panel sends.
  static constexpr uint32_t kExit = 18;
  static constexpr uint32_t kPageDown = 19;
  static constexpr uint32_t kPageUp = 20;

  // The "mode" attribute of prot/msg; 0 for text that is not well-formed
  // UTF-16LE XML, has a document type, or lacks the element or attribute.
  uint32_t ParseData(const uint8_t* data, uint32_t length) override;
  std::vector<uint8_t> GenerateData(uint32_t mode) override;
  void Reset() override {}
};

}  // namespace ppt
