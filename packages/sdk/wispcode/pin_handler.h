// First-generation code handlers: six characters (the private blocks
// 10.0.0.0/8, 172.16.0.0/12, 192.168.0.0/16) and eight characters (any IPv4
// address). A handler keeps the state of its last call; one per thread.
//
// Eight-character layout (40 bits): 0-31 the address word W moved by
// kOffsetArray[r], 32-34 copies of bits 0-2, 35-36 port index, 37-39 r.
// W holds the first octet in bits 0-7 ... the fourth in bits 24-31.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "wispcode/pin6.h"
#include "wispcode/pin_common.h"

namespace wispcode {

class IPinHandler {
 public:
  virtual ~IPinHandler() = default;
  // Empty when the address or port cannot be carried.
  virtual std::string GeneratePin(const std::string& address, uint16_t port) = 0;
  // Decodes without checking; the empty result for a code it cannot read.
  virtual PinAddress ParsePin(const std::string& code) = 0;
  virtual bool CheckPin(const std::string& code) = 0;
};

class Pin6Handler : public IPinHandler {
 public:
  std::string GeneratePin(const std::string& address, uint16_t port) override;
  PinAddress ParsePin(const std::string& code) override;
  bool CheckPin(const std::string& code) override;

  // Decodes the code and installs the layout of its type; none (false) for a
  // length other than 6, a foreign character or type 3.
  bool SetByPinCode(const std::string& code);

 private:
  std::unique_ptr<IPin6> pin_;
};

class Pin8Handler : public IPinHandler {
 public:
  std::string GeneratePin(const std::string& address, uint16_t port) override;
  PinAddress ParsePin(const std::string& code) override;
  bool CheckPin(const std::string& code) override;

 private:
  bool SetByPinCode(const std::string& code);

  uint64_t number_ = 0;
};

}  // namespace wispcode
