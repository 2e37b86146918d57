// The three six-character layouts of first-generation codes. Each holds the
// 30-bit code number; bits 28-29 are the layout type:
//   PinA (type 0, 10.0.0.0/8):      address 0-23, port index 24-25, check 26-27
//   PinB (type 1, 172.16.0.0/12):   address 0-19, port index 20-21, random 22-24, check 25-27
//   PinC (type 2, 192.168.0.0/16):  address 0-15, port index 16-17, random 18-21, check 22-27
// The check bits copy the lowest bits of the number as sent; PinB and PinC
// also swap fixed bit pairs between the random field and the rest.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "wispcode/code_constants.h"

namespace wispcode {

class IPin6 {
 public:
  virtual ~IPin6() = default;
  virtual void InsertIp(uint32_t address) = 0;
  virtual void InsertPort(uint8_t port_index) = 0;
  virtual void InsertRandomNum() = 0;
  virtual void InsertType() = 0;
  virtual void DoSwap() = 0;
  virtual void InsertCheckNum() = 0;
  virtual std::string GetResult() = 0;
  virtual std::string ParseIp() = 0;
  virtual uint8_t ParsePortIndex() = 0;
  virtual bool CheckPin() = 0;
};

// The body the three layouts share; they differ only in their layout table.
class Pin6Layout : public IPin6 {
 public:
  struct Layout {
    uint32_t type;
    uint32_t block;  // network address of the private block
    int address_bits;
    int port_shift;
    int random_shift;
    int random_bits;
    int check_shift;
    int check_bits;
    const BitPair* exchange;
    size_t exchange_count;
  };

  void InsertIp(uint32_t address) override;
  void InsertPort(uint8_t port_index) override;
  void InsertRandomNum() override;
  void InsertType() override;
  void DoSwap() override;
  void InsertCheckNum() override;
  std::string GetResult() override;
  std::string ParseIp() override;
  uint8_t ParsePortIndex() override;
  bool CheckPin() override;

  uint32_t Number() const { return number_; }

 protected:
  Pin6Layout(uint64_t number, const Layout& layout);

 private:
  void SetField(int shift, int bits, uint32_t value);
  uint32_t Field(int shift, int bits) const;

  uint32_t number_;
  const Layout& layout_;
};

class PinA : public Pin6Layout {
 public:
  explicit PinA(uint64_t number = 0);
};

class PinB : public Pin6Layout {
 public:
  explicit PinB(uint64_t number = 0);
};

class PinC : public Pin6Layout {
 public:
  explicit PinC(uint64_t number = 0);
};

}  // namespace wispcode
