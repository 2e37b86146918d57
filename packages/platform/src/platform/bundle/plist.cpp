#include "platform/bundle/plist.h"

#include <plist/plist.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

#pragma push_macro("Bool")
#undef Bool

namespace platform {

namespace {

constexpr int kMaxDepth = 64;
constexpr size_t kMaxBytes = 32u << 20;

struct PlistFree {
  void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using Node = std::unique_ptr<void, PlistFree>;

std::string TakeString(char* value) {
  std::string out = value ? value : "";
  free(value);
  return out;
}

bool Convert(plist_t node, int depth, PlistValue& out) {
  if (!node || depth > kMaxDepth) return false;
  switch (plist_get_node_type(node)) {
    case PLIST_STRING: {
      // By pointer and length: a binary property list may hold a NUL byte in
      // a string, and the copying accessor aborts on that.
      uint64_t length = 0;
      const char* value = plist_get_string_ptr(node, &length);
      out = PlistValue::String(value ? std::string(value, static_cast<size_t>(length)) : std::string());
      return true;
    }
    case PLIST_UINT: {
      uint64_t value = 0;
      plist_get_uint_val(node, &value);
      out = PlistValue::Integer(static_cast<int64_t>(value));
      return true;
    }
    case PLIST_REAL: {
      double value = 0;
      plist_get_real_val(node, &value);
      out = PlistValue::Real(value);
      return true;
    }
    case PLIST_BOOLEAN: {
      uint8_t value = 0;
      plist_get_bool_val(node, &value);
      out = PlistValue::Bool(value != 0);
      return true;
    }
    case PLIST_DATA: {
      uint64_t length = 0;
      const char* value = plist_get_data_ptr(node, &length);
      out = PlistValue::Data(value ? std::string(value, static_cast<size_t>(length)) : std::string());
      return true;
    }
    case PLIST_DATE: {
      int32_t sec = 0;
      int32_t usec = 0;
      plist_get_date_val(node, &sec, &usec);
      out = PlistValue::Date(sec);
      return true;
    }
    case PLIST_UID: {
      uint64_t value = 0;
      plist_get_uid_val(node, &value);
      out = PlistValue::Integer(static_cast<int64_t>(value));
      return true;
    }
    case PLIST_ARRAY: {
      std::vector<PlistValue> items;
      const uint32_t size = plist_array_get_size(node);
      items.reserve(size);
      for (uint32_t i = 0; i < size; ++i) {
        PlistValue item;
        if (!Convert(plist_array_get_item(node, i), depth + 1, item)) return false;
        items.push_back(std::move(item));
      }
      out = PlistValue::Array(std::move(items));
      return true;
    }
    case PLIST_DICT: {
      PlistValue dict = PlistValue::Dict();
      plist_dict_iter it = nullptr;
      plist_dict_new_iter(node, &it);
      if (!it) return false;
      bool ok = true;
      for (;;) {
        char* key = nullptr;
        plist_t value = nullptr;
        plist_dict_next_item(node, it, &key, &value);
        if (!value) {
          free(key);
          break;
        }
        std::string name = TakeString(key);
        PlistValue converted;
        if (!Convert(value, depth + 1, converted)) {
          ok = false;
          break;
        }
        dict.Set(name, std::move(converted));
      }
      free(it);
      if (ok) out = std::move(dict);
      return ok;
    }
    default:
      return false;
  }
}

plist_t Build(const PlistValue& value) {
  switch (value.type()) {
    case PlistValue::Type::kString:
      return plist_new_string(value.text().c_str());
    case PlistValue::Type::kInteger:
      return plist_new_uint(static_cast<uint64_t>(value.integer()));
    case PlistValue::Type::kReal:
      return plist_new_real(value.real());
    case PlistValue::Type::kBool:
      return plist_new_bool(value.boolean() ? 1 : 0);
    case PlistValue::Type::kData:
      return plist_new_data(value.text().data(), value.text().size());
    case PlistValue::Type::kDate:
      return plist_new_date(static_cast<int32_t>(value.integer()), 0);
    case PlistValue::Type::kArray: {
      plist_t array = plist_new_array();
      for (const auto& item : value.items()) plist_array_append_item(array, Build(item));
      return array;
    }
    case PlistValue::Type::kDict: {
      plist_t dict = plist_new_dict();
      for (size_t i = 0; i < value.keys().size(); ++i) {
        plist_dict_set_item(dict, value.keys()[i].c_str(), Build(value.items()[i]));
      }
      return dict;
    }
  }
  return plist_new_dict();
}

// libplist's XML reader wants a complete document; its binary reader checks
// the trailer. Both read only the given length.
bool LooksLikePlist(const std::string& bytes) {
  if (bytes.size() >= 8 && bytes.compare(0, 6, "bplist") == 0) return true;
  return bytes.find("<plist") != std::string::npos;
}

bool ReadBigEndian(const std::string& b, uint64_t offset, uint64_t size, uint64_t& out) {
  if (size == 0 || size > 8 || offset > b.size() || b.size() - offset < size) return false;
  out = 0;
  for (uint64_t i = 0; i < size; ++i) out = (out << 8) | static_cast<uint8_t>(b[offset + i]);
  return true;
}

// libplist asserts (aborts the process) when a string or key holds a NUL
// byte, so such a file is refused before it gets there. XML text never holds
// one; in a binary list every string object of the object table is checked.
bool FreeOfNulStrings(const std::string& b) {
  if (b.compare(0, 6, "bplist") != 0) return b.find('\0') == std::string::npos;
  constexpr uint64_t kTrailer = 32;
  if (b.size() < 8 + kTrailer) return false;
  const uint64_t end = b.size() - kTrailer;
  const uint64_t offset_size = static_cast<uint8_t>(b[end + 6]);
  uint64_t objects = 0;
  uint64_t table = 0;
  if (!ReadBigEndian(b, end + 8, 8, objects) || !ReadBigEndian(b, end + 24, 8, table)) return false;
  if (offset_size < 1 || offset_size > 8 || table > end || objects > (end - table) / offset_size) return false;
  for (uint64_t i = 0; i < objects; ++i) {
    uint64_t at = 0;
    if (!ReadBigEndian(b, table + i * offset_size, offset_size, at) || at >= end) return false;
    const uint8_t marker = static_cast<uint8_t>(b[at]);
    const unsigned type = marker >> 4;
    if (type != 5 && type != 6 && type != 7) continue;  // ASCII, UTF-16, UTF-8 strings
    uint64_t length = marker & 0x0f;
    uint64_t pos = at + 1;
    if (length == 0x0f) {
      if (pos >= end) return false;
      const uint8_t int_marker = static_cast<uint8_t>(b[pos]);
      if ((int_marker >> 4) != 1 || (int_marker & 0x0f) > 3) return false;
      const uint64_t int_size = 1ull << (int_marker & 0x0f);
      if (!ReadBigEndian(b, pos + 1, int_size, length)) return false;
      pos += 1 + int_size;
    }
    if (length > b.size() || pos > end) return false;
    const uint64_t bytes = type == 6 ? length * 2 : length;
    if (end - pos < bytes) return false;
    if (type == 6) {
      for (uint64_t k = 0; k < length; ++k) {
        if (b[pos + 2 * k] == '\0' && b[pos + 2 * k + 1] == '\0') return false;
      }
    } else if (std::memchr(b.data() + pos, 0, bytes) != nullptr) {
      return false;
    }
  }
  return true;
}

}  // namespace

PlistValue PlistValue::String(std::string value) {
  PlistValue v;
  v.type_ = Type::kString;
  v.text_ = std::move(value);
  return v;
}

PlistValue PlistValue::Integer(int64_t value) {
  PlistValue v;
  v.type_ = Type::kInteger;
  v.number_ = value;
  return v;
}

PlistValue PlistValue::Real(double value) {
  PlistValue v;
  v.type_ = Type::kReal;
  v.real_ = value;
  return v;
}

PlistValue PlistValue::Bool(bool value) {
  PlistValue v;
  v.type_ = Type::kBool;
  v.number_ = value ? 1 : 0;
  return v;
}

PlistValue PlistValue::Data(std::string bytes) {
  PlistValue v;
  v.type_ = Type::kData;
  v.text_ = std::move(bytes);
  return v;
}

PlistValue PlistValue::Date(int64_t seconds) {
  PlistValue v;
  v.type_ = Type::kDate;
  v.number_ = seconds;
  return v;
}

PlistValue PlistValue::Array(std::vector<PlistValue> items) {
  PlistValue v;
  v.type_ = Type::kArray;
  v.items_ = std::move(items);
  return v;
}

PlistValue PlistValue::Dict(std::vector<std::pair<std::string, PlistValue>> entries) {
  PlistValue v;
  v.type_ = Type::kDict;
  for (auto& entry : entries) v.Set(entry.first, std::move(entry.second));
  return v;
}

const PlistValue* PlistValue::Find(const std::string& key) const {
  if (type_ != Type::kDict) return nullptr;
  for (size_t i = 0; i < keys_.size(); ++i) {
    if (keys_[i] == key) return &items_[i];
  }
  return nullptr;
}

const std::string* PlistValue::FindString(const std::string& key) const {
  const PlistValue* v = Find(key);
  return v && v->type_ == Type::kString ? &v->text_ : nullptr;
}

const std::vector<PlistValue>* PlistValue::FindArray(const std::string& key) const {
  const PlistValue* v = Find(key);
  return v && v->type_ == Type::kArray ? &v->items_ : nullptr;
}

const PlistValue* PlistValue::FindDict(const std::string& key) const {
  const PlistValue* v = Find(key);
  return v && v->type_ == Type::kDict ? v : nullptr;
}

void PlistValue::Set(const std::string& key, PlistValue value) {
  if (type_ != Type::kDict) return;
  for (size_t i = 0; i < keys_.size(); ++i) {
    if (keys_[i] == key) {
      items_[i] = std::move(value);
      return;
    }
  }
  keys_.push_back(key);
  items_.push_back(std::move(value));
}

std::optional<PlistValue> ParsePlist(const std::string& bytes) {
  if (bytes.empty() || bytes.size() > kMaxBytes || !LooksLikePlist(bytes) || !FreeOfNulStrings(bytes)) {
    return std::nullopt;
  }
  plist_t raw = nullptr;
  plist_from_memory(bytes.data(), static_cast<uint32_t>(bytes.size()), &raw);
  Node root(raw);
  if (!root) return std::nullopt;
  PlistValue out;
  if (!Convert(root.get(), 0, out)) return std::nullopt;
  return out;
}

std::optional<PlistValue> ReadPlistFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes;
  char buffer[65536];
  while (in.read(buffer, sizeof(buffer)) || in.gcount() > 0) {
    bytes.append(buffer, static_cast<size_t>(in.gcount()));
    if (bytes.size() > kMaxBytes) return std::nullopt;
  }
  return ParsePlist(bytes);
}

std::optional<PlistValue> ReadPlistDictionary(const std::string& path) {
  auto value = ReadPlistFile(path);
  if (!value || !value->IsDict()) return std::nullopt;
  return value;
}

std::optional<PlistValue> PlistValueFromNode(const void* node) {
  PlistValue out;
  if (!Convert(static_cast<plist_t>(const_cast<void*>(node)), 0, out)) return std::nullopt;
  return out;
}

void* PlistNodeFromValue(const PlistValue& value) { return Build(value); }

std::string SerializePlist(const PlistValue& value, PlistFormat format) {
  Node root(Build(value));
  char* out = nullptr;
  uint32_t length = 0;
  std::string bytes;
  if (format == PlistFormat::kXml) {
    plist_to_xml(root.get(), &out, &length);
    if (out) bytes.assign(out, length);
    plist_to_xml_free(out);
  } else {
    plist_to_bin(root.get(), &out, &length);
    if (out) bytes.assign(out, length);
    plist_to_bin_free(out);
  }
  return bytes;
}

bool WritePlistFile(const std::string& path, const PlistValue& value, PlistFormat format) {
  const std::string bytes = SerializePlist(value, format);
  if (bytes.empty()) return false;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace platform

#pragma pop_macro("Bool")
