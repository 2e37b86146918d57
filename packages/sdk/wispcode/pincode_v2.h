// Second-generation connect codes: a 6-digit number, an 8-digit number, or
// 6 characters with at least one letter and exactly one "0" or "1". A code
// is an index into a code table; index div (code table size div address
// table size) is an index into a private-address table. No port is carried.
// Tables are computed, never stored; nothing here throws or logs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace wispcode::v2 {

// The fold: the low k bits of x stay; for j = k .. w-1 in ascending order bit
// j becomes bit j XOR bit (j mod k); bits from w up stay. Its own inverse.
uint64_t Surjection(uint64_t x, int w, int k);

namespace base_util {

// Mixed-radix numbers, d_0 most significant.
class BaseUtil {
 public:
  explicit BaseUtil(std::vector<uint32_t> radices);
  // Empty when value is negative or not below Product().
  std::vector<uint32_t> ToBaseN(int64_t value) const;
  // -1 when the digits do not fit the radices.
  int64_t FromBaseN(const std::vector<uint32_t>& digits) const;
  // 0 when a radix is 0 or the product does not fit.
  int64_t Product() const { return product_; }

 private:
  std::vector<uint32_t> radices_;
  int64_t product_ = 0;
};

// Each digit but the last shifted by the last one (mod its radix); -1 for an
// index outside 0 .. product - 1.
int64_t Encrypt(int64_t index, const std::vector<uint32_t>& radices);
int64_t Decrypt(int64_t index, const std::vector<uint32_t>& radices);

}  // namespace base_util

class IPincodeTable {
 public:
  virtual ~IPincodeTable() = default;
  // Empty for an index outside 0 .. Size() - 1 or an entry without a code.
  virtual std::string At(int index) const = 0;
  virtual int IndexOf(const std::string& code) const = 0;
  virtual int Size() const = 0;
};

class IIpTable {
 public:
  virtual ~IIpTable() = default;
  virtual std::string At(int index) const = 0;
  virtual int IndexOf(const std::string& address) const = 0;
  virtual int Size() const = 0;
};

// 12 x 32^5 letter codes: five kCharSet characters and one marker digit.
class AlphaCodeTable : public IPincodeTable {
 public:
  explicit AlphaCodeTable(bool scrambling);
  std::string At(int index) const override;
  int IndexOf(const std::string& code) const override;
  int Size() const override;

 private:
  bool scrambling_;
};

// The n-digit strings that contain a "0" or "1", ascending; with scrambling
// the digit mixing of that length picks the entry. Lengths 1 to 9 without
// scrambling, 6 and 8 with it; any other table is empty.
class NumberCodeTable : public IPincodeTable {
 public:
  NumberCodeTable(int digits, bool scrambling);
  std::string At(int index) const override;
  int IndexOf(const std::string& code) const override;
  int Size() const override;

 private:
  int digits_;
  bool scrambling_;
  std::vector<uint32_t> radices_;
  int size_ = 0;
};

// 10.0.0.0/8, then 172.16.0.0/12, then 192.168.0.0/16.
class PrivateIpTable : public IIpTable {
 public:
  explicit PrivateIpTable(bool scrambling);
  std::string At(int index) const override;
  int IndexOf(const std::string& address) const override;
  int Size() const override;

 private:
  bool scrambling_;
};

// 192.168.0.0/16 only.
class PrivateIpCTable : public IIpTable {
 public:
  explicit PrivateIpCTable(bool scrambling);
  std::string At(int index) const override;
  int IndexOf(const std::string& address) const override;
  int Size() const override;

 private:
  bool scrambling_;
};

// True when ParsePinCode gives an address.
bool CheckPinCode(const std::string& code);
// The private address the code stands for, or empty text.
std::string ParsePinCode(const std::string& code);

}  // namespace wispcode::v2
