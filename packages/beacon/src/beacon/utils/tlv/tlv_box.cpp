#include "beacon/utils/tlv/tlv_box.h"

#include <cstring>

#include "beacon/beacon_types.h"
#include "kvlog/log_fmt.h"

using beacon::kBeaconTag;

Tlv::Tlv() = default;

Tlv::Tlv(unsigned char type, unsigned char value) : type_(type), value_{value} {}

Tlv::Tlv(unsigned char type, unsigned short value, bool network_order) : type_(type) {
  if (network_order) {
    value_.resize(sizeof(value));
    std::memcpy(value_.data(), &value, sizeof(value));
  } else {
    value_ = {static_cast<unsigned char>(value >> 8), static_cast<unsigned char>(value & 0xFF)};
  }
}

Tlv::Tlv(unsigned char type, unsigned int value, bool network_order) : type_(type) {
  if (network_order) {
    value_.resize(sizeof(value));
    std::memcpy(value_.data(), &value, sizeof(value));
  } else {
    value_ = {static_cast<unsigned char>(value >> 24), static_cast<unsigned char>((value >> 16) & 0xFF),
              static_cast<unsigned char>((value >> 8) & 0xFF), static_cast<unsigned char>(value & 0xFF)};
  }
}

Tlv::Tlv(unsigned char type, const std::vector<unsigned char>& value) : type_(type), value_(value) {}

Tlv::Tlv(unsigned char type, const unsigned char* data, unsigned long length)
    : type_(type), value_(data, data + (data ? length : 0)) {}

Tlv::Tlv(unsigned char type, std::string value) : type_(type), value_(value.begin(), value.end()) {}

std::string Tlv::GetString() const { return std::string(value_.begin(), value_.end()); }

unsigned char Tlv::GetUint8() const { return value_.empty() ? 0 : value_[0]; }

unsigned short Tlv::GetUint16() const {
  if (value_.size() < 2) return 0;
  return static_cast<unsigned short>((value_[0] << 8) | value_[1]);
}

unsigned int Tlv::GetUint32() const {
  if (value_.size() < 4) return 0;
  return (static_cast<unsigned int>(value_[0]) << 24) | (static_cast<unsigned int>(value_[1]) << 16) |
         (static_cast<unsigned int>(value_[2]) << 8) | static_cast<unsigned int>(value_[3]);
}

TlvBox::TlvBox() = default;
TlvBox::~TlvBox() = default;

bool TlvBox::Put(const Tlv& tlv) {
  if (tlv.Size() > kMaxValueSize) {
    KVLOGE(kBeaconTag, "TlvBox::Put: type={} value size {} is over {}, refused", tlv.GetType(), tlv.Size(),
           kMaxValueSize);
    return false;
  }
  // multimap inserts after the equal keys already present.
  items_.emplace(tlv.GetType(), tlv);
  return true;
}

bool TlvBox::PutString(unsigned char type, const std::string& value) {
  if (value.empty()) return false;
  return Put(Tlv(type, value));
}

bool TlvBox::Contains(unsigned char type) const { return items_.find(type) != items_.end(); }

Tlv TlvBox::Get(unsigned char type) const {
  auto it = items_.find(type);
  return it == items_.end() ? Tlv() : it->second;
}

std::vector<Tlv> TlvBox::GetAll(unsigned char type) const {
  std::vector<Tlv> out;
  auto range = items_.equal_range(type);
  for (auto it = range.first; it != range.second; ++it) out.push_back(it->second);
  return out;
}

bool TlvBox::GetString(unsigned char type, std::string& out) const {
  auto it = items_.find(type);
  if (it == items_.end()) return false;
  out = it->second.GetString();
  return true;
}

std::vector<unsigned char> TlvBox::Serialize() const {
  std::vector<unsigned char> out;
  for (const auto& entry : items_) {
    const Tlv& tlv = entry.second;
    out.push_back(tlv.GetType());
    out.push_back(tlv.GetLength());
    const auto value = tlv.GetBytes();
    out.insert(out.end(), value.begin(), value.end());
  }
  return out;
}

TlvBox TlvBox::Parse(const std::vector<unsigned char>& data) {
  TlvBox box;
  const size_t size = data.size();
  KVLOGD(kBeaconTag, "TlvBox::Parse: input data size={}", size);
  if (size == 0) {
    KVLOGD(kBeaconTag, "TlvBox::Parse: empty data, returning empty box");
    return box;
  }
  size_t offset = 0;
  size_t count = 0;
  if (size >= 2) {
    for (;;) {
      const unsigned char type = data[offset];
      const size_t length = data[offset + 1];
      KVLOGD(kBeaconTag, "TlvBox::Parse: TLV[{}] at offset {}: type={}, length={}", count, offset, type, length);
      if (offset + 2 + length > size) {
        KVLOGD(kBeaconTag, "TlvBox::Parse: incomplete TLV at offset {}, type={}, length={}, remaining={}, stopping",
               offset, type, length, size - offset - 2);
        break;
      }
      box.Put(Tlv(type, data.data() + offset + 2, length));
      KVLOGD(kBeaconTag, "TlvBox::Parse: TLV[{}] parsed: type={}, length={}", count, type, length);
      ++count;
      offset += 2 + length;
      if (size - offset < 2) break;
    }
  }
  KVLOGD(kBeaconTag, "TlvBox::Parse: done, parsed {} TLVs, total bytes consumed={}", count, offset);
  return box;
}
