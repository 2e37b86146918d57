// Type-length-value items and an ordered box of them. On the wire an item is
// one type byte, one length byte and that many value bytes.
#pragma once

#include <map>
#include <string>
#include <vector>

class Tlv {
 public:
  Tlv();
  Tlv(unsigned char type, unsigned char value);
  // With network_order set the value already is in network byte order and its
  // bytes are kept as they lie in memory; else it is stored big-endian.
  Tlv(unsigned char type, unsigned short value, bool network_order);
  Tlv(unsigned char type, unsigned int value, bool network_order);
  Tlv(unsigned char type, const std::vector<unsigned char>& value);
  Tlv(unsigned char type, const unsigned char* data, unsigned long length);
  Tlv(unsigned char type, std::string value);

  unsigned char GetType() const { return type_; }
  // The value's size modulo 256, as the length byte carries it.
  unsigned char GetLength() const { return static_cast<unsigned char>(value_.size() & 0xFF); }
  std::vector<unsigned char> GetBytes() const { return value_; }
  std::string GetString() const;
  // The first byte; 0 when empty.
  unsigned char GetUint8() const;
  // The first 2 or 4 bytes big-endian; 0 when the value is shorter.
  unsigned short GetUint16() const;
  unsigned int GetUint32() const;

  // Bytes of the value, for size checks without a copy.
  size_t Size() const { return value_.size(); }

 private:
  unsigned char type_ = 0;
  std::vector<unsigned char> value_;
};

class TlvBox {
 public:
  // Values longer than this do not fit the length byte and are refused.
  static constexpr size_t kMaxValueSize = 255;

  TlvBox();
  ~TlvBox();

  // Inserts a copy after the items of the same type; a value over
  // kMaxValueSize is refused with an error line. True when put.
  bool Put(const Tlv& tlv);
  // False, and nothing put, for an empty or too long text.
  bool PutString(unsigned char type, const std::string& value);
  bool Contains(unsigned char type) const;
  // The first item of the type; a default Tlv when there is none.
  Tlv Get(unsigned char type) const;
  std::vector<Tlv> GetAll(unsigned char type) const;
  // When the type is present: out = the first item's value, true; else out
  // is left as it was.
  bool GetString(unsigned char type, std::string& out) const;
  // Every item in ascending type order, insertion order among equal types.
  std::vector<unsigned char> Serialize() const;
  size_t Count() const { return items_.size(); }

  // Items of a stream up to its end or to the first one that claims more
  // bytes than remain.
  static TlvBox Parse(const std::vector<unsigned char>& data);

 private:
  std::multimap<unsigned char, Tlv> items_;
};
